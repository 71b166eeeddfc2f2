#pragma once
// Bitmap fonts in the AngelCode text format (".fnt"):
//
//     info face="Score" size=28
//     common lineHeight=34 base=27 scaleW=256 scaleH=64 pages=1
//     page id=0 file="score.png"
//     chars count=2
//     char id=48 x=0 y=0 width=16 height=22 xoffset=1 yoffset=6 xadvance=17 page=0
//     char id=49 x=18 y=0 width=12 height=22 xoffset=2 yoffset=6 xadvance=17 page=0
//     kernings count=1
//     kerning first=49 second=48 amount=-1
//
// A .fnt is outside input: every number is range-checked, page ids must
// match the declared pages, counts are bounded, and a page picture is read
// only from the .fnt's own folder. A file that breaks the format is refused
// with a log line naming it; a single glyph that points outside its picture
// or at an undeclared page is dropped with a log line and the rest is used.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/TextMetrics.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct BMFontChar {
    char32_t id = 0;
    // The glyph's rectangle in its page picture, pixels from the top-left.
    int x = 0, y = 0, width = 0, height = 0;
    // From the pen to the rectangle's left edge, and from the line's top
    // down to the rectangle's top edge.
    int xoffset = 0, yoffset = 0;
    int xadvance = 0;
    int page = 0;
};

// What a .fnt file says, checked, without its pictures.
struct BMFontData {
    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;  // from the line's top down to the baseline
    int scaleW = 0, scaleH = 0;
    std::vector<std::string> pageFiles;  // by page id
    std::unordered_map<char32_t, BMFontChar> chars;
    std::unordered_map<uint64_t, int> kernings;  // (first << 32 | second) -> amount
};

// Limits on what a .fnt may declare.
struct BMFontLimits {
    static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;
    static constexpr int kMaxPages = 16;
    static constexpr int kMaxChars = 65536;
    static constexpr int kMaxKernings = 262144;
    static constexpr int kMaxCoordinate = 8192;
};

// Parses the text format. False with `error` set when the file is malformed;
// `warnings` gets one entry per dropped glyph or kerning.
bool parseBMFont(const std::string& text, BMFontData& out, std::string& error, std::vector<std::string>& warnings);

class BMFont : public Ref {
public:
    // The font of a .fnt file found through FileUtils, loaded once per full
    // path and kept in a cache; null with a log line naming the file when it
    // is missing, malformed or its pictures cannot be loaded.
    static BMFont* getOrLoad(const std::string& fntFile);
    static void purgeCache();

    BMFont() = default;
    // `fullPath` is the .fnt file itself.
    bool initWithFile(const std::string& fullPath);

    const std::string& getPath() const { return _path; }
    const BMFontData& getData() const { return _data; }
    int getLineHeight() const { return _data.lineHeight; }
    int getBase() const { return _data.base; }
    // Null for a character the font does not have.
    const BMFontChar* getChar(char32_t id) const;
    int getKerning(char32_t first, char32_t second) const;
    // Null for an id outside [0, page count).
    Texture2D* getPage(int id) const;
    size_t getPageCount() const { return _pages.size(); }

    // True the first time a label asks for `id` and the font lacks it, so
    // that each missing character is logged once per font.
    bool noteMissing(char32_t id) { return _missingLogged.insert(id).second; }

private:
    std::string _path;
    BMFontData _data;
    std::vector<RefPtr<Texture2D>> _pages;
    std::unordered_set<char32_t> _missingLogged;
};

// The layout metrics of a bitmap font: lines of lineHeight, the baseline
// `base` below the line's top, advances and kerning from the file. A
// character the font lacks takes no room.
class BMFontMetrics : public TextMetrics {
public:
    explicit BMFontMetrics(const BMFont& font) : _font(font) {}
    float ascender() const override { return static_cast<float>(_font.getBase()); }
    float descender() const override {
        const int d = _font.getBase() - _font.getLineHeight();
        return static_cast<float>(d < 0 ? d : 0);
    }
    float lineHeight() const override { return static_cast<float>(_font.getLineHeight()); }
    float advance(char32_t cp) const override {
        const BMFontChar* c = _font.getChar(cp);
        return c ? static_cast<float>(c->xadvance) : 0.0f;
    }
    float kerning(char32_t l, char32_t r) const override { return static_cast<float>(_font.getKerning(l, r)); }

private:
    const BMFont& _font;
};

}  // namespace engine
