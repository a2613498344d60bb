// The shipped menu can be walked with the navigation key: it opens on its first control, each
// Tab goes one control down, the name field is clicked into editing when Tab reaches it, and the
// last Tab wraps to the first control. The name typed there is kept and shown in the level.
#include "app/Game.h"
#include "creature/NameTag.h"
#include "engine/gui/RecordingGui.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiTextField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace wb::test {
namespace {

namespace fs = std::filesystem;

// A game on the shipped scene `scene`, its data in `dir`, started and one frame in; null, with
// the failure reported, when it does not start.
std::unique_ptr<Game> startedGame(const fs::path& dir, const char* scene) {
    GameOptions options;
    options.dataDir = dir.string();
    options.realtime = false;
    options.scene = scene;
    options.adsMode = "silent";
    auto game = std::make_unique<Game>(options, "[]");
    std::string error;
    if (!game->start(error)) {
        ADD_FAILURE() << "the game does not start: " << error;
        return nullptr;
    }
    game->step();
    return game;
}

TEST(ShippedMenu, TabWalksDownTheControlsAndWrapsToTheFirst) {
    const fs::path dir = fs::temp_directory_path() / ("wb-menu-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        auto game = startedGame(dir, "Menu");
        ASSERT_NE(game, nullptr);
        World& w = game->world();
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
            w.services().scriptedInput().tap(Key::Tab);
            game->step();
            EXPECT_EQ(events->currentSelected(), s.selected)
                << (events->currentSelected() ? events->currentSelected()->name() : "none");
            EXPECT_EQ(field->isEditing(), s.editing);
        }
    }
    fs::remove_all(dir);
}

// Keys press the selected button as a tap does: Enter and Space start the selected beast's
// level; on the name field (no button) they do nothing.
TEST(ShippedMenu, EnterAndSpacePressTheSelectedButton) {
    const fs::path dir = fs::temp_directory_path() / ("wb-menu-keys-" + std::to_string(::getpid()));
    struct Case {
        int tabs; // from the first control
        Key key;
        const char* scene; // where the game is a frame later
    } cases[] = {
        {0, Key::Enter, "Wolf"},       {1, Key::Space, "Ape"},
        {0, Key::NumpadEnter, "Wolf"}, {2, Key::Enter, "Menu"}, // the name field
        {0, Key::KeyP, "Menu"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        auto game = startedGame(dir, "Menu");
        ASSERT_NE(game, nullptr);
        for (int i = 0; i < c.tabs; ++i) {
            game->world().services().scriptedInput().tap(Key::Tab);
            game->step();
        }
        game->world().services().scriptedInput().tap(c.key);
        game->step();
        game->step();
        EXPECT_EQ(game->world().currentName(), c.scene) << keyName(c.key) << " after " << c.tabs;
    }
    fs::remove_all(dir);
}

// The name typed into the menu's field is saved as it is typed: the next start's menu shows it,
// and the level writes it on the creature's tag, drawn where the tag is on screen.
TEST(ShippedMenu, TypedNameIsKeptAndWrittenOnTheCreaturesTag) {
    const fs::path dir = fs::temp_directory_path() / ("wb-name-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    auto fieldOf = [](Game& game) {
        SceneObject* name = game.world().findObject("Menu/Name");
        return name ? name->getComponent<UiTextField>() : nullptr;
    };
    {
        auto game = startedGame(dir, "Menu");
        ASSERT_NE(game, nullptr);
        UiTextField* field = fieldOf(*game);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text, "");
        field->text = "Rex"; // what typing into the editing field does
        game->step();
        EXPECT_EQ(game->prefs().getString("PlayerName"), "Rex");
    }
    {
        auto game = startedGame(dir, "Menu");
        ASSERT_NE(game, nullptr);
        UiTextField* field = fieldOf(*game);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text, "Rex") << "the name is there at the next start";
    }
    for (const char* level : {"Wolf", "Ape"}) {
        SCOPED_TRACE(level);
        auto game = startedGame(dir, level);
        ASSERT_NE(game, nullptr);
        game->step();
        SceneObject* tag = game->world().findObject(std::string(level) + "/NameTag");
        ASSERT_NE(tag, nullptr);
        NameTag* nameTag = tag->getComponent<NameTag>();
        ASSERT_NE(nameTag, nullptr);
        Rect onScreen;
        ASSERT_TRUE(nameTag->screenRect(onScreen));
        const GuiDraw* label = nullptr;
        for (const GuiDraw& d : game->gui().repaintDraws()) {
            if (d.kind == GuiDrawKind::Label && d.text == "Rex") {
                label = &d;
            }
        }
        ASSERT_NE(label, nullptr) << "the tag shows the name";
        EXPECT_NEAR(label->rect.x, onScreen.x, 0.5f);
        EXPECT_NEAR(label->rect.y, onScreen.y, 0.5f);
        // Over the creature, in the upper middle of a portrait screen.
        EXPECT_GT(onScreen.x, 300);
        EXPECT_LT(onScreen.xMax(), 780);
        EXPECT_GT(onScreen.height, 10);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace wb::test
