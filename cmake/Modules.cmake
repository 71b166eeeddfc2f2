# Helpers shared by every module's CMakeLists.

# Warnings as errors for the project's own code only.
set(GAMES_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter)

# games_module(name [DIR dir | SOURCES files...] [EXCLUDE regex...]
#              [DEPS libs...] [PUBLIC_DEPS libs...])
# A static library named `name`, made of every .cpp and .h below DIR (the
# current source folder when neither DIR nor SOURCES is given) less the files
# an EXCLUDE regular expression matches, or of exactly the SOURCES given (for
# generated files). Its include root is the project root, so headers are
# included as "engine/base/Ref.h". PUBLIC_DEPS are linked for the module's
# users too, DEPS for the module alone. Every module is linked whole into
# libgames.so and into the test programs.
set_property(GLOBAL PROPERTY GAMES_MODULES "")
function(games_module name)
  cmake_parse_arguments(M "" "DIR" "SOURCES;DEPS;PUBLIC_DEPS;EXCLUDE" ${ARGN})
  if(M_SOURCES AND NOT M_DIR)
    set(srcs ${M_SOURCES})
  else()
    if(NOT M_DIR)
      set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp ${M_DIR}/*.h)
  endif()
  foreach(ex ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${GAMES_WARNINGS})
  target_link_libraries(${name} PUBLIC ${M_PUBLIC_DEPS} PRIVATE ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY GAMES_MODULES ${name})
endfunction()

# games_game(folder REGISTER function)
# Declares one game: games/<folder>/ is built as the module <folder> (by its
# own CMakeLists.txt, which calls games_module), and the launch calls
# `void function()`, which registers the game's scenes with the hall. A
# declared game whose folder is missing is skipped, so it can be declared
# before it is written. Called from games/CMakeLists.txt only, before
# games_write_registrations().
set_property(GLOBAL PROPERTY GAMES_GAMES "")
set_property(GLOBAL PROPERTY GAMES_REGISTRATIONS "")
function(games_game folder)
  cmake_parse_arguments(G "" "REGISTER" "" ${ARGN})
  if(NOT G_REGISTER)
    message(FATAL_ERROR "games_game(${folder}): REGISTER <function> is missing")
  endif()
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
    return()
  endif()
  add_subdirectory(${folder})
  set_property(GLOBAL APPEND PROPERTY GAMES_GAMES ${folder})
  set_property(GLOBAL APPEND PROPERTY GAMES_REGISTRATIONS ${G_REGISTER})
endfunction()

# games_write_registrations()
# Writes registerGames() (declared in games/Games.h), which calls the REGISTER
# function of every declared game in declaration order, and builds it as the
# module game_registrations, linked to every game. The launch runs it; a new
# game needs no edit outside games/.
function(games_write_registrations)
  get_property(games GLOBAL PROPERTY GAMES_GAMES)
  get_property(functions GLOBAL PROPERTY GAMES_REGISTRATIONS)
  set(declarations "")
  set(calls "")
  foreach(fn ${functions})
    string(APPEND declarations "void ${fn}();\n")
    string(APPEND calls "    ${fn}();\n")
  endforeach()
  set(out ${CMAKE_BINARY_DIR}/generated/games/GameRegistrations.cpp)
  file(CONFIGURE OUTPUT ${out} CONTENT
"// Written by games/CMakeLists.txt (games_game declarations); do not edit.
#include \"games/Games.h\"

${declarations}
void registerGames() {
${calls}}
")
  games_module(game_registrations SOURCES ${out} ${PROJECT_SOURCE_DIR}/games/Games.h DEPS ${games} hall)
endfunction()

# libgames.so: every module, linked whole so that the JNI entry points and
# the start hook, which nothing inside the library calls, are kept.
function(games_add_shared_library)
  get_property(mods GLOBAL PROPERTY GAMES_MODULES)
  # Written only when its text differs, so a new configure relinks nothing.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/games_shared_stub.cpp CONTENT "// libgames.so is made of its modules.\n")
  add_library(games SHARED ${CMAKE_BINARY_DIR}/games_shared_stub.cpp)
  # Plain linker flags rather than the WHOLE_ARCHIVE feature: a module that
  # depends on another (DEPS engine) names it again without the feature, which
  # CMake refuses; the repeated archive after the group adds nothing.
  target_link_libraries(games PRIVATE -Wl,--whole-archive ${mods} -Wl,--no-whole-archive)
  target_link_options(games PRIVATE -Wl,--no-undefined)
endfunction()
