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

# --- SQLite, single-threaded: the browser build runs everything on the page's thread.
add_library(wb_web_sqlite STATIC "${WB_WEB_DEPS}/sqlite/sqlite3.c")
target_include_directories(wb_web_sqlite SYSTEM PUBLIC "${WB_WEB_DEPS}/sqlite")
target_compile_definitions(wb_web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(wb_web_sqlite PRIVATE -w -O2)
add_library(SQLite::SQLite3 ALIAS wb_web_sqlite)

# --- FreeType: the font drivers and the rasteriser our text needs (TrueType and OpenType
# outlines, the anti-aliasing renderer), listed in a module file of our own instead of every
# driver FreeType has.
set(ft "${WB_WEB_DEPS}/src/freetype")
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/web-freetype/wb-ftmodule.h" CONTENT
  "FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
" @ONLY)
set(ft_sources)
foreach(file base/ftsystem.c base/ftinit.c base/ftdebug.c base/ftbase.c base/ftbbox.c
             base/ftbitmap.c base/ftglyph.c base/ftmm.c truetype/truetype.c sfnt/sfnt.c
             cff/cff.c psaux/psaux.c pshinter/pshinter.c psnames/psnames.c smooth/smooth.c
             gzip/ftgzip.c)
  list(APPEND ft_sources "${ft}/src/${file}")
endforeach()
add_library(wb_web_freetype STATIC ${ft_sources})
target_include_directories(wb_web_freetype SYSTEM PUBLIC "${ft}/include")
target_include_directories(wb_web_freetype PRIVATE "${CMAKE_BINARY_DIR}/web-freetype")
target_compile_definitions(wb_web_freetype PRIVATE FT2_BUILD_LIBRARY
  "FT_CONFIG_MODULES_H=<wb-ftmodule.h>")
target_compile_options(wb_web_freetype PRIVATE -w -O2)
add_library(Freetype::Freetype ALIAS wb_web_freetype)

# --- SDL2 for emscripten (its own SDL_config_emscripten.h), without threads: the source list
# of the parts that build has, compiled directly (SDL's own CMake configure takes minutes).
set(sdl "${WB_WEB_DEPS}/src/libsdl2")
set(sdl_source_dirs
  src src/atomic src/audio src/audio/emscripten src/audio/disk src/audio/dummy src/cpuinfo
  src/dynapi src/events src/file src/filesystem/emscripten src/haptic src/haptic/dummy
  src/hidapi src/joystick src/joystick/emscripten src/joystick/virtual src/loadso/dlopen
  src/locale src/locale/emscripten src/misc src/misc/emscripten src/power src/power/emscripten
  src/render src/render/software src/render/opengles2 src/sensor src/sensor/dummy src/stdlib
  src/thread src/thread/generic src/timer src/timer/unix src/video src/video/emscripten
  src/video/yuv2rgb)
set(sdl_sources)
foreach(dir ${sdl_source_dirs})
  file(GLOB found "${sdl}/${dir}/*.c")
  list(APPEND sdl_sources ${found})
endforeach()
add_library(wb_web_sdl2 STATIC ${sdl_sources})
# Our own SDL2/ include prefix, as Debian's headers are laid out.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/web-sdl2-include")
if(NOT EXISTS "${CMAKE_BINARY_DIR}/web-sdl2-include/SDL2")
  file(CREATE_LINK "${sdl}/include" "${CMAKE_BINARY_DIR}/web-sdl2-include/SDL2" SYMBOLIC)
endif()
target_include_directories(wb_web_sdl2 SYSTEM PUBLIC "${CMAKE_BINARY_DIR}/web-sdl2-include"
  "${sdl}/include")
target_include_directories(wb_web_sdl2 PRIVATE "${sdl}/src")
target_compile_options(wb_web_sdl2 PRIVATE -w -O2)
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
