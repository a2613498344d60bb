// Finding a component by class: the first one on the object that is a T, whether T is its own
// class, a base of it or an interface beside Component, also once the lookups have been asked
// about more classes than they remember.
#include "platform/core/HierarchyListener.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

class Mover : public Component {};
class Walker : public Mover {};
class Swimmer : public Mover {};
class Layout : public Component, public HierarchyListener {
public:
    void onChildrenChanged() override {}
};
class Tag : public Component {};
class Unused : public Component {};
class Light : public Component {};
class Sound : public Component {};
class Model : public Component {};

TEST(ComponentLookup, FindsTheFirstComponentOfAClassOrItsBases) {
    TestWorld tw;
    SceneObject* walker = nullptr;
    SceneObject* swimmer = nullptr;
    SceneObject* crowd = nullptr;
    tw.scene("S", [&](World& w) {
        // More classes before the mover than a lookup remembers.
        crowd = &w.createObject("Crowd");
        crowd->addComponent<Tag>();
        crowd->addComponent<Light>();
        crowd->addComponent<Sound>();
        crowd->addComponent<Model>();
        crowd->addComponent<Layout>();
        crowd->addComponent<Swimmer>();
        walker = &w.createObject("Walker");
        walker->addComponent<Tag>();
        walker->addComponent<Walker>();
        walker->addComponent<Layout>();
        swimmer = &w.createObject("Swimmer");
        swimmer->addComponent<Swimmer>();
        swimmer->addComponent<Walker>();
    });
    // Twice round, so that the second answers come from what the first ones learnt; more
    // classes than are remembered at once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(walker->getComponent<Mover>(), walker->getComponent<Walker>());
        EXPECT_NE(walker->getComponent<Mover>(), nullptr);
        EXPECT_EQ(walker->getComponent<Swimmer>(), nullptr);
        EXPECT_EQ(walker->getComponent<Unused>(), nullptr);
        EXPECT_NE(walker->getComponent<Tag>(), nullptr);
        EXPECT_EQ(walker->getComponent<HierarchyListener>(),
                  static_cast<HierarchyListener*>(walker->getComponent<Layout>()));
        EXPECT_EQ(swimmer->getComponent<Mover>(), swimmer->getComponent<Swimmer>());
        EXPECT_NE(swimmer->getComponent<Walker>(), nullptr);
        EXPECT_NE(static_cast<Component*>(swimmer->getComponent<Walker>()),
                  static_cast<Component*>(swimmer->getComponent<Mover>()));
        EXPECT_EQ(swimmer->getComponent<Layout>(), nullptr);
        EXPECT_EQ(swimmer->getComponent<Tag>(), nullptr);
        EXPECT_NE(crowd->getComponent<Mover>(), nullptr);
        EXPECT_EQ(crowd->getComponent<Mover>(), crowd->getComponent<Swimmer>());
        EXPECT_EQ(crowd->getComponent<Walker>(), nullptr);
    }
}

} // namespace
} // namespace wb::test
