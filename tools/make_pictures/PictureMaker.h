#pragma once
// Draws the pictures of the manifest: shapes with smooth edges, optional
// border and gradient, a caption in the bundled font, character maps of
// real glyphs, one per cell, and bitmap fonts (a glyph sheet and its .fnt).
#include <string>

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
// "fonts/score.fnt" -> "fonts/score.png": the sheet written beside a .fnt.
std::string bitmapFontPictureName(const std::string& fntName);

// Renders and writes <outDir>/<spec.name>, creating folders; JPEG for ".jpg"
// names, PNG otherwise; a bitmap font writes its .fnt and the PNG sheet
// beside it. False with a log line on failure.
bool writePicture(const PictureSpec& spec, engine::Font* font, const std::string& outDir);

}  // namespace pictures
