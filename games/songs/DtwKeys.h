#pragma once
// Every settings key and file name the tiles-to-songs game reads or writes.

namespace songs::keys {

// Seeded once as strings by DtwDefine; nothing reads them for a decision.
inline constexpr char kProps[] = "Dtw_props";
inline constexpr char kSound[] = "Dtw_getsound";
inline constexpr char kMusic[] = "Dtw_getmusic";
// The song number of the play layer made last (int, not flushed); the result
// screen's replay and next read it.
inline constexpr char kNum[] = "num";
// The song opened from the list (int, not flushed, not read).
inline constexpr char kNowLevel[] = "now_level";

}  // namespace songs::keys

namespace songs::files {

// The song list: the asset, and the player's copy below the writable path.
inline constexpr char kSongListAsset[] = "xml/song.xml";
inline constexpr char kSongListCopy[] = "song.xml";

}  // namespace songs::files
