#pragma once
// What the command line and the config file decide about one run of the game.

#include "platform/services/GameSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace wb {

// --screenshot FRAME:PATH: the picture after frame `frame` (0 = the first) goes to `path`.
struct ScreenshotRequest {
    long frame = 0;
    std::string path;
};

struct GameOptions {
    std::string scene = "Start";
    std::optional<long> frames; // none: run until the game quits
    float frameTime = 1.0f / 60.0f;
    bool realtime = true; // each frame takes its frame time of wall clock
    // Each frame's time is the wall-clock time since the previous frame began (at least
    // `frameTime`, at most kLongestFrame), so slow frames do not slow the game down: a window,
    // and realtime pace without --dt or --audio-out. Otherwise every frame lasts exactly
    // `frameTime`.
    bool measuredFrameTime = false;
    static constexpr float kLongestFrame = 0.1f; // a stall does not throw the creatures far
    std::string inputFile;                       // "" : no input script (the player plays)
    // The built-in demo script plays (scripts/run.sh); its preferences default to their own
    // folder (defaultDataDir() + "-demo"), so it never answers for a player.
    bool demo = false;
    std::string dataDir;  // "" : the default data directory
    std::string assetDir; // "" : found beside the executable
    std::string configFile;
    std::string ipLookupUrl; // overrides the config's when set
    // A country code: the run answers its own lookup for that country (see DebugGeography).
    // From --debug-geography, else from the config's debugGeography unless --ip-lookup-url.
    std::string debugGeography;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 420.0f;
    // The fraction of the screen's pixels per side the 3D scene is drawn at (0.5 to 1; the UI
    // and the GUI are always drawn at full resolution); 0 for "auto": a frame-time governor
    // chooses it in a window. From --render-scale, else the config's renderScale. 1 by
    // default, so that screenshots and headless pictures are the scene at full resolution.
    float renderScale = 1.0f;
    std::string adsMode = "fill:0.5";
    std::string traceFile;
    bool traceGui = false; // the trace carries the GUI draws of each frame
    bool printPrefs = false;
    bool window = false; // play in a desktop window with the real devices
    std::vector<ScreenshotRequest> screenshots;
    // The run's mixed sound as a WAV file, in game time ("" : none).
    std::string audioOut;
    bool mute = false; // no sound at all: the device stays closed, a WAV holds silence
    // Whether someone outside the game reads the GUI's draws (a test, a benchmark). Without,
    // the game keeps them only for what it reads itself: the window, screenshots, the trace's
    // GUI draws and the input script's waits on what was drawn.
    bool guiDrawsReadOutside = true;

    GameSettings settings;
    std::string browserCommand = "xdg-open";
};

// Parses the command line and the config file it names. On a mistake returns false with one
// message in `error`; with --help returns false and an empty `error` after printing the help.
bool parseGameOptions(int argc, const char* const* argv, GameOptions& options, std::string& error);

// The default data directory: $XDG_DATA_HOME/wildbeast, else ~/.local/share/wildbeast.
std::string defaultDataDir();

} // namespace wb
