#pragma once
// The picture manifests: one picture per line,
//   <name> <width>x<height> <shape> [#colour] [key=value ...]
// A sprite sheet is a line "<sheet>.plist <width>x<height> sheet" and its
// frames are lines named "<sheet>.plist:<frame name>" below it in the same
// file. Blank lines and lines starting with '#' are ignored. A line that
// cannot be read is logged with its file and number and skipped; the other
// lines still count. assets/README.md documents every shape and key.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "tools/manifests/ManifestNames.h"

namespace pictures {

enum class Shape { Rect, Rounded, Circle, Star, Triangle, Frame, Charmap, BitmapFont, Sheet };
enum class Direction { Up, Down, Left, Right };

struct PictureSpec {
    // A relative path under the output folder (a .fnt for bitmap fonts, a
    // .plist for sheets); for a sheet's frame, the frame's name.
    std::string name;
    std::string sheet;  // a frame: the .plist of its sheet; else empty
    int width = 0;
    int height = 0;
    Shape shape = Shape::Rect;
    engine::Color4B fill{255, 255, 255, 255};
    engine::Color4B gradient{0, 0, 0, 0};    // bottom colour of a vertical gradient; a=0: none
    engine::Color4B background{0, 0, 0, 0};  // outside the shape
    engine::Color4B border{0, 0, 0, 0};      // a=0: no border
    int borderWidth = 0;
    int corner = 0;
    // The rectangle (pixels from the top-left) the shape and caption are
    // drawn in; the rest is background. Width 0: the whole picture.
    int boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
    std::string caption;                       // UTF-8, "\n" breaks lines
    engine::Color4B captionColor{0, 0, 0, 0};  // a=0: dark or light, whichever reads on the fill
    float captionSize = 0;                     // 0: as large as fits
    int points = 5;                            // star
    float inner = 0.45f;                       // star: inner radius / outer radius
    Direction direction = Direction::Down;     // triangle: where the tip points
    int glyphWidth = 0;                        // charmap cell
    int glyphHeight = 0;
    std::u32string chars;                      // charmap: characters in cell order; bmfont: the set
    engine::Color4B glyphColor{255, 255, 255, 255};
    engine::Color4B outline{0, 0, 0, 0};       // charmap, bmfont: a=0: no outline
    float fontSize = 0;                        // bmfont: glyph size in points
    std::string source;                        // manifest file
    int line = 0;                              // manifest line number
};

// Parses one non-comment line. False with `error` set when it is malformed.
bool parsePictureLine(const std::string& line, PictureSpec& out, std::string& error);

// A sprite sheet: its frames packed into one picture (the .plist's name
// with ".png"), described by the property list.
struct SheetSpec {
    std::string name;  // the .plist
    int width = 0;
    int height = 0;
    std::vector<PictureSpec> frames;  // in manifest order
    std::string source;
    int line = 0;
};

// "bubbles.plist" -> "bubbles.png": the picture written beside a sheet.
std::string sheetPictureName(const std::string& plistName);
// "fonts/score.fnt" -> "fonts/score.png": the sheet written beside a .fnt.
std::string bitmapFontPictureName(const std::string& fntName);

struct Manifest {
    std::vector<PictureSpec> pictures;
    std::vector<SheetSpec> sheets;
    int skippedLines = 0;
};

// Every readable line, in order; malformed lines and names defined before
// (in `names`, which collects the names of every file read with it) are
// logged as "<source>:<line>: <reason>, line skipped: <text>" and skipped.
Manifest parseManifest(const std::string& text, const std::string& sourceName, manifests::ManifestNames& names);
Manifest parseManifest(const std::string& text, const std::string& sourceName);
// The files in order, as one manifest: a picture, sheet or frame named in
// two of them counts as a skipped line of the later one. False (with a log
// line) when a file cannot be read.
bool readManifestFiles(const std::vector<std::string>& paths, Manifest& out);
bool readManifestFile(const std::string& path, Manifest& out);
// The manifest files of a folder (its "*.txt", sorted by name): the set the
// build reads.
std::vector<std::string> manifestFilesIn(const std::string& folder);

}  // namespace pictures
