// The globe locator against a real country detection: waiting for it, placing once, following
// its coordinates, and easing toward a placement.

#include "region/PlaceLocatorOnGlobe.h"

#include "platform/math/Quaternion.h"
#include "region/CountryData.h"
#include "region/CountryDetection.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace wb {
namespace {

using test::TestWorld;

constexpr const char* kPlacedLine = "PlaceLocator: Country Detected, Rotating Locator!";

struct Globe {
    struct Setup {
        bool smoothMovement = false;
        bool updateAutomatically = false;
        Vector3 startAngles{};     // the locator's local Euler angles in the scene
        Vector3 locatorPosition{}; // local to the globe, which sits at the origin
    };

    Globe() : Globe(Setup()) {}
    explicit Globe(const Setup& setup) {
        tw.scene("Start", [&](World& w) {
            SceneObject& country = w.createObject("Country");
            country.addComponent<CountryData>();
            detection = &country.addComponent<CountryDetection>();
            SceneObject& globe = w.createObject("Globe");
            SceneObject& pin = w.createObject("Locator", &globe);
            pin.transform().setLocalPosition(setup.locatorPosition);
            pin.transform().setLocalEulerAngles(setup.startAngles);
            locator = &pin.addComponent<PlaceLocatorOnGlobe>();
            locator->countryDetection = detection->ref<CountryDetection>();
            locator->smoothMovement = setup.smoothMovement;
            locator->updateAutomatically = setup.updateAutomatically;
        });
    }

    Transform& pin() { return locator->transform(); }
    // The detection's result, as a finished run leaves it.
    void finish(float lng, float lat) {
        detection->lng = lng;
        detection->lat = lat;
        detection->done = true;
    }

    TestWorld tw;
    CountryDetection* detection = nullptr;
    PlaceLocatorOnGlobe* locator = nullptr;
};

void expectAngles(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same orientation (q and -q are one rotation).
void expectSameRotation(Quaternion a, Quaternion b) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::abs(dot), 1.0f, 1e-5f);
}

TEST(PlaceLocatorOnGlobeTest, DetectionFinishedBeforeTheStartIsPlacedAtOnce) {
    Globe g;
    // A typed code needs no lookup: the run ends inside this call, before the first frame.
    g.detection->startRun(g.detection->Locate("DE"));
    ASSERT_TRUE(g.detection->done);
    const float lng = g.detection->lng;
    const float lat = g.detection->lat;
    ASSERT_GT(lat, 0.0f);
    ASSERT_GT(lng, 0.0f);

    g.tw.step();
    EXPECT_EQ(g.tw.countLogged(kPlacedLine), 1);
    expectAngles(g.pin().localEulerAngles(), {360.0f - lat, 360.0f - lng, 0.0f});
    // North tilts the forward axis up, east turns it left.
    const Vector3 f = g.pin().forward();
    EXPECT_GT(f.y, 0.0f);
    EXPECT_LT(f.x, 0.0f);

    g.tw.steps(30);
    EXPECT_EQ(g.tw.countLogged(kPlacedLine), 1);
}

TEST(PlaceLocatorOnGlobeTest, WaitsFrameByFrameUntilDone) {
    Globe g;
    g.tw.steps(20);
    EXPECT_EQ(g.tw.countLogged(kPlacedLine), 0);
    expectSameRotation(g.pin().localRotation(), Quaternion());

    g.finish(-74.0f, 40.7f);
    g.tw.step();
    EXPECT_EQ(g.tw.countLogged(kPlacedLine), 1);
    expectAngles(g.pin().localEulerAngles(), {319.3f, 74.0f, 0.0f});
    expectAngles(g.locator->targetAngles(), {-40.7f, 74.0f, 0.0f});
}

TEST(PlaceLocatorOnGlobeTest, ZeroCoordinateIsSkippedByTheWaitButFollowedEachFrame) {
    struct Case {
        float lng, lat;
        bool updateAutomatically;
        Vector3 angles; // read back after the first frame
    };
    const std::vector<Case> cases = {
        {10.0f, 0.0f, false, {0, 0, 0}},
        {0.0f, 20.0f, false, {0, 0, 0}},
        {10.0f, 0.0f, true, {0, 350, 0}},
        {0.0f, 20.0f, true, {340, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lng << ", " << c.lat << " follow " << c.updateAutomatically);
        Globe g({.updateAutomatically = c.updateAutomatically});
        g.finish(c.lng, c.lat);
        g.tw.step();
        EXPECT_EQ(g.tw.countLogged(kPlacedLine), 1);
        expectAngles(g.pin().localEulerAngles(), c.angles);
    }
}

TEST(PlaceLocatorOnGlobeTest, FollowsCoordinateChangesWithoutWaitingForDone) {
    Globe g({.updateAutomatically = true});
    g.detection->lng = 30.0f;
    g.detection->lat = -10.0f;
    g.tw.step();
    EXPECT_EQ(g.tw.countLogged(kPlacedLine), 0);
    expectAngles(g.pin().localEulerAngles(), {10.0f, 330.0f, 0.0f});

    g.detection->lng = -45.0f;
    g.tw.step();
    expectAngles(g.pin().localEulerAngles(), {10.0f, 45.0f, 0.0f});
}

TEST(PlaceLocatorOnGlobeTest, LooksAtTheGlobeCentreOnlyWhenFarEnoughToAim) {
    // Off the centre the look-at decides the orientation; too close to give a direction (on
    // the centre, or a few millionths off it) the angles stay as placed.
    struct Case {
        Vector3 position;
        bool aims;
    };
    const std::vector<Case> cases = {
        {{0.0f, 0.0f, -5.0f}, true},   {{0.0f, 0.0f, -2e-5f}, true},   {{0.0f, 0.0f, 0.0f}, false},
        {{0.0f, 0.0f, -5e-6f}, false}, {{3e-6f, 3e-6f, 3e-6f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.position.x << ", " << c.position.y << ", " << c.position.z);
        Globe g({.locatorPosition = c.position});
        g.finish(13.4f, 52.5f);
        g.tw.step();
        if (c.aims) {
            const Vector3 f = g.pin().forward();
            EXPECT_NEAR(f.x, 0.0f, 1e-5f);
            EXPECT_NEAR(f.y, 0.0f, 1e-5f);
            EXPECT_NEAR(f.z, 1.0f, 1e-5f);
        } else {
            expectSameRotation(g.pin().localRotation(), Quaternion::euler({-52.5f, -13.4f, 0.0f}));
        }
    }
}

TEST(PlaceLocatorOnGlobeTest, EasingPassesThroughRawAngleValuesWithoutWrapping) {
    Globe g({.smoothMovement = true, .startAngles = {350.0f, 0.0f, 0.0f}});
    g.finish(10.0f, 40.0f); // target (-40, -10, 0)
    // A frame time of 0.25 s gives s = 0.5: each frame goes half of the remaining way.
    g.tw.step(0.25f);
    expectAngles(g.locator->targetAngles(), {-40.0f, -10.0f, 0.0f});
    expectAngles(g.locator->currentAngles(), {155.0f, -5.0f, 0.0f});
    expectSameRotation(g.pin().localRotation(), Quaternion::euler({155.0f, -5.0f, 0.0f}));
    g.tw.step(0.25f);
    expectAngles(g.locator->currentAngles(), {57.5f, -7.5f, 0.0f});
}

TEST(PlaceLocatorOnGlobeTest, EasingStopsOnlyForTargetsWithoutNegativeAngles) {
    struct Case {
        float lng, lat;
        bool stops;
    };
    const std::vector<Case> cases = {
        {-30.0f, -20.0f, true}, // target (20, 30, 0)
        {10.0f, 40.0f, false},  // target (-40, -10, 0)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lng << ", " << c.lat);
        Globe g({.smoothMovement = true});
        g.finish(c.lng, c.lat);
        g.tw.steps(600);
        const Vector3 target = g.locator->targetAngles();
        const Vector3 settled = g.locator->currentAngles();
        const float d = (settled - target).sqrMagnitude();
        if (c.stops) {
            // Resting short of the target, inside the stop distance, and staying there.
            EXPECT_GT(d, 0.0f);
            EXPECT_LE(d, 10.0f);
            g.tw.steps(60);
            expectAngles(g.locator->currentAngles(), settled, 0.0f);
            // A small nudge inside the stop distance is left alone.
            g.pin().setLocalEulerAngles({target.x + 1.0f, target.y + 1.0f, 0.0f});
            g.tw.step();
            expectAngles(g.pin().localEulerAngles(), {target.x + 1.0f, target.y + 1.0f, 0.0f});
        } else {
            // Converged on the target, and still turning the locator every frame.
            EXPECT_LT(d, 1e-6f);
            g.pin().setLocalEulerAngles({0.0f, 0.0f, 0.0f});
            g.tw.step();
            expectSameRotation(g.pin().localRotation(), Quaternion::euler(target));
        }
    }
}

TEST(PlaceLocatorOnGlobeTest, EasesTowardZeroBeforeTheFirstPlacement) {
    Globe g({.smoothMovement = true, .startAngles = {30.0f, 40.0f, 0.0f}});
    g.tw.step(0.25f);
    expectAngles(g.locator->currentAngles(), {15.0f, 20.0f, 0.0f});
    EXPECT_EQ(g.tw.countLogged(kPlacedLine), 0);
}

} // namespace
} // namespace wb
