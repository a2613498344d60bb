// The layout-group base: when rebuilds run, the order of the four slots, and the rectangle
// elements and driven-properties tracker it works with.
#include "platform/ui/UiLayoutGroup.h"
#include "platform/ui/UiDrivenTracker.h"
#include "platform/ui/UiRect.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace wb {
namespace {

using test::TestWorld;

// Writes each slot call to a shared journal; can ask for another rebuild from inside a slot.
class JournalLayout : public UiLayoutGroup {
public:
    // Not owned, and the slots write through it without a null check, so it has to be set before
    // the first rebuild.
    std::vector<std::string>* journal = nullptr;
    int markFromInsideOnce = 0;
    // Number of children found by the latest horizontal input pass; it keeps its old value while
    // no rebuild runs.
    std::size_t gathered = 0;

    // The base version collects the children, so it has to run before their number is read. The
    // other three overrides only write to the journal.
    void calculateLayoutInputHorizontal() override {
        UiLayoutGroup::calculateLayoutInputHorizontal();
        gathered = layoutChildren().size();
        journal->push_back("inH");
        if (markFromInsideOnce > 0) {
            // Counted down before the request, so a pass uses up one: starting from 5, a pass and
            // its one repeat leave 3.
            --markFromInsideOnce;
            markForRebuild();
        }
    }
    void calculateLayoutInputVertical() override { journal->push_back("inV"); }
    void setLayoutHorizontal() override { journal->push_back("setH"); }
    void setLayoutVertical() override { journal->push_back("setV"); }
};

const std::vector<std::string> kOnePass{"inH", "inV", "setH", "setV"};

struct UiLayoutGroupRebuild : ::testing::Test {
    TestWorld tw;
    std::vector<std::string> journal;
    SceneObject* panel = nullptr;
    JournalLayout* layout = nullptr;
    std::vector<SceneObject*> items;

    void SetUp() override {
        tw.scene("Menu", [&](World& w) {
            panel = &w.createObject("Panel");
            panel->addComponent<UiRect>();
            layout = &panel->addComponent<JournalLayout>();
            // Set while the scene is still being built, because the enable handling that follows
            // runs the slots, which write through this pointer.
            layout->journal = &journal;
            for (const char* name : {"A", "B", "C"}) {
                SceneObject& item = w.createObject(name, panel);
                item.addComponent<UiRect>();
                items.push_back(&item);
            }
        });
    }
    // Hands over what was written since the last call and leaves the journal empty, so a check
    // sees only the passes after the previous one.
    std::vector<std::string> takeJournal() { return std::exchange(journal, {}); }
};

TEST_F(UiLayoutGroupRebuild, EnablingRebuildsOnceWithTheFourSlotsInOrder) {
    // Children added while the scene was built came before the layout's creation step: they
    // rebuild nothing of their own, the enable handling does it once.
    EXPECT_EQ(takeJournal(), kOnePass);
    EXPECT_EQ(layout->gathered, 3u);

    layout->setEnabled(false);
    EXPECT_TRUE(takeJournal().empty());
    layout->setEnabled(true);
    EXPECT_EQ(takeJournal(), kOnePass);
}

TEST_F(UiLayoutGroupRebuild, ChildrenAddedRemovedOrReorderedRebuild) {
    takeJournal();
    SceneObject& d = tw.world.createObject("D", panel);
    EXPECT_EQ(takeJournal(), kOnePass) << "child added";
    // D had no UiRect when the pass for its arrival ran, so another pass is requested before the
    // count is read: A, B, C and D give 4.
    d.addComponent<UiRect>();
    layout->markForRebuild();
    EXPECT_EQ(layout->gathered, 4u);
    takeJournal();

    items[2]->transform().setSiblingIndex(0);
    EXPECT_EQ(takeJournal(), kOnePass) << "child re-ordered";

    // B leaves the panel, so the 4 elements become 3.
    items[1]->transform().setParent(nullptr);
    EXPECT_EQ(takeJournal(), kOnePass) << "child moved away";
    EXPECT_EQ(layout->gathered, 3u);

    // A destroyed child leaves at the end of the frame, when its links go.
    items[0]->destroy();
    EXPECT_TRUE(takeJournal().empty());
    tw.step();
    EXPECT_EQ(takeJournal(), kOnePass) << "child destroyed";
    // A is gone as well, which leaves C and D.
    EXPECT_EQ(layout->gathered, 2u);
}

TEST_F(UiLayoutGroupRebuild, NoRebuildWhileDisabledOrInactive) {
    takeJournal();
    layout->setEnabled(false);
    tw.world.createObject("D", panel);
    // A disabled group ignores the explicit request too, not just the added child.
    layout->markForRebuild();
    EXPECT_TRUE(takeJournal().empty());

    layout->setEnabled(true);
    // Enabling has run a pass of its own; it is dropped so that the next check covers only the
    // inactive panel.
    takeJournal();
    panel->setActive(false);
    items[0]->transform().setSiblingIndex(2);
    EXPECT_TRUE(takeJournal().empty());
    // The re-ordering done while inactive is not replayed separately: activation gives one pass in
    // total.
    panel->setActive(true);
    EXPECT_EQ(takeJournal(), kOnePass);
}

TEST_F(UiLayoutGroupRebuild, MarkForRebuildRunsAtOnceAndARequestFromInsideRunsOneMorePass) {
    takeJournal();
    layout->markForRebuild();
    EXPECT_EQ(takeJournal(), kOnePass);

    // A slot that keeps asking would loop without end; the second request in the repeated pass
    // is dropped.
    layout->markFromInsideOnce = 5;
    // Compared as a difference, because the counter already includes the passes from the setup and
    // from the request above.
    const int before = layout->rebuildCount();
    layout->markForRebuild();
    EXPECT_EQ(layout->rebuildCount() - before, 2);
    std::vector<std::string> twice = kOnePass;
    twice.insert(twice.end(), kOnePass.begin(), kOnePass.end());
    EXPECT_EQ(takeJournal(), twice);
}

TEST_F(UiLayoutGroupRebuild, BaseInputGathersOnlyActiveUiChildren) {
    // Of A, B and C only A and C stay active, and Plain adds nothing, hence 2.
    items[1]->setActive(false);
    tw.world.createObject("Plain", panel); // no UiRect: not an element
    layout->markForRebuild();
    EXPECT_EQ(layout->gathered, 2u);
}

TEST_F(UiLayoutGroupRebuild, RebuildOfAKnownHierarchyAllocatesNothing) {
    // This first pass lets the layout reach its working size. The journal then gets room for 64
    // entries, and clear() keeps that room, so the four entries of the measured pass cannot make
    // the vector grow.
    layout->markForRebuild();
    journal.reserve(64);
    journal.clear();
    test::AllocationCounter allocations;
    layout->markForRebuild();
    EXPECT_EQ(allocations.count(), 0u);
}

TEST(UiDrivenTracker, RecordsMergePerElementClearForgetsAndDeadElementsStayHarmless) {
    TestWorld tw;
    UiRect* a = nullptr;
    UiRect* b = nullptr;
    tw.scene("S", [&](World& w) {
        a = &w.createObject("A").addComponent<UiRect>();
        b = &w.createObject("B").addComponent<UiRect>();
    });
    UiDrivenTracker tracker;
    tracker.add(*a, {UiProperty::PositionX});
    tracker.add(*a, UiDrivenProperties::pivot());
    tracker.add(*b, UiDrivenProperties::anchors());
    // The two records for A stay separate entries; drivenOf() is what joins them. B was added
    // last, so its entry is at index 2.
    ASSERT_EQ(tracker.entries().size(), 3u);
    EXPECT_EQ(tracker.drivenOf(*a),
              (UiDrivenProperties{UiProperty::PositionX, UiProperty::PivotX, UiProperty::PivotY}));
    EXPECT_TRUE(tracker.drivenOf(*b).has(UiProperty::AnchorMaxY));
    EXPECT_FALSE(tracker.drivenOf(*b).has(UiProperty::PositionX));

    b->object().destroy();
    tw.step();
    // The entry outlives its element and only reports it as dead; clear() is what removes it.
    EXPECT_FALSE(tracker.entries()[2].rect.alive());
    tracker.clear();
    EXPECT_TRUE(tracker.entries().empty());
    EXPECT_TRUE(tracker.drivenOf(*a).empty());
}

TEST(UiRect, HierarchyAndSizeFollowTheTransformTree) {
    TestWorld tw;
    UiRect* root = nullptr;
    UiRect* stretched = nullptr;
    SceneObject* plain = nullptr;
    tw.scene("S", [&](World& w) {
        SceneObject& r = w.createObject("Root");
        root = &r.addComponent<UiRect>();
        root->size = {400, 200};
        plain = &w.createObject("Plain", &r);
        SceneObject& s = w.createObject("Stretched", &r);
        stretched = &s.addComponent<UiRect>();
        // The anchors span the full width of the parent and none of its height, and size is added
        // to that span: 1 * 400 - 20 = 380 wide, 0 * 200 + 30 = 30 high.
        stretched->anchorMin = {0.0f, 0.5f};
        stretched->anchorMax = {1.0f, 0.5f};
        stretched->size = {-20, 30};
    });
    EXPECT_EQ(root->parentRect(), nullptr);
    EXPECT_EQ(stretched->parentRect(), root);
    // Children are counted from the transform tree, so Plain takes index 0 although it has no
    // UiRect, and childRect() gives null there.
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(&root->child(0), plain);
    EXPECT_EQ(root->childRect(0), nullptr);
    EXPECT_EQ(root->childRect(1), stretched);
    EXPECT_EQ(stretched->rectSize(), (Vector2{380, 30}));

    stretched->setLocalPosition({5, 6, 0});
    EXPECT_EQ(stretched->transform().localPosition().x, 5.0f);
    EXPECT_EQ(stretched->localPosition().y, 6.0f);
}

} // namespace
} // namespace wb
