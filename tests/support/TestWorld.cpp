/*
 * Answers whether and how often a line was logged, comparing whole captured texts and not parts of
 * them.
 */
#include "support/TestWorld.h"

#include <algorithm>

namespace wb::test {

bool TestWorld::logged(const std::string& line) const {
    return countLogged(line) > 0;
}

int TestWorld::countLogged(const std::string& line) const {
    auto lines = log();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

} // namespace wb::test
