#pragma once
// Draws the pictures of the manifest: shapes with smooth edges, optional
// border and gradient, a caption in the bundled font, character maps of
// real glyphs, one per cell, and bitmap fonts (a glyph sheet and its .fnt).
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

#include "engine/base/Ref.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "tools/make_pictures/Manifest.h"

namespace pictures {

// The picture at its size; null only when the size is unusable (or, for a
// bitmap font, when its glyphs do not fit). Captions and charmaps need
// `font` (null: drawn without text).
engine::RefPtr<engine::Image> renderPicture(const PictureSpec& spec, engine::Font* font);

// A bitmap font: the glyphs of `spec.chars` at `spec.fontSize`, packed left
// to right and top to bottom into a sheet of the line's size, and the
// AngelCode text .fnt that describes them (one page, `pictureFile`).
struct BitmapFontSheet {
    engine::RefPtr<engine::Image> picture;
    std::string fnt;
};
// False with `error` set when the glyphs do not fit the sheet or there is no font.
bool renderBitmapFont(const PictureSpec& spec, engine::Font* font, const std::string& pictureFile,
                      BitmapFontSheet& out, std::string& error);

// A sprite sheet: each frame drawn at its size and packed in manifest order,
// left to right and top to bottom with two clear pixels around it, into one
// picture of the sheet's size; and the property list that the sprite-frame
// cache reads ("frames" with each frame's rectangle from the picture's
// top-left, never rotated or trimmed; "metadata" naming `pictureFile`).
struct SheetPicture {
    engine::RefPtr<engine::Image> picture;
    std::string plist;
    std::vector<engine::Rect> frames;  // where each frame went, in pixels from the top-left
};
// False with `error` set when the frames do not fit the sheet.
bool renderSheet(const SheetSpec& sheet, engine::Font* font, const std::string& pictureFile, SheetPicture& out,
                 std::string& error);
// Writes <outDir>/<sheet.name> and its picture beside it. False with a log
// line on failure.
bool writeSheet(const SheetSpec& sheet, engine::Font* font, const std::string& outDir);

// Renders and writes <outDir>/<spec.name>, creating folders; JPEG for ".jpg"
// names, PNG otherwise; a bitmap font writes its .fnt and the PNG sheet
// beside it. False with a log line on failure.
bool writePicture(const PictureSpec& spec, engine::Font* font, const std::string& outDir);

}  // namespace pictures
