// The style holder loads the density-matched style assets and nothing else.
#include "screen_gui/SingleGUIStyle.h"
#include "engine/EngineLog.h"
#include "engine/resources/DirectoryResources.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

TEST(SingleGUIStyle, LoadsTheStyleOfEachDensityFolder) {
    EngineLog log;
    DirectoryResources assets(WB_ASSET_DIR, log);
    auto label1 = SingleGUIStyle::load(assets, "100percent/LabelStyle");
    auto label2 = SingleGUIStyle::load(assets, "200percent/LabelStyle");
    auto field2 = SingleGUIStyle::load(assets, "200percent/InputFieldStyle");
    // Stops here on a null, since the lines below dereference the loaded styles.
    ASSERT_TRUE(label1 && label2 && field2);
    EXPECT_EQ(label1->name, "LabelStyle");
    EXPECT_EQ(field2->name, "InputFieldStyle");
    // The double size is stored in the 200 percent asset itself; the colour has to be the same in
    // both.
    EXPECT_EQ(label2->style.fontSize, 2 * label1->style.fontSize);
    EXPECT_EQ(label2->style.textColor, label1->style.textColor);

    // A path that exists but holds another asset type gives null, just like a path that is not
    // there.
    EXPECT_FALSE(SingleGUIStyle::load(assets, "100percent/loading_indicator")) << "a texture";
    EXPECT_FALSE(SingleGUIStyle::load(assets, "100percent/NoSuchStyle"));
}

} // namespace
} // namespace wb::test
