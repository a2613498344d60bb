// Axes read through handles give what the names give, frame after frame, through the scripted
// feed and the combined layer, also for more names than the combined layer keeps at fixed
// places; a source made where a freed one lived does not inherit its places; one handle shared
// by sources on several threads reads each source's own answer; kept answers of the combined
// layer go with a pause and with each frame.
#include "engine/input/CombinedInput.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace wb {
namespace {

// The scripted feed as one of the combined layer's feeds.
class ScriptedFeed final : public InputFeed {
public:
    ScriptedInput script;
    void startFrame(std::uint64_t frame) override { script.beginFrame(frame); }
    bool readKeyHeld(Key k) const override { return script.keyHeld(k); }
    bool readKeyPressed(Key k) const override { return script.keyPressed(k); }
    bool readKeyReleased(Key k) const override { return script.keyReleased(k); }
    bool readAnyPressed() const override { return script.anyPressed(); }
    bool readPointerPressed(int b) const override { return script.pointerPressed(b); }
    float readAxis(std::string_view n) const override { return script.axis(n); }
    bool readButtonHeld(std::string_view n) const override { return script.buttonHeld(n); }
};

TEST(InputName, HandlesReadWhatNamesReadFrameAfterFrame) {
    ScriptedFeed a, b;
    CombinedInput combined;
    combined.add(a);
    combined.add(b);
    const InputName vertical{"Vertical"}, horizontal{"Horizontal"};
    struct Frame {
        float aVertical, aHorizontal, bVertical;
    } frames[] = {{0, 0, 0}, {1, 0, 0}, {1, -0.5f, 0}, {0.2f, -0.5f, -0.9f}, {0, 0, 0}};
    for (std::uint64_t f = 0; f < std::size(frames); ++f) {
        a.script.at(f, ScriptedInput::Change::axis("Vertical", frames[f].aVertical));
        a.script.at(f, ScriptedInput::Change::axis("Horizontal", frames[f].aHorizontal));
        b.script.at(f, ScriptedInput::Change::axis("Vertical", frames[f].bVertical));
        combined.beginFrame(f);
        for (int twice = 0; twice < 2; ++twice) { // the second read comes from what was kept
            EXPECT_EQ(a.script.axisOf(vertical), a.script.axis("Vertical")) << f;
            EXPECT_EQ(combined.axisOf(vertical), combined.axis("Vertical")) << f;
            EXPECT_EQ(combined.axisOf(horizontal), combined.axis("Horizontal")) << f;
            EXPECT_EQ(b.script.axisOf(horizontal), 0.0f) << "never set on b";
        }
    }
    EXPECT_EQ(combined.axisOf(InputName{"Unknown"}), 0.0f);
}

// The combined layer keeps the axes of the first few names asked by handle at fixed places; the
// names past them are read every time, and give what their names give all the same.
TEST(InputName, ManyNamesReadWhatTheirNamesRead) {
    ScriptedFeed a;
    CombinedInput combined;
    combined.add(a);
    static const char* const names[] = {"Axis0", "Axis1", "Axis2", "Axis3", "Axis4",  "Axis5",
                                        "Axis6", "Axis7", "Axis8", "Axis9", "Axis10", "Axis11"};
    std::vector<std::unique_ptr<InputName>> handles;
    for (const char* n : names) {
        handles.push_back(std::make_unique<InputName>(n));
    }
    for (std::uint64_t f = 0; f < 3; ++f) {
        for (std::size_t i = 0; i < std::size(names); ++i) {
            a.script.at(f, ScriptedInput::Change::axis(names[i], 0.01f * float(i + 1) * float(f)));
        }
        combined.beginFrame(f);
        for (int twice = 0; twice < 2; ++twice) {
            for (std::size_t i = 0; i < std::size(names); ++i) {
                EXPECT_EQ(combined.axisOf(*handles[i]), 0.01f * float(i + 1) * float(f))
                    << names[i] << " in frame " << f;
            }
        }
    }
}

TEST(InputName, ASourceInAFreedOnesPlaceStartsAfresh) {
    const InputName horizontal{"Horizontal"};
    auto first = std::make_unique<ScriptedInput>();
    first->setAxis("Vertical", 1);
    first->setAxis("Horizontal", 0.25f);
    first->beginFrame(0);
    ASSERT_EQ(first->axisOf(horizontal), 0.25f); // remembered: the second place
    first.reset();
    auto second = std::make_unique<ScriptedInput>(); // likely at the same address
    second->setAxis("Horizontal", -1);
    second->beginFrame(0);
    EXPECT_EQ(second->axisOf(horizontal), -1.0f);
}

// Each thread's source keeps "Horizontal" at another place: a handle that paired one source's
// number with another's place would read the wrong axis.
TEST(InputName, OneHandleServesSourcesOnSeveralThreads) {
    static const InputName horizontal{"Horizontal"};
    auto play = [](bool verticalFirst, float value, int& wrong) {
        ScriptedInput source;
        if (verticalFirst) {
            source.setAxis("Vertical", 0.5f);
        }
        source.setAxis("Horizontal", value);
        source.beginFrame(0);
        for (int i = 0; i < 200000; ++i) {
            wrong += source.axisOf(horizontal) != value;
        }
    };
    int wrongA = 0, wrongB = 0;
    std::thread a(play, true, 1.0f, std::ref(wrongA));
    std::thread b(play, false, -1.0f, std::ref(wrongB));
    a.join();
    b.join();
    EXPECT_EQ(wrongA, 0);
    EXPECT_EQ(wrongB, 0);
}

TEST(InputName, KeptAnswersGoWithAPauseAndWithTheFrame) {
    ScriptedFeed a;
    CombinedInput combined;
    combined.add(a);
    const InputName vertical{"Vertical"};
    a.script.hold(Key::ArrowUp);
    a.script.setAxis("Vertical", 1);
    combined.beginFrame(0);
    ASSERT_TRUE(combined.keyHeld(Key::ArrowUp));
    ASSERT_TRUE(combined.keyPressed(Key::ArrowUp));
    ASSERT_EQ(combined.axisOf(vertical), 1.0f);
    ASSERT_TRUE(combined.anyPressed());
    combined.setPaused(true);
    EXPECT_FALSE(combined.keyHeld(Key::ArrowUp));
    EXPECT_FALSE(combined.anyPressed());
    EXPECT_EQ(combined.axisOf(vertical), 0.0f);
    combined.setPaused(false);
    EXPECT_TRUE(combined.keyHeld(Key::ArrowUp));
    combined.beginFrame(1);
    EXPECT_FALSE(combined.keyPressed(Key::ArrowUp)) << "pressed only in the frame of the change";
    EXPECT_FALSE(combined.anyPressed());
    a.script.release(Key::ArrowUp);
    combined.beginFrame(2);
    EXPECT_FALSE(combined.keyHeld(Key::ArrowUp));
    EXPECT_TRUE(combined.keyReleased(Key::ArrowUp));
}

} // namespace
} // namespace wb
