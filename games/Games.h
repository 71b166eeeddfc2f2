#pragma once
// Registers every game declared in games/CMakeLists.txt with the hall, in
// declaration order; the launch calls it once, before the first scene. Its
// body is written by the build from those declarations.
void registerGames();
