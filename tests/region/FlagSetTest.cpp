// Every row of the country table has its flag at both densities, so no country falls back to
// the "XX" flag for want of an image; the 200 % image is twice the 100 % one each way.
#include "engine/EngineLog.h"
#include "engine/resources/DirectoryResources.h"
#include "region/CountryData.h"

#include <gtest/gtest.h>

#include <string>

namespace wb {
namespace {

TEST(FlagSet, EveryTableRowHasItsFlagAtBothDensities) {
    EngineLog log;
    DirectoryResources assets(WB_ASSET_DIR, log);
    const CountryData table;
    for (const CountryInfo& row : table.countryInfo) {
        SCOPED_TRACE(row.countryCode);
        auto small = assets.load<Texture2D>("100percent/flags/" + row.countryCode);
        auto large = assets.load<Texture2D>("200percent/flags/" + row.countryCode);
        ASSERT_NE(small, nullptr);
        ASSERT_NE(large, nullptr);
        EXPECT_EQ(large->width, 2 * small->width);
        EXPECT_EQ(large->height, 2 * small->height);
    }
}

} // namespace
} // namespace wb
