#pragma once
// Reads the XML property-list format (sprite sheets, particle and animation
// files): <plist> holding one <dict>, whose values are <dict>, <array>,
// <string>, <integer>, <real>, <true/>, <false/>, <date> and <data> (the last
// two kept as their text). Integers beyond the int range read as doubles.
// The bytes come from files, so nothing in them is trusted: any fault gives
// false and a short description of it, never a partial map.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

// Deeper nesting is refused rather than followed.
constexpr int kPropertyListMaxDepth = 32;

bool readPropertyList(const std::vector<uint8_t>& bytes, ValueMap& out, std::string& error);

}  // namespace engine
