# SDL2, SQLite and FreeType for the browser, compiled from the sources scripts/web-setup.sh
# unpacks (WB_WEB_DEPS). Used twice: by the project in cmake/web-libraries/, which
# scripts/web-setup.sh builds once per emscripten and source version into the cache outside the
# clone, and by cmake/Web.cmake itself when no such build is given (WB_WEB_LIBS unset).
# Changing this file changes the cache's key, so the libraries are made again.

# --- SQLite, single-threaded: the browser build runs everything on the page's thread.
add_library(wb_web_sqlite STATIC "${WB_WEB_DEPS}/sqlite/sqlite3.c")
target_compile_definitions(wb_web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(wb_web_sqlite PRIVATE -w -O2)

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
target_include_directories(wb_web_freetype SYSTEM PRIVATE "${ft}/include")
target_include_directories(wb_web_freetype PRIVATE "${CMAKE_BINARY_DIR}/web-freetype")
target_compile_definitions(wb_web_freetype PRIVATE FT2_BUILD_LIBRARY
  "FT_CONFIG_MODULES_H=<wb-ftmodule.h>")
target_compile_options(wb_web_freetype PRIVATE -w -O2)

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
target_include_directories(wb_web_sdl2 SYSTEM PRIVATE "${sdl}/include")
target_include_directories(wb_web_sdl2 PRIVATE "${sdl}/src")
target_compile_options(wb_web_sdl2 PRIVATE -w -O2)
