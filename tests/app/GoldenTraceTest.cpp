// A scripted minute of the Wolf and the Ape levels (and of a small scene of ledges, where the
// creatures fall, land on a box top and slide along a wall) replayed against traces recorded
// earlier: every frame, each creature's position and rotation within 1e-4 and its animation
// parameters, footstep count, light and animation state (the state's place in its controller and
// its clip time in milliseconds) exactly as recorded. Reshaping the engine's insides must
// not change what any frame does.
//
// Recording (only when a change of behaviour is intended):
//   WB_GOLDEN_RECORD=1 build/release/tests/test_app --gtest_filter='*Golden*'
// writes tests/app/golden/<scene>.trace.gz instead of comparing: gzip-compressed text, described
// at GoldenTrace below.
#include "app/GameComponents.h"
#include "engine/animation/AnimationController.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/GroundPlane.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneLoader.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/components/LightSource.h"
#include "platform/components/SoundSource.h"
#include "support/TestWorld.h"

#include "creature/Ape_beast_ctrl.h"
#include "creature/Wolf_ctrl.h"
#include "creature/footsteps.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace wb::test {
namespace {

constexpr int kFrames = 3600;  // one minute at 60 frames a second
constexpr double kUnit = 1e-5; // quantum of the stored positions and rotations
constexpr float kTolerance = 1e-4f;

using Change = ScriptedInput::Change;

// The minute's input: walking, turning both ways, the battle stance and back, every one-shot
// action, backing up, standing and turning in place, the ape's key releases and jump button,
// then half a minute of changes drawn from a fixed sequence.
void scheduleMinute(ScriptedInput& in) {
    in.at(0, Change::hold(Key::ArrowUp));
    in.at(0, Change::axis("Vertical", 1));
    in.at(30, Change::axis("Horizontal", 0.5f));
    in.at(200, Change::axis("Horizontal", -1));
    in.at(400, Change::hold(Key::Digit2));
    in.at(402, Change::release(Key::Digit2));
    const Change taps[] = {Change::tapPointer(0),   Change::tapPointer(1),  Change::tapPointer(2),
                           Change::tap(Key::Space), Change::tap(Key::KeyM), Change::tap(Key::KeyO),
                           Change::tap(Key::KeyI),  Change::tap(Key::KeyU), Change::tap(Key::KeyU),
                           Change::tap(Key::KeyU),  Change::tap(Key::KeyF), Change::tap(Key::KeyP),
                           Change::tap(Key::KeyC),  Change::tap(Key::KeyF)};
    std::uint64_t f = 420;
    for (const Change& c : taps) {
        in.at(f, c);
        f += 20;
    }
    in.at(700, Change::hold(Key::KeyP));
    in.at(720, Change::release(Key::KeyP));
    in.at(740, Change::hold(Key::Space));
    in.at(760, Change::release(Key::Space));
    in.at(800, Change::button("Jump", true));
    in.at(900, Change::button("Jump", false));
    in.at(1000, Change::axis("Vertical", -1));
    in.at(1000, Change::axis("Horizontal", 0.3f));
    in.at(1300, Change::release(Key::ArrowUp));
    in.at(1300, Change::axis("Vertical", 0));
    in.at(1300, Change::axis("Horizontal", 1));
    in.at(1500, Change::hold(Key::ArrowUp));
    in.at(1500, Change::axis("Vertical", 0.5f));
    in.at(1500, Change::axis("Horizontal", 0));
    in.at(1600, Change::hold(Key::Digit1));
    in.at(1602, Change::release(Key::Digit1));
    in.at(1700, Change::hold(Key::Digit2));
    in.at(1700, Change::hold(Key::Digit1)); // both held: the calm stance wins
    in.at(1705, Change::release(Key::Digit1));
    in.at(1705, Change::release(Key::Digit2));

    // A fixed linear congruential sequence, so the script is the same on every machine.
    std::uint32_t s = 12345;
    auto next = [&s](std::uint32_t n) {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) % n;
    };
    const float horizontal[] = {-1, -0.5f, 0, 0.5f, 1};
    const float vertical[] = {-1, 0, 0.5f, 1, 1};
    const Key held[] = {Key::ArrowUp, Key::Digit1, Key::Digit2, Key::KeyP, Key::Space};
    for (std::uint64_t frame = 1800; frame < kFrames; frame += 7 + next(30)) {
        switch (next(6)) {
        case 0:
            in.at(frame, Change::axis("Horizontal", horizontal[next(5)]));
            break;
        case 1:
            in.at(frame, Change::axis("Vertical", vertical[next(5)]));
            break;
        case 2:
            in.at(frame, Change::hold(held[next(5)]));
            break;
        case 3:
            in.at(frame, Change::release(held[next(5)]));
            break;
        case 4:
            in.at(frame, taps[next(std::size(taps))]);
            break;
        default:
            in.at(frame, Change::button("Jump", next(2) == 0));
            break;
        }
    }
}

// What one frame shows of one creature.
struct Sample {
    double continuous[7] = {}; // position x y z, rotation x y z w
    // Animation parameters in order, footsteps played, light on, then the animation state's
    // index in its controller (-1: none) and its clip time in whole milliseconds.
    std::vector<int> discrete;
};

// The creature's light: on its own object or on one carried below it (a flashlight in a hand).
LightSource* lightOf(SceneObject& o) {
    if (auto* light = o.getComponent<LightSource>()) {
        return light;
    }
    for (Transform* child : o.transform().children()) {
        if (LightSource* light = lightOf(child->object())) {
            return light;
        }
    }
    return nullptr;
}

Sample sample(World& world, SceneObject& o) {
    Sample s;
    Vector3 p = o.transform().position();
    Quaternion q = o.transform().rotation();
    const double values[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    std::copy(std::begin(values), std::end(values), s.continuous);
    for (auto& [name, value] : o.getComponent<AnimationStateMachine>()->parameters()) {
        s.discrete.push_back(value);
    }
    auto* sound = o.getComponent<SoundSource>();
    s.discrete.push_back(sound ? sound->playCount() : -1);
    LightSource* light = lightOf(o);
    s.discrete.push_back(light ? int(light->enabled()) : -1);
    const auto* machine = o.getComponent<AnimationStateMachine>();
    const AnimationController* controller = world.services().animation().controllerOf(*machine);
    s.discrete.push_back(controller ? controller->findState(machine->stateName()) : -1);
    s.discrete.push_back(static_cast<int>(std::lround(machine->stateTime() * 1000)));
    return s;
}

// The creatures of the loaded scenes: root objects with an animation controller, in scene order.
std::vector<SceneObject*> creatures(World& world) {
    std::vector<SceneObject*> found;
    for (auto& scene : world.loadedScenes()) {
        for (auto& o : scene->objects()) {
            if (o->transform().parent() == nullptr && o->getComponent<AnimationStateMachine>()) {
                found.push_back(o.get());
            }
        }
    }
    return found;
}

// A trace: per frame, per creature, one sample. One line per frame: the continuous values of
// every creature as integers in units of kUnit, each the second difference from the frames
// before (steady motion writes small numbers), then "|" and the discrete values of each
// creature in turn; "*N" stands for N repeats of the line above.
class GoldenTrace {
public:
    std::vector<std::vector<Sample>> frames;

    std::string write() const {
        std::ostringstream out;
        out << "wildbeast golden trace 1\n";
        out << "frames " << frames.size() << " creatures "
            << (frames.empty() ? 0 : frames[0].size()) << "\n";
        std::vector<std::int64_t> last, lastStep;
        std::string previous;
        int repeats = 0;
        auto flush = [&] {
            if (repeats > 0) {
                out << "*" << repeats << "\n";
                repeats = 0;
            }
        };
        for (const auto& frame : frames) {
            std::vector<std::int64_t> q;
            for (const Sample& s : frame) {
                for (double v : s.continuous) {
                    q.push_back(std::llround(v / kUnit));
                }
            }
            last.resize(q.size(), 0);
            lastStep.resize(q.size(), 0);
            std::ostringstream line;
            for (std::size_t i = 0; i < q.size(); ++i) {
                std::int64_t step = q[i] - last[i];
                line << (i ? " " : "") << step - lastStep[i];
                lastStep[i] = step;
                last[i] = q[i];
            }
            for (const Sample& s : frame) {
                line << " |";
                for (int d : s.discrete) {
                    line << " " << d;
                }
            }
            if (line.str() == previous) {
                ++repeats;
                continue;
            }
            flush();
            previous = line.str();
            out << previous << "\n";
        }
        flush();
        return out.str();
    }

    // Reads what write() wrote; false on any damage.
    bool read(std::istream& in) {
        std::string header;
        std::getline(in, header);
        std::string word;
        std::size_t frameCount = 0, creatureCount = 0;
        in >> word >> frameCount >> word >> creatureCount;
        if (header != "wildbeast golden trace 1" || !in) {
            return false;
        }
        frames.clear();
        std::vector<std::int64_t> last(creatureCount * 7, 0), lastStep(creatureCount * 7, 0);
        std::vector<std::int64_t> d2(creatureCount * 7);
        std::vector<std::vector<int>> discrete(creatureCount);
        std::string line;
        std::getline(in, line);
        while (frames.size() < frameCount && std::getline(in, line)) {
            int repeat = 1;
            if (!line.empty() && line[0] == '*') {
                repeat = std::stoi(line.substr(1));
            } else {
                std::istringstream fields(line);
                for (auto& v : d2) {
                    fields >> v;
                }
                for (auto& group : discrete) {
                    fields >> word;
                    if (word != "|") {
                        return false;
                    }
                    group.clear();
                    for (int d; fields >> d;) {
                        group.push_back(d);
                    }
                    fields.clear();
                }
            }
            for (int r = 0; r < repeat; ++r) {
                std::vector<Sample> frame(creatureCount);
                for (std::size_t c = 0; c < creatureCount; ++c) {
                    for (int i = 0; i < 7; ++i) {
                        std::size_t k = c * 7 + i;
                        lastStep[k] += d2[k];
                        last[k] += lastStep[k];
                        frame[c].continuous[i] = static_cast<double>(last[k]) * kUnit;
                    }
                    frame[c].discrete = discrete[c];
                }
                frames.push_back(std::move(frame));
            }
        }
        return frames.size() == frameCount;
    }
};

std::string readGzip(const std::string& path) {
    std::string text;
    if (gzFile f = gzopen(path.c_str(), "rb")) {
        char buffer[1 << 14];
        for (int n; (n = gzread(f, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        gzclose(f);
    }
    return text;
}

bool writeGzip(const std::string& path, const std::string& text) {
    gzFile f = gzopen(path.c_str(), "wb9");
    if (f == nullptr) {
        return false;
    }
    bool ok = gzwrite(f, text.data(), static_cast<unsigned>(text.size())) ==
              static_cast<int>(text.size());
    return gzclose(f) == Z_OK && ok;
}

struct GoldenTraceTest : ::testing::Test {
    TestWorld tw;
    ComponentRegistry registry;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    SceneLoader loader{std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources};
    void SetUp() override {
        registerGameComponents(registry);
        tw.world.services().setResources(&resources);
    }

    // Plays the minute and compares it with (or records it as) golden/<name>.trace.
    void playAndCompare(const std::string& name) {
        scheduleMinute(tw.input());
        GoldenTrace played;
        std::vector<SceneObject*> actors = creatures(tw.world);
        ASSERT_FALSE(actors.empty());
        for (int f = 0; f < kFrames; ++f) {
            tw.step();
            std::vector<Sample> frame;
            frame.reserve(actors.size());
            for (SceneObject* o : actors) {
                frame.push_back(sample(tw.world, *o));
            }
            played.frames.push_back(std::move(frame));
        }
        ASSERT_EQ(tw.world.currentName(), name) << "the script must not leave the scene";

        const std::string path = std::string(WB_GOLDEN_DIR) + "/" + name + ".trace.gz";
        if (const char* record = std::getenv("WB_GOLDEN_RECORD"); record && *record == '1') {
            ASSERT_TRUE(writeGzip(path, played.write())) << "cannot write " << path;
            GTEST_SKIP() << "recorded " << path;
        }
        std::istringstream in(readGzip(path));
        GoldenTrace golden;
        ASSERT_TRUE(golden.read(in)) << path << " is missing or damaged";
        ASSERT_EQ(golden.frames.size(), played.frames.size());
        const char* what[7] = {"position.x", "position.y", "position.z", "rotation.x",
                               "rotation.y", "rotation.z", "rotation.w"};
        for (std::size_t f = 0; f < played.frames.size(); ++f) {
            ASSERT_EQ(golden.frames[f].size(), played.frames[f].size());
            for (std::size_t c = 0; c < played.frames[f].size(); ++c) {
                const Sample& want = golden.frames[f][c];
                const Sample& got = played.frames[f][c];
                for (int i = 0; i < 7; ++i) {
                    ASSERT_NEAR(got.continuous[i], want.continuous[i], kTolerance)
                        << actors[c]->name() << " " << what[i] << " in frame " << f;
                }
                ASSERT_EQ(got.discrete, want.discrete)
                    << actors[c]->name() << ": parameters, footsteps, light or animation in frame "
                    << f;
            }
        }
    }
};

struct ShippedLevel : GoldenTraceTest, ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedLevel, PlaysAsRecorded) {
    tw.world.setSceneSource(loader.source());
    std::string error;
    ASSERT_TRUE(tw.world.loadSceneNow(GetParam(), error)) << error;
    playAndCompare(GetParam());
}
INSTANTIATE_TEST_SUITE_P(GoldenTrace, ShippedLevel, ::testing::Values("Wolf", "Ape"));

// Both creatures start in the air above a box: they land on its top, walk off its edge, fall
// to the ground and slide along a wall, so airborne moves and box contacts are covered too, and
// with them the controllers' fall and landing.
TEST_F(GoldenTraceTest, LedgesPlayAsRecorded) {
    tw.scene("Ledges", [](World& w) {
        w.createObject("Ground").addComponent<GroundPlane>();
        SceneObject& step = w.createObject("Step");
        step.transform().setLocalPosition({0, 1, 4});
        step.addComponent<BoxCollider>().size = {6, 2, 4};
        SceneObject& wall = w.createObject("Wall");
        wall.transform().setLocalPosition({0, 1.5f, 20});
        wall.addComponent<BoxCollider>().size = {30, 3, 1};
        SceneObject& roof = w.createObject("Roof");
        roof.transform().setLocalPosition({-6, 4, 12});
        roof.addComponent<BoxCollider>().size = {4, 1, 4};
        auto addCreature = [&w](const char* name, float x, auto* controller) {
            SceneObject& o = w.createObject(name);
            o.transform().setLocalPosition({x, 4, 3});
            o.addComponent<AnimationStateMachine>().controller =
                std::string("animation/") + (x < 0 ? "Wolf" : "ApeBeast");
            o.addComponent<CapsuleMover>();
            o.addComponent<std::remove_pointer_t<decltype(controller)>>();
        };
        addCreature("Wolf", -1, static_cast<Wolf_ctrl*>(nullptr));
        addCreature("Ape", 1, static_cast<Ape_beast_ctrl*>(nullptr));
    });
    playAndCompare("Ledges");
}

} // namespace
} // namespace wb::test
