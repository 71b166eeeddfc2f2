/*
 * Keeps settings as text by key in memory, loads them from an XML file on first use and passes
 * changes to a background writer. A setter updates _values and notes the change in _unflushed;
 * flush moves the notes to _flushed, and endFrame or waitForWrites submits them to _writer.
 * Getters read _values alone, so they see a change at once, whether or not it has reached the
 * disk. A damaged file is renamed out of the way, and the entries before the damage are kept where
 * they can be read. _mutex guards this state, and methods ending in Locked need it held.
 */
#include "engine/storage/SettingsStore.h"

#include <tinyxml2.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileUtils.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// File layout:
//   <userDefaultRoot>
//     <entry key="KEY">VALUE</entry>
//   </userDefaultRoot>
// A key or value that XML text would not carry byte for byte (control
// characters, blanks at either end, bytes that are not UTF-8) is written as
// hex in a "hexKey" / "hexValue" attribute instead.
constexpr const char* kRoot = "userDefaultRoot";
constexpr const char* kEntry = "entry";

// Decodes each sequence and checks the resulting code point as well as the byte pattern. For E2 82
// AC the lead byte gives 0x02, the next makes it 0x82 and the last 0x20AC, which is accepted.
bool isValidUtf8(const std::string& s) {
    std::size_t i = 0, n = s.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t len;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the string is rejected here, before its missing bytes
        // would be read.
        if (i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point that needs each length, indexed by length. C0 AF decodes to 0x2F,
        // below the 0x80 for two bytes, so this overlong form is refused, as are surrogates and
        // values above 0x10FFFF.
        static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Decides between plain text and hex for both keys and values. Tabs and line breaks fall under the
// control character test, so a multi-line value goes to hex; a blank inside the text is fine.
bool carriesAsXmlText(const std::string& s) {
    if (s.empty()) return true;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return false;
    }
    if (s.front() == ' ' || s.back() == ' ') return false;
    return isValidUtf8(s);
}

std::string toHex(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

// Accepts either letter case and undoes toHex: "0a" becomes the single byte 0x0A. An empty string
// decodes to an empty result. On failure out may hold the bytes decoded so far, so callers must
// look at the return value first.
bool fromHex(const char* hex, std::string& out) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (const char* p = hex; *p; p += 2) {
        int hi = nibble(p[0]);
        // With an odd number of digits p[1] is the terminating zero, which is no hex digit, so the
        // function returns before p += 2 could step past the end.
        int lo = hi < 0 ? -1 : nibble(p[1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>((hi << 4) | lo);
    }
    return true;
}

// One entry's key and value; false when the entry is malformed.
bool readEntry(const tinyxml2::XMLElement* e, std::string& key, std::string& value) {
    if (const char* k = e->Attribute("key")) {
        key = k;
    } else if (const char* hk = e->Attribute("hexKey")) {
        if (!fromHex(hk, key)) return false;
    } else {
        return false;
    }
    if (const char* hv = e->Attribute("hexValue")) return fromHex(hv, value);
    const char* text = e->GetText();
    // An empty value is written as an element without text, for which GetText returns null, so
    // null here means "" and not a malformed entry.
    value = text ? text : "";
    return true;
}

// The file's bytes, entries in key order (the writer keeps them sorted).
// The entries of a file that does not parse as a whole, read one by one
// from the start up to the first that does not parse (a file cut short, or
// overwritten in the middle, keeps what comes before). Returns how many.
std::size_t salvageEntries(const std::string& bytes, std::unordered_map<std::string, std::string>& out) {
    const std::string open = std::string("<") + kRoot;
    std::size_t pos = bytes.find(open);
    if (pos == std::string::npos) return 0;
    pos = bytes.find('>', pos);
    std::size_t kept = 0;
    std::string key, value;
    while (pos != std::string::npos) {
        pos = bytes.find_first_not_of(" \t\r\n", pos + 1);
        if (pos == std::string::npos || bytes.compare(pos, 1 + std::strlen(kEntry), std::string("<") + kEntry) != 0)
            break;
        // The start tag's end, outside attribute values.
        std::size_t end = pos;
        // A '>' may stand unescaped inside a quoted attribute, so the scan remembers which quote
        // opened and ignores everything up to the same one.
        char quote = 0;
        for (; end < bytes.size(); ++end) {
            const char c = bytes[end];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (end >= bytes.size()) break;
        // A tag ending in "/>" is already complete. Otherwise the entry runs to the next
        // "</entry>", and adding 7 to the position of that 8-character tag puts end on its last
        // '>'.
        if (bytes[end - 1] != '/') {
            const std::string close = std::string("</") + kEntry + ">";
            end = bytes.find(close, end);
            if (end == std::string::npos) break;
            end += close.size() - 1;
        }
        tinyxml2::XMLDocument one;
        if (one.Parse(bytes.data() + pos, end + 1 - pos) != tinyxml2::XML_SUCCESS) break;
        const tinyxml2::XMLElement* e = one.RootElement();
        // The name is checked again because the prefix test above would also let through a longer
        // name such as "entryx".
        if (!e || std::string(e->Name()) != kEntry || !readEntry(e, key, value)) break;
        out[key] = value;
        ++kept;
        pos = end;
    }
    return kept;
}

// Builds the whole file text in memory. Attributes have to be pushed while the start tag is still
// open, so the key goes out before any value text.
std::string serialize(const SettingsWriter::Values& values) {
    tinyxml2::XMLPrinter printer;
    printer.PushHeader(false, true);
    printer.OpenElement(kRoot);
    for (const auto& [key, value] : values) {
        printer.OpenElement(kEntry);
        if (carriesAsXmlText(key)) {
            printer.PushAttribute("key", key.c_str());
        } else {
            printer.PushAttribute("hexKey", toHex(key).c_str());
        }
        if (carriesAsXmlText(value)) {
            if (!value.empty()) printer.PushText(value.c_str());
        } else {
            printer.PushAttribute("hexValue", toHex(value).c_str());
        }
        printer.CloseElement();
    }
    printer.CloseElement();
    // CStrSize counts the terminating zero, which must not end up in the file.
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

// Text stored for booleans. The numeric getters accept these words too, reading them as 1 and 0,
// and getBoolForKey in turn accepts numbers.
const std::string kTrue = "true";
const std::string kFalse = "false";

}  // namespace

SettingsStore::SettingsStore() : _writer(&serialize) {}

SettingsStore* SettingsStore::getInstance() {
    // Lives as long as the process; when the process ends, what was flushed
    // is written before the writer thread stops.
    static SettingsStore* instance = [] {
        auto* store = new SettingsStore();
        // The handler runs at exit, long after the static is set, so its getInstance call just
        // returns the store. It must wait before stopping; changes that were never flushed are not
        // submitted.
        std::atexit([] {
            SettingsStore* s = getInstance();
            s->waitForWrites();
            s->_writer.stop();
        });
        return store;
    }();
    return instance;
}

void SettingsStore::resetInstance() {
    SettingsStore* s = getInstance();
    // Called before taking the lock because waitForWrites locks the same mutex itself. Changes set
    // but not flushed are dropped by the clears below, and the next access loads the file again.
    s->waitForWrites();
    std::lock_guard<std::mutex> lock(s->_mutex);
    s->_values.clear();
    s->_unflushed.clear();
    s->_flushed.clear();
    s->_writeDue = false;
    s->_loaded = false;
    s->_path.clear();
    s->_writer.reset(std::string());
}

std::string SettingsStore::getFilePath() { return FileUtils::getInstance()->getWritablePath() + kFileName; }

void SettingsStore::setBeforeRenameHook(std::function<bool()> hook) {
    getInstance()->_writer.setBeforeRenameHook(std::move(hook));
}

// Reached from every read and change, so the file is read only when settings are first needed. The
// path is fixed at that moment: a later setWritablePath on FileUtils has no effect here until
// resetInstance.
void SettingsStore::ensureLoadedLocked() {
    if (_loaded) return;
    _loaded = true;
    _values.clear();
    _unflushed.clear();
    _flushed.clear();
    _writeDue = false;
    _path = getFilePath();
    const bool salvaged = loadLocked();
    // The writer starts from what the file holds; entries saved from a
    // damaged file go to a new one at once.
    _writer.reset(_path);
    SettingsWriter::Changes base;
    base.reserve(_values.size());
    for (const auto& [key, value] : _values) base.emplace(key, value);
    _writer.submit(std::move(base), salvaged);
}

// Fills _values and returns true only when entries were salvaged from a damaged file, which tells
// the caller that a new file must be written. The other outcomes, including a missing or
// unreadable file, return false.
bool SettingsStore::loadLocked() {
    // Temporary files of a flush that never finished hold nothing we need.
    std::error_code ec;
    const fs::path file(_path);
    const std::string tmpPrefix = atomicTempPrefix(file.filename().string());
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(tmpPrefix, 0) == 0) fs::remove(it->path(), ec);
    }
    ec.clear();

    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and is not mistaken for a first run.
    if (!fs::exists(fs::symlink_status(file, ec))) return false;  // first run: nothing stored yet

    const std::uintmax_t size = fs::is_regular_file(file, ec) ? fs::file_size(file, ec) : 0;
    if (!ec && size > kMaxFileBytes) {
        setAsideLocked(_path, "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, not read");
        return false;
    }
    std::string bytes;
    {
        std::ifstream in(_path, std::ios::binary);
        // Opening a folder for reading can succeed on Linux, so the stream state alone would not
        // reveal one.
        if (!in || fs::is_directory(file, ec)) {
            setAsideLocked(_path, "cannot be read");
            return false;
        }
        // Read in pieces, and at most one piece past the bound, should the
        // file have grown since its size was asked.
        char piece[64 * 1024];
        // The test is on gcount and not on the stream state, because the last, shorter piece sets
        // the fail bit although its bytes are good.
        while (bytes.size() <= kMaxFileBytes && in.read(piece, sizeof piece).gcount() > 0) {
            bytes.append(piece, static_cast<std::size_t>(in.gcount()));
        }
        // End of file does not set the bad bit, so this catches real read errors only. Without it
        // a partly read file would be taken for a damaged one.
        if (in.bad()) {
            setAsideLocked(_path, "cannot be read");
            return false;
        }
        if (bytes.size() > kMaxFileBytes) {
            setAsideLocked(_path, "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, not read");
            return false;
        }
    }

    tinyxml2::XMLDocument doc;
    if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        const std::string reason = std::string("not well-formed XML: ") + doc.ErrorStr();
        // The bytes are already in memory, so salvaging does not depend on the file, which is
        // moved away next. An empty file also comes through here, with nothing kept.
        const std::size_t kept = salvageEntries(bytes, _values);
        setAsideLocked(_path, reason, kept);
        return kept > 0;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::string(root->Name()) != kRoot) {
        setAsideLocked(_path, "no settings root element");
        return false;
    }
    int skipped = 0;
    std::string key, value;
    for (const auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) != kEntry || !readEntry(e, key, value)) {
            ++skipped;
            continue;
        }
        // When a key occurs twice the later entry wins, as it does in salvageEntries.
        _values[key] = value;
    }
    if (skipped > 0) log("SettingsStore: skipped %d malformed entries in %s", skipped, _path.c_str());
    return false;
}

void SettingsStore::setAsideLocked(const std::string& path, const std::string& reason, std::size_t kept) {
    std::string target = path + ".damaged";
    std::error_code ec;
    // Tries ".damaged", then ".damaged.1", ".damaged.2" and so on, so that earlier copies are
    // kept. The search is bounded: with every name taken, the rename goes to ".damaged.1000".
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)) && n <= 1000; ++n) {
        target = path + ".damaged." + std::to_string(n);
    }
    fs::rename(path, target, ec);
    const std::string start = kept > 0 ? std::to_string(kept) + " entries before the damage kept" : "starting empty";
    if (ec) {
        log("SettingsStore: settings file %s is damaged (%s) and could not be set aside (%s); %s", path.c_str(),
            reason.c_str(), ec.message().c_str(), start.c_str());
    } else {
        log("SettingsStore: settings file %s is damaged (%s); set aside as %s, %s", path.c_str(), reason.c_str(),
            target.c_str(), start.c_str());
    }
}

// The pointer leads into _values, so it is good only while the lock is held and the map is
// unchanged; the getters copy what they need before returning. Null means the key is absent, which
// differs from a stored empty string.
const std::string* SettingsStore::findLocked(const std::string& key) {
    ensureLoadedLocked();
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void SettingsStore::setLocked(const std::string& key, std::string text) {
    ensureLoadedLocked();
    auto it = _values.find(key);
    if (it != _values.end()) {
        // Storing the same text again leaves no note in _unflushed, so code that sets a setting
        // repeatedly does not cause disk writes.
        if (it->second == text) return;
        it->second = text;
    } else {
        _values.emplace(key, text);
    }
    // Replaces an earlier note for the key, including a deletion, so only the latest state is
    // passed on. The text is moved last because _values needed its copy first.
    _unflushed.insert_or_assign(key, std::move(text));
}

void SettingsStore::eraseLocked(const std::string& key) {
    ensureLoadedLocked();
    // An empty optional stands for "delete this key". Removing a key that is not there leaves
    // nothing to write.
    if (_values.erase(key) > 0) _unflushed.insert_or_assign(key, std::nullopt);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string* v = findLocked(key);
    if (!v) return defaultValue;
    if (*v == kTrue) return true;
    if (*v == kFalse) return false;
    // Any number other than zero counts as true, so a stored "2" reads as true and "0" as false.
    if (auto d = parseDoubleText(*v)) return *d != 0.0;
    return defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string* v = findLocked(key);
    if (!v) return defaultValue;
    if (*v == kTrue) return 1;
    if (*v == kFalse) return 0;
    return parseIntOrTruncatedText(*v).value_or(defaultValue);
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string* v = findLocked(key);
    if (!v) return defaultValue;
    if (*v == kTrue) return 1.0;
    if (*v == kFalse) return 0.0;
    return parseDoubleText(*v).value_or(defaultValue);
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string* v = findLocked(key);
    if (!v) return defaultValue;
    if (*v == kTrue) return 1.0f;
    if (*v == kFalse) return 0.0f;
    auto d = parseDoubleText(*v);
    // Converting a double outside the float range is undefined, so a stored 1e39 gives the default
    // instead.
    if (!d || std::fabs(*d) > FLT_MAX) return defaultValue;
    return static_cast<float>(*d);
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string* v = findLocked(key);
    return v ? *v : defaultValue;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(_mutex);
    setLocked(key, value ? kTrue : kFalse);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(_mutex);
    setLocked(key, std::to_string(value));
}

void SettingsStore::setFloatForKey(const std::string& key, float value) {
    std::lock_guard<std::mutex> lock(_mutex);
    setLocked(key, formatFloatText(value));
}

void SettingsStore::setDoubleForKey(const std::string& key, double value) {
    std::lock_guard<std::mutex> lock(_mutex);
    setLocked(key, formatDoubleText(value));
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(_mutex);
    setLocked(key, value);
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    eraseLocked(key);
}

bool SettingsStore::isKnownKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    return findLocked(key) != nullptr;
}

bool SettingsStore::hasPendingWrites() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Covers changes not yet flushed and a write that failed. Changes already moved to _flushed do
    // not count by themselves.
    return !_unflushed.empty() || _writer.failed();
}

// Does no disk work: it only moves the notes to _flushed and marks them due. The result reports an
// earlier write failure, not the fate of the changes flushed now.
bool SettingsStore::flush() {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoadedLocked();
    const bool failed = _writer.failed();
    // After a failure the call goes on even without new changes, so that the next handover makes
    // the writer try again.
    if (_unflushed.empty() && !failed) return true;
    if (_flushed.empty()) {
        std::swap(_flushed, _unflushed);
    } else {
        // Two flushes before one handover are merged with the newer note winning: a=1 followed by
        // a=2 leaves only a=2.
        for (auto& [key, value] : _unflushed) _flushed.insert_or_assign(key, std::move(value));
        _unflushed.clear();
    }
    _writeDue = true;
    return !failed;
}

void SettingsStore::handOverLocked() {
    _writer.submit(std::move(_flushed), true);
    // A moved-from map has unspecified contents, and flush relies on _flushed being empty after a
    // handover.
    _flushed.clear();
    _writeDue = false;
}

// Submits at most once per call, so several flushes since the last one cost a single handover.
void SettingsStore::endFrame() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_writeDue) handOverLocked();
}

bool SettingsStore::waitForWrites() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Does not wait for endFrame, so flushed changes are included even if no further frame
        // comes. Before the first load there is nothing to hand over.
        if (_loaded && (_writeDue || _writer.failed())) handOverLocked();
    }
    // Waits with the mutex released, so other threads can go on reading and changing settings
    // while the disk is busy.
    return _writer.wait();
}

}  // namespace engine
