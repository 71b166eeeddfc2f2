#pragma once
// The tiles-to-songs game's settings keys and song file names.

namespace songs {

// Seeded once as strings by DtwDefine; nothing reads them for a decision.
constexpr const char* kPropsKey = "Dtw_props";
constexpr const char* kSoundKey = "Dtw_getsound";
constexpr const char* kMusicKey = "Dtw_getmusic";
// The song number of the play layer made last (int, not flushed); the result
// screen's replay and next read it.
constexpr const char* kSongNumberKey = "num";
// The song opened from the list (int, not flushed, not read).
constexpr const char* kOpenedSongKey = "now_level";

// The song list: the asset, and the player's copy below the writable path.
constexpr const char* kSongListAsset = "xml/song.xml";
constexpr const char* kSongListCopy = "song.xml";

}  // namespace songs
