# Helpers shared by every module's CMakeLists.

# Warnings as errors for the project's own code only.
set(GAMES_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter)

# games_module(NAME SOURCES_DIR dir [DEPS libs...] [PUBLIC_DEPS libs...])
# A static library from every .cpp below dir. Its include root is the project
# root, so headers are included as "engine/base/Ref.h".
set_property(GLOBAL PROPERTY GAMES_MODULES "")
function(games_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS;PUBLIC_DEPS;EXCLUDE" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp ${M_DIR}/*.h)
  foreach(ex ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${GAMES_WARNINGS})
  target_link_libraries(${name} PUBLIC ${M_PUBLIC_DEPS} PRIVATE ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY GAMES_MODULES ${name})
endfunction()

# libgames.so: every registered module, linked whole so that the JNI entry
# points and static registrations are kept.
function(games_add_shared_library)
  get_property(mods GLOBAL PROPERTY GAMES_MODULES)
  file(WRITE ${CMAKE_BINARY_DIR}/games_shared_stub.cpp "// libgames.so is made of its modules.\n")
  add_library(games SHARED ${CMAKE_BINARY_DIR}/games_shared_stub.cpp)
  # Plain linker flags rather than the WHOLE_ARCHIVE feature: a module that
  # depends on another (DEPS engine) names it again without the feature, which
  # CMake refuses; the repeated archive after the group adds nothing.
  target_link_libraries(games PRIVATE -Wl,--whole-archive ${mods} -Wl,--no-whole-archive)
  target_link_options(games PRIVATE -Wl,--no-undefined)
endfunction()
