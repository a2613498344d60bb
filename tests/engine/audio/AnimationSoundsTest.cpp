// A creature's action sounds come from its clip's events: the wolf's bite plays "sounds/bite"
// where the wolf is, at the event's time into the clip.
#include "engine/audio/AnimationSounds.h"
#include "engine/resources/DirectoryResources.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/services/Audio.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wb::test {
namespace {

struct HeardAudio final : Audio {
    struct Shot {
        std::string path;
        Vector3 position;
        std::uint64_t frame;
    };
    std::vector<Shot> shots;
    World* world = nullptr;
    Voice play(std::shared_ptr<const SoundClip>, const VoiceSettings&) override { return 0; }
    void stop(Voice) override {}
    void playOneShot(std::string_view path, Vector3 position, float) override {
        shots.push_back({std::string(path), position, world->services().frameClock().frameCount()});
    }
    void playInterface(std::string_view, float) override {}
};

TEST(AnimationSounds, ABitePlaysItsSoundWhereTheWolfIsAtTheEventsTime) {
    TestWorld tw;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    HeardAudio audio;
    audio.world = &tw.world;
    AnimationSounds sounds;
    tw.world.services().setResources(&resources);
    tw.world.services().setAudio(&audio);
    tw.world.services().animation().setEventSink(&sounds);
    AnimationStateMachine* machine = nullptr;
    tw.scene("Level", [&](World& w) {
        SceneObject& wolf = w.createObject("Wolf");
        wolf.transform().setLocalPosition({3, 0, 7});
        machine = &wolf.addComponent<AnimationStateMachine>();
        machine->controller = "animation/Wolf";
    });
    tw.steps(10);
    machine->setInteger("moving", 3);
    tw.step();
    const std::uint64_t biteStarts = tw.world.services().frameClock().frameCount();
    machine->setInteger("moving", 0);
    tw.steps(60);
    ASSERT_EQ(audio.shots.size(), 1u);
    EXPECT_EQ(audio.shots[0].path, "sounds/bite");
    EXPECT_EQ(audio.shots[0].position, Vector3(3, 0, 7));
    // The event is 0.28 s into the clip: the advance that passes it is the 17th after the start.
    EXPECT_EQ(audio.shots[0].frame - biteStarts, 17u);
}

} // namespace
} // namespace wb::test
