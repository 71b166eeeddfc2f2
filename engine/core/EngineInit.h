#pragma once
// Wiring done once when the engine starts (the director's construction):
// the texture cache and the font cache find files by name through the
// file utilities' search paths.
namespace engine {

void installFileResolvers();

}  // namespace engine
