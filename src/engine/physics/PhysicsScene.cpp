#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace wb {

namespace {

// Where a ray from `o` along `d` enters the box [lo, hi], when it does at or after its start
// and before `limit`; a ray that starts inside the box does not count (a target against a wall
// looks out of it, not through it).
bool entersBox(Vector3 o, Vector3 d, Vector3 lo, Vector3 hi, float limit, float& at) {
    float enter = 0.0f, leave = limit;
    const float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
    const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        inside = inside && origin[i] > low[i] && origin[i] < high[i];
        if (std::fabs(dir[i]) < 1e-8f) {
            if (origin[i] < low[i] || origin[i] > high[i]) {
                return false;
            }
            continue;
        }
        float t0 = (low[i] - origin[i]) / dir[i], t1 = (high[i] - origin[i]) / dir[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    if (inside) {
        return false;
    }
    at = enter;
    return true;
}

// Whether the segment from (x0, z0) to (x1, z1) touches the rectangle [lx, hx] x [lz, hz],
// its start inside it included.
bool segmentMeetsRectangle(float x0, float z0, float x1, float z1, float lx, float lz, float hx,
                           float hz) {
    float enter = 0.0f, leave = 1.0f;
    const float origin[2] = {x0, z0}, along[2] = {x1 - x0, z1 - z0};
    const float low[2] = {lx, lz}, high[2] = {hx, hz};
    for (int i = 0; i < 2; ++i) {
        if (along[i] == 0.0f) {
            if (origin[i] < low[i] || origin[i] > high[i]) {
                return false;
            }
            continue;
        }
        float t0 = (low[i] - origin[i]) / along[i], t1 = (high[i] - origin[i]) / along[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

// Room (in cells) added around a box's bounds when it is entered into the grid's cells, so that
// rounding in the cell arithmetic never leaves it out of a cell it touches.
constexpr float kCellSlack = 0.01f;
// Room beyond a capsule's radius within which a slide still looks at a box closely.
constexpr float kFarSlack = 0.01f;
// The grid's finest cell (in units) and most cells a side: fine enough that a move meets a few
// boxes, coarse enough that a level's grid stays small.
constexpr float kSmallestCell = 2.0f;
constexpr int kMostCells = 64;

// Equal in every bit: a plain comparison of the bytes, with no float rules in the way.
template <class T> bool sameBits(const T& a, const T& b) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are what is compared
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Out of line, so that a frame's summary of one ground (the common case) sets up no room for
// the list's growth.
[[gnu::noinline]] void keepAnother(std::vector<float>& heights, float height) {
    heights.push_back(height);
}

} // namespace

// A box's min() and max(), from its world position read once: through parents that is a
// matrix product.
void PhysicsScene::boundsOf(const BoundsMadeOf& box, Vector3& lo, Vector3& hi) {
    const Vector3 at = box.position + box.center;
    const Vector3 half = box.size * 0.5f;
    lo = at - half;
    hi = at + half;
}

void PhysicsScene::remove(BoxCollider& box) {
    boxes_.erase(std::remove(boxes_.begin(), boxes_.end(), &box), boxes_.end());
    gridStale_ = true;
    noteOpenGround(); // the last box gone: moves are open again at once
}

void PhysicsScene::refreshBounds() {
    // A stale grid is read again at the next query; a scene without boxes has none to read.
    if (!gridStale_ && !boxes_.empty() && boxesChanged()) {
        gridStale_ = true;
    }
    sumUpGrounds();
}

bool PhysicsScene::boxesChanged() const {
    // What the bounds are made of, compared bit for bit with what they were made of: a box
    // that did not move or change costs a few loads, with no arithmetic, and one under a parent
    // a few more per parent, not a product of their matrices. (A difference that makes no
    // difference, such as -0 for 0, only rebuilds the grid once.)
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const BoxCollider& box = *boxes_[i];
        const PlaceMadeOf& place = placesMadeOf_[i];
        const Transform& at = box.transform();
        if (at.parent() != place.parent || !sameBits(at.localPosition(), place.localPosition) ||
            !sameBits(box.size, place.size) || !sameBits(box.center, place.center)) {
            return true;
        }
        const Transform* up = place.parent;
        for (std::uint32_t p = 0; p < place.parents; ++p) {
            const ParentMadeOf& parent = parentsMadeOf_[place.firstParent + p];
            if (up->parent() != parent.parent || !sameBits(up->localPosition(), parent.position) ||
                !sameBits(up->localRotation(), parent.rotation) ||
                !sameBits(up->localScale(), parent.scale)) {
                return true;
            }
            up = parent.parent;
        }
    }
    return false;
}

void PhysicsScene::keepPlacesMadeOf() const {
    placesMadeOf_.resize(boxes_.size());
    parentsMadeOf_.clear();
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const BoxCollider& box = *boxes_[i];
        const Transform& at = box.transform();
        PlaceMadeOf& place = placesMadeOf_[i];
        place.parent = at.parent();
        place.localPosition = at.localPosition();
        place.size = box.size;
        place.center = box.center;
        place.firstParent = static_cast<std::uint32_t>(parentsMadeOf_.size());
        place.parents = 0;
        for (const Transform* up = at.parent(); up != nullptr; up = up->parent()) {
            parentsMadeOf_.push_back(
                {up->parent(), up->localPosition(), up->localRotation(), up->localScale()});
            ++place.parents;
        }
    }
}

void PhysicsScene::sumUpGrounds() {
    open_.firstGround = std::numeric_limits<float>::quiet_NaN();
    moreGrounds_.clear(); // keeps its room: steady frames allocate nothing
    bool first = true;
    for (const GroundPlane* g : grounds_) {
        if (!g->activeAndEnabled()) {
            continue;
        }
        if (first) {
            open_.firstGround = g->height();
            first = false;
        } else {
            keepAnother(moreGrounds_, g->height());
        }
    }
    groundsSummed_ = true;
    noteOpenGround();
}

void PhysicsScene::rebuildGrid() const {
    gridStale_ = false;
    keepPlacesMadeOf();
    const std::size_t count = boxes_.size();
    bounds_.resize(count);
    madeOf_.resize(count);
    words_ = static_cast<int>((count + 63) / 64);
    float x0 = std::numeric_limits<float>::infinity(), z0 = x0;
    float x1 = -x0, z1 = -x0;
    thinnestBox_ = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < count; ++i) {
        const BoxCollider& box = *boxes_[i];
        madeOf_[i] = {box.transform().position(), box.size, box.center};
        boundsOf(madeOf_[i], bounds_[i].lo, bounds_[i].hi);
        thinnestBox_ = std::min(
            {thinnestBox_, bounds_[i].hi.x - bounds_[i].lo.x, bounds_[i].hi.z - bounds_[i].lo.z});
        x0 = std::min(x0, bounds_[i].lo.x);
        z0 = std::min(z0, bounds_[i].lo.z);
        x1 = std::max(x1, bounds_[i].hi.x);
        z1 = std::max(z1, bounds_[i].hi.z);
    }
    const float width = x1 - x0, depth = z1 - z0;
    columns_ = rows_ = 1;
    gridX_ = gridZ_ = 0.0f;
    cellsPerUnit_ = 1.0f;
    // Bounds that are not finite numbers (or no boxes) make one cell: every query meets every box.
    if (count > 0 && std::isfinite(width) && std::isfinite(depth)) {
        const float cell = std::max(kSmallestCell, std::max(width, depth) / kMostCells);
        gridX_ = x0;
        gridZ_ = z0;
        cellsPerUnit_ = 1.0f / cell;
        columns_ = std::clamp(static_cast<int>(width * cellsPerUnit_) + 1, 1, kMostCells);
        rows_ = std::clamp(static_cast<int>(depth * cellsPerUnit_) + 1, 1, kMostCells);
    }
    const std::size_t words = static_cast<std::size_t>(words_);
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) * words, 0);
    gathered_.assign(words, 0);
    gatheredCells_ = CellRange{};
    for (std::size_t i = 0; i < count; ++i) {
        const Bounds& b = bounds_[i];
        const int c0 = cellBelow((b.lo.x - gridX_) * cellsPerUnit_ - kCellSlack, columns_);
        const int c1 = cellAbove((b.hi.x - gridX_) * cellsPerUnit_ + kCellSlack, columns_);
        const int r0 = cellBelow((b.lo.z - gridZ_) * cellsPerUnit_ - kCellSlack, rows_);
        const int r1 = cellAbove((b.hi.z - gridZ_) * cellsPerUnit_ + kCellSlack, rows_);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const std::size_t cell = static_cast<std::size_t>(r) * columns_ + c;
                cells_[cell * words + i / 64] |= std::uint64_t{1} << (i % 64);
            }
        }
    }
}

const std::uint64_t* PhysicsScene::boxesNear(float x0, float z0, float x1, float z1) const {
    if (gridStale_) {
        rebuildGrid();
    }
    const CellRange range{cellBelow((x0 - gridX_) * cellsPerUnit_, columns_),
                          cellAbove((x1 - gridX_) * cellsPerUnit_, columns_),
                          cellBelow((z0 - gridZ_) * cellsPerUnit_, rows_),
                          cellAbove((z1 - gridZ_) * cellsPerUnit_, rows_)};
    // A move asks for nearly the same place several times (its path, its slide, its support),
    // and mostly for the same cells: those boxes are already gathered.
    if (range == gatheredCells_) {
        return gathered_.data();
    }
    gatheredCells_ = range;
    const std::size_t words = static_cast<std::size_t>(words_);
    std::uint64_t* out = gathered_.data();
    for (std::size_t w = 0; w < words; ++w) {
        out[w] = 0;
    }
    for (int r = range.r0; r <= range.r1; ++r) {
        for (int c = range.c0; c <= range.c1; ++c) {
            const std::uint64_t* cell = &cells_[static_cast<std::size_t>(r * columns_ + c) * words];
            for (std::size_t w = 0; w < words; ++w) {
                out[w] |= cell[w];
            }
        }
    }
    return out;
}

const std::uint64_t* PhysicsScene::everyBox() const {
    if (gridStale_) {
        rebuildGrid();
    }
    gatheredCells_ = CellRange{};
    std::fill(gathered_.begin(), gathered_.end(), ~std::uint64_t{0});
    if (const std::size_t tail = boxes_.size() % 64; tail != 0) {
        gathered_.back() = (std::uint64_t{1} << tail) - 1;
    }
    return gathered_.data();
}

void PhysicsScene::remove(SightBlocker& blocker) {
    sightBlockers_.erase(std::remove(sightBlockers_.begin(), sightBlockers_.end(), &blocker),
                         sightBlockers_.end());
}

void PhysicsScene::remove(GroundPlane& ground) {
    grounds_.erase(std::remove(grounds_.begin(), grounds_.end(), &ground), grounds_.end());
    groundsSummed_ = false;
    open_.state = OpenGround::State::None;
}

CapsuleMove PhysicsScene::moveAmongBoxes(const CapsuleShape& shape, Vector3 start, Vector3 d,
                                         bool wasGrounded) const {
    const float travel = std::sqrt(d.x * d.x + d.z * d.z);
    // Most moves are shorter than any step that could pass through the thinnest box; the rest
    // look along their path first. Either way, a move that meets nothing is the one step it
    // always was.
    if (gridStale_) {
        rebuildGrid();
    }
    if (!(travel > safeStep(shape.radius, thinnestBox_))) {
        return stepAmongBoxes(shape, start, d, wasGrounded);
    }
    const float safe = longestSafeStep(shape, start, d);
    if (!(travel > safe)) {
        return stepAmongBoxes(shape, start, d, wasGrounded);
    }
    const float count =
        std::min(std::ceil(travel / safe), static_cast<float>(physics_detail::kMostSubSteps));
    const Vector3 step = d / count;
    CapsuleMove moved{start.x, start.y, start.z, wasGrounded};
    for (int i = 0; i < static_cast<int>(count); ++i) {
        moved = stepAmongBoxes(shape, {moved.x, moved.y, moved.z}, step, moved.grounded);
    }
    return moved;
}

float PhysicsScene::longestSafeStep(const CapsuleShape& shape, Vector3 start, Vector3 d) const {
    const float r = shape.radius;
    const float x0 = start.x, z0 = start.z, x1 = start.x + d.x, z1 = start.z + d.z;
    // Every box a sub-step may meet, slides included, lies within this of the path.
    const float room = r + physics_detail::kPushRoom;
    const float lowX = std::min(x0, x1) - room, highX = std::max(x0, x1) + room;
    const float lowZ = std::min(z0, z1) - room, highZ = std::max(z0, z1) + room;
    const float head = start.y + std::max(0.0f, d.y) + shape.height;
    float thinnest = std::numeric_limits<float>::infinity();
    bool met = false;
    forEachBox(boxesNear(lowX, lowZ, highX, highZ), [&](const BoxCollider& box,
                                                        const Bounds& bounds) {
        // The bounds first, the box's object (is it active?) only for those it may meet.
        const Vector3 lo = bounds.lo, hi = bounds.hi;
        if (lo.x > highX || hi.x < lowX || lo.z > highZ || hi.z < lowZ ||
            start.y + shape.skinWidth >= hi.y || head <= lo.y || !box.activeAndEnabled()) {
            return true; // beside the path, under the feet or over the head all the way
        }
        thinnest = std::min(thinnest, std::min(hi.x - lo.x, hi.z - lo.z));
        met = met || segmentMeetsRectangle(x0, z0, x1, z1, lo.x - r, lo.z - r, hi.x + r, hi.z + r);
        return true;
    });
    return met ? safeStep(r, thinnest) : std::numeric_limits<float>::infinity();
}

CapsuleMove PhysicsScene::stepAmongBoxes(const CapsuleShape& shape, Vector3 start, Vector3 d,
                                         bool wasGrounded) const {
    const float skinWidth = shape.skinWidth;

    // Horizontal part first, against boxes whose height range overlaps the capsule's.
    float px = start.x + d.x;
    float py = start.y;
    float pz = start.z + d.z;
    // How far up a slope this move may carry the feet: what the travel climbs on it.
    const float travel = std::sqrt(d.x * d.x + d.z * d.z);
    // A grounded capsule steps up onto what is within a step of its feet; one in the air does
    // not, and falls past a ledge rather than being lifted onto it.
    const float stepUp = wasGrounded ? shape.stepHeight : 0.0f;
    const PlaceOnGround slid = slideAlongBoxes(shape, py, travel, stepUp, px, pz);
    px = slid.x;
    pz = slid.z;

    // Then the vertical part, against the ground and the tops and bottoms of boxes.
    float support = -std::numeric_limits<float>::infinity();
    for (const GroundPlane* g : grounds_) {
        if (g->activeAndEnabled() && g->height() <= start.y + skinWidth) {
            support = std::max(support, g->height());
        }
    }
    // followDown: how far below the feet the support may lie and still hold them.
    const BoxSupport boxes = boxSupport(shape, start, travel, stepUp, px, pz, support);
    support = boxes.support;
    const float followDown = boxes.followDown;
    const float ceiling = boxes.ceiling;
    py += d.y;
    bool grounded = false;
    if (py <= support + skinWidth && d.y <= 0.0f) {
        py = std::max(py, support);
        grounded = true;
    } else if (wasGrounded && d.y <= 0.0f &&
               py <= support + skinWidth + std::max(followDown, shape.stepHeight)) {
        // A mover that stood on a slope keeps to it going down, rather than leaving it at
        // every step and falling back onto it; and one that walks off a step's edge (a platform
        // onto its ramp) steps down.
        py = support;
        grounded = true;
    }
    if (py > ceiling) {
        py = ceiling;
    }
    return {px, py, pz, grounded};
}

PhysicsScene::PlaceOnGround PhysicsScene::slideAlongBoxes(const CapsuleShape& shape, float py,
                                                          float travel, float stepUp, float x,
                                                          float z) const {
    using physics_detail::kSlopeSlack;
    const float radius = shape.radius;
    const float height = shape.height;
    const float skinWidth = shape.skinWidth;
    // Only the boxes near where the move ends can push the capsule, as long as their pushes keep
    // it within `kPushKept` of there; one pushed further starts again against every box.
    float px = x, pz = z;
    const float startX = x, startZ = z;
    const float reach = radius + physics_detail::kPushRoom;
    const std::uint64_t* nearby =
        boxesNear(startX - reach, startZ - reach, startX + reach, startZ + reach);
    bool metEveryBox = false;
    const auto slide = [&](const BoxCollider& box, const Bounds& bounds) {
        // A box whose footprint the circle does not reach neither pushes nor lifts it, active or
        // not: it is passed by on its bounds, before its object is read (the slack keeps
        // rounding out of the answer).
        const Vector3 lo = bounds.lo, hi = bounds.hi;
        const float clear = radius + kFarSlack;
        if (px < lo.x - clear || px > hi.x + clear || pz < lo.z - clear || pz > hi.z + clear ||
            !box.activeAndEnabled()) {
            return true;
        }
        if (const RampCollider* ramp = box.ramp()) {
            // Where the slope under the new place is within a step of the feet, the mover walks
            // onto it; elsewhere (a side or the high end) the ramp stops it as a box does.
            const float climb = skinWidth + ramp->slope() * travel + kSlopeSlack;
            if (py + climb >= ramp->surfaceAt(px, pz) || py + height <= lo.y) {
                return true;
            }
        } else if (py + skinWidth + stepUp >= hi.y || py + height <= lo.y) {
            return true; // standing or stepping on it, or passing under it
        }
        physics_detail::pushOutHorizontally(px, pz, radius, lo, hi);
        return metEveryBox || (std::fabs(px - startX) <= physics_detail::kPushKept &&
                               std::fabs(pz - startZ) <= physics_detail::kPushKept);
    };
    if (!forEachBox(nearby, slide)) {
        px = startX;
        pz = startZ;
        metEveryBox = true;
        nearby = everyBox();
        forEachBox(nearby, slide);
    }

    return {px, pz};
}

PhysicsScene::BoxSupport PhysicsScene::boxSupport(const CapsuleShape& shape, Vector3 start,
                                                  float travel, float stepUp, float x, float z,
                                                  float support) const {
    using physics_detail::kSlopeSlack;
    const float radius = shape.radius;
    const float height = shape.height;
    const float skinWidth = shape.skinWidth;
    float followDown = 0.0f;
    float ceiling = std::numeric_limits<float>::infinity();
    const float px = x, pz = z;
    const float reach = radius + physics_detail::kPushRoom;
    const std::uint64_t* nearby = boxesNear(x - reach, z - reach, x + reach, z + reach);
    forEachBox(nearby, [&](const BoxCollider& box, const Bounds& bounds) {
        const Vector3 lo = bounds.lo, hi = bounds.hi;
        bool over =
            px > lo.x - radius && px < hi.x + radius && pz > lo.z - radius && pz < hi.z + radius;
        if (!over || !box.activeAndEnabled()) {
            return true;
        }
        if (const RampCollider* ramp = box.ramp()) {
            const float slope = ramp->slope();
            const float top = ramp->surfaceAt(px, pz);
            if (top <= start.y + skinWidth + slope * travel + kSlopeSlack) {
                if (top >= support) {
                    support = top;
                    // Walking down the slope the ground falls away by up to this much.
                    followDown = slope * travel + kSlopeSlack;
                }
            } else if (lo.y >= start.y + height) {
                ceiling = std::min(ceiling, lo.y - height);
            }
            return true;
        }
        if (hi.y <= start.y + skinWidth + stepUp) {
            if (hi.y > support) {
                followDown = 0.0f;
            }
            support = std::max(support, hi.y);
        } else if (lo.y >= start.y + height) {
            ceiling = std::min(ceiling, lo.y - height);
        }
        return true;
    });
    return {support, followDown, ceiling};
}

float PhysicsScene::freeReach(Vector3 from, Vector3 direction, float length,
                              float clearance) const {
    float free = length;
    const Vector3 grow{clearance, clearance, clearance};
    // The swept sphere's bounds pick the grid's cells to look in, and a few comparisons pass by
    // the boxes of those cells that it does not reach before the ray test.
    const Vector3 to = from + direction * length;
    const Vector3 sweptMin =
        Vector3{std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)} - grow;
    const Vector3 sweptMax =
        Vector3{std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)} + grow;
    if (boxes_.empty()) {
        return free;
    }
    forEachBox(boxesNear(sweptMin.x, sweptMin.z, sweptMax.x, sweptMax.z),
               [&](const BoxCollider& box, const Bounds& bounds) {
                   const Vector3 lo = bounds.lo, hi = bounds.hi;
                   if (lo.x > sweptMax.x || hi.x < sweptMin.x || lo.z > sweptMax.z ||
                       hi.z < sweptMin.z || lo.y > sweptMax.y || hi.y < sweptMin.y ||
                       !box.activeAndEnabled()) {
                       return true;
                   }
                   float at = 0.0f;
                   if (entersBox(from, direction, lo - grow, hi + grow, free, at)) {
                       free = std::min(free, at);
                   }
                   return true;
               });
    return free;
}

} // namespace wb

namespace wb {

float PhysicsScene::sightReach(Vector3 from, Vector3 direction, float length,
                               float clearance) const {
    float free = freeReach(from, direction, length, clearance);
    // A blocker is met by the line itself, and the sight ends short of where it enters: grown
    // by the clearance, a canopy would take in a look point just below it, and a line that
    // starts inside a box looks out of it. The line's bounds pass by most blockers at a glance.
    const Vector3 to = from + direction * free;
    const Vector3 low{std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)};
    const Vector3 high{std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)};
    for (const SightBlocker* blocker : sightBlockers_) {
        const Vector3 lo = blocker->min(), hi = blocker->max();
        if (lo.x > high.x || hi.x < low.x || lo.z > high.z || hi.z < low.z || lo.y > high.y ||
            hi.y < low.y || !blocker->activeAndEnabled()) {
            continue;
        }
        float at = 0.0f;
        if (entersBox(from, direction, lo, hi, free + clearance, at)) {
            free = std::min(free, std::max(0.0f, at - clearance));
        }
    }
    return free;
}

} // namespace wb
