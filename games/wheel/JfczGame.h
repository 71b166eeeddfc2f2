#pragma once
// The wheel game's process-wide values and its registration with the hall.
#include <string>

namespace wheel {

// Loaded by JfczDefine when it is made: the seeded "Jfcz_props" text, and
// the sound and music switches (on while greater than 0).
extern std::string Jfcz_props;
extern int Jfcz_getsound;
extern int Jfcz_getmusic;

}  // namespace wheel

// Registers the level map under the name the hall's "Button_6" opens
// ("JfczLevel::createScene") and the hall step that makes the settings
// holder ("JfczDefine::getInstance"). Safe to call more than once.
void registerJfczGame();
