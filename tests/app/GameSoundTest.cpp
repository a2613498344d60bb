// The game's sound end to end: the real Wolf level, its footsteps mixed in game time into the
// WAV file that --audio-out names, at any pace; --mute; an interstitial silences the game.
#include "app/Game.h"
#include "engine/audio/WavReader.h"
#include "platform/components/SoundSource.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace wb::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSamplesPerFrame = 800; // 48 kHz at 60 frames a second

// Stands a second, walks four seconds, stands two more.
const char* kWalk = R"([
    {"frame": 60, "hold": ["ArrowUp"], "axis": {"Vertical": 1}},
    {"frame": 300, "release": ["ArrowUp"], "axis": {"Vertical": 0}}
])";

struct Folder {
    fs::path path =
        fs::temp_directory_path() / ("wildbeast-sound-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
};

GameOptions levelOptions(const Folder& dir, const std::string& wav, long frames) {
    GameOptions o;
    o.scene = "Wolf";
    o.realtime = false;
    o.adsMode = "silent";
    o.dataDir = (dir.path / "data").string();
    o.audioOut = wav;
    o.frames = frames;
    return o;
}

SoundClip readBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    SoundClip clip;
    std::string error;
    EXPECT_TRUE(readWav(bytes.data(), bytes.size(), clip, error)) << path << ": " << error;
    return clip;
}

bool silent(const SoundClip& c, std::size_t frame) {
    return c.samples[2 * frame] == 0.0f && c.samples[2 * frame + 1] == 0.0f;
}

TEST(GameSound, FootstepsOfAWalkStartAtTheirFramesSamplesAndStandingIsSilent) {
    Folder dir;
    const std::string wav = (dir.path / "walk.wav").string();
    Game game(levelOptions(dir, wav, 420), kWalk);
    game.world().services().engineLog().capture(true);
    std::string error;
    ASSERT_TRUE(game.start(error)) << error;
    SoundSource* steps = game.world().findObject("Wolf")->getComponent<SoundSource>();
    ASSERT_NE(steps, nullptr);
    std::vector<int> stepFrames; // the frames in which the level played a footstep
    for (int frame = 0, played = 0; game.step(); ++frame) {
        if (steps->playCount() > played) {
            stepFrames.push_back(frame);
            played = steps->playCount();
        }
    }
    game.finish();

    // The level's rule: the first step as the walk starts (the pause ran out while standing),
    // then one each time the pause of 1 / 0.02 frames has run out again, none after the walk.
    ASSERT_GE(stepFrames.size(), 4u);
    EXPECT_EQ(stepFrames.front(), 60);
    for (std::size_t i = 1; i < stepFrames.size(); ++i) {
        EXPECT_GE(stepFrames[i] - stepFrames[i - 1], 50);
        EXPECT_LE(stepFrames[i] - stepFrames[i - 1], 51);
    }
    EXPECT_LT(stepFrames.back(), 300);

    const SoundClip heard = readBack(wav);
    ASSERT_EQ(heard.channels, 2);
    ASSERT_EQ(heard.frames(), 420u * kSamplesPerFrame) << "every frame's game time, mixed";
    const std::size_t stepLength = steps->loadedClip()->frames();
    // Onsets: the first sound after a tenth of a second of exact silence.
    std::vector<std::size_t> onsets;
    std::size_t quiet = 4800;
    for (std::size_t f = 0; f < heard.frames(); ++f) {
        if (silent(heard, f)) {
            ++quiet;
            continue;
        }
        if (quiet >= 4800) {
            onsets.push_back(f);
        }
        quiet = 0;
    }
    std::vector<std::size_t> expected;
    for (int frame : stepFrames) {
        expected.push_back(static_cast<std::size_t>(frame) * kSamplesPerFrame);
    }
    EXPECT_EQ(onsets, expected) << "each step sounds from the first sample of its frame";
    // Nothing sounds outside the steps: standing before and after the walk is silent.
    std::size_t loud = 0;
    for (std::size_t f = 0, next = 0; f < heard.frames(); ++f) {
        while (next < expected.size() && f >= expected[next] + stepLength) {
            ++next;
        }
        const bool inStep = next < expected.size() && f >= expected[next];
        if (!inStep) {
            ASSERT_TRUE(silent(heard, f)) << "sample " << f;
        } else {
            loud += !silent(heard, f);
        }
    }
    EXPECT_GT(loud, expected.size() * stepLength * 9 / 10) << "the steps are heard";
    EXPECT_TRUE(std::find(game.world().services().engineLog().capturedTexts().begin(),
                          game.world().services().engineLog().capturedTexts().end(),
                          "Sound of 7.000 s written to " + wav) !=
                game.world().services().engineLog().capturedTexts().end());
}

// The wolf's bite (the primary pointer, code 3) is heard when its animation closes the jaws: the
// controller's bite state names the sound at 0.28 s of its clip.
TEST(GameSound, ABiteIsHeardWhenTheAnimationBites) {
    Folder dir;
    const std::string wav = (dir.path / "bite.wav").string();
    Game game(levelOptions(dir, wav, 90), R"([{"frame": 30, "tap": ["Pointer0"]}])");
    game.world().services().engineLog().capture(true);
    std::string error;
    ASSERT_TRUE(game.start(error)) << error;
    game.run();
    const SoundClip heard = readBack(wav);
    std::size_t first = 0;
    while (first < heard.frames() && silent(heard, first)) {
        ++first;
    }
    ASSERT_LT(first, heard.frames()) << "the bite is not heard";
    // The tap's frame, then 0.28 s of the clip: heard in the frame that reaches it.
    const double at = static_cast<double>(first) / SoundClip::kSampleRate;
    EXPECT_GE(at, 30 / 60.0 + 0.28 - 1 / 60.0 - 1e-9);
    EXPECT_LE(at, 30 / 60.0 + 0.28 + 2 / 60.0);
    // The clip fades in from silence: its first audible sample comes within a millisecond.
    EXPECT_LT(first % kSamplesPerFrame, 48u) << "from the start of a frame's mix";
}

// The whole game's steady frame with sound running, written to a file: the wolf walking and
// stepping, its animation advancing, the mix made and written, allocates nothing.
TEST(GameSound, ASteadyWalkingFrameWithSoundWrittenAllocatesNothing) {
    Folder dir;
    const std::string wav = (dir.path / "steady.wav").string();
    Game game(levelOptions(dir, wav, 100000),
              R"([{"frame": 0, "hold": ["ArrowUp"], "axis": {"Vertical": 1}}])");
    game.world().services().engineLog().capture(true);
    std::string error;
    ASSERT_TRUE(game.start(error)) << error;
    for (int i = 0; i < 120; ++i) {
        game.step();
    }
    SoundSource* steps = game.world().findObject("Wolf")->getComponent<SoundSource>();
    const int before = steps->playCount();
    AllocationCounter counter;
    for (int i = 0; i < 180; ++i) {
        game.step();
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_GE(steps->playCount() - before, 3) << "steps were heard meanwhile";
}

// The mix follows game time alone: a realtime run writes the same file as a fast one (a run
// that records keeps its frames at their time, as the command line sets it up); --mute writes
// the same length of silence.
TEST(GameSound, TheFileIsTheSameAtAnyPaceAndSilentWhenMuted) {
    Folder dir;
    const char* walk = R"([{"frame": 0, "hold": ["ArrowUp"], "axis": {"Vertical": 1}}])";
    std::vector<std::string> files;
    for (int run = 0; run < 3; ++run) {
        const std::string wav = (dir.path / ("run" + std::to_string(run) + ".wav")).string();
        const std::string data = (dir.path / "data").string();
        std::vector<const char*> argv = {"wildbeast",
                                         "--scene",
                                         "Wolf",
                                         "--frames",
                                         "72",
                                         "--ads",
                                         "silent",
                                         "--data-dir",
                                         data.c_str(),
                                         "--audio-out",
                                         wav.c_str(),
                                         "--pace",
                                         run == 1 ? "realtime" : "fast"};
        if (run == 2) {
            argv.push_back("--mute");
        }
        GameOptions options;
        std::string error;
        ASSERT_TRUE(parseGameOptions(static_cast<int>(argv.size()), argv.data(), options, error))
            << error;
        Game game(options, walk);
        game.world().services().engineLog().capture(true);
        ASSERT_TRUE(game.start(error)) << error;
        game.run();
        std::ifstream in(wav, std::ios::binary);
        files.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(files[0].size(), 44u + 72u * kSamplesPerFrame * 4);
    EXPECT_TRUE(files[0] == files[1]) << "fast and realtime differ";
    ASSERT_EQ(files[2].size(), files[0].size());
    EXPECT_EQ(files[2].find_first_not_of('\0', 44), std::string::npos) << "muted, yet sound";
    EXPECT_NE(files[0].find_first_not_of('\0', 44), std::string::npos) << "the walk is heard";
}

// Keeps the mix of the frames after it was added.
class KeptSound : public AudioSink {
public:
    std::vector<float> samples;
    void write(const float* stereo, int frames) override {
        samples.insert(samples.end(), stereo, stereo + 2 * frames);
    }
    float loudest(std::size_t from) const {
        float peak = 0;
        for (std::size_t i = 2 * from; i < samples.size(); ++i) {
            peak = std::max(peak, std::abs(samples[i]));
        }
        return peak;
    }
};

TEST(GameSound, AnInterstitialOverTheGameSilencesIt) {
    Folder dir;
    GameOptions options = levelOptions(dir, "", 100000);
    options.adsMode = "fill:0.01";
    Game game(options, "[]");
    game.world().services().engineLog().capture(true);
    std::string error;
    ASSERT_TRUE(game.start(error)) << error;
    KeptSound heard;
    game.audio().addSink(heard);
    game.step();
    auto ad = game.ads().createInterstitial("unit");
    ad->load({});
    for (int i = 0; i < 5000 && !ad->isLoaded(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ad->isLoaded());
    game.audio().playInterface("sounds/roar", 1.0f); // 1.6 s
    for (int i = 0; i < 15; ++i) {
        game.step();
    }
    EXPECT_GT(heard.loudest(0), 0.1f);
    ad->show();
    for (int i = 0; i < 600 && !game.adOverlay().covering(); ++i) {
        game.step();
    }
    ASSERT_TRUE(game.adOverlay().covering());
    game.step(); // the fade to silence takes part of a frame
    const std::size_t covered = heard.samples.size() / 2;
    game.step();
    game.step();
    ASSERT_TRUE(game.adOverlay().covering());
    EXPECT_EQ(heard.loudest(covered), 0.0f) << "the roar goes on unheard";
    game.audio().removeSink(heard);
}

// A pause mixes nothing (the voice resumes where it stood, its length of game time intact), and
// the player's sound switch ("Sound" 0, kept from an earlier run) silences the game from its
// start.
TEST(GameSound, APauseHoldsTheMixAndTheSoundSwitchSilencesIt) {
    Folder dir;
    for (bool soundOff : {false, true}) {
        GameOptions options = levelOptions(dir, "", 100000);
        Game game(options, "[]");
        game.world().services().engineLog().capture(true);
        if (soundOff) {
            game.prefs().setInt("Sound", 0);
        }
        std::string error;
        ASSERT_TRUE(game.start(error)) << error;
        KeptSound heard;
        game.audio().addSink(heard);
        game.step();
        game.audio().playInterface("sounds/roar", 1.0f); // 1.6 s
        for (int i = 0; i < 30; ++i) {
            game.step();
        }
        const std::size_t before = heard.samples.size();
        game.world().services().play().pause();
        for (int i = 0; i < 60; ++i) {
            game.step();
        }
        EXPECT_EQ(heard.samples.size(), before) << "nothing mixed while paused";
        game.world().services().play().resume();
        for (int i = 0; i < 30; ++i) {
            game.step();
        }
        if (soundOff) {
            EXPECT_EQ(heard.loudest(0), 0.0f);
        } else {
            EXPECT_GT(heard.loudest(before / 2), 0.1f) << "the roar goes on";
        }
        game.audio().removeSink(heard);
    }
}

// In a window the mix goes to the audio device too (SDL's disk driver stands in for one here;
// SdlAudioOutputTest checks what it is given). With no device the game says so once and plays on.
TEST(GameSound, AWindowOpensTheAudioDeviceOrWarnsOnceWithoutOne) {
    Folder dir;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_DISKAUDIOFILE", (dir.path / "device.raw").c_str(), 1);
    for (const char* driver : {"disk", "no-such-driver"}) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        GameOptions options = levelOptions(dir, "", 10);
        options.window = true;
        options.screenWidth = 108; // a small picture: quick to draw
        options.screenHeight = 192;
        Game game(options, "[]");
        game.world().services().engineLog().capture(true);
        std::string error;
        ASSERT_TRUE(game.start(error)) << error;
        game.run();
        std::vector<std::string> warnings;
        for (const LogLine& line : game.world().services().engineLog().captured()) {
            if (line.level == LogLevel::Warning) {
                warnings.push_back(line.text);
            }
        }
        if (std::string(driver) == "disk") {
            EXPECT_NE(game.speaker(), nullptr);
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        } else {
            EXPECT_EQ(game.speaker(), nullptr);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_TRUE(warnings[0].starts_with("no audio device (")) << warnings[0];
            EXPECT_TRUE(warnings[0].ends_with("): the game plays without sound")) << warnings[0];
            EXPECT_EQ(game.framesRun(), 10) << "a silent game, not an ended one";
        }
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

} // namespace
} // namespace wb::test
