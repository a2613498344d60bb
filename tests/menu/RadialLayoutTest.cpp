// Children of a radial layout placed on a circle: angles, distance, centred anchors and pivot,
// the driven-properties record, and re-placement when the children change.
#include "menu/RadialLayout.h"
#include "platform/ui/UiRect.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wb {
namespace {

using test::TestWorld;

struct Fields {
    float distance, minAngle, maxAngle, startAngle;
};

struct RadialWheel : ::testing::Test {
    TestWorld tw;
    SceneObject* wheel = nullptr;
    RadialLayout* layout = nullptr;
    std::vector<SceneObject*> children;

    // `kinds`: 'u' a UI element, 'i' an inactive UI element, 'p' a plain object.
    void build(Fields f, const std::string& kinds) {
        children.clear();
        tw.scene("Menu", [&](World& w) {
            wheel = &w.createObject("Wheel");
            wheel->addComponent<UiRect>();
            layout = &wheel->addComponent<RadialLayout>();
            layout->fDistance = f.distance;
            layout->MinAngle = f.minAngle;
            layout->MaxAngle = f.maxAngle;
            layout->StartAngle = f.startAngle;
            for (char k : kinds) {
                SceneObject& c = w.createObject("Item" + std::to_string(children.size()), wheel);
                c.transform().setLocalPosition({7, 7, 7});
                if (k != 'p') {
                    auto& r = c.addComponent<UiRect>();
                    r.anchorMin = {0, 0};
                    r.anchorMax = {1, 1};
                    r.pivot = {0, 1};
                }
                if (k == 'i') {
                    c.setActive(false);
                }
                children.push_back(&c);
            }
        });
    }
    Vector3 at(std::size_t i) const { return children[i]->transform().localPosition(); }
};

void expectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_EQ(actual.z, 0.0f) << what;
}

Vector3 onCircle(float degrees, float distance) {
    const double rad = degrees * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(std::cos(rad) * distance),
            static_cast<float>(std::sin(rad) * distance), 0.0f};
}

TEST_F(RadialWheel, ChildrenSitAtStartPlusMultiplesOfTheSpanOverNMinusOne) {
    struct Case {
        const char* what;
        Fields fields;
        int count;
        std::vector<float> angles;
    };
    const std::vector<Case> cases = {
        {"quarter turns over 0-270", {100, 0, 270, 0}, 4, {0, 90, 180, 270}},
        {"0-360: first and last overlap", {100, 0, 360, 0}, 4, {0, 120, 240, 360}},
        {"start 90 over 0-180", {50, 0, 180, 90}, 3, {90, 180, 270}},
        {"max below min runs clockwise", {80, 180, 0, 180}, 3, {180, 90, 0}},
        {"one child sits at the start", {60, 10, 200, 45}, 1, {45}},
        {"all fields zero: all in the centre", {0, 0, 0, 0}, 3, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        build(c.fields, std::string(static_cast<std::size_t>(c.count), 'u'));
        for (std::size_t i = 0; i < c.angles.size(); ++i) {
            expectNear(at(i), onCircle(c.angles[i], c.fields.distance),
                       std::string(c.what) + ", child " + std::to_string(i));
        }
    }
    // The quarter-turn case to the letter.
    build({100, 0, 270, 0}, "uuuu");
    expectNear(at(0), {100, 0, 0}, "east");
    expectNear(at(1), {0, 100, 0}, "north");
    expectNear(at(2), {-100, 0, 0}, "west");
    expectNear(at(3), {0, -100, 0}, "south");
    EXPECT_EQ(at(0).x, 100.0f);
    EXPECT_EQ(at(0).y, 0.0f);
}

// The placement is single-precision to the bit: the step, the accumulated angle, the constant
// 0.017453292 and the sine and cosine are all 32-bit floats. A double computation, or another
// constant for pi / 180, lands on other floats for some of these children.
TEST_F(RadialWheel, PositionsAreTheSinglePrecisionResultsBitForBit) {
    const Fields f{1234.567f, 3.3f, 351.7f, 17.9f};
    const int n = 13;
    build(f, std::string(n, 'u'));
    const float step = (f.maxAngle - f.minAngle) / static_cast<float>(n - 1);
    float angle = f.startAngle;
    int differsInDouble = 0;
    int differsWithOtherConstant = 0;
    for (int i = 0; i < n; ++i) {
        const float rad = angle * 0.017453292f;
        const Vector3 expected = Vector3(std::cos(rad), std::sin(rad), 0.0f) * f.distance;
        EXPECT_EQ(at(i).x, expected.x) << "child " << i;
        EXPECT_EQ(at(i).y, expected.y) << "child " << i;
        // What the same placement gives when computed otherwise, so this case can tell them apart.
        const double radD = static_cast<double>(f.startAngle) +
                            i * ((static_cast<double>(f.maxAngle) - f.minAngle) / (n - 1));
        const float xD = static_cast<float>(std::cos(radD * 3.14159265358979323846 / 180.0) *
                                            static_cast<double>(f.distance));
        differsInDouble += xD != expected.x;
        const float radOther = angle * 0.0174533f;
        differsWithOtherConstant += std::cos(radOther) * f.distance != expected.x;
        angle += step;
    }
    EXPECT_GT(differsInDouble, 0);
    EXPECT_GT(differsWithOtherConstant, 0);
}

TEST_F(RadialWheel, EveryPlacedChildIsCentredAndRecordedAsDriven) {
    build({100, 0, 270, 0}, "uiuu");
    const UiDrivenProperties expected{UiProperty::PositionX,  UiProperty::PositionY,
                                      UiProperty::AnchorMinX, UiProperty::AnchorMinY,
                                      UiProperty::AnchorMaxX, UiProperty::AnchorMaxY,
                                      UiProperty::PivotX,     UiProperty::PivotY};
    // Enabling ran the placement three times (enable, then both input requests); each pass
    // starts from a cleared record.
    ASSERT_EQ(layout->tracker().entries().size(), 4u);
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* r = children[i]->getComponent<UiRect>();
        EXPECT_EQ(r->pivot, (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(r->anchorMin, (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(r->anchorMax, (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(layout->tracker().entries()[i].rect.get(), r);
        EXPECT_EQ(layout->tracker().entries()[i].properties, expected);
    }
    // The inactive second child is still placed and still takes its step.
    expectNear(at(1), {0, 100, 0}, "inactive child");
    expectNear(at(2), {-100, 0, 0}, "after the inactive child");
}

TEST_F(RadialWheel, AChildThatIsNoUiElementIsSkippedWithoutTakingAStep) {
    // n counts every direct child (4, so the step is 90); the plain child takes no angle.
    build({100, 0, 270, 0}, "upuu");
    expectNear(at(0), {100, 0, 0}, "first");
    EXPECT_EQ(at(1), (Vector3{7, 7, 7})) << "plain child untouched";
    expectNear(at(2), {0, 100, 0}, "second element");
    expectNear(at(3), {-100, 0, 0}, "third element");
    EXPECT_EQ(layout->tracker().entries().size(), 3u);
}

TEST_F(RadialWheel, NoChildrenPlacesNothingButClearsTheRecord) {
    build({100, 0, 270, 0}, "u");
    ASSERT_EQ(layout->tracker().entries().size(), 1u);
    children[0]->transform().setParent(nullptr);
    EXPECT_TRUE(layout->tracker().entries().empty());
}

TEST_F(RadialWheel, ChildrenAddedOrReorderedArePlacedAgain) {
    build({100, 0, 180, 0}, "uu"); // 0 and 180
    expectNear(at(1), {-100, 0, 0}, "before");

    // A new child: the span is now split in two steps of 90. Its UiRect comes after the
    // re-parenting here, so it joins the circle at the next rebuild.
    SceneObject& extra = tw.world.createObject("Extra", wheel);
    expectNear(at(1), {0, 100, 0}, "step shrinks as soon as the child is there");
    extra.addComponent<UiRect>();
    layout->markForRebuild();
    expectNear(extra.transform().localPosition(), {-100, 0, 0}, "new child last");

    children[1]->transform().setSiblingIndex(0);
    expectNear(at(1), {100, 0, 0}, "moved to the front");
    expectNear(at(0), {0, 100, 0}, "pushed to the middle");

    // A field change shows at the next rebuild.
    layout->fDistance = 10;
    layout->markForRebuild();
    expectNear(at(1), {10, 0, 0}, "new distance");
}

TEST_F(RadialWheel, RepeatedRebuildsAllocateNothing) {
    build({100, 0, 270, 0}, "uuuuuuuu");
    test::AllocationCounter allocations;
    for (int i = 0; i < 10; ++i) {
        layout->markForRebuild();
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
} // namespace wb
