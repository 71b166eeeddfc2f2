#pragma once
// Draws the pictures of the manifest: shapes with smooth edges, optional
// border and gradient, a caption in the bundled font, and character maps of
// real glyphs, one per cell.
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "tools/make_pictures/Manifest.h"

namespace pictures {

// The picture at its size; null only when the size is unusable. Captions and
// charmaps need `font` (null: drawn without text).
engine::RefPtr<engine::Image> renderPicture(const PictureSpec& spec, engine::Font* font);

// Renders and writes <outDir>/<spec.name>, creating folders; JPEG for ".jpg"
// names, PNG otherwise. False with a log line on failure.
bool writePicture(const PictureSpec& spec, engine::Font* font, const std::string& outDir);

}  // namespace pictures
