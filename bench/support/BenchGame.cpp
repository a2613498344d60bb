/*
 * Builds the options by overriding a few fields of a default GameOptions.
 */
#include "support/BenchGame.h"

#include <filesystem>
#include <unistd.h>

namespace wb::bench {

GameOptions gameOptions(const char* scene, int width, int height, const std::string& tag) {
    GameOptions o;
    o.scene = scene;
    o.realtime = false;
    o.screenWidth = width;
    o.screenHeight = height;
    // The process id keeps two simultaneous runs with the same tag apart; the folder is not
    // created here.
    o.dataDir = (std::filesystem::temp_directory_path() /
                 ("wildbeast-" + tag + "-" + std::to_string(::getpid())))
                    .string();
    o.settings.ipLookupUrl = "http://127.0.0.1:9/";
    return o;
}

} // namespace wb::bench
