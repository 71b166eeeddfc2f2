#pragma once
// The picture manifest: one picture per line,
//   <name> <width>x<height> <shape> [#colour] [key=value ...]
// Blank lines and lines starting with '#' are ignored. A line that cannot be
// read is logged with its number and skipped; the other lines still count.
// assets/README.md documents every shape and key.
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace pictures {

enum class Shape { Rect, Rounded, Circle, Star, Triangle, Frame, Charmap, BitmapFont };
enum class Direction { Up, Down, Left, Right };

struct PictureSpec {
    std::string name;  // relative path under the output folder (a .fnt for bitmap fonts)
    int width = 0;
    int height = 0;
    Shape shape = Shape::Rect;
    engine::Color4B fill{255, 255, 255, 255};
    engine::Color4B gradient{0, 0, 0, 0};    // bottom colour of a vertical gradient; a=0: none
    engine::Color4B background{0, 0, 0, 0};  // outside the shape
    engine::Color4B border{0, 0, 0, 0};      // a=0: no border
    int borderWidth = 0;
    int corner = 0;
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
    int line = 0;                              // manifest line number
};

// Parses one non-comment line. False with `error` set when it is malformed.
bool parsePictureLine(const std::string& line, PictureSpec& out, std::string& error);

struct Manifest {
    std::vector<PictureSpec> pictures;
    int skippedLines = 0;
};

// Every readable line, in order; malformed lines and repeated names are
// logged as "<source>:<line>: <reason>: <text>" and skipped.
Manifest parseManifest(const std::string& text, const std::string& sourceName);
// False (with a log line) when the file cannot be read.
bool readManifestFile(const std::string& path, Manifest& out);

}  // namespace pictures
