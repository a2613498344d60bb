// The physics scene and the camera list follow their components' lives: joined in the creation
// step, in the order made, and left when the object is freed, with a scene load or a destroy.
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/GroundPlane.h"
#include "platform/components/Camera.h"
#include "platform/components/CameraList.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

TEST(PhysicsScene, CollidersJoinWhenMadeAndLeaveWhenFreed) {
    TestWorld tw;
    PhysicsScene& physics = tw.world.services().physics();
    BoxCollider* wall = nullptr;
    BoxCollider* step = nullptr;
    tw.scene("Level", [&](World& w) {
        w.createObject("Ground").addComponent<GroundPlane>();
        wall = &w.createObject("Wall").addComponent<BoxCollider>();
        step = &w.createObject("Step").addComponent<BoxCollider>();
    });
    EXPECT_EQ(physics.boxes(), (std::vector<BoxCollider*>{wall, step}));
    ASSERT_EQ(physics.grounds().size(), 1u);

    wall->object().destroy();
    tw.step();
    EXPECT_EQ(physics.boxes(), (std::vector<BoxCollider*>{step}));

    tw.scene("Empty", [](World&) {});
    EXPECT_TRUE(physics.boxes().empty());
    EXPECT_TRUE(physics.grounds().empty());
}

// A mover collides with what is listed and active: a wall stops it, a deactivated wall and a
// freed one do not (a freed collider left listed would be read after its memory went).
TEST(PhysicsScene, AMoverMeetsOnlyTheLiveActiveColliders) {
    TestWorld tw;
    CapsuleMover* mover = nullptr;
    SceneObject* wall = nullptr;
    tw.scene("Level", [&](World& w) {
        w.createObject("Ground").addComponent<GroundPlane>();
        wall = &w.createObject("Wall");
        wall->transform().setLocalPosition({0, 0, 3});
        wall->addComponent<BoxCollider>().size = {10, 4, 1};
        mover = &w.createObject("Mover").addComponent<CapsuleMover>();
    });
    mover->move({0, 0, 3});
    EXPECT_NEAR(mover->transform().position().z, 2.0f, 1e-5f) << "stopped by the wall";
    EXPECT_TRUE(mover->grounded());

    mover->transform().setPosition({0, 0, 0});
    wall->setActive(false);
    mover->move({0, 0, 3});
    EXPECT_NEAR(mover->transform().position().z, 3.0f, 1e-5f) << "an inactive wall is skipped";

    mover->transform().setPosition({0, 0, 0});
    wall->setActive(true);
    wall->destroy();
    tw.step();
    mover->move({0, 0, 3});
    EXPECT_NEAR(mover->transform().position().z, 3.0f, 1e-5f) << "a freed wall is gone";
}

// Moves on open ground read what the frame's start summed up; a box made during the frame
// closes that way at once, and the last box removed opens it again at once.
TEST(PhysicsScene, ABoxMadeOrRemovedDuringAFrameCountsAtOnce) {
    TestWorld tw;
    CapsuleMover* mover = nullptr;
    tw.scene("Level", [&](World& w) {
        w.createObject("Ground").addComponent<GroundPlane>();
        mover = &w.createObject("Mover").addComponent<CapsuleMover>();
    });
    tw.step(); // open ground, summed up
    SceneObject& wall = tw.world.createObject("Wall");
    wall.transform().setLocalPosition({0, 0, 3});
    BoxCollider& box = wall.addComponent<BoxCollider>();
    box.size = {10, 4, 1};
    mover->move({0, 0, 3});
    EXPECT_NEAR(mover->transform().position().z, 2.0f, 1e-5f) << "stopped by the wall just made";

    tw.step();
    PhysicsScene& physics = tw.world.services().physics();
    physics.remove(box); // as its freeing does, mid-frame
    mover->transform().setPosition({0, 1, 0});
    mover->move({0, -2, 3});
    EXPECT_NEAR(mover->transform().position().z, 3.0f, 1e-5f) << "no wall any more";
    EXPECT_FLOAT_EQ(mover->transform().position().y, 0.0f) << "on the ground";
    EXPECT_TRUE(mover->grounded());
    physics.add(box); // listed again, so that its freeing finds it
}

// On open ground (no boxes) a mover stands on the highest live ground below its feet, at that
// ground's world height: under a raised parent, and the mover itself under a parent too.
TEST(PhysicsScene, OnOpenGroundAMoverStandsOnTheHighestLiveGroundBelowIt) {
    TestWorld tw;
    CapsuleMover* mover = nullptr;
    CapsuleMover* carried = nullptr;
    SceneObject* raised = nullptr;
    SceneObject* high = nullptr;
    tw.scene("Level", [&](World& w) {
        w.createObject("Ground").addComponent<GroundPlane>();
        raised = &w.createObject("Raised");
        raised->transform().setLocalPosition({0, 1, 0});
        w.createObject("Step", raised).addComponent<GroundPlane>();
        high = &w.createObject("High");
        high->transform().setLocalPosition({0, 1.5f, 0});
        high->addComponent<GroundPlane>();
        mover = &w.createObject("Mover").addComponent<CapsuleMover>();
        mover->transform().setLocalPosition({0, 1.2f, 0});
        SceneObject& holder = w.createObject("Holder");
        holder.transform().setLocalPosition({5, 1, 0});
        carried = &w.createObject("Carried", &holder).addComponent<CapsuleMover>();
        carried->transform().setLocalPosition({0, 0.2f, 0});
    });
    high->setActive(false);
    for (CapsuleMover* m : {mover, carried}) {
        m->move({0, -0.5f, 0});
        EXPECT_NEAR(m->transform().position().y, 1.0f, 1e-5f)
            << m->object().name() << ": on the raised ground, not the inactive higher one";
        EXPECT_TRUE(m->grounded());
    }
    raised->setActive(false);
    mover->move({0, -0.5f, 0});
    EXPECT_NEAR(mover->transform().position().y, 0.5f, 1e-5f) << "falling to the ground below";
    EXPECT_FALSE(mover->grounded());
}

// On open ground the grounds' heights are summed up at each frame's start: a ground raised,
// switched off or on, or freed is met as it is from the next frame on, and one made during a
// frame at once; with several grounds the mover stands on the highest below its feet.
TEST(PhysicsScene, OpenGroundFollowsItsGroundsFromFrameToFrame) {
    struct Case {
        const char* change;
        void (*apply)(World& w, SceneObject& low, SceneObject& high);
        float standsAt;
    };
    const Case cases[] = {
        {"nothing changed", [](World&, SceneObject&, SceneObject&) {}, 0.5f},
        {"the higher ground switched off",
         [](World&, SceneObject&, SceneObject& high) { high.setActive(false); }, 0.2f},
        {"the higher ground freed", [](World&, SceneObject&, SceneObject& high) { high.destroy(); },
         0.2f},
        {"the lower ground raised above the higher",
         [](World&, SceneObject& low, SceneObject&) {
             low.transform().setLocalPosition({0, 0.8f, 0});
         },
         0.8f},
        {"a ground made between them",
         [](World& w, SceneObject&, SceneObject&) {
             SceneObject& made = w.createObject("Made");
             made.transform().setLocalPosition({0, 0.9f, 0});
             made.addComponent<GroundPlane>();
         },
         0.9f},
    };
    for (const Case& c : cases) {
        TestWorld tw;
        CapsuleMover* mover = nullptr;
        SceneObject* low = nullptr;
        SceneObject* high = nullptr;
        tw.scene("Level", [&](World& w) {
            low = &w.createObject("Low");
            low->transform().setLocalPosition({0, 0.2f, 0});
            low->addComponent<GroundPlane>();
            high = &w.createObject("High");
            high->transform().setLocalPosition({0, 0.5f, 0});
            high->addComponent<GroundPlane>();
            mover = &w.createObject("Mover").addComponent<CapsuleMover>();
            mover->transform().setLocalPosition({0, 1, 0});
        });
        tw.step();
        c.apply(tw.world, *low, *high);
        tw.step();
        mover->transform().setLocalPosition({0, 1, 0});
        mover->move({0, -2, 0});
        EXPECT_FLOAT_EQ(mover->transform().position().y, c.standsAt) << c.change;
        EXPECT_TRUE(mover->grounded()) << c.change;
    }
}

// Moves meet only the boxes near them, read when they joined: a box moved after that (by
// itself, with its parent or its parent's parent, or put under another parent) or resized is
// met where it went from the next frame on, not where it was. Each change alone moves the wall
// to the mover's path: a parent turned or scaled moves it as much as one moved.
TEST(PhysicsScene, AMovedBoxIsMetWhereItWentFromTheNextFrame) {
    struct Case {
        const char* change;
        void (*apply)(SceneObject& wall, BoxCollider& box, SceneObject& shelf);
        Vector3 holderAt{};
    };
    const Case cases[] = {
        {"moved",
         [](SceneObject& wall, BoxCollider&, SceneObject&) {
             wall.transform().setLocalPosition({0, 0, 3});
         }},
        {"its parent moved",
         [](SceneObject& wall, BoxCollider&, SceneObject&) {
             wall.transform().parent()->setLocalPosition({0, 0, 3 - 30});
         }},
        {"its parent's parent moved",
         [](SceneObject& wall, BoxCollider&, SceneObject&) {
             wall.transform().parent()->parent()->setLocalPosition({0, 0, 3 - 30});
         }},
        {"its parent turned half round",
         [](SceneObject& wall, BoxCollider&, SceneObject&) {
             wall.transform().parent()->setLocalRotation(Quaternion::angleAxis(180, {0, 1, 0}));
         },
         {0, 0, 33}},
        {"its parent scaled down",
         [](SceneObject& wall, BoxCollider&, SceneObject&) {
             wall.transform().parent()->setLocalScale({0.1f, 0.1f, 0.1f});
         }},
        {"put under another parent",
         [](SceneObject& wall, BoxCollider&, SceneObject& shelf) {
             wall.transform().setParent(&shelf.transform());
         }},
        {"grown towards the mover",
         [](SceneObject&, BoxCollider& box, SceneObject&) {
             box.size = {10, 4, 2 * 27 + 1};
         }},
        {"its centre moved towards the mover",
         [](SceneObject&, BoxCollider& box, SceneObject&) {
             box.center = {0, 0, 3 - 30};
         }},
    };
    for (const Case& c : cases) {
        TestWorld tw;
        CapsuleMover* mover = nullptr;
        SceneObject* wall = nullptr;
        BoxCollider* box = nullptr;
        SceneObject* shelf = nullptr;
        tw.scene("Level", [&](World& w) {
            w.createObject("Ground").addComponent<GroundPlane>();
            // The wall under a holder under a base, so that moving any of them moves the wall;
            // and a shelf to put it under, which holds it on the mover's path.
            SceneObject& base = w.createObject("Base");
            SceneObject& holder = w.createObject("Holder", &base);
            holder.transform().setLocalPosition(c.holderAt);
            shelf = &w.createObject("Shelf");
            shelf->transform().setLocalPosition({0, 0, 3 - 30});
            wall = &w.createObject("Wall", &holder);
            wall->transform().setLocalPosition({0, 0, 30});
            box = &wall->addComponent<BoxCollider>();
            box->size = {10, 4, 1};
            // A post on the other side, so that the wall is far from the mover across the scene.
            SceneObject& post = w.createObject("Post");
            post.transform().setLocalPosition({0, 0, -30});
            post.addComponent<BoxCollider>();
            mover = &w.createObject("Mover").addComponent<CapsuleMover>();
        });
        tw.step();
        mover->move({0, 0, 0});
        c.apply(*wall, *box, *shelf);
        tw.step();
        mover->move({0, 0, 3});
        EXPECT_NEAR(mover->transform().position().z, 2.0f, 1e-5f)
            << c.change << ": stopped where the wall's near face went";
    }
}

// A mover that lands deep inside a wide box is pushed out by its nearest face, further than
// the boxes near its landing reach; the thin wall just beyond that face, made later, must
// still push it on, as when every box is met.
TEST(PhysicsScene, APushOutOfTheNearBoxesStillMeetsTheBoxesWhereItGoes) {
    TestWorld tw;
    CapsuleMover* mover = nullptr;
    tw.scene("Level", [&](World& w) {
        w.createObject("Ground").addComponent<GroundPlane>();
        SceneObject& wide = w.createObject("Wide"); // x 0..10
        wide.transform().setLocalPosition({5, 0, 0});
        wide.addComponent<BoxCollider>().size = {10, 8, 10};
        SceneObject& thin = w.createObject("Thin"); // x -1.2..-0.9
        thin.transform().setLocalPosition({-1.05f, 0, 0});
        thin.addComponent<BoxCollider>().size = {0.3f, 8, 10};
        SceneObject& body = w.createObject("Mover");
        body.transform().setLocalPosition({3.5f, 0, 0});
        mover = &body.addComponent<CapsuleMover>();
    });
    mover->move({0, 0, 0});
    // Out of the wide box by its left face to x = -0.5, then off the thin wall's face at -0.9.
    EXPECT_NEAR(mover->transform().position().x, -0.4f, 1e-5f);
}

TEST(CameraList, TheMainCameraIsTheFirstMadeThatIsMainAndActive) {
    TestWorld tw;
    Camera* side = nullptr;
    Camera* first = nullptr;
    Camera* second = nullptr;
    tw.scene("Level", [&](World& w) {
        side = &w.createObject("Side").addComponent<Camera>();
        side->main = false;
        first = &w.createObject("First").addComponent<Camera>();
        second = &w.createObject("Second").addComponent<Camera>();
    });
    CameraList& cameras = tw.world.services().cameras();
    EXPECT_EQ(cameras.main(), first);
    first->setEnabled(false);
    EXPECT_EQ(cameras.main(), second);
    first->setEnabled(true);
    EXPECT_EQ(cameras.main(), first) << "order is the order made, not the order enabled";
    first->object().destroy();
    second->object().setActive(false);
    tw.step();
    EXPECT_EQ(cameras.main(), nullptr);
    EXPECT_EQ(cameras.all().size(), 2u);
    tw.scene("Empty", [](World&) {});
    EXPECT_TRUE(cameras.all().empty());
}

} // namespace
} // namespace wb::test
