// Where objects and components live: the small-block pool's blocks and their 32-bit names, and
// handles that must read dead once their target is freed, even when its memory and life slot
// serve a new object.
#include "platform/memory/SmallBlockPool.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace wb::test {
namespace {

class Marker : public Component {
public:
    int value = 0;
};

TEST(SmallBlockPool, BlocksAreAlignedWholeAndReusedBySize) {
    const std::size_t before = SmallBlockPool::bytesInUse();
    for (std::size_t size : {1u, 8u, 16u, 24u, 40u, 152u, 176u, 512u, 513u, 5000u}) {
        SCOPED_TRACE(size);
        std::vector<void*> blocks;
        for (int i = 0; i < 300; ++i) { // more than one chunk's worth for the big sizes
            void* p = SmallBlockPool::allocate(size);
            // As aligned as any object of that size may need.
            const std::size_t need = size % 16 == 0  ? 16
                                     : size % 8 == 0 ? 8
                                     : size % 4 == 0 ? 4
                                                     : 1;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % need, 0u);
            std::memset(p, i & 0xff, size); // the whole block is ours (the checker would tell)
            // Named in 32 bits, from its start or from a base part further in.
            ASSERT_EQ(SmallBlockPool::at(SmallBlockPool::refOf(p)), p);
            char* inside = static_cast<char*>(p) + (size / 2) / 8 * 8;
            ASSERT_EQ(SmallBlockPool::at(SmallBlockPool::refOf(inside)), inside);
            blocks.push_back(p);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[size - 1], i & 0xff)
                << "no block overlaps another";
        }
        void* last = blocks.back();
        SmallBlockPool::deallocate(last, size);
        blocks.pop_back();
        void* again = SmallBlockPool::allocate(size);
        if (size <= SmallBlockPool::kLargestBlock) {
            EXPECT_EQ(again, last) << "a freed block serves the next request of its size";
        }
        blocks.push_back(again);
        for (void* p : blocks) {
            SmallBlockPool::deallocate(p, size);
        }
    }
    EXPECT_EQ(SmallBlockPool::bytesInUse(), before);
    EXPECT_EQ(SmallBlockPool::refOf(nullptr), 0u);
    EXPECT_EQ(SmallBlockPool::at(0), nullptr);

    // A block the engine's lane (or the objects' seldom-read parts' lane) gave back serves that
    // lane, never an object's.
    using Lane = SmallBlockPool::Lane;
    for (Lane lane : {Lane::Engine, Lane::Seldom}) {
        void* record = SmallBlockPool::allocate(80, lane);
        SmallBlockPool::deallocate(record, 80, lane);
        void* object = SmallBlockPool::allocate(80);
        EXPECT_NE(object, record);
        EXPECT_EQ(SmallBlockPool::allocate(80, lane), record);
        SmallBlockPool::deallocate(record, 80, lane);
        SmallBlockPool::deallocate(object, 80);
    }
}

TEST(Handles, ReadDeadAfterTheirTargetIsFreedAndItsPlaceReused) {
    TestWorld tw;
    std::vector<Ref<Marker>> old;
    std::vector<Ref<SceneObject>> oldObjects;
    tw.scene("S", [&](World& w) {
        for (int i = 0; i < 100; ++i) {
            SceneObject& o = w.createObject("Old");
            old.push_back(o.addComponent<Marker>().ref<Marker>());
            oldObjects.push_back(o.ref());
        }
    });
    // Freed at the end of the frame; the next scene's objects take their blocks and slots.
    tw.world.load("T");
    tw.world.setSceneSource([](std::string_view, std::string&) {
        return World::ScenePlan([](World& w) {
            for (int i = 0; i < 100; ++i) {
                w.createObject("New").addComponent<Marker>().value = 7;
            }
        });
    });
    tw.step();
    ASSERT_NE(tw.world.findObject("New"), nullptr);
    for (std::size_t i = 0; i < old.size(); ++i) {
        EXPECT_EQ(old[i].get(), nullptr);
        EXPECT_EQ(oldObjects[i].get(), nullptr);
        EXPECT_TRUE(old[i].assigned());
    }
    Ref<Marker> fresh = tw.world.findObject("New")->getRef<Marker>();
    ASSERT_TRUE(fresh.alive());
    EXPECT_EQ(fresh->value, 7);
    Ref<Component> asBase = fresh;
    EXPECT_EQ(refCast<Marker>(asBase).get(), fresh.get());
}

TEST(Handles, OutliveTheirWorldAndReadDead) {
    Ref<Marker> kept;
    {
        auto tw = std::make_unique<TestWorld>();
        tw->scene("S", [&](World& w) {
            kept = w.createObject("A").addComponent<Marker>().ref<Marker>();
        });
        ASSERT_TRUE(kept.alive());
    }
    EXPECT_FALSE(kept.alive());
    Marker loose; // never attached
    EXPECT_FALSE(loose.ref<Marker>().alive());
}

} // namespace
} // namespace wb::test
