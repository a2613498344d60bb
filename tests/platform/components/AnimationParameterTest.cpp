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

} // namespace
} // namespace wb
