// A class's scene data declared beside it: registered from its declaration, its fields read by
// their members' types (one of a base, one of a type of its own through `fieldFor`), its
// operation callable by a button, and what it needs checked at load.
#include "engine/scenes/ClassRegistration.h"
#include "engine/scenes/SceneLoader.h"
#include "platform/ui/UiButton.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

// A value type the engine does not know: read through the overload below.
enum class Mood { Calm, Wild };

class Base : public Component {
public:
    float speed = 1;
};

// Covers one field per way of being read: `speed` is inherited, `mood` has a type of the test's
// own, and `home` refers to another object. `calls` stays out of the declaration and only counts
// what `Call` did.
class Declared : public Base {
public:
    Mood mood = Mood::Calm;
    Ref<SceneObject> home;
    int calls = 0;
    void Call() { ++calls; }

    // `&Declared::speed` has the type `float Base::*`, because the member belongs to `Base`;
    // `field` therefore has to accept a pointer to a member of a base class. `home` and the
    // `UiButton` sibling are declared as needs, so a scene that leaves either out is refused while
    // it is being prepared.
    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<Declared>("Declared", field("speed", &Declared::speed),
                                 field("mood", &Declared::mood), field("home", &Declared::home),
                                 operation("Call", &Declared::Call), needsField("home"),
                                 needsSibling<UiButton>("UiButton"));
    }
};

// Found by argument-dependent lookup through `Mood` and `Declared`, since the engine header is
// read before this overload exists; it has to stay in their namespace. The first function checks
// the value and returns an empty string or the end of the error message, the second stores it.
FieldType fieldFor(Mood Declared::*member) {
    return {[](const Json& v, const SceneCheck&) -> std::string {
                return v == "calm" || v == "wild" ? "" : "expected \"calm\" or \"wild\"";
            },
            [member](Component& c, const Json& v, const SceneBuild&) {
                // Every value but "wild" becomes `Calm`, so this relies on the check having run
                // first: "grim" would otherwise be stored as `Calm` without a word.
                static_cast<Declared&>(c).*member = v == "wild" ? Mood::Wild : Mood::Calm;
            }};
}

// `loader` is constructed from `registry` and `resources`, so both must stay declared above it.
struct Registration : ::testing::Test {
    TestWorld tw;
    ComponentRegistry registry;
    EmptyResources resources;
    SceneLoader loader{"/nonexistent", registry, resources};

    void SetUp() override { registerClasses(registry, ComponentList<Declared, UiButton>{}); }
    // Wraps the component list in a scene with two root objects: `Home` for references to point at
    // and `It` to carry the components. That is why the expected messages name the object "It".
    World::ScenePlan prepare(const std::string& components, std::string& error) {
        return loader.prepareText(
            R"({"objects": [{"name": "Home"}, {"name": "It", "components": )" + components + "}]}",
            "Test.json", error);
    }
};

TEST_F(Registration, FieldsOperationsAndNeedsComeFromTheDeclaration) {
    std::string error;
    // The button is listed before the component it calls, so the binding has to resolve whatever
    // the order in the list.
    auto plan = prepare(R"([{"type": "UiButton", "fields": {"onClick": [
                               {"object": "It", "call": "Declared.Call"}]}},
                           {"type": "Declared", "fields": {"speed": 4, "mood": "wild",
                                                           "home": {"object": "Home"}}}])",
                        error);
    ASSERT_TRUE(plan) << error;
    tw.world.loadSceneNow("Test", plan);
    SceneObject* it = tw.world.findObject("It");
    auto* declared = it->getComponent<Declared>();
    EXPECT_FLOAT_EQ(declared->speed, 4.0f) << "a field of the base";
    EXPECT_EQ(declared->mood, Mood::Wild) << "a type of its own, through its fieldFor";
    EXPECT_EQ(declared->home.get(), tw.world.findObject("Home"));
    it->getComponent<UiButton>()->clickBindings().front().invoke(*declared);
    EXPECT_EQ(declared->calls, 1) << "the declared operation is what the button calls";
}

TEST_F(Registration, TheDeclaredNeedsAndReadersRefuseABadFile) {
    // Messages are compared whole, so each case holds a single mistake: the first lacks `home`,
    // the second lacks the button, and the third meets both needs so that only "grim" is left to
    // refuse.
    const struct {
        const char* components;
        const char* error;
    } cases[] = {
        {R"([{"type": "UiButton"}, {"type": "Declared"}])",
         R"(Test.json: object "It", field "Declared.home": Declared needs this field set)"},
        {R"([{"type": "Declared", "fields": {"home": {"object": "Home"}}}])",
         R"(Test.json: object "It", field "type": Declared needs UiButton on the same object)"},
        {R"([{"type": "UiButton"}, {"type": "Declared", "fields": {"home": {"object": "Home"},
                                                                 "mood": "grim"}}])",
         R"(Test.json: object "It", field "Declared.mood": expected "calm" or "wild")"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(prepare(c.components, error)) << c.components;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
} // namespace wb::test
