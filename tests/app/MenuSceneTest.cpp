// The shipped menu can be walked with the navigation key: it opens on its first control, each
// Tab goes one control down, the name field is clicked into editing when Tab reaches it, and the
// last Tab wraps to the first control.
#include "app/Game.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiTextField.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wb::test {
namespace {

namespace fs = std::filesystem;

TEST(ShippedMenu, TabWalksDownTheControlsAndWrapsToTheFirst) {
    const fs::path dir = fs::temp_directory_path() / ("wb-menu-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        GameOptions options;
        options.dataDir = dir.string();
        options.realtime = false;
        options.scene = "Menu";
        options.adsMode = "silent";
        Game game(options, "[]");
        std::string error;
        ASSERT_TRUE(game.start(error)) << error;
        game.step();
        World& w = game.world();
        UiEventSystem* events = UiEventSystem::current(w);
        ASSERT_NE(events, nullptr);
        SceneObject* wolf = w.findObject("Menu/Wolf");
        SceneObject* ape = w.findObject("Menu/Ape");
        SceneObject* name = w.findObject("Menu/Name");
        ASSERT_TRUE(wolf && ape && name);
        UiTextField* field = name->getComponent<UiTextField>();
        ASSERT_NE(field, nullptr);

        EXPECT_EQ(events->currentSelected(), wolf) << "opens on its first control";
        struct Step {
            SceneObject* selected;
            bool editing;
        } steps[] = {{ape, false}, {name, true}, {wolf, false}, {ape, false}};
        for (const Step& s : steps) {
            w.scriptedInput().tap(Key::Tab);
            game.step();
            EXPECT_EQ(events->currentSelected(), s.selected)
                << (events->currentSelected() ? events->currentSelected()->name() : "none");
            EXPECT_EQ(field->isEditing(), s.editing);
        }
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace wb::test
