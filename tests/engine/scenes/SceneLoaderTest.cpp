// Scene files: fields applied before creation steps, references resolved, and every kind of
// mistake failing the whole load with a message that names the file, the object and the field.
#include "engine/scenes/SceneLoader.h"
#include "support/FifoFile.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace wb::test {
namespace {

class Target : public Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

// Has a member for each kind of value these scenes set: number, flag, text, vector, key list,
// object, component and asset. `speedAtCreate` is not a scene field; it records what the creation
// step saw.
class Probe : public Component {
public:
    float speed = 1;
    bool flag = false;
    std::string label;
    Vector3 offset;
    // Starts with one key so that a list from the file is seen to replace the default: appending
    // ["Tab", "ArrowDown"] would leave three keys instead of two.
    std::vector<Key> keys{Key::Tab};
    Ref<SceneObject> panel;
    Ref<Target> target;
    std::shared_ptr<const Texture2D> image;
    float speedAtCreate = -1;
    // Leaves 6.5 in `speedAtCreate` when the scene's fields come first, the default 1 if they came
    // later, and -1 if this step did not run at all.
    void onCreate() override { speedAtCreate = speed; }
};

struct Loader : ::testing::Test {
    TestWorld tw;
    ComponentRegistry registry;
    EmptyResources resources;
    SceneLoader loader{"/nonexistent", registry, resources};

    // Only names registered here are accepted in a scene file; "sped" fails for that reason.
    // `Target` registers an operation but no fields.
    void SetUp() override {
        registry.add<Probe>("Probe")
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset)
            .field("keys", &Probe::keys)
            .field("panel", &Probe::panel)
            .field("target", &Probe::target)
            .field("image", &Probe::image);
        registry.add<Target>("Target").operation("Hit", &Target::Hit);
    }
    World::ScenePlan prepare(const std::string& text, std::string& error) {
        return loader.prepareText(text, "Test.json", error);
    }
};

TEST_F(Loader, BuildsObjectsAppliesFieldsAndResolvesReferences) {
    std::string error;
    // The panel is inactive on purpose: references and `findObject` have to reach it and its child
    // all the same. A nested object is addressed by its path from the root, as in "Panel/Button".
    auto plan = prepare(R"({"objects": [
        {"name": "Panel", "active": false, "children": [
            {"name": "Button", "components": [{"type": "Target"}]}]},
        {"name": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Probe", "fields": {
            "speed": 6.5, "flag": true, "label": "wolf", "offset": [1, 0, -1],
            "keys": ["Tab", "ArrowDown"], "panel": {"object": "Panel"},
            "target": {"component": "Panel/Button"}}}]}]})",
                        error);
    ASSERT_TRUE(plan) << error;
    tw.world.loadSceneNow("Test", plan);
    SceneObject* player = tw.world.findObject("Player");
    ASSERT_NE(player, nullptr);
    auto* probe = player->getComponent<Probe>();
    EXPECT_FLOAT_EQ(probe->speedAtCreate, 6.5f) << "scene data comes before the creation step";
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->label, "wolf");
    EXPECT_EQ(probe->offset, Vector3(1, 0, -1));
    EXPECT_EQ(probe->keys, (std::vector<Key>{Key::Tab, Key::ArrowDown}));
    EXPECT_EQ(probe->panel.get(), tw.world.findObject("Panel"));
    EXPECT_FALSE(probe->panel->activeSelf());
    ASSERT_TRUE(probe->target.alive());
    // The file names only an object; the loader picks the component on it by the type of the
    // field, here `Target`.
    EXPECT_EQ(&probe->target->object(), tw.world.findObject("Panel/Button"));
    EXPECT_EQ(player->transform().position(), Vector3(1, 2, 3));
    EXPECT_NEAR(player->transform().localEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(Loader, MistakesFailTheWholeFileWithOneMessage) {
    // Messages are compared in full. A component's field is written "Probe.speed", an object's own
    // entry just "position", and a nested object by its path "A/B". Broken JSON has no object to
    // name and gives a place instead: in `{"objects": [}` the stray brace is character 14. The
    // numbers 1e39 and -1e300 are valid JSON but lie beyond the range of a float, which ends near
    // 3.4e38.
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         R"(Test.json: object "A", field "type": unknown class "Nope")"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"sped": 1}}]}]})",
         R"(Test.json: object "A", field "Probe.sped": unknown field)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"speed": "x"}}]}]})",
         R"(Test.json: object "A", field "Probe.speed": expected a number, not "x")"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"panel": {"object": "B/C"}}}]}]})",
         R"(Test.json: object "A", field "Probe.panel": no object "B/C" in this scene)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": {"component": "A"}}}]}]})",
         R"(Test.json: object "A", field "Probe.target": object "A" has no component of the field's type)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"keys": ["Tab", "Hyper"]}}]}]})",
         R"(Test.json: object "A", field "Probe.keys": unknown key "Hyper")"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"image": {"asset": "nowhere/x"}}}]}]})",
         R"(Test.json: object "A", field "Probe.image": no asset of the field's kind at "nowhere/x")"},
        {R"({"objects": [{"name": "A", "colour": 1}]})",
         R"(Test.json: object "A", field "colour": unknown field)"},
        {R"({"objects": [{"name": "A"}, {"name": "A"}]})",
         R"(Test.json: object "A", field "name": two objects with this path)"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "keepAcrossLoads": true}]}]})",
         R"(Test.json: object "A/B", field "keepAcrossLoads": only a root object can be kept across loads)"},
        {R"({"objects": [}")",
         "Test.json: not valid JSON at line 1, column 14 (syntax error while parsing value - "
         "unexpected '}'; expected '[', '{', or a literal)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"speed": 1e39}}]}]})",
         R"(Test.json: object "A", field "Probe.speed": the number 1e+39 is out of range)"},
        {R"({"objects": [{"name": "A", "position": [0, -1e300, 0]}]})",
         R"(Test.json: object "A", field "position": the number -1e+300 is out of range)"},
    };
    // Gives the world something to lose: after all the refused files this scene must still be the
    // current one, with its object in it.
    tw.scene("Before", [](World& w) { w.createObject("Existing"); });
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the one before cannot satisfy the comparison.
        std::string error;
        EXPECT_FALSE(prepare(c.file, error)) << c.file;
        EXPECT_EQ(error, c.message);
    }
    EXPECT_EQ(tw.world.currentName(), "Before");
    EXPECT_NE(tw.world.findObject("Existing"), nullptr);
}

// Nesting is bounded before the document is built, so a hostile file costs a flat scan and one
// message instead of a stack overflow.
TEST_F(Loader, DeepNestingIsRefusedWithItsPlace) {
    std::string deep = R"({"objects": [)";
    // The lists are never closed, so the text is not valid JSON either. The nesting message has to
    // win, which shows that depth is judged before the syntax.
    for (int i = 0; i < 100000; ++i) {
        deep += R"({"name": "n", "children": [)";
    }
    std::string error;
    EXPECT_FALSE(prepare(deep, error));
    // The opening `{"objects": [` takes 13 characters and two levels, and each repetition adds 27
    // characters and two levels. After 31 repetitions that is 64 levels and 13 + 31 × 27 = 850
    // characters, so the bracket at column 851 opens level 65. Changing the repeated text moves
    // this column.
    EXPECT_EQ(error, "Test.json: nested too deep at line 1, column 851 (more than 64 levels of "
                     "lists and objects)");
    // Within the bound a hierarchy builds, as deep as the file allows.
    std::string fine = R"({"objects": [)";
    std::string close;
    // Thirty repetitions make 2 + 30 × 2 = 62 levels, just inside the limit of 64. The objects
    // share the name "n", but each has its own path (n, n/n, n/n/n), so the rule against duplicate
    // paths is not touched.
    for (int i = 0; i < 30; ++i) {
        fine += R"({"name": "n", "children": [)";
        close += "]}";
    }
    fine += close + "]}";
    EXPECT_TRUE(prepare(fine, error)) << error;
}

TEST_F(Loader, SceneNamesCannotLeaveTheSceneFolder) {
    // Goes through `prepare`, which takes a scene name, where the other tests hand over text.
    // Separators are refused in either direction, slash or backslash.
    for (const char* name : {"../secrets", "a/b", "", "Start.json\\x"}) {
        std::string error;
        EXPECT_FALSE(loader.prepare(name, error)) << name;
        // A failed load alone would prove nothing, because the loader's folder does not exist and
        // a good name would fail too. The message shows that the name itself was refused.
        EXPECT_NE(error.find("is not a scene name"), std::string::npos) << error;
    }
}

TEST_F(Loader, ASceneFileThatIsAFifoIsRefusedNotWaitedOn) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("wb-scenefifo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        const FifoFile fifo(dir / "Level.json");
        SceneLoader fromDir{dir, registry, resources};
        std::string error;
        EXPECT_FALSE(fromDir.prepare("Level", error));
        EXPECT_EQ(error, fifo.path().string() + ": is not a regular file");
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace wb::test
