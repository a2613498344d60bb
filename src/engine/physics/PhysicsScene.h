#pragma once
// The static colliders of a world and the queries that movers make against them. Boxes and
// grounds join in their creation step and leave when they are destroyed, so the lists keep the
// order in which they were made; a disabled or inactive one stays listed and is skipped.
//
// A query meets only the boxes near it: each box's world bounds are kept, and a grid over the
// ground (x, z) lists in every cell, as one bit per box, the boxes that reach into it. A query
// visits the boxes of the cells it covers in the order they were made, so it answers exactly as
// a walk over every box would. Boxes are static: their bounds are read when they join, and what
// they are made of (world position, size, centre) is compared with that at the start of every
// frame (`refreshBounds`), so one moved or resized during a frame is met where it went from the
// next frame on, or at once when its mover calls `refreshBounds` itself.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/GroundPlane.h"
#include "engine/physics/RampCollider.h"
#include "engine/physics/SightBlocker.h"
#include "platform/components/OpenGround.h"
#include "platform/math/Vector3.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace wb {

// An upright capsule whose bottom sits at a position.
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
    // Resting contact within this distance counts as touching the ground.
    float skinWidth = 0.01f;
    // A grounded capsule walks up onto a box top at most this far above its feet, and keeps to
    // a support that falls away by at most this much under it (off a ramp's top onto its
    // platform, and back).
    float stepHeight = 0.3f;
};

// Where a move ended, as separate floats: a Vector3 assembled in memory one field at a time and
// read back whole stalls the processor on every move.
struct CapsuleMove {
    float x, y, z;
    bool grounded;
};

class PhysicsScene {
public:
    void add(BoxCollider& box) {
        boxes_.push_back(&box);
        gridStale_ = true;
        open_.state = OpenGround::State::None;
    }
    void remove(BoxCollider& box);
    void add(GroundPlane& ground) {
        grounds_.push_back(&ground);
        groundsSummed_ = false;
        open_.state = OpenGround::State::None;
    }
    void remove(GroundPlane& ground);
    void add(SightBlocker& blocker) { sightBlockers_.push_back(&blocker); }
    void remove(SightBlocker& blocker);

    const std::vector<BoxCollider*>& boxes() const { return boxes_; }
    // What the movers' inline moves on open ground read (Runtime::openGround).
    const OpenGround& openGround() const { return open_; }
    const std::vector<GroundPlane*>& grounds() const { return grounds_; }

    // Where a capsule at `start` ends when it moves by `displacement`: the horizontal part first,
    // sliding along the boxes whose height range it overlaps and walking onto ramps within a
    // step of its feet, then the vertical part, stopping on the highest ground, box top or
    // slope below it and under the lowest box above it. Grounded when it rests on a support and
    // was not moving up; one that `wasGrounded` keeps to a slope going down.
    CapsuleMove moveCapsule(const CapsuleShape& shape, Vector3 start, Vector3 displacement,
                            bool wasGrounded) const {
        return boxes_.empty() ? moveOnOpenGround(shape, start, displacement)
                              : moveAmongBoxes(shape, start, displacement, wasGrounded);
    }
    // The same in a scene without boxes (a crowd on open ground), inline: every mover asks
    // every frame, and there it is a few comparisons. And the same in a scene with boxes.
    CapsuleMove moveOnOpenGround(const CapsuleShape& shape, Vector3 start,
                                 Vector3 displacement) const;
    CapsuleMove moveAmongBoxes(const CapsuleShape& shape, Vector3 start, Vector3 displacement,
                               bool wasGrounded) const;
    // For a move on open ground, as long as there are no boxes and the grounds were summed up at
    // the frame's start (then true): the highest ground at or below `reach` (the feet plus the
    // skin width), or minus infinity. It reads the scene's own summary and calls nothing, so a
    // mover's step that uses it keeps its work in registers; with one ground it is one compare.
    bool openGroundBelow(float reach, float& support) const;

    // How far the line from `from` along the unit `direction` runs, at most `length`, before it
    // comes within `clearance` of an active box (each box grown by it on every side). A line
    // that starts inside a grown box looks out of it, not through it.
    float freeReach(Vector3 from, Vector3 direction, float length, float clearance) const;
    // The same for a line of sight: it also ends `clearance` short of the first active sight
    // blocker it enters (a line that starts inside one looks out of it).
    float sightReach(Vector3 from, Vector3 direction, float length, float clearance) const;

    // Compares what every box's bounds are made of with what they were made of, and rebuilds the
    // grid when one of them changed; and sums up the active grounds' heights for the moves on
    // open ground. The world calls it at the start of every frame; steady frames read and
    // allocate nothing else. A ground moved, switched on or off during a frame is met as it is
    // from the next frame on (one that joins or leaves, at once: moves then read every ground).
    void refreshBounds();

    // The move on open ground onto `support` (as openRootGroundBelow finds it): the horizontal
    // part where it is sent, the vertical part stopped on the support.
    static CapsuleMove landOnOpenGround(const CapsuleShape& shape, Vector3 start,
                                        Vector3 displacement, float support);

private:
    // The box passes of a move, apart from its inline part: a scene without boxes (a crowd on
    // open ground) runs none of them, and what they work on stays in registers.
    struct PlaceOnGround {
        float x, z;
    };
    struct BoxSupport {
        float support, followDown, ceiling;
    };
    // One step of a move among boxes: the horizontal part, then the vertical.
    CapsuleMove stepAmongBoxes(const CapsuleShape& shape, Vector3 start, Vector3 displacement,
                               bool wasGrounded) const;
    // The longest step that cannot carry the capsule through a box near the path from `start`
    // by `displacement`, or infinity when the path meets no box (the move is one step).
    float longestSafeStep(const CapsuleShape& shape, Vector3 start, Vector3 displacement) const;
    // The longest step of a capsule of `radius` that cannot pass through a box `thickness`
    // thick: one shorter that ends inside the box ends on the near side of its middle.
    static float safeStep(float radius, float thickness);
    // Where the capsule at (x, py, z) ends after the boxes whose height range it overlaps push
    // it out of them, in the order they were made.
    PlaceOnGround slideAlongBoxes(const CapsuleShape& shape, float py, float travel, float stepUp,
                                  float x, float z) const;
    // The highest box top or slope below the feet of a capsule at (x, z) that started at
    // `start`, if above `support`, with how far it may fall away under a walk down it, and
    // the height below the lowest box above its head.
    BoxSupport boxSupport(const CapsuleShape& shape, Vector3 start, float travel, float stepUp,
                          float x, float z, float support) const;
    // A box's world bounds as they were last read, and what they were made of.
    struct Bounds {
        Vector3 lo, hi;
    };
    struct BoundsMadeOf {
        Vector3 position, size, center;
    };
    static void boundsOf(const BoundsMadeOf& box, Vector3& lo, Vector3& hi);
    // What a box's bounds are made of, as the grid read them, in the terms the frame's check
    // compares: its size and centre, its parent and its local position, and up its parents each
    // one's parent, local position, rotation and scale (the `parents` records from
    // `firstParent` in `parentsMadeOf_`). While every bit of these holds, so does every bit of
    // the world position: the check compares them rather than multiply the parents' matrices
    // for every box under a parent.
    struct PlaceMadeOf {
        const Transform* parent;
        Vector3 localPosition, size, center;
        std::uint32_t firstParent, parents;
    };
    struct ParentMadeOf {
        const Transform* parent;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    void keepPlacesMadeOf() const;
    // One bit per box, in the order they were made, of the boxes listed in the cells that the
    // ground rectangle [x0, x1] x [z0, z1] covers (every box when the grid is a single cell).
    // Valid until the next query; none (nullptr) visits no box.
    const std::uint64_t* boxesNear(float x0, float z0, float x1, float z1) const;
    // The same for every box: a query that could not keep to its cells.
    const std::uint64_t* everyBox() const;
    // The index of the cell column (or row) holding `at`, from its offset in cells; the grid's
    // edges hold what lies beyond them, and a position that is not a number covers the grid.
    static int cellBelow(float offset, int cells) {
        return offset >= 0.0f ? static_cast<int>(std::min(offset, static_cast<float>(cells - 1)))
                              : 0;
    }
    static int cellAbove(float offset, int cells) {
        return offset <= static_cast<float>(cells - 1)
                   ? std::max(0, static_cast<int>(std::max(offset, 0.0f)))
                   : cells - 1;
    }
    void rebuildGrid() const;
    // Whether some box's bounds are no longer made of what the grid read (kept out of the
    // frame's start, which a scene without boxes passes through with a comparison).
    bool boxesChanged() const;
    // Calls `visit(box, bounds)` for every box whose bit is set, in the order the boxes were
    // made, with the box's world bounds as the grid last read them (the same bits as its min()
    // and max(), without a walk through its parents' transforms per box and move); stops early
    // when `visit` returns false, and then returns false.
    template <class Visit> bool forEachBox(const std::uint64_t* bits, Visit&& visit) const {
        if (bits == nullptr) {
            return true;
        }
        for (int w = 0; w < words_; ++w) {
            for (std::uint64_t word = bits[w]; word != 0; word &= word - 1) {
                const int i = w * 64 + std::countr_zero(word);
                const auto at = static_cast<std::size_t>(i);
                if (!visit(*boxes_[at], bounds_[at])) {
                    return false;
                }
            }
        }
        return true;
    }

    // The active grounds' heights, in the order the grounds were made, as they were at the
    // frame's start: the first one inline (not a number when there is none), the others after.
    void sumUpGrounds();

    // What a move on open ground reads (movers, inline, through their runtime): whether the
    // grounds are summed up and no box stands (so the move is open), whether more than one
    // ground was, and the first one's height; kept up to date wherever one of those changes.
    void noteOpenGround() {
        using State = OpenGround::State;
        open_.state = !groundsSummed_ || !boxes_.empty() ? State::None
                      : moreGrounds_.empty()             ? State::AtMostOneGround
                                                         : State::MoreGrounds;
    }
    OpenGround open_;
    std::vector<BoxCollider*> boxes_;
    std::vector<GroundPlane*> grounds_;
    bool groundsSummed_ = false;
    std::vector<float> moreGrounds_;
    std::vector<SightBlocker*> sightBlockers_;
    // The grid, rebuilt on the first query after the boxes or their bounds changed.
    mutable bool gridStale_ = false;
    mutable std::vector<Bounds> bounds_;
    mutable std::vector<BoundsMadeOf> madeOf_;
    mutable std::vector<PlaceMadeOf> placesMadeOf_;
    mutable std::vector<ParentMadeOf> parentsMadeOf_;
    mutable float gridX_ = 0.0f, gridZ_ = 0.0f, cellsPerUnit_ = 1.0f;
    mutable int columns_ = 1, rows_ = 1, words_ = 0;
    // The least width or depth of any box: moves shorter than its safe step need no look along
    // their path.
    mutable float thinnestBox_ = std::numeric_limits<float>::infinity();
    mutable std::vector<std::uint64_t> cells_;    // rows_ x columns_ cells of words_ words
    mutable std::vector<std::uint64_t> gathered_; // words_ words: the last query's boxes
    // The cells whose boxes `gathered_` holds; none (every box, or nothing yet) by default.
    struct CellRange {
        int c0 = -1, c1 = -1, r0 = -1, r1 = -1;
        bool operator==(const CellRange&) const = default;
    };
    mutable CellRange gatheredCells_;
};

namespace physics_detail {

// Rounding room on a slope, so that a step that climbs exactly the slope still lands on it.
constexpr float kSlopeSlack = 1e-4f;

// How far beyond its capsule a move looks for boxes, and how far the boxes it meets may push
// it before it must look at every box. While the capsule's centre stays within `kPushKept` of
// where the look was made, its circle stays inside the rectangle looked at, so every box it can
// touch was among those met; the room between the two keeps rounding out of the answer. A
// push beyond the radius is common (a mover pressed into a wall ends its step with its centre
// inside the wall and is pushed out by the radius and that depth), a push beyond this rare.
constexpr float kPushRoom = 1.0f;
constexpr float kPushKept = 0.9f;

// A sub-step's share of the longest step that cannot pass through a box, so that rounding never
// brings it to the box's middle; the shortest sub-step, and the most of them in one move (what
// a capsule of no radius beside a box of no thickness would ask for).
constexpr float kSafeShare = 0.75f;
constexpr float kShortestStep = 0.01f;
constexpr int kMostSubSteps = 256;

// Pushes a circle (the capsule seen from above) out of a box's footprint, along the shorter way.
// The coordinates are separate floats, not a Vector3 written one field at a time: a half-written
// vector read back whole stalls the processor on every move.
inline void pushOutHorizontally(float& px, float& pz, float r, const Vector3& lo,
                                const Vector3& hi) {
    float cx = std::clamp(px, lo.x, hi.x);
    float cz = std::clamp(pz, lo.z, hi.z);
    float dx = px - cx;
    float dz = pz - cz;
    float d2 = dx * dx + dz * dz;
    if (d2 >= r * r) {
        return;
    }
    if (d2 > 1e-12f) {
        float d = std::sqrt(d2);
        px = cx + dx / d * r;
        pz = cz + dz / d * r;
        return;
    }
    // The centre is inside the footprint: leave by the nearest face.
    float left = px - lo.x + r, right = hi.x - px + r;
    float back = pz - lo.z + r, front = hi.z - pz + r;
    float best = std::min({left, right, back, front});
    if (best == left) {
        px -= left;
    } else if (best == right) {
        px += right;
    } else if (best == back) {
        pz -= back;
    } else {
        pz += front;
    }
}

} // namespace physics_detail

inline float PhysicsScene::safeStep(float radius, float thickness) {
    const float step = (radius + 0.5f * std::max(thickness, 0.0f)) * physics_detail::kSafeShare;
    return std::max(step, physics_detail::kShortestStep);
}

inline CapsuleMove PhysicsScene::moveOnOpenGround(const CapsuleShape& shape, Vector3 start,
                                                  Vector3 d) const {
    // With no boxes there is no slope to keep to and no ceiling: the horizontal part goes where
    // it is sent, the vertical part stops on the highest ground below the feet.
    float support = -std::numeric_limits<float>::infinity();
    for (const GroundPlane* g : grounds_) {
        if (g->activeAndEnabled() && g->height() <= start.y + shape.skinWidth) {
            support = std::max(support, g->height());
        }
    }
    return landOnOpenGround(shape, start, d, support);
}

inline bool PhysicsScene::openGroundBelow(float reach, float& support) const {
    // The same comparisons, in the same order, as a walk over the grounds themselves, so the
    // answer is theirs to the bit (a ground that is not a number is never below).
    float highest = open_.supportBelow(reach);
    if (open_.state == OpenGround::State::AtMostOneGround) [[likely]] {
        support = highest;
        return true;
    }
    if (open_.state == OpenGround::State::None) {
        return false;
    }
    for (const float height : moreGrounds_)
        [[unlikely]] {
            if (height <= reach) {
                highest = std::max(highest, height);
            }
        }
    support = highest;
    return true;
}

inline CapsuleMove PhysicsScene::landOnOpenGround(const CapsuleShape& shape, Vector3 start,
                                                  Vector3 d, float support) {
    const OpenGround::Landing to = OpenGround::land(shape.skinWidth, start, d, support);
    return {to.x, to.y, to.z, to.grounded};
}

} // namespace wb
