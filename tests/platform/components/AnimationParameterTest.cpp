// Parameters written through handles land where the names would put them, on each machine the
// handle meets, and a handle read before its parameter exists adds nothing.
#include "platform/components/AnimationStateMachine.h"

#include <gtest/gtest.h>

namespace wb {
namespace {

using Parameters = std::vector<std::pair<std::string, int>>;

TEST(AnimationParameter, HandlesAndNamesReachTheSameParameters) {
    AnimationStateMachine declared, empty;
    declared.setInteger("battle", 0);
    declared.setInteger("moving", 0);
    AnimationParameter moving{"moving"}, battle{"battle"};

    EXPECT_EQ(empty.integer(moving), 0);
    EXPECT_TRUE(empty.parameters().empty()) << "reading adds nothing";

    declared.setInteger(moving, 2);
    empty.setInteger(moving, 7); // the same handle on another machine: looked up again there
    declared.setInteger(battle, 1);
    EXPECT_EQ(declared.parameters(), (Parameters{{"battle", 1}, {"moving", 2}}));
    EXPECT_EQ(empty.parameters(), (Parameters{{"moving", 7}}));

    // Back on the first machine after the second: still its own parameter.
    declared.setInteger(moving, 3);
    EXPECT_EQ(declared.integer("moving"), 3);
    EXPECT_EQ(empty.integer(moving), 7);
    declared.setInteger("moving", 4);
    EXPECT_EQ(declared.integer(moving), 4);

    // A parameter added by name after a handle missed it is found on the next use.
    AnimationParameter later{"later"};
    EXPECT_EQ(empty.integer(later), 0);
    empty.setInteger("later", 5);
    EXPECT_EQ(empty.integer(later), 5);
}

// A machine keeps its first two parameters in itself and moves them all to a larger array past
// that: every one keeps its value and its place, through names and handles alike.
TEST(AnimationParameter, AnyNumberOfParametersKeepTheirValuesAndOrder) {
    AnimationStateMachine machine;
    AnimationParameter second{"p1"};
    Parameters expected;
    int value = 0;
    for (const char* name : {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10"}) {
        machine.setInteger(name, value);
        expected.emplace_back(name, value);
        ASSERT_EQ(machine.parameters(), expected) << "after " << name;
        value += 10;
    }
    machine.setInteger(second, -1);
    EXPECT_EQ(machine.integer("p1"), -1);
    EXPECT_EQ(machine.integer("p10"), 100);
    EXPECT_EQ(machine.integer("p11"), 0);

    // Past the machine's own two, a handle it has not met finds nothing there (not the first
    // slot's remains) and adds its parameter at the end.
    AnimationParameter first{"p0"}, missing{"p11"};
    EXPECT_EQ(machine.integer(missing), 0);
    for (std::uint32_t noName : {AnimationParameter::kMaxNames, AnimationParameter::kNoKey - 1,
                                 AnimationParameter::kNoKey}) {
        EXPECT_EQ(machine.integerByKey(noName), 0) << noName;
    }
    machine.setInteger(missing, 110);
    machine.setInteger(first, 7);
    expected[0].second = 7;
    expected[1].second = -1;
    expected.emplace_back("p11", 110);
    EXPECT_EQ(machine.parameters(), expected);
}

// Parameters added through handles alone fill the machine's own slots in order; an empty slot
// answers no handle, and only a new value or a new parameter counts as a change.
TEST(AnimationParameter, HandlesFillTheMachinesOwnSlotsInOrder) {
    AnimationStateMachine machine;
    AnimationParameter a{"own slot a"}, b{"own slot b"};
    EXPECT_EQ(machine.integer(a), 0);
    machine.setInteger(b, 2);
    EXPECT_EQ(machine.integer(a), 0);
    EXPECT_TRUE(machine.takeParameterChange());
    machine.setInteger(a, 1);
    machine.setInteger(b, 2);
    EXPECT_TRUE(machine.takeParameterChange()) << "a was added";
    machine.setInteger(b, 2);
    EXPECT_FALSE(machine.takeParameterChange()) << "the same value again changes nothing";
    EXPECT_EQ(machine.parameters(), (Parameters{{"own slot b", 2}, {"own slot a", 1}}));
}

} // namespace
} // namespace wb
