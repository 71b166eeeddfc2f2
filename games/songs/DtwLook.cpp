/*
 * Gives a tile's rule colour its screen colour and builds the music paths from a song's number.
 */
#include "games/songs/DtwLook.h"

namespace songs {

engine::Color3B tileColour(TileColour colour) {
    switch (colour) {
        case TileColour::Black: return engine::Color3B::BLACK;
        case TileColour::White: return engine::Color3B(240, 248, 255);
        case TileColour::Yellow: return engine::Color3B::YELLOW;
        case TileColour::Start: return engine::Color3B(187, 255, 255);
        case TileColour::Grey: return engine::Color3B::GRAY;
        case TileColour::Red: return engine::Color3B::RED;
    }
    // Fallback for a value that no case names; without it the function would end without returning
    // a colour.
    return engine::Color3B::WHITE;
}

std::string songMusic(int song) { return "audio/song" + std::to_string(song) + ".mp3"; }
std::string songPass2Music(int song) { return "audio/song" + std::to_string(song) + ".1.mp3"; }

}  // namespace songs
