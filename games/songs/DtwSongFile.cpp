/*
 * Loads, checks, merges and saves the song list, preferring the player's writable copy and falling
 * back to the asset. Both sources pass the same parse check, so a document handed out by the
 * readers has at least a first song element. The two merges, updateSong and settlement, only
 * change a document in memory and leave saving to their caller, while updateCopy chains reading,
 * merging and saving. The replaceable writer is the state that lasts between calls.
 */
#include "games/songs/DtwSongFile.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "games/songs/DtwKeys.h"

using tinyxml2::XMLElement;

namespace songs {

namespace {

// The attributes the update merge copies.
constexpr const char* kCopiedAttributes[] = {"id", "name", "author", "l_start", "max_nums", "complate"};

// Built on first use and empty until setWriter fills it; save takes an empty one to mean the
// default file write.
SongFile::Writer& writer() {
    static SongFile::Writer w;
    return w;
}

const XMLElement* rootOf(const SongDocument& doc) { return doc.FirstChildElement(); }

// Moves a damaged copy out of the way so the asset is read and the next save
// starts afresh.
void setAside(const std::string& path, const char* reason) {
    auto* files = engine::FileUtils::getInstance();
    // The first free name wins: ".damaged", then ".damaged.1", ".damaged.2" and so on, with the
    // search ending at 1000.
    std::string target = path + ".damaged";
    for (int n = 1; files->isFileExist(target) && n <= 1000; ++n) target = path + ".damaged." + std::to_string(n);
    if (files->renameFile(path, target)) {
        engine::log("songs: the song file %s is damaged (%s); set aside as %s, the asset is read", path.c_str(),
                    reason, target.c_str());
    } else {
        engine::log("songs: the song file %s is damaged (%s) and could not be set aside; the asset is read",
                    path.c_str(), reason);
    }
}

// A missing file gives null without a log line, since having no copy yet is normal. `isCopy`
// decides what happens to a file that fails the check: a copy is moved away, the asset is only
// logged.
std::unique_ptr<SongDocument> load(const std::string& name, bool isCopy) {
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(name)) return nullptr;
    const std::string bytes = files->getStringFromFile(name);
    auto doc = newSongDocument();
    std::string reason;
    if (parseSongList(*doc, bytes, &reason)) return doc;
    if (isCopy) setAside(name, reason.c_str());
    else engine::log("songs: the song list %s cannot be used (%s)", name.c_str(), reason.c_str());
    return nullptr;
}

}  // namespace

std::unique_ptr<SongDocument> newSongDocument() {
    return std::make_unique<SongDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
}

// The checks run in order, and the last one needs the tree that Parse has just built. On failure
// the tree is cleared, so element pointers taken from `doc` before the call must not be used
// again.
bool parseSongList(SongDocument& doc, const std::string& bytes, std::string* why) {
    const char* reason = nullptr;
    if (bytes.empty()) reason = "empty";
    else if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) reason = "not XML";
    else if (!songElement(doc, 1)) reason = "no song";
    if (!reason) return true;
    if (why) *why = reason;
    doc.Clear();
    return false;
}

std::string printSongList(const SongDocument& doc) {
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the closing null character, which must not end up in the file; the test for
    // 0 keeps the unsigned subtraction from wrapping.
    return std::string(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
}

XMLElement* songElement(SongDocument& doc, int number) {
    // The cast to const selects the other overload, without which this would call itself forever.
    // Casting the result back is allowed because the caller's document is not const.
    return const_cast<XMLElement*>(songElement(static_cast<const SongDocument&>(doc), number));
}

const XMLElement* songElement(const SongDocument& doc, int number) {
    const XMLElement* root = rootOf(doc);
    if (!root || number < 1) return nullptr;
    const XMLElement* e = root->FirstChildElement();
    // Number 3 takes two steps from the first child; running past the last child leaves null.
    for (int i = 1; e && i < number; ++i) e = e->NextSiblingElement();
    return e;
}

int songCount(const SongDocument& doc) {
    const XMLElement* root = rootOf(doc);
    int n = 0;
    for (const XMLElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) ++n;
    return n;
}

// Accepts a null song, so the result of songElement can be passed on unchecked.
int intAttribute(const XMLElement* song, const char* name) {
    int value = 0;
    if (!song || song->QueryIntAttribute(name, &value) != tinyxml2::XML_SUCCESS) return 0;
    return value;
}

std::string textAttribute(const XMLElement* song, const char* name) {
    const char* text = song ? song->Attribute(name) : nullptr;
    return text ? text : "";
}

std::string updateSong(SongDocument& copy, const SongDocument& asset) {
    XMLElement* copyFirst = songElement(copy, 1);
    const XMLElement* assetFirst = songElement(asset, 1);
    if (!copyFirst || !assetFirst) return "";
    const int nA = intAttribute(assetFirst, "songNums");
    const int nC = intAttribute(copyFirst, "songNums");
    if (nC >= nA) return "";
    XMLElement* root = copy.FirstChildElement();
    std::string added;
    // Starts from the elements the copy really holds, not from its "songNums": with 9 elements and
    // an asset count of 11, songs 10 and 11 are added.
    for (int n = songCount(copy) + 1; n <= nA; ++n) {
        const XMLElement* from = songElement(asset, n);
        if (!from) break;
        // A tinyxml2 node belongs to the document that made it, so the asset's element cannot be
        // inserted here; a new one is made and its attributes copied. One that the asset lacks is
        // written as an empty text.
        XMLElement* song = copy.NewElement("qu");
        for (const char* name : kCopiedAttributes) song->SetAttribute(name, textAttribute(from, name).c_str());
        root->InsertEndChild(song);
        added = textAttribute(from, "name");
    }
    copyFirst->SetAttribute("songNums", nA);
    return added;
}

// `progress` is already in percent: 71.5 becomes 72, and a stored 80 then stays 80. A missing
// attribute counts as 0, so a first result of 0 or more is stored as it is.
bool settlement(SongDocument& doc, int songNumber, int score, int stars, float progress) {
    XMLElement* song = songElement(doc, songNumber);
    if (!song) return false;
    const int percent = static_cast<int>(std::lround(progress));
    song->SetAttribute("max_nums", std::max(intAttribute(song, "max_nums"), score));
    song->SetAttribute("l_start", std::max(intAttribute(song, "l_start"), stars));
    song->SetAttribute("complate", std::max(intAttribute(song, "complate"), percent));
    return true;
}

// The two parts are joined as they are, so the writable path has to end in its separator.
std::string SongFile::copyPath() { return engine::FileUtils::getInstance()->getWritablePath() + files::kSongListCopy; }

bool SongFile::hasCopy() { return engine::FileUtils::getInstance()->isFileExist(copyPath()); }

std::unique_ptr<SongDocument> SongFile::readCopy() { return load(copyPath(), true); }

SongFile::Loaded SongFile::readAsset() {
    Loaded out;
    out.doc = load(files::kSongListAsset, false);
    return out;
}

SongFile::Loaded SongFile::read() {
    Loaded out;
    out.doc = readCopy();
    if (out.doc) {
        out.fromCopy = true;
        return out;
    }
    // `fromCopy` stays false here, and `doc` can still be null when the asset fails too.
    return readAsset();
}

bool SongFile::save(const SongDocument& doc) {
    if (!songElement(doc, 1)) {
        engine::log("songs: a song list without songs is not saved");
        return false;
    }
    const std::string text = printSongList(doc);
    const std::string path = copyPath();
    const bool ok = writer() ? writer()(text, path) : engine::FileUtils::getInstance()->writeStringToFile(text, path);
    if (!ok) engine::log("songs: the song file %s was not saved; it keeps what it held", path.c_str());
    return ok;
}

std::string SongFile::updateCopy() {
    if (!hasCopy()) return "";
    auto copy = readCopy();
    if (!copy) return "";
    auto asset = readAsset().doc;
    if (!asset) return "";
    const int before = intAttribute(songElement(*copy, 1), "songNums");
    const std::string added = updateSong(*copy, *asset);
    // Compares the counts rather than testing `added`, because a song without a name also gives
    // "".
    if (intAttribute(songElement(*copy, 1), "songNums") != before) save(*copy);
    return added;
}

void SongFile::setWriter(Writer w) { writer() = std::move(w); }

}  // namespace songs
