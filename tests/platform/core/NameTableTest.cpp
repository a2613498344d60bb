// Objects' names kept once for the process: shared by text, readable while held, and names made
// up during play given back rather than piling up.
#include "platform/core/NameTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wb {
namespace {

TEST(NameTable, SharesATextAndKeepsItWhileAnyoneHoldsIt) {
    const std::uint32_t a = NameTable::acquire("NameTableTest wolf");
    const std::uint32_t b = NameTable::acquire(std::string("NameTableTest wolf"));
    const std::uint32_t other = NameTable::acquire("NameTableTest ape");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    EXPECT_EQ(NameTable::text(other), "NameTableTest ape");
    const std::string* where = &NameTable::text(a);
    NameTable::release(a);
    EXPECT_EQ(&NameTable::text(b), where) << "a held name's text stays where it is";
    EXPECT_EQ(NameTable::text(b), "NameTableTest wolf");
    NameTable::release(b);
    NameTable::release(other);
}

TEST(NameTable, NamesMadeUpDuringPlayDoNotPileUp) {
    const std::uint32_t kept = NameTable::acquire("NameTableTest kept");
    const std::size_t before = NameTable::listed();
    std::vector<std::uint32_t> live;
    for (int i = 0; i < 2000; ++i) {
        // One made and freed per frame, and some that stay a while.
        NameTable::release(NameTable::acquire("Bullet " + std::to_string(i)));
        live.push_back(NameTable::acquire("Enemy " + std::to_string(i)));
        if (live.size() > 10) {
            NameTable::release(live.front());
            live.erase(live.begin());
        }
    }
    EXPECT_LE(NameTable::listed(), before + 2 * (64 + live.size()));
    // Indices freed along the way serve new names with their own text; held ones are untouched.
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(NameTable::text(live[i]), "Enemy " + std::to_string(1990 + i));
    }
    EXPECT_EQ(NameTable::text(kept), "NameTableTest kept");
    for (std::uint32_t id : live) {
        NameTable::release(id);
    }
    NameTable::release(kept);
}

} // namespace
} // namespace wb
