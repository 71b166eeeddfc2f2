/*
 * Turns a text .fnt file into checked glyph, page and kerning tables and caches the loaded fonts
 * by full path. parseBMFont works on text alone: it splits each line into fields, range-checks the
 * numbers, and settles pages and glyphs only after the last line, when the page count is certain.
 * initWithFile checks the file's type and size, parses it, loads one texture per page and then
 * drops glyphs whose rectangles leave their texture. A font enters the cache only after all of
 * this has succeeded, so a failed load is tried again on the next request.
 */
#include "engine/scene/BMFont.h"

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

using Limits = BMFontLimits;
constexpr int kMaxCodePoint = 0x10FFFF;
// Dropped glyphs are logged one by one up to this many per file.
constexpr size_t kMaxWarningLines = 8;

struct Fields {
    std::string tag;
    std::map<std::string, std::string> values;
};

// "tag key=value key="quoted value" ..."; a later key replaces an earlier one.
bool splitLine(const std::string& line, Fields& out, std::string& error) {
    // The caller reuses one Fields for all lines, so keys of the line before must not linger.
    out = Fields();
    size_t i = 0;
    const size_t n = line.size();
    auto skipBlanks = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipBlanks();
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') out.tag.push_back(line[i++]);
    for (;;) {
        skipBlanks();
        if (i >= n) return true;
        std::string key;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') key.push_back(line[i++]);
        if (i >= n || line[i] != '=') continue;  // a bare word carries nothing
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            // A quoted value runs to the next quote, with no escapes, and keeps its blanks:
            // face="My Font" stores My Font without the quotes.
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unclosed quote";
                return false;
            }
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') value.push_back(line[i++]);
        }
        out.values[key] = value;
    }
}

// A decimal integer in [lo, hi]: optional sign, at most ten digits.
bool toInt(const std::string& s, long long lo, long long hi, long long& out) {
    size_t i = 0;
    bool negative = false;
    // The sign is stepped over here, so the length test below counts digits only and a lone "-" is
    // refused as empty.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // Ten digits reach at most 9999999999, which fits a long long, so the sum below cannot
    // overflow. Leading zeros count towards the ten.
    if (i == s.size() || s.size() - i > 10) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    if (negative) v = -v;
    if (v < lo || v > hi) return false;
    // Written only on success, so a refused number leaves the caller's value as it was.
    out = v;
    return true;
}

// A page picture must lie in the .fnt's own folder or below it.
bool safePageFile(const std::string& file) {
    if (file.empty() || file[0] == '/' || file.find('\\') != std::string::npos ||
        file.find('\0') != std::string::npos) {
        return false;
    }
    std::stringstream parts(file);
    std::string part;
    while (std::getline(parts, part, '/')) {
        // Only a whole path part counts: "a..b.png" passes, while "sub/../a.png" is refused even
        // though it would end up in the folder.
        if (part == "..") return false;
    }
    return true;
}

// `format` may use up to two %lld, matching the parameter types; a format with one simply ignores
// `b`. Text beyond 159 characters is cut off.
std::string formatMessage(const char* format, long long a, long long b = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

}  // namespace

// Lines may come in any order, so a page or char line may precede the common line. On failure
// `out` can hold part of the file; use it only when the result is true.
bool parseBMFont(const std::string& text, BMFontData& out, std::string& error, std::vector<std::string>& warnings) {
    out = BMFontData();
    error.clear();
    if (text.size() > Limits::kMaxFileBytes) {
        error = "larger than 8 MiB";
        return false;
    }
    if (text.compare(0, 3, "BMF") == 0) {
        error = "binary bitmap fonts are not supported";
        return false;
    }
    // Text that is empty or all blanks passes this test and fails later for want of a common line.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '<') {
        error = "XML bitmap fonts are not supported";
        return false;
    }

    bool haveCommon = false;
    // Stays 1 when the common line has no pages key.
    long long pageCount = 1;
    std::map<long long, std::string> pages;
    std::vector<BMFontChar> chars;
    size_t kerningLines = 0;

    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    Fields f;
    std::string fieldError;
    // Returns false so that a caller can set the error and leave in one statement; lineNo counts
    // from 1.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    // Reads `key` into `out`; a missing key keeps `out` unless required.
    auto number = [&](const char* key, long long lo, long long hi, long long& value, bool required) {
        auto it = f.values.find(key);
        if (it == f.values.end()) {
            if (required) fieldError = std::string("no ") + key;
            return !required;
        }
        if (!toInt(it->second, lo, hi, value)) {
            fieldError = std::string("bad ") + key + " \"" + it->second + "\"";
            return false;
        }
        return true;
    };

    while (std::getline(in, line)) {
        ++lineNo;
        // A blank line gives an empty tag, matches no branch below and is skipped.
        if (!splitLine(line, f, fieldError)) return fail(fieldError);
        const std::string& tag = f.tag;
        if (tag == "info") {
            auto face = f.values.find("face");
            if (face != f.values.end()) out.face = face->second;
            long long size = 0;
            // A bad size does not refuse the file, unlike the numbers of the other tags: out.size
            // just stays 0.
            if (number("size", -Limits::kMaxCoordinate, Limits::kMaxCoordinate, size, false)) {
                out.size = static_cast<int>(size);
            }
        } else if (tag == "common") {
            if (haveCommon) return fail("a second common line");
            haveCommon = true;
            long long lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
            if (!number("lineHeight", 1, Limits::kMaxCoordinate, lineHeight, true) ||
                !number("base", 0, Limits::kMaxCoordinate, base, true) ||
                !number("scaleW", 1, Limits::kMaxCoordinate, scaleW, false) ||
                !number("scaleH", 1, Limits::kMaxCoordinate, scaleH, false) ||
                !number("pages", 1, Limits::kMaxPages, pageCount, false)) {
                return fail(fieldError);
            }
            out.lineHeight = static_cast<int>(lineHeight);
            out.base = static_cast<int>(base);
            out.scaleW = static_cast<int>(scaleW);
            out.scaleH = static_cast<int>(scaleH);
        } else if (tag == "page") {
            long long id = 0;
            if (!number("id", 0, Limits::kMaxPages - 1, id, true)) return fail(fieldError);
            auto file = f.values.find("file");
            if (file == f.values.end() || !safePageFile(file->second)) {
                return fail("page " + std::to_string(id) + " needs a file inside the font's folder");
            }
            // emplace does not overwrite, so its false result reveals a repeated id.
            if (!pages.emplace(id, file->second).second) return fail("page " + std::to_string(id) + " given twice");
        } else if (tag == "chars") {
            long long count = 0;
            // The declared count is range-checked and then dropped; the real limit is applied to
            // the char lines as they arrive.
            if (!number("count", 0, Limits::kMaxChars, count, false)) return fail(fieldError);
        } else if (tag == "char") {
            if (chars.size() >= static_cast<size_t>(Limits::kMaxChars)) return fail("too many chars");
            const long long kMax = Limits::kMaxCoordinate;
            long long id = 0, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, xa = 0, page = 0;
            // The page gets a wide range here, negative values included, because an undeclared
            // page should cost one glyph and not the whole file. The loop after parsing decides.
            if (!number("id", 0, kMaxCodePoint, id, true) || !number("x", 0, kMax, x, false) ||
                !number("y", 0, kMax, y, false) || !number("width", 0, kMax, w, false) ||
                !number("height", 0, kMax, h, false) || !number("xoffset", -kMax, kMax, xo, false) ||
                !number("yoffset", -kMax, kMax, yo, false) || !number("xadvance", -kMax, kMax, xa, false) ||
                !number("page", -kMax, kMax, page, false)) {
                return fail(fieldError);
            }
            BMFontChar c;
            c.id = static_cast<char32_t>(id);
            c.x = static_cast<int>(x);
            c.y = static_cast<int>(y);
            c.width = static_cast<int>(w);
            c.height = static_cast<int>(h);
            c.xoffset = static_cast<int>(xo);
            c.yoffset = static_cast<int>(yo);
            c.xadvance = static_cast<int>(xa);
            c.page = static_cast<int>(page);
            chars.push_back(c);
        } else if (tag == "kernings") {
            long long count = 0;
            if (!number("count", 0, Limits::kMaxKernings, count, false)) return fail(fieldError);
        } else if (tag == "kerning") {
            // Counts lines, not stored pairs, so repeated pairs and zero amounts use up the limit
            // too.
            if (++kerningLines > static_cast<size_t>(Limits::kMaxKernings)) return fail("too many kernings");
            long long a = 0, b = 0, amount = 0;
            if (!number("first", 0, kMaxCodePoint, a, true) || !number("second", 0, kMaxCodePoint, b, true) ||
                !number("amount", -Limits::kMaxCoordinate, Limits::kMaxCoordinate, amount, true)) {
                return fail(fieldError);
            }
            // The pair is packed into one key, the first character in the high half: 49 and 48
            // give 49 * 2^32 + 48 = 210453397552. Zero amounts are not stored, since getKerning
            // answers 0 for a pair it does not find.
            if (amount != 0) out.kernings[(static_cast<uint64_t>(a) << 32) | static_cast<uint64_t>(b)] = static_cast<int>(amount);
        }
        // Other tags carry nothing a label uses.
    }

    if (!haveCommon) {
        error = "no common line";
        return false;
    }
    // This loop and the next make the ids exactly 0 to pageCount - 1. With two pages declared, ids
    // 0 and 2 fail here on 2, and id 0 alone fails below on 1.
    for (const auto& [id, file] : pages) {
        if (id >= pageCount) {
            error = formatMessage("page id %lld is beyond the %lld pages declared", id, pageCount);
            return false;
        }
    }
    for (long long id = 0; id < pageCount; ++id) {
        auto it = pages.find(id);
        if (it == pages.end()) {
            error = formatMessage("page %lld has no file", id);
            return false;
        }
        // Pushed in id order without gaps, so the index in pageFiles is the page id.
        out.pageFiles.push_back(it->second);
    }
    for (const BMFontChar& c : chars) {
        // Glyphs that pass have a page that indexes pageFiles, which initWithFile relies on when
        // it looks up their texture.
        if (c.page < 0 || c.page >= pageCount) {
            warnings.push_back(formatMessage("char %lld is on page %lld, which is not declared; dropped", c.id, c.page));
            continue;
        }
        // When an id is given twice, the later line wins.
        out.chars[c.id] = c;
    }
    return true;
}

// --- BMFont -----------------------------------------------------------------

namespace {
// A function-local static is built on first use, so it does not depend on the order in which other
// files' globals are set up.
std::unordered_map<std::string, RefPtr<BMFont>>& fontCache() {
    static std::unordered_map<std::string, RefPtr<BMFont>> cache;
    return cache;
}

void logWarnings(const std::string& path, const std::vector<std::string>& warnings) {
    // Ten warnings give eight lines and then "2 more glyphs dropped", so a badly broken file
    // cannot flood the log.
    for (size_t i = 0; i < warnings.size() && i < kMaxWarningLines; ++i) {
        log("BMFont: \"%s\": %s", path.c_str(), warnings[i].c_str());
    }
    if (warnings.size() > kMaxWarningLines) {
        log("BMFont: \"%s\": %zu more glyphs dropped", path.c_str(), warnings.size() - kMaxWarningLines);
    }
}
}  // namespace

// The pointer returned is borrowed: the cache owns the font, so a caller that must outlast
// purgeCache has to hold its own reference. Names that resolve to the same full path share one
// font.
BMFont* BMFont::getOrLoad(const std::string& fntFile) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        log("BMFont: cannot find the bitmap font \"%s\"", fntFile.c_str());
        return nullptr;
    }
    auto& cache = fontCache();
    auto it = cache.find(fullPath);
    if (it != cache.end()) return it->second.get();
    RefPtr<BMFont> font(new BMFont());
    // The new object already carries one reference and RefPtr added a second. Giving the first
    // back means that an early return below destroys the font.
    font->release();  // the cache holds the only reference
    if (!font->initWithFile(fullPath)) return nullptr;
    cache[fullPath] = font;
    return font.get();
}

// Drops the cache's references only. A font still held elsewhere lives on, and the next getOrLoad
// for its path builds a separate one.
void BMFont::purgeCache() { fontCache().clear(); }

// Meant for a fresh font, since pages are appended to _pages. A failure can leave the path, data
// and some pages set, which getOrLoad handles by discarding the object.
bool BMFont::initWithFile(const std::string& fullPath) {
    _path = fullPath;
    struct stat st {};
    // Checked before reading, so that a directory or device is not opened as a font and an
    // oversized file is not pulled into memory.
    if (::stat(fullPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        log("BMFont: cannot read the bitmap font \"%s\"", fullPath.c_str());
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > Limits::kMaxFileBytes) {
        log("BMFont: the bitmap font \"%s\" is malformed: larger than 8 MiB", fullPath.c_str());
        return false;
    }
    const std::string text = FileUtils::getInstance()->getStringFromFile(fullPath);
    std::string error;
    std::vector<std::string> warnings;
    if (!parseBMFont(text, _data, error, warnings)) {
        log("BMFont: the bitmap font \"%s\" is malformed: %s", fullPath.c_str(), error.c_str());
        return false;
    }

    const auto slash = fullPath.find_last_of('/');
    // The slash is kept, so "fonts/score.fnt" gives "fonts/" and a page name can be appended
    // directly.
    const std::string folder = slash == std::string::npos ? "" : fullPath.substr(0, slash + 1);
    for (size_t id = 0; id < _data.pageFiles.size(); ++id) {
        const std::string picture = folder + _data.pageFiles[id];
        Texture2D* texture = TextureCache::getInstance()->addImage(picture);
        if (!texture) {
            log("BMFont: \"%s\": the picture \"%s\" of page %zu cannot be loaded", fullPath.c_str(), picture.c_str(), id);
            return false;
        }
        // Appended in id order, and a failed page ends the load, so _pages[id] is the texture of
        // page id.
        _pages.emplace_back(texture);
    }

    // Glyph rectangles must lie inside their page's picture.
    for (auto it = _data.chars.begin(); it != _data.chars.end();) {
        const BMFontChar& c = it->second;
        const Texture2D* page = _pages[static_cast<size_t>(c.page)].get();
        // The parser keeps these values within 0 to 8192, so the sums cannot overflow. In a
        // picture 256 wide, x=250 with width=16 reaches 266 and is dropped, while x=240 ends
        // exactly at 256 and stays.
        if (c.x + c.width > page->getPixelsWide() || c.y + c.height > page->getPixelsHigh()) {
            char buffer[200];
            std::snprintf(buffer, sizeof buffer, "char %u: rectangle (%d, %d, %d, %d) is outside its %dx%d picture; dropped",
                          static_cast<unsigned>(c.id), c.x, c.y, c.width, c.height, page->getPixelsWide(),
                          page->getPixelsHigh());
            warnings.push_back(buffer);
            // erase ends the life of `c`, so the message is built first. It returns the next
            // entry, which is why only the other branch advances.
            it = _data.chars.erase(it);
        } else {
            ++it;
        }
    }
    // Logged once, after both checks, so the parser's warnings and these share one limit.
    logWarnings(fullPath, warnings);
    return true;
}

// The pointer leads into the font's own table, so it is good only while the font lives.
const BMFontChar* BMFont::getChar(char32_t id) const {
    auto it = _data.chars.find(id);
    return it == _data.chars.end() ? nullptr : &it->second;
}

int BMFont::getKerning(char32_t first, char32_t second) const {
    if (_data.kernings.empty()) return 0;
    // The key must be packed just as parseBMFont does it; swapping the two characters looks up a
    // different pair.
    auto it = _data.kernings.find((static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second));
    return it == _data.kernings.end() ? 0 : it->second;
}

Texture2D* BMFont::getPage(int id) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return id >= 0 && static_cast<size_t>(id) < _pages.size() ? _pages[static_cast<size_t>(id)].get() : nullptr;
}

}  // namespace engine
