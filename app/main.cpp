// wildbeast: runs the game headless. See --help.
#include "app/AssetLocation.h"
#include "app/DemoScript.h"
#include "app/Game.h"
#include "app/GameOptions.h"
#include "app/StopSignals.h"

#include <nlohmann/json.hpp>

#include "engine/files/JsonFile.h"

#include <cstdio>

namespace {

// Prints the stored preferences as one JSON object, keys in the order entries() gives them,
// integers as numbers and every other type as text. The store is opened read-only for this.
int printPrefs(const wb::GameOptions& options) {
    wb::EngineLog log;
    // Standard output carries the JSON alone; what went wrong goes to standard error.
    log.addSink([](wb::LogLevel level, std::string_view text) {
        // The explicit length is needed because a string_view need not end in a zero byte.
        std::fprintf(stderr, "[%s] %.*s\n", level == wb::LogLevel::Info ? "info" : "warning",
                     static_cast<int>(text.size()), text.data());
    });
    wb::SqlitePrefStore::Options readOnly;
    readOnly.readOnly = true;
    wb::SqlitePrefStore store(options.dataDir, log, readOnly);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const wb::PrefEntry& e : store.entries()) {
        if (e.type == wb::PrefType::Int) {
            out[e.key] = e.intValue;
        } else {
            out[e.key] = e.textValue;
        }
    }
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

// Returns the exit status as well, so that main can report and leave in one statement.
int fail(const std::string& message) {
    // One line, whatever a file's text put into the message.
    std::fprintf(stderr, "wildbeast: %s\n", wb::EngineLog::oneLine(message).c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    wb::GameOptions options;
    std::string error;
    if (!wb::parseGameOptions(argc, argv, options, error)) {
        return fail(error);
    }
    if (options.printPrefs) {
        return printPrefs(options);
    }
    std::string script;
    if (options.demo) {
        script = std::string(wb::kDemoScript);
    } else if (!options.inputFile.empty() && !wb::readBoundedFile(options.inputFile, script, error,
                                                                  wb::JsonSource::CommandLine)) {
        return fail(options.inputFile + ": " + error);
    }
    if (options.assetDir.empty()) {
        std::string tried;
        options.assetDir = wb::findAssetsBeside(wb::executableFolder(), tried);
        if (options.assetDir.empty()) {
            return fail("cannot find the game's assets (looked in " + tried +
                        "); name them with --assets DIR");
        }
    }
    const bool demo = options.demo;
    wb::catchStopSignals();
    // Nothing here reads the GUI's draws: only the game's own readers need them recorded.
    options.guiDrawsReadOutside = false;
    wb::Game game(options, script, options.assetDir);
    game.world().services().engineLog().printToStdout();
    if (!game.start(error)) {
        return fail(error);
    }
    game.world().services().log().info("Assets from " + options.assetDir);
    game.narrate(demo);
    if (demo && !options.frames) {
        // The demo ends a second after its last event.
        game.endAfterScript(60);
    }
    if (script.empty() && !options.window && !options.frames) {
        game.world().services().log().info(
            "No input script: the game runs until it quits or is stopped "
            "(Ctrl-C); --demo plays the built-in one");
    }
    game.run();
    return 0;
}
