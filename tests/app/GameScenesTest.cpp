// The shipped scene files load with the game's registry, and a wrong button binding is refused
// with a message that names the file, the object and the field.
#include "app/GameComponents.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/SceneLoader.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

struct Scenes : ::testing::Test {
    TestWorld tw;
    ComponentRegistry registry;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.engineLog()};
    SceneLoader loader{std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources};
    void SetUp() override { registerGameComponents(registry); }
};

TEST_F(Scenes, EveryShippedSceneLoads) {
    for (const char* name : {"Start", "Menu", "Wolf", "Ape"}) {
        std::string error;
        EXPECT_TRUE(loader.prepare(name, error)) << name << ": " << error;
    }
}

TEST_F(Scenes, UnknownOperationsAndTargetsAreRefused) {
    struct Case {
        const char* call;
        const char* target;
        const char* message;
    } cases[] = {
        {"openurl.ButtonMaybe", "Consent", R"(unknown operation "openurl.ButtonMaybe")"},
        {"openurl.ButtonNoNPA", "Nobody", R"(no object "Nobody" in this scene)"},
        {"SceneLink.Load", "Consent", R"(object "Consent" has no SceneLink)"},
    };
    for (const Case& c : cases) {
        std::string text = std::string(R"({"objects": [
            {"name": "Consent", "components": [{"type": "openurl"}]},
            {"name": "Panel", "children": [{"name": "No", "components": [
                {"type": "UiButton", "fields": {"onClick": [{"object": ")") +
                           c.target + R"(", "call": ")" + c.call + R"("}]}}]}]}]})";
        std::string error;
        EXPECT_FALSE(loader.prepareText(text, "Panel.json", error)) << c.call;
        EXPECT_EQ(error,
                  std::string(R"(Panel.json: object "Panel/No", field "UiButton.onClick": )") +
                      c.message);
    }
}

} // namespace
} // namespace wb::test
