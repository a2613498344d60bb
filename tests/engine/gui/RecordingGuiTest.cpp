// The headless immediate-mode GUI: events of a frame, where draws land under a transform, hit
// tests through the inverse transform, text fields and focus, and storage reuse.
#include "engine/gui/RecordingGui.h"
#include "engine/ScreenState.h"
#include "platform/services/ResourceStore.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace wb::test {
namespace {

constexpr float kTol = 1e-3f;

// Runs one frame of events, calling `onGui` in each, as the world does.
template <class F> void runFrame(RecordingGui& gui, F&& onGui) {
    const int n = gui.beginFrame();
    for (int e = 0; e < n; ++e) {
        gui.beginEvent(e);
        onGui();
        gui.endEvent();
    }
}

void expectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
}

// Translate (100, 200), a quarter turn clockwise on screen, scale 2.
Matrix4x4 turnedAndScaled() {
    return Matrix4x4::trs({100, 200, 0}, Quaternion::euler(0, 0, 90), {2, 2, 1});
}

TEST(RecordingGui, FrameEventsFollowTheQueuedInputAndAreConsumedOnce) {
    ScreenState screen(1080, 1920, 420);
    RecordingGui gui(screen);
    gui.queuePointerTap(10, 10);
    gui.queueKey(Key::Enter);
    gui.queueText("de");

    std::vector<GuiEventType> types;
    std::vector<std::optional<Key>> keys;
    runFrame(gui, [&] {
        types.push_back(gui.eventType());
        keys.push_back(gui.eventKey());
    });
    EXPECT_EQ(types, (std::vector<GuiEventType>{GuiEventType::Layout, GuiEventType::PointerDown,
                                                GuiEventType::PointerUp, GuiEventType::KeyDown,
                                                GuiEventType::KeyDown, GuiEventType::Repaint}));
    EXPECT_EQ(keys[3], Key::Enter);
    EXPECT_EQ(keys[4], std::nullopt) << "typed text is a key event without a key";
    EXPECT_EQ(gui.event(4).text, "de");
    // Pointer space is y-up from the bottom; the event carries GUI space.
    expectNear(gui.event(1).pointer, {10, 1910}, "pointer in GUI space");

    types.clear();
    runFrame(gui, [&] { types.push_back(gui.eventType()); });
    EXPECT_EQ(types, (std::vector<GuiEventType>{GuiEventType::Layout, GuiEventType::Repaint}));
}

TEST(RecordingGui, DrawsRecordTheirCornersInGuiSpaceAfterTheTransform) {
    ScreenState screen(1080, 1920, 420);
    RecordingGui gui(screen);
    Texture2D tex;
    GuiStyle big;
    big.fontSize = 40;
    runFrame(gui, [&] {
        gui.setMatrix(turnedAndScaled());
        gui.drawTexture(Rect(0, 0, 10, 5), &tex);
        gui.drawTexture(Rect(0, 0, 10, 5), nullptr); // draws nothing
        gui.setNextControlName("Title");
        gui.label(Rect(1, 1, 2, 2), "hello", &big);
        gui.label(Rect(1, 1, 2, 2), "plain");
    });
    auto draws = gui.repaintDraws();
    ASSERT_EQ(draws.size(), 3u);
    const GuiDraw& t = draws[0];
    EXPECT_EQ(t.kind, GuiDrawKind::Texture);
    EXPECT_EQ(t.texture, &tex);
    // Scaled to 20 x 10, then a quarter turn: +x goes down the screen, +y goes left.
    expectNear(t.corners[0], {100, 200}, "top-left");
    expectNear(t.corners[1], {100, 220}, "top-right");
    expectNear(t.corners[2], {90, 220}, "bottom-right");
    expectNear(t.corners[3], {90, 200}, "bottom-left");

    EXPECT_EQ(draws[1].text, "hello");
    EXPECT_EQ(draws[1].controlName, "Title");
    EXPECT_TRUE(draws[1].styled);
    EXPECT_EQ(draws[1].style.fontSize, 40);
    EXPECT_EQ(draws[2].controlName, "") << "a name applies to the next control only";
    EXPECT_FALSE(draws[2].styled);
    EXPECT_EQ(draws[2].style, gui.defaultLabelStyle());
    EXPECT_EQ(gui.draws(0).size(), 3u) << "the layout event records its draws too";
}

// Under the identity (and under a transform that is the identity but for a negative zero) the
// corners are bit for bit what the full product makes of them, whatever the rectangle holds.
TEST(RecordingGui, CornersUnderTheIdentityAreTheFullProductBitForBit) {
    ScreenState screen(1080, 1920, 420);
    RecordingGui gui(screen);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Rect> rects = {
        {10.5f, 20.25f, 30, 40}, {-0.0f, -0.0f, 0, 0}, {-0.0f, 5, -0.0f, 1e-30f},
        {-7, -9, 7, 9},          {inf, 0, 1, 1},       {0, -inf, 1, 1},
        {0, 0, inf, 1},          {nan, 1, 1, 1},       {1, 1, 1, nan},
        {3e38f, 3e38f, 3e38f, 1}};
    Matrix4x4 nearlyIdentity;
    nearlyIdentity.m[0][1] = -0.0f;
    nearlyIdentity.m[1][3] = -0.0f;
    for (const Matrix4x4& m : {Matrix4x4::identity(), nearlyIdentity}) {
        runFrame(gui, [&] {
            gui.setMatrix(m);
            for (const Rect& r : rects) {
                gui.label(r, "x");
            }
        });
        auto draws = gui.repaintDraws();
        ASSERT_EQ(draws.size(), rects.size());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i];
            const Vector3 points[4] = {
                {r.x, r.y, 0}, {r.xMax(), r.y, 0}, {r.xMax(), r.yMax(), 0}, {r.x, r.yMax(), 0}};
            for (int c = 0; c < 4; ++c) {
                const Vector3 p = m.multiplyPoint(points[c]);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(draws[i].corners[c].x),
                          std::bit_cast<std::uint32_t>(p.x))
                    << "rect " << i << " corner " << c;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(draws[i].corners[c].y),
                          std::bit_cast<std::uint32_t>(p.y))
                    << "rect " << i << " corner " << c;
            }
        }
    }
}

TEST(RecordingGui, ButtonsClickWhereTheyAreDrawnUnderARotatedScaledTransform) {
    ScreenState screen(1080, 1920, 420);
    struct Case {
        const char* what;
        Vector2 guiPoint; // where the tap lands in GUI space
        bool clicks;
    };
    // The button (0, 0, 10, 5) is drawn over x 90..100, y 200..220 (see the test above).
    const Case cases[] = {
        {"centre of the drawn quad", {95, 210}, true},
        {"near the drawn top-left corner", {99.5f, 200.5f}, true},
        {"where the untransformed rect would be", {5, 2}, false},
        {"just left of the drawn quad", {89, 210}, false},
        {"below the drawn quad", {95, 221}, false},
    };
    for (const Case& c : cases) {
        RecordingGui gui(screen);
        gui.queuePointerTap(c.guiPoint.x, 1920 - c.guiPoint.y);
        std::vector<GuiEventType> clickedIn;
        runFrame(gui, [&] {
            gui.setMatrix(turnedAndScaled());
            if (gui.button(Rect(0, 0, 10, 5))) {
                clickedIn.push_back(gui.eventType());
            }
        });
        if (c.clicks) {
            EXPECT_EQ(clickedIn, std::vector<GuiEventType>{GuiEventType::PointerUp}) << c.what;
        } else {
            EXPECT_TRUE(clickedIn.empty()) << c.what;
        }
        EXPECT_FALSE(gui.repaintDraws()[0].visible) << "no content and no style: invisible";
    }
}

TEST(RecordingGui, OnlyTheButtonThatWasPressedReportsTheClick) {
    ScreenState screen(1080, 1920, 420);
    RecordingGui gui(screen);
    gui.queuePointerTap(15, 1920 - 5);
    int a = 0, b = 0;
    runFrame(gui, [&] {
        a += gui.button(Rect(0, 0, 10, 10), "A");
        b += gui.button(Rect(10, 0, 10, 10), "B");
    });
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(gui.repaintDraws()[0].visible);
}

struct FieldFrame {
    std::string text;
    std::string other;
};

TEST(RecordingGui, TextFieldsTakeTypingOnlyWhenFocused) {
    ScreenState screen(1080, 1920, 420);
    RecordingGui gui(screen);
    FieldFrame f;
    auto draw = [&] {
        gui.setMatrix(Matrix4x4::trs({500, 500, 0}, Quaternion::identity(), {1, 1, 1}));
        gui.setNextControlName("CCField");
        f.text = gui.textField(Rect(0, 0, 100, 40), f.text);
        f.other = gui.textField(Rect(0, 100, 100, 40), f.other);
    };

    gui.queueText("d");
    runFrame(gui, draw);
    EXPECT_EQ(f.text, "") << "nothing is focused yet";

    // A tap on the named field focuses it; typing in the same frame goes there.
    gui.queuePointerTap(550, 1920 - 520);
    gui.queueText("de\n");
    runFrame(gui, draw);
    EXPECT_EQ(f.text, "de") << "line breaks are dropped by a single-line field";
    EXPECT_EQ(f.other, "");
    EXPECT_EQ(gui.focusedControl(), "CCField");
    EXPECT_TRUE(gui.repaintDraws()[0].focused);

    gui.queueKey(Key::Backspace);
    gui.queueText("\xC3\xA9"); // a two-byte character
    gui.queueKey(Key::Backspace);
    runFrame(gui, draw);
    EXPECT_EQ(f.text, "d") << "backspace removes whole characters";

    // A tap beside every field takes the focus away.
    gui.queuePointerTap(10, 10);
    gui.queueText("x");
    runFrame(gui, draw);
    EXPECT_EQ(f.text, "d");
    EXPECT_EQ(gui.focusedControl(), "");

    // Focus by name, as the country screen does.
    gui.focusControl("CCField");
    gui.queueText("e");
    runFrame(gui, draw);
    EXPECT_EQ(f.text, "de");

    // Tapping the unnamed field moves the focus there.
    gui.queuePointerTap(550, 1920 - 620);
    gui.queueText("z");
    runFrame(gui, draw);
    EXPECT_EQ(f.text, "de");
    EXPECT_EQ(f.other, "z");
}

// Turning recording off keeps no draw, but every click, every keystroke and the focus come out
// as they do while recording: a plain draw still takes the name meant for the next control.
TEST(RecordingGui, WithoutRecordingControlsAnswerAsTheyDoWhileRecording) {
    ScreenState screen(1080, 1920, 420);
    Texture2D tex;
    struct Outcome {
        std::string named, lost, missing, plain;
        int clicks = 0;
        std::string focus;
        bool operator==(const Outcome&) const = default;
    };
    // Fields: "Named" at y 0, one whose name a label took at y 100, one whose name a texture
    // took at y 200, one after a null texture (which draws nothing, so it keeps its name) at
    // y 300; a button at y 400.
    auto run = [&](bool recording) {
        RecordingGui gui(screen);
        gui.setRecording(recording);
        Outcome o;
        std::vector<Outcome> frames;
        auto draw = [&] {
            gui.setNextControlName("Named");
            o.named = gui.textField(Rect(0, 0, 100, 40), o.named);
            gui.setNextControlName("Lost");
            gui.label(Rect(0, 60, 100, 20), "caption");
            o.lost = gui.textField(Rect(0, 100, 100, 40), o.lost);
            gui.setNextControlName("Missing");
            gui.drawTexture(Rect(0, 160, 10, 10), &tex);
            o.missing = gui.textField(Rect(0, 200, 100, 40), o.missing);
            gui.setNextControlName("Plain");
            gui.drawTexture(Rect(0, 260, 10, 10), nullptr);
            o.plain = gui.textField(Rect(0, 300, 100, 40), o.plain);
            o.clicks += gui.button(Rect(0, 400, 100, 40), "OK");
        };
        auto frame = [&] {
            runFrame(gui, draw);
            o.focus = gui.focusedControl();
            frames.push_back(o);
        };
        gui.queuePointerTap(50, 1920 - 20); // focuses "Named"
        gui.queueText("ab");
        frame();
        gui.queueKey(Key::Backspace);
        gui.queuePointerTap(50, 1920 - 420); // the button
        frame();
        for (const char* name : {"Lost", "Missing", "Plain"}) {
            gui.focusControl(name);
            gui.queueText(name);
            frame();
        }
        gui.queuePointerTap(50, 1920 - 120); // the field that lost its name, by position
        gui.queueText("x");
        frame();
        gui.queuePointerTap(1000, 10); // beside everything
        gui.queueText("y");
        frame();
        const bool drewSomething = !gui.repaintDraws().empty();
        return std::make_pair(frames, drewSomething);
    };
    const auto [recorded, recordedDraws] = run(true);
    const auto [unrecorded, unrecordedDraws] = run(false);
    EXPECT_TRUE(recordedDraws);
    EXPECT_FALSE(unrecordedDraws);
    ASSERT_EQ(recorded.size(), unrecorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        EXPECT_EQ(recorded[i], unrecorded[i]) << "frame " << i;
    }
    // What the recorded run came to, so that the comparison above compares something.
    EXPECT_EQ(recorded.back().named, "a");
    EXPECT_EQ(recorded.back().clicks, 1);
    EXPECT_EQ(recorded.back().plain, "Plain");
    EXPECT_EQ(recorded.back().lost, "x");
    EXPECT_EQ(recorded.back().missing, "");
}

TEST(RecordingGui, ASteadyStateFrameAllocatesNothing) {
    ScreenState screen(1080, 1920, 420);
    RecordingGui gui(screen);
    Texture2D tex;
    GuiStyle style;
    style.font = "a font name longer than the small-string buffer";
    std::string text = "DE";
    auto draw = [&] {
        gui.setMatrix(turnedAndScaled());
        gui.drawTexture(Rect(0, 0, 10, 10), &tex);
        gui.label(Rect(0, 0, 10, 10), "a label text longer than the small-string buffer", &style);
        gui.setNextControlName("CCField");
        text = gui.textField(Rect(0, 20, 10, 10), text, &style);
        gui.button(Rect(0, 40, 10, 10));
    };
    runFrame(gui, draw);
    runFrame(gui, draw);
    AllocationCounter count;
    for (int i = 0; i < 10; ++i) {
        runFrame(gui, draw);
    }
    EXPECT_EQ(count.count(), 0u);
    EXPECT_EQ(gui.repaintDraws().size(), 4u);
}

} // namespace
} // namespace wb::test
