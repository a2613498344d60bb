// Rules the wolf and the ape beast share, checked on both: the move uses the facing before the
// frame's turn, U outranks I and O, and the U pick maps the draw 0 to 10 and 1 to 11.
#include "CreatureFixture.h"
#include "creature/Ape_beast_ctrl.h"
#include "creature/Wolf_ctrl.h"
#include "engine/SeededRandom.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <set>

namespace wb::test {
namespace {

template <class Controller> struct ControllerRules : ::testing::Test {
    using Spy = Creature<Controller, SpyMover>;
};
using Controllers = ::testing::Types<Wolf_ctrl, Ape_beast_ctrl>;
TYPED_TEST_SUITE(ControllerRules, Controllers);

TYPED_TEST(ControllerRules, TheMoveUsesTheFacingBeforeTheFramesTurn) {
    typename TestFixture::Spy beast;
    beast.tw.input().hold(Key::ArrowUp);
    beast.tw.input().setAxis("Vertical", 1);
    beast.tw.input().setAxis("Horizontal", 1);
    beast.tw.step();
    ASSERT_FALSE(beast.mover->moves.empty());
    // Facing +Z when the frame began: the whole step goes along +Z, though the beast has turned.
    EXPECT_EQ(beast.mover->moves.back().x, 0.0f);
    EXPECT_GT(beast.mover->moves.back().z, 0.0f);
    EXPECT_NEAR(beast.yaw(), 1.0f, 1e-3f);
    beast.tw.step();
    EXPECT_GT(beast.mover->moves.back().x, 0.0f) << "the next frame follows the new facing";
}

TYPED_TEST(ControllerRules, UOutranksIAndOAndIOutranksO) {
    struct Case {
        const char* what;
        std::vector<Key> taps;
        std::set<int> moving;
    } cases[] = {
        {"U with I and O", {Key::KeyO, Key::KeyI, Key::KeyU}, {10, 11}},
        {"U with I", {Key::KeyI, Key::KeyU}, {10, 11}},
        {"U with O", {Key::KeyO, Key::KeyU}, {10, 11}},
        {"I with O", {Key::KeyO, Key::KeyI}, {13}},
        {"O alone", {Key::KeyO}, {12}},
    };
    for (const Case& c : cases) {
        typename TestFixture::Spy beast;
        for (Key k : c.taps) {
            beast.tw.input().tap(k);
        }
        beast.tw.step();
        EXPECT_TRUE(c.moving.contains(beast.moving())) << c.what << ": " << beast.moving();
    }
}

TYPED_TEST(ControllerRules, TheUPickGives10ForADrawOf0And11ForADrawOf1) {
    std::set<int> draws;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        typename TestFixture::Spy beast;
        beast.tw.step();
        // The same seed in a twin generator tells what the beast's draw will be.
        beast.tw.world.services().seededRandom().seed(seed);
        SeededRandom twin(seed);
        const int draw = twin.range(0, 2);
        draws.insert(draw);
        beast.tw.input().tap(Key::KeyU);
        beast.tw.step();
        EXPECT_EQ(beast.moving(), draw == 0 ? 10 : 11) << "seed " << seed;
    }
    EXPECT_EQ(draws, (std::set<int>{0, 1})) << "both draws were tried";
}

} // namespace
} // namespace wb::test
