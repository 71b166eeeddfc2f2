#pragma once
// The song list file: an XML document whose root's child elements are the
// songs 1, 2, 3, … in order; the first carries "songNums", the number of
// songs. The game reads the asset "xml/song.xml" and keeps the player's
// results in a copy at the writable path + "song.xml".
//
// The copy is only ever replaced whole (written aside, then renamed), and a
// copy that does not parse or holds no song is set aside with a log line and
// the asset read instead, so a damaged file never costs more than the results
// it held. No save writes a document without songs.
#include <functional>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace songs {

using SongDocument = tinyxml2::XMLDocument;

// An empty document that processes entities and keeps whitespace.
std::unique_ptr<SongDocument> newSongDocument();
// Parses exactly these bytes. False when they do not parse or hold no song
// element (the document is then empty, and `why` says which).
bool parseSongList(SongDocument& doc, const std::string& bytes, std::string* why = nullptr);
std::string printSongList(const SongDocument& doc);

// The root's n-th child element (counting from 1), or null.
tinyxml2::XMLElement* songElement(SongDocument& doc, int number);
const tinyxml2::XMLElement* songElement(const SongDocument& doc, int number);
int songCount(const SongDocument& doc);
// An attribute as an integer: 0 when it is missing or not a number.
int intAttribute(const tinyxml2::XMLElement* song, const char* name);
// An attribute's text: "" when it is missing.
std::string textAttribute(const tinyxml2::XMLElement* song, const char* name);

// The update merge: when the asset's "songNums" is higher than the copy's,
// every asset song after the copy's last one is appended to the copy, in
// order, as a "qu" element, and the copy's "songNums" is raised. Returns the
// name of the last song added, "" when nothing changed.
std::string updateSong(SongDocument& copy, const SongDocument& asset);

// The results merge of a run: the song at `songNumber` keeps the best of
// "max_nums" and `score`, of "l_start" and `stars`, and of "complate" and the
// progress in percent (rounded, halves away from zero). False, changing
// nothing, when no song has that number.
bool settlement(SongDocument& doc, int songNumber, int score, int stars, float progress);

class SongFile {
public:
    struct Loaded {
        std::unique_ptr<SongDocument> doc;  // null when neither file gave songs
        bool fromCopy = false;
    };

    // The player's copy: the writable path + "song.xml".
    static std::string copyPath();
    // Whether the copy is there to be read.
    static bool hasCopy();
    // The copy when it is there and sound (a damaged one is set aside), else
    // the asset.
    static Loaded read();
    static Loaded readAsset();
    // The copy alone, when it is there and sound; a damaged one is set aside.
    static std::unique_ptr<SongDocument> readCopy();
    // Replaces the copy with the document. Refused (false, with a log line)
    // when the document holds no song.
    static bool save(const SongDocument& doc);

    // The update merge on the files: when the copy is there and the asset has
    // songs it lacks, they are added and the copy saved. Returns updateSong's
    // answer.
    static std::string updateCopy();

    // How saves reach the disk; the default is FileUtils::writeStringToFile.
    // An empty function restores it.
    using Writer = std::function<bool(const std::string& data, const std::string& path)>;
    static void setWriter(Writer writer);
};

}  // namespace songs
