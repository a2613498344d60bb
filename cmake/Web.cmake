# The browser build's third-party libraries, made under the same names the native build finds
# on the system: SDL2, SQLite and FreeType compiled from Debian's source packages (scripts/web-setup.sh
# puts them under build/web-deps/), and the header-only libraries Debian installs, seen through
# a folder that holds only them (the system's own headers must not mix with emscripten's).
set(WB_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Sources of the web libraries")
if(NOT EXISTS "${WB_WEB_DEPS}/src/libsdl2/include/SDL.h" OR NOT EXISTS "${WB_WEB_DEPS}/sqlite/sqlite3.c"
   OR NOT EXISTS "${WB_WEB_DEPS}/src/freetype/src/base/ftbase.c")
  message(FATAL_ERROR "no web library sources in ${WB_WEB_DEPS}: run scripts/web-setup.sh")
endif()

enable_language(C) # SDL and SQLite are C

# What runs the build's own programs (a tool, the tests): node, told not to fetch the .wasm
# (emscripten's loader would try fetch() first and fail on a file path). emcmake's emulator
# carries an option today's node no longer knows.
find_program(WB_NODE node REQUIRED)
set(WB_NODE_RUN "${WB_NODE}" --no-experimental-fetch)
set(CMAKE_CROSSCOMPILING_EMULATOR "${WB_NODE_RUN}" CACHE STRING "" FORCE)

# Exceptions are on in the native build; emscripten turns them off unless asked.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# --- Header-only libraries from Debian, each linked into one folder of their own.
set(web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(entry nlohmann CLI tiny_gltf.h stb)
  if(NOT EXISTS "${web_headers}/${entry}")
    file(CREATE_LINK "/usr/include/${entry}" "${web_headers}/${entry}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_headers}")

# tinygltf ships as a header; its implementation is compiled here once.
# (file(CONFIGURE) writes only a changed text, so a new configure compiles nothing again.)
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/web-tinygltf.cpp" CONTENT
  "#define TINYGLTF_IMPLEMENTATION\n#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_STATIC\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_STATIC\n#include <tiny_gltf.h>\n")
add_library(wb_web_tinygltf STATIC "${CMAKE_BINARY_DIR}/web-tinygltf.cpp")
target_include_directories(wb_web_tinygltf SYSTEM PUBLIC "${web_headers}" "${web_headers}/stb")
target_compile_options(wb_web_tinygltf PRIVATE -w)
add_library(TinyGLTF::TinyGLTF ALIAS wb_web_tinygltf)

# --- SDL2, SQLite and FreeType: compiled once per emscripten and source version into the cache
# outside the clone (WB_WEB_LIBS: build/web-libs, made by scripts/web-setup.sh), else here from their sources.
set(WB_WEB_LIBS "${CMAKE_SOURCE_DIR}/build/web-libs" CACHE PATH
  "Prebuilt web libraries (a lib/ of archives from cmake/web-libraries)")
set(sdl "${WB_WEB_DEPS}/src/libsdl2")
set(ft "${WB_WEB_DEPS}/src/freetype")
set(web_libraries wb_web_sqlite wb_web_freetype wb_web_sdl2)
set(prebuilt_found TRUE)
foreach(library ${web_libraries})
  if(NOT WB_WEB_LIBS OR NOT EXISTS "${WB_WEB_LIBS}/lib/lib${library}.a")
    set(prebuilt_found FALSE)
  endif()
endforeach()
if(prebuilt_found)
  foreach(library ${web_libraries})
    add_library(${library} STATIC IMPORTED GLOBAL)
    set_target_properties(${library} PROPERTIES IMPORTED_LOCATION "${WB_WEB_LIBS}/lib/lib${library}.a")
  endforeach()
else()
  if(WB_WEB_LIBS)
    message(WARNING "no prebuilt web libraries in ${WB_WEB_LIBS}: compiling them in this build")
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/WebLibraries.cmake)
endif()
target_include_directories(wb_web_sqlite SYSTEM INTERFACE "${WB_WEB_DEPS}/sqlite")
add_library(SQLite::SQLite3 ALIAS wb_web_sqlite)
target_include_directories(wb_web_freetype SYSTEM INTERFACE "${ft}/include")
add_library(Freetype::Freetype ALIAS wb_web_freetype)
# Our own SDL2/ include prefix, as Debian's headers are laid out.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/web-sdl2-include")
if(NOT EXISTS "${CMAKE_BINARY_DIR}/web-sdl2-include/SDL2")
  file(CREATE_LINK "${sdl}/include" "${CMAKE_BINARY_DIR}/web-sdl2-include/SDL2" SYMBOLIC)
endif()
target_include_directories(wb_web_sdl2 SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/web-sdl2-include"
  "${sdl}/include")
# SDL's Web Audio and pad code call these page functions; the linker keeps them only when asked.
# Web Audio starts on the page's first touch, click or key (autoResumeAudioContext), as
# browsers require.
# (Given through a file: the build tool would read their "$" as its own.)
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/web-sdl2-js-functions.json"
  CONTENT "[\"$autoResumeAudioContext\", \"$dynCall\"]" @ONLY)
target_link_options(wb_web_sdl2 INTERFACE
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-sdl2-js-functions.json")
add_library(SDL2::SDL2 ALIAS wb_web_sdl2)
add_library(PkgConfig::SDL2 ALIAS wb_web_sdl2)
