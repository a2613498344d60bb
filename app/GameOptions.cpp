#include "app/GameOptions.h"

#include "app/DebugGeography.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "engine/files/JsonFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace wb {

namespace {

bool readConfig(const std::string& path, GameOptions& o, std::string& renderScale,
                std::string& error) {
    nlohmann::json j;
    if (!readJsonFile(path, j, error, JsonSource::CommandLine)) {
        return false;
    }
    if (!j.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    struct Setting {
        const char* key;
        std::string* target;
    } settings[] = {{"ipLookupUrl", &o.settings.ipLookupUrl},
                    {"privacyPolicyUrl", &o.settings.privacyPolicyUrl},
                    {"adAppId", &o.settings.adAppId},
                    {"adUnitId", &o.settings.adUnitId},
                    {"browser", &o.browserCommand},
                    {"debugGeography", &o.debugGeography},
                    {"renderScale", &renderScale}};
    for (auto& [key, value] : j.items()) {
        // Clang before 16 cannot capture a structured binding in a lambda: name the key plainly.
        const std::string& name = key;
        auto it = std::find_if(std::begin(settings), std::end(settings),
                               [&](const Setting& s) { return name == s.key; });
        if (it == std::end(settings)) {
            error = path + ": unknown setting \"" + key + "\"";
            return false;
        }
        if (!value.is_string()) {
            error = path + ": setting \"" + key + "\" must be a text";
            return false;
        }
        *it->target = value.get<std::string>();
    }
    return true;
}

// CLI11's range checks let "nan" through (every comparison with it is false), and a NaN frame
// time or density would reach integer casts; every float option must be a finite number.
const CLI::Validator kFinite(
    [](std::string& text) {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // An empty result tells CLI11 that the value is accepted. Text that is no number reads as
        // 0 and passes here; the range check combined with this one at each use deals with it.
        return std::isfinite(value) ? std::string() : "expected a finite number, not " + text;
    },
    "", "FINITE");

// The simulated network's latency is counted in a clock's ticks: an hour is more than any run
// waits for an ad, and far from the tick count's overflow.
constexpr double kMaxAdLatencySeconds = 3600;

// The option texts are checked by hand, not by std::regex, whose patterns would be compiled at
// every start.

// `text` is `min` to `max` decimal digits.
bool digits(std::string_view text, std::size_t min, std::size_t max) {
    // Signs, spaces and points all fail, although std::stoi and std::stol would take a leading
    // sign or space; callers rely on this before converting.
    return text.size() >= min && text.size() <= max &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A render scale: "auto" (0) or a number from 0.5 to 1.
bool parseRenderScale(const std::string& text, float& scale) {
    if (text == "auto") {
        scale = 0.0f;
        return true;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !(value >= 0.5 && value <= 1.0)) {
        return false;
    }
    scale = static_cast<float>(value);
    return true;
}

// A number of at most five digits that does not start with 0.
bool screenSide(std::string_view text) {
    // The length is tested first, so text[0] exists. Five digits give at most 99999, which
    // std::stoi can hold, and refusing a leading 0 also rules out a side of zero.
    return digits(text, 1, 5) && text[0] != '0';
}

// At least one character, none of them a line break.
bool oneLine(std::string_view text) {
    return !text.empty() && text.find_first_of("\r\n") == std::string_view::npos;
}

// "fill", "fill:S" or "fill:S.F" (digits), "fail:MESSAGE" or "silent".
bool adsModeValid(std::string_view mode) {
    if (mode == "silent" || mode == "fill") {
        return true;
    }
    if (mode.substr(0, 5) == "fail:") {
        return oneLine(mode.substr(5));
    }
    if (mode.substr(0, 5) != "fill:") {
        return false;
    }
    const std::string_view number = mode.substr(5);
    const std::size_t dot = number.find('.');
    if (dot == std::string_view::npos) {
        return digits(number, 1, number.size());
    }
    // Both sides of the point need a digit: "0.5" passes, ".5" and "5." do not. In "1.2.3" the
    // part after the first point is "2.3", which fails too.
    return digits(number.substr(0, dot), 1, dot) &&
           digits(number.substr(dot + 1), 1, number.size());
}

} // namespace

// A variable that is set but empty counts as unset. The last resort is relative, so it depends on
// the working directory.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/wildbeast";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/wildbeast";
    }
    return ".wildbeast";
}

bool parseGameOptions(int argc, const char* const* argv, GameOptions& o, std::string& error) {
    CLI::App app{"wildbeast: a wolf or an ape beast in third person, headless by default"};
    std::string pace = "realtime";
    std::string screen;
    long frames = -1;
    app.add_option("--scene", o.scene, "first scene")->capture_default_str();
    app.add_option("--frames", frames, "stop after N frames with exit 0")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--dt", o.frameTime,
                   "fixed frame time in seconds (default: measured at realtime pace and in a "
                   "window, 1/60 at fast pace)")
        ->check(kFinite & CLI::Range(0.0001f, 1.0f));
    app.add_option("--pace", pace,
                   "realtime, or fast: frames back to back except while a web request or an ad "
                   "load or opening is pending, when game time keeps to the wall clock")
        ->check(CLI::IsMember({"realtime", "fast"}));
    auto* input =
        app.add_option("--input", o.inputFile, "input script (JSON)")->check(CLI::ExistingFile);
    app.add_flag("--demo", o.demo,
                 "play the built-in demo script (its preferences go to their own folder unless "
                 "--data-dir is given)")
        ->excludes(input);
    app.add_option("--data-dir", o.dataDir, "where the preferences database lives");
    app.add_option("--assets", o.assetDir,
                   "the game's assets (default: found beside the executable)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--config", o.configFile, "settings (JSON)")->check(CLI::ExistingFile);
    app.add_option("--ip-lookup-url", o.ipLookupUrl, "overrides ipLookupUrl");
    std::string debugGeography;
    app.add_option("--debug-geography", debugGeography,
                   "answer the IP lookup from a local responder as country CC (real HTTP path)")
        ->type_name("CC");
    app.add_option("--screen", screen, "simulated screen WxH (default 1080x1920)");
    app.add_option("--dpi", o.dpi, "simulated screen density")
        ->check(kFinite & CLI::Range(0.0f, 10000.0f));
    std::string renderScale;
    app.add_option("--render-scale", renderScale,
                   "draw the 3D scene at this fraction of the screen's pixels per side, 0.5 to 1, "
                   "or auto: step it by the frame times (the UI stays at full resolution)")
        ->type_name("SCALE|auto");
    app.add_option("--ads", o.adsMode,
                   "simulated ad network: fill[:SECONDS], fail:MESSAGE, silent");
    app.add_option("--trace", o.traceFile,
                   "JSON Lines trace, one line per frame, of what changed (format: app/Trace.h)");
    app.add_flag("--trace-gui", o.traceGui, "the trace also tells each frame's GUI draws");
    std::vector<std::string> shots;
    app.add_option("--screenshot", shots,
                   "after frame FRAME (0 = the first) write the picture as a PNG at PATH; "
                   "repeatable")
        ->type_name("FRAME:PATH");
    app.add_option("--audio-out", o.audioOut,
                   "write the run's sound as a WAV file (48 kHz stereo), mixed in game time")
        ->type_name("PATH.wav");
    app.add_flag("--mute", o.mute, "no sound");
    app.add_flag(
        "--window", o.window,
        "play in a window (keyboard, mouse, touch, game controllers; --input still plays)");
    app.add_flag("--print-prefs", o.printPrefs, "print the stored preferences as JSON and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::exit(app.exit(e));
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    o.realtime = pace == "realtime";
    // A recording of the sound keeps every frame at its time, as --dt does, so that the file is
    // the same at either pace.
    o.measuredFrameTime = (o.window || o.realtime) && app.count("--dt") == 0 && o.audioOut.empty();
    if (frames >= 0) {
        o.frames = frames;
    }
    if (!screen.empty()) {
        const std::size_t x = screen.find('x');
        if (x == std::string::npos || !screenSide(std::string_view(screen).substr(0, x)) ||
            !screenSide(std::string_view(screen).substr(x + 1))) {
            error = "--screen: expected WxH, for example 1080x1920";
            return false;
        }
        o.screenWidth = std::stoi(screen.substr(0, x));
        o.screenHeight = std::stoi(screen.substr(x + 1));
    }
    for (const std::string& text : shots) {
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos || !digits(std::string_view(text).substr(0, colon), 1, 9) ||
            !oneLine(std::string_view(text).substr(colon + 1))) {
            error = "--screenshot: expected FRAME:PATH, for example 0:start.png";
            return false;
        }
        o.screenshots.push_back({std::stol(text.substr(0, colon)), text.substr(colon + 1)});
    }
    if (!adsModeValid(o.adsMode)) {
        error = "--ads: expected fill[:SECONDS], fail:MESSAGE or silent";
        return false;
    }
    if (o.adsMode.rfind("fill:", 0) == 0 &&
        !(std::strtod(o.adsMode.c_str() + 5, nullptr) <= kMaxAdLatencySeconds)) {
        error = "--ads: the fill latency is at most 3600 seconds";
        return false;
    }
    if (o.traceGui && o.traceFile.empty()) {
        error = "--trace-gui: needs --trace FILE";
        return false;
    }
    std::string configRenderScale;
    if (!o.configFile.empty() && !readConfig(o.configFile, o, configRenderScale, error)) {
        return false;
    }
    if (!configRenderScale.empty() && !parseRenderScale(configRenderScale, o.renderScale)) {
        error = o.configFile + ": setting \"renderScale\" must be auto or a number from 0.5 to 1";
        return false;
    }
    if (app.count("--render-scale") > 0 && !parseRenderScale(renderScale, o.renderScale)) {
        error = "--render-scale: expected auto or a number from 0.5 to 1, for example 0.75";
        return false;
    }
    if (!o.debugGeography.empty() && !DebugGeography::acceptable(o.debugGeography)) {
        error = o.configFile + ": setting \"debugGeography\" must be two upper-case letters";
        return false;
    }
    if (!o.ipLookupUrl.empty()) {
        o.settings.ipLookupUrl = o.ipLookupUrl;
        o.debugGeography.clear(); // the command line's address beats the config's debug country
    }
    if (app.count("--debug-geography") > 0) {
        if (!DebugGeography::acceptable(debugGeography)) {
            error = "--debug-geography: expected a country code of two upper-case letters, for "
                    "example DE";
            return false;
        }
        o.debugGeography = debugGeography;
    }
    if (o.dataDir.empty()) {
        o.dataDir = defaultDataDir() + (o.demo ? "-demo" : "");
    }
    return true;
}

} // namespace wb
