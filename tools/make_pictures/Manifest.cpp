/*
 * Turns the text of picture manifests into checked picture, sheet and frame specs. Each line is
 * split into tokens, parsed into a PictureSpec, has its names claimed in a shared registry, and is
 * then stored as a picture, as a sheet, or as a frame of a sheet declared earlier in the same
 * text. A bad line is logged, counted and skipped while the rest goes on. When several files are
 * read they share one registry, so names are checked across them, but a frame can refer just to a
 * sheet of its own file.
 */
#include "tools/make_pictures/Manifest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

namespace pictures {
namespace {

constexpr int kMaxSide = 4096;

// Splits on blanks; a double-quoted stretch (also after "key=") keeps its blanks.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    // inToken is kept apart from the token's text because a token can be empty and still count.
    std::string token;
    bool inToken = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                token.push_back(c);
            }
        } else if (c == '"') {
            quoted = true;
            // Marks a token as begun even if the quotes hold nothing, so `""` gives an empty
            // token. The quotes themselves are dropped: `caption="a b"` becomes `caption=a b`.
            inToken = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // A run of blanks pushes one token at most. Counting '\r' as a blank lets files with
            // Windows line ends parse alike.
            if (inToken) out.push_back(token);
            token.clear();
            inToken = false;
        } else {
            token.push_back(c);
            inToken = true;
        }
    }
    if (quoted) {
        error = "unclosed quote";
        return false;
    }
    if (inToken) out.push_back(token);
    return true;
}

bool parseInt(const std::string& s, int lo, int hi, int& out) {
    // Nine digits at most keep atoi inside a 32-bit int (999999999 is below 2147483647). Signs
    // fail the digit test, so negative numbers are refused too.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    int v = std::atoi(s.c_str());
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseFloat(const std::string& s, float lo, float hi, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // The whole text must be used up, so "12px" fails. The range test is written as a negated
    // "inside" so that NaN, which strtof accepts and which compares false with everything, is
    // refused.
    if (!end || *end != '\0' || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool parseColor(const std::string& s, engine::Color4B& out) {
    // The two allowed lengths leave 6 or 8 digits after '#', so the loop below always finds them
    // in whole pairs.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 255, so "#ff8000" gives 255, 128, 0, 255, while "#ff800080" ends with 128.
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        v[k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = engine::Color4B(v[0], v[1], v[2], v[3]);
    return true;
}

// "WxH" with both sides in [1, max].
bool parseSize(const std::string& s, int max, int& w, int& h) {
    // The split is at the first 'x'; a second one lands in the height text, where parseInt refuses
    // it. The width may already be written when the height fails, so the results count only on
    // true.
    auto x = s.find('x');
    return x != std::string::npos && parseInt(s.substr(0, x), 1, max, w) && parseInt(s.substr(x + 1), 1, max, h);
}

// A relative path inside the output folder.
bool validPath(const std::string& name) {
    // Backslashes are refused because Windows treats them as folder separators, which the split on
    // '/' below would not see.
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        // Refusing ".." anywhere stops a name such as "a/../../b.png" from climbing out of the
        // folder.
        if (part.empty() || part == "." || part == "..") return false;
    }
    return true;
}

std::string extensionOf(const std::string& name) {
    auto dot = name.find_last_of('.');
    // The dot must lie in the last path part: "a.b/c" has no extension.
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return "";
    std::string ext = name.substr(dot + 1);
    // Lower case makes "A.PNG" pass as png. The cast is needed because tolower is undefined for
    // negative char values.
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Something before the extension: "a.fnt", "fonts/a.fnt", not ".fnt" or "fonts/.fnt".
bool hasBaseName(const std::string& name) {
    const auto dot = name.find_last_of('.');
    return dot != std::string::npos && dot > 0 && name[dot - 1] != '/';
}

// Pictures are PNG or JPEG files; a bitmap font is named by its .fnt file,
// a sheet by its .plist; a frame by any relative path.
bool validName(const std::string& name, Shape shape, bool frame) {
    if (!validPath(name)) return false;
    const std::string ext = extensionOf(name);
    if (shape == Shape::BitmapFont) return ext == "fnt" && hasBaseName(name);
    if (shape == Shape::Sheet) return ext == "plist" && hasBaseName(name);
    // A frame's name needs no picture extension, because the picture file belongs to its sheet.
    return frame || ext == "png" || ext == "jpg" || ext == "jpeg";
}

std::string nameError(const PictureSpec& p) {
    // A filled sheet field marks a frame, and the name is joined again as it stood in the
    // manifest, since either half may be the bad one.
    if (!p.sheet.empty()) return "bad frame name \"" + p.sheet + ":" + p.name + "\"";
    switch (p.shape) {
        case Shape::BitmapFont: return "bad bitmap font name \"" + p.name + "\" (a relative .fnt path)";
        case Shape::Sheet: return "bad sheet name \"" + p.name + "\" (a relative .plist path)";
        default: return "bad picture name \"" + p.name + "\" (a relative .png or .jpg path)";
    }
}

// "x,y,w,h" inside a picture of the given size.
bool parseBox(const std::string& s, int width, int height, PictureSpec& p) {
    int v[4];
    std::stringstream parts(s);
    std::string part;
    for (int i = 0; i < 4; ++i) {
        // Each number lies in 0 to 4096, so the sums below reach 8192 at most and cannot overflow.
        if (!std::getline(parts, part, ',') || !parseInt(part, 0, kMaxSide, v[i])) return false;
    }
    // A fifth number is refused. In a 100x50 picture "10,10,90,40" just fits, while "20,10,90,40"
    // fails because 20 + 90 is over 100.
    if (std::getline(parts, part, ',') || v[2] < 1 || v[3] < 1 || v[0] + v[2] > width || v[1] + v[3] > height) {
        return false;
    }
    p.boxX = v[0];
    p.boxY = v[1];
    p.boxWidth = v[2];
    p.boxHeight = v[3];
    return true;
}

// Turns the two characters `\n` into a line break, since a manifest entry is one line; any other
// backslash is kept as it is.
std::string unescapeCaption(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

bool parseShape(const std::string& s, Shape& out) {
    static const std::pair<const char*, Shape> kShapes[] = {
        {"rect", Shape::Rect},   {"rounded", Shape::Rounded},   {"circle", Shape::Circle}, {"star", Shape::Star},
        {"triangle", Shape::Triangle}, {"frame", Shape::Frame}, {"charmap", Shape::Charmap},
        {"bmfont", Shape::BitmapFont}, {"sheet", Shape::Sheet}};
    for (const auto& [name, shape] : kShapes) {
        if (s == name) {
            out = shape;
            return true;
        }
    }
    return false;
}

}  // namespace

// Reads the three fixed tokens, then the options in any order, then checks what depends on several
// options together. On false `error` is set, and p may be partly filled and must not be used.
bool parsePictureLine(const std::string& line, PictureSpec& p, std::string& error) {
    std::vector<std::string> t;
    if (!tokenize(line, t, error)) return false;
    if (t.size() < 3) {
        error = "expected <name> <width>x<height> <shape>";
        return false;
    }
    p = PictureSpec();
    p.name = t[0];
    // A colon splits a frame's name: "ui.plist:ok.png" is the frame ok.png of the sheet ui.plist.
    const auto colon = p.name.find(':');
    if (colon != std::string::npos) {
        p.sheet = p.name.substr(0, colon);
        p.name = p.name.substr(colon + 1);
    }
    // The shape is read before the name is checked, because it decides which extension the name
    // must have.
    if (!parseShape(t[2], p.shape)) {
        error = "unknown shape \"" + t[2] + "\"";
        return false;
    }
    const bool frame = !p.sheet.empty();
    if (frame && (p.shape == Shape::Sheet || p.shape == Shape::BitmapFont)) {
        error = "a sheet's frame is a picture, not a " + t[2];
        return false;
    }
    if (!validName(p.name, p.shape, frame) || (frame && !validName(p.sheet, Shape::Sheet, false))) {
        error = nameError(p);
        return false;
    }
    // The size must be known before the options are read, as a box is checked against it.
    if (!parseSize(t[1], kMaxSide, p.width, p.height)) {
        error = "bad size \"" + t[1] + "\"";
        return false;
    }
    if (p.shape == Shape::Sheet && t.size() > 3) {
        error = "a sheet line has only its name, size and \"sheet\"";
        return false;
    }
    // Remembers that a width was given, so that an explicit borderwidth=0 is not replaced by the
    // default further down.
    bool borderWidthGiven = false;
    for (size_t i = 3; i < t.size(); ++i) {
        const std::string& tok = t[i];
        // A bare colour is short for fill=; if both stand on a line, the later one wins.
        if (!tok.empty() && tok[0] == '#') {
            if (!parseColor(tok, p.fill)) {
                error = "bad colour \"" + tok + "\"";
                return false;
            }
            continue;
        }
        auto eq = tok.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "expected key=value, got \"" + tok + "\"";
            return false;
        }
        // The split is at the first '=', so a caption may itself contain that sign.
        const std::string key = tok.substr(0, eq), value = tok.substr(eq + 1);
        bool ok = true;
        if (key == "fill") {
            ok = parseColor(value, p.fill);
        } else if (key == "gradient") {
            ok = parseColor(value, p.gradient);
        } else if (key == "background") {
            ok = parseColor(value, p.background);
        } else if (key == "border") {
            ok = parseColor(value, p.border);
        } else if (key == "borderwidth") {
            ok = parseInt(value, 0, kMaxSide / 2, p.borderWidth);
            borderWidthGiven = true;
        } else if (key == "box") {
            // The box fields are written only when all four numbers fit, and a valid box has sides
            // of at least 1; the corner check relies on a zero width meaning no box.
            ok = parseBox(value, p.width, p.height, p);
        } else if (key == "corner") {
            ok = parseInt(value, 0, kMaxSide / 2, p.corner);
        } else if (key == "caption") {
            p.caption = unescapeCaption(value);
        } else if (key == "captioncolor") {
            ok = parseColor(value, p.captionColor);
        } else if (key == "captionsize") {
            ok = parseFloat(value, 1, 512, p.captionSize);
        } else if (key == "points") {
            ok = parseInt(value, 3, 64, p.points);
        } else if (key == "inner") {
            ok = parseFloat(value, 0.05f, 1.0f, p.inner);
        } else if (key == "dir") {
            if (value == "up") p.direction = Direction::Up;
            else if (value == "down") p.direction = Direction::Down;
            else if (value == "left") p.direction = Direction::Left;
            else if (value == "right") p.direction = Direction::Right;
            else ok = false;
        } else if (key == "glyph") {
            ok = parseSize(value, kMaxSide, p.glyphWidth, p.glyphHeight);
        } else if (key == "chars") {
            // Characters are kept as code points, not UTF-8 bytes, so the count compared with the
            // glyph cells is one per code point.
            p.chars = engine::utf8ToUtf32(value);
            ok = !p.chars.empty();
        } else if (key == "color") {
            ok = parseColor(value, p.glyphColor);
        } else if (key == "outline") {
            ok = parseColor(value, p.outline);
        } else if (key == "fontsize") {
            ok = parseFloat(value, 4, 512, p.fontSize);
        } else {
            error = "unknown key \"" + key + "\"";
            return false;
        }
        if (!ok) {
            error = "bad value for " + key + ": \"" + value + "\"";
            return false;
        }
    }
    // Defaults wait until all options are read, because the corner may come after the border. A
    // visible border on a frame gets half the corner radius but at least 4: corner 20 gives 10,
    // corner 6 gives 4. Other shapes get 2.
    if (p.border.a > 0 && !borderWidthGiven) p.borderWidth = p.shape == Shape::Frame ? std::max(4, p.corner / 2) : 2;
    if (p.shape == Shape::Charmap) {
        // parseSize accepts sides from 1 up, so a zero glyph width means glyph= was not given.
        // This test must come before the remainders below, which would otherwise divide by zero.
        if (p.glyphWidth == 0 || p.chars.empty()) {
            error = "a charmap needs glyph=WxH and chars=...";
            return false;
        }
        if (p.width % p.glyphWidth != 0 || p.height % p.glyphHeight != 0) {
            error = "charmap size is not a whole number of glyph cells";
            return false;
        }
        // A 128x64 picture with 16x16 glyphs has 8 * 4 = 32 cells: 32 characters or fewer pass, 33
        // are refused.
        const size_t cells = static_cast<size_t>(p.width / p.glyphWidth) * (p.height / p.glyphHeight);
        if (p.chars.size() > cells) {
            error = "more characters than glyph cells";
            return false;
        }
    }
    // fontsize= takes 4 or more, so a size of 0 means it was not given.
    if (p.shape == Shape::BitmapFont && (p.fontSize == 0 || p.chars.empty())) {
        error = "a bmfont needs fontsize=N and chars=...";
        return false;
    }
    // The corner is measured against the box when there is one, otherwise against the whole
    // picture. For 100x40 a corner of 20 passes, and 21 fails because 42 is over 40.
    const int shapeWidth = p.boxWidth ? p.boxWidth : p.width, shapeHeight = p.boxHeight ? p.boxHeight : p.height;
    if (2 * p.corner > std::min(shapeWidth, shapeHeight)) {
        error = "corner radius larger than half the picture";
        return false;
    }
    return true;
}

// Replaces what follows the last dot, so "ui/main.plist" gives "ui/main.png". Sheet and font names
// from a parsed line have passed hasBaseName, so that dot belongs to the file name.
static std::string withPngExtension(const std::string& name) {
    const auto dot = name.find_last_of('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".png";
}

std::string sheetPictureName(const std::string& plistName) { return withPngExtension(plistName); }

std::string bitmapFontPictureName(const std::string& fntName) { return withPngExtension(fntName); }

namespace {

// Records a line's names; false with `error` when one is taken.
bool claimNames(const PictureSpec& spec, const std::string& source, int line, Manifest& m,
                manifests::ManifestNames& names, std::string& error) {
    if (!spec.sheet.empty()) {
        // m holds the sheets read so far from this text alone, so a frame must come after its
        // sheet's line in the same file.
        const bool declared = std::any_of(m.sheets.begin(), m.sheets.end(),
                                          [&](const SheetSpec& s) { return s.name == spec.sheet; });
        if (!declared) {
            error = "no sheet \"" + spec.sheet + "\" above in this file";
            return false;
        }
        // Frame names are one namespace in the sprite-frame cache.
        return names.add("sprite frame", spec.name, source, line, error);
    }
    // A sheet also takes the name of the picture made for it: "ui.plist" claims "ui.png" too, so
    // an ordinary picture of that name clashes with it. A bitmap font does likewise.
    if (spec.shape == Shape::Sheet) {
        return names.add("sheet", spec.name, source, line, error) &&
               names.add("picture", sheetPictureName(spec.name), source, line, error);
    }
    if (spec.shape == Shape::BitmapFont) {
        return names.add("bitmap font", spec.name, source, line, error) &&
               names.add("picture", bitmapFontPictureName(spec.name), source, line, error);
    }
    return names.add("picture", spec.name, source, line, error);
}

}  // namespace

// Keeps the good lines and counts the bad ones in skippedLines. The caller owns `names`, and
// passing the same registry again extends the duplicate check over several texts.
Manifest parseManifest(const std::string& text, const std::string& sourceName, manifests::ManifestNames& names) {
    Manifest m;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        size_t first = line.find_first_not_of(" \t\r");
        // Blank lines and lines whose first visible character is '#' are passed over without
        // counting as skipped, though the line number still moves on.
        if (first == std::string::npos || line[first] == '#') continue;
        PictureSpec spec;
        std::string error;
        // The result of claimNames is not needed: both steps report failure through `error`, which
        // the next test reads. Names are claimed only for a line that parsed.
        if (parsePictureLine(line, spec, error)) claimNames(spec, sourceName, number, m, names, error);
        if (!error.empty()) {
            engine::log("%s:%d: %s, line skipped: %s", sourceName.c_str(), number, error.c_str(), line.c_str());
            ++m.skippedLines;
            continue;
        }
        spec.source = sourceName;
        spec.line = number;
        if (spec.shape == Shape::Sheet) {
            m.sheets.push_back({spec.name, spec.width, spec.height, {}, sourceName, number});
        } else if (!spec.sheet.empty()) {
            // The search needs no test for the end, because claimNames has already refused a frame
            // whose sheet is not in m.sheets.
            auto sheet = std::find_if(m.sheets.begin(), m.sheets.end(),
                                      [&](const SheetSpec& s) { return s.name == spec.sheet; });
            sheet->frames.push_back(std::move(spec));
        } else {
            m.pictures.push_back(std::move(spec));
        }
    }
    return m;
}

// Starts with an empty registry, so duplicates are found within this text alone.
Manifest parseManifest(const std::string& text, const std::string& sourceName) {
    manifests::ManifestNames names;
    return parseManifest(text, sourceName, names);
}

// The result is cleared first, then filled file by file. An unreadable file ends the run with
// false and leaves in `out` what the earlier files gave; bad lines do not cause false, they just
// add to skippedLines.
bool readManifestFiles(const std::vector<std::string>& paths, Manifest& out) {
    out = Manifest();
    manifests::ManifestNames names;
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            engine::log("make_pictures: cannot read the manifest \"%s\"", path.c_str());
            return false;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        Manifest one = parseManifest(buffer.str(), path, names);
        // Pictures and sheets are appended in the order of the paths, and a sheet's frames move
        // along inside it.
        for (auto& p : one.pictures) out.pictures.push_back(std::move(p));
        for (auto& s : one.sheets) out.sheets.push_back(std::move(s));
        out.skippedLines += one.skippedLines;
    }
    return true;
}

bool readManifestFile(const std::string& path, Manifest& out) { return readManifestFiles({path}, out); }

std::vector<std::string> manifestFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code form, a folder that cannot be opened gives an empty list instead of an
    // exception. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path().string());
    }
    // The order of directory entries is unspecified, so sorting keeps the list the same from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace pictures
