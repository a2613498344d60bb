/*
 * Samples animation clips into poses, mixes two poses and turns a pose into matrices for skinning.
 * A sampled pose starts as the skeleton's rest pose, and each channel of the clip then overwrites
 * one part of one joint. Blending works joint by joint on two such poses, and the matrix step
 * composes the result down the hierarchy. The caller owns the output and must have sized it for
 * the joints beforehand, as nothing here resizes it.
 */
#include "engine/animation/Pose.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {

// Mixes the components linearly and normalizes, so the result is a unit rotation, though the turn
// does not run at a perfectly even speed.
Quaternion nlerp(Quaternion a, Quaternion b, float t) {
    // The shorter way round: q and -q are the same rotation.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // For a = (0, 0, 0, 1) and b = (0, 0, 0, -1) the dot is -1 and b is flipped, so halfway gives
    // a; unflipped, the sum would be zero and could not be normalized.
    const float s = dot < 0 ? -1.0f : 1.0f;
    return Quaternion{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t,
                      a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t}
        .normalized();
}

Vector3 lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

// The channel's value at `time` into `out` (3 or 4 floats).
void sampleChannel(const AnimationChannel& c, int width, float time, float* out) {
    const std::size_t keys = c.times.size();
    const bool cubic = c.interpolation == Interpolation::CubicSpline;
    // A cubic key stores [in-tangent, value, out-tangent]; the value is the middle one.
    const std::size_t stride = static_cast<std::size_t>(width) * (cubic ? 3 : 1);
    // For a cubic channel of width 3 the stride is 9 and the value starts at 3, so key 2's value
    // begins at 2 * 9 + 3 = 21.
    const std::size_t valueAt = cubic ? static_cast<std::size_t>(width) : 0;
    auto value = [&](std::size_t k, int i) { return c.values[k * stride + valueAt + i]; };
    // A channel without keys leaves `out` as the caller filled it.
    if (keys == 0) {
        return;
    }
    if (time <= c.times.front() || keys == 1) {
        std::copy_n(&c.values[valueAt], width, out);
        return;
    }
    // Outside the keys the end values hold. These two early returns also ensure that key k + 1
    // exists below.
    if (time >= c.times.back()) {
        std::copy_n(&c.values[(keys - 1) * stride + valueAt], width, out);
        return;
    }
    // The last key at or before `time`.
    const std::size_t k = static_cast<std::size_t>(
        std::upper_bound(c.times.begin(), c.times.end(), time) - c.times.begin() - 1);
    // With keys at 0, 0.5 and 1 and a time of 0.7, k is 1 and t is 0.2 / 0.5 = 0.4.
    const float t0 = c.times[k], t1 = c.times[k + 1];
    const float span = t1 - t0;
    const float t = span > 0 ? (time - t0) / span : 0.0f;
    switch (c.interpolation) {
    case Interpolation::Step:
        for (int i = 0; i < width; ++i) {
            out[i] = value(k, i);
        }
        return;
    case Interpolation::Linear:
        if (width == 4) {
            const Quaternion q =
                nlerp({value(k, 0), value(k, 1), value(k, 2), value(k, 3)},
                      {value(k + 1, 0), value(k + 1, 1), value(k + 1, 2), value(k + 1, 3)}, t);
            out[0] = q.x;
            out[1] = q.y;
            out[2] = q.z;
            out[3] = q.w;
            return;
        }
        for (int i = 0; i < width; ++i) {
            out[i] = value(k, i) + (value(k + 1, i) - value(k, i)) * t;
        }
        return;
    case Interpolation::CubicSpline: {
        // Cubic Hermite weights: at t = 0.5 both values weigh 0.5 and the tangents 0.125 and
        // -0.125.
        const float t2 = t * t, t3 = t2 * t;
        const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
        const float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
        for (int i = 0; i < width; ++i) {
            // The segment leaves key k by its out-tangent and reaches key k + 1 by its in-tangent.
            // Tangents are per second, hence the factor `span`.
            const float outTangent = c.values[k * stride + 2 * width + i];
            const float inTangent = c.values[(k + 1) * stride + i];
            out[i] = h00 * value(k, i) + h10 * span * outTangent + h01 * value(k + 1, i) +
                     h11 * span * inTangent;
        }
        // Splining each component on its own does not keep unit length.
        if (width == 4) {
            const Quaternion q = Quaternion{out[0], out[1], out[2], out[3]}.normalized();
            out[0] = q.x;
            out[1] = q.y;
            out[2] = q.z;
            out[3] = q.w;
        }
        return;
    }
    }
}

} // namespace

void sampleClip(const Skeleton& skeleton, const AnimationClip& clip, float time, Pose& out) {
    // Parts without a channel keep these rest values, so nothing is left over from an earlier use
    // of `out`.
    for (std::size_t j = 0; j < skeleton.joints.size(); ++j) {
        out.joints[j] = skeleton.joints[j].rest;
    }
    time = std::clamp(time, 0.0f, clip.duration);
    for (const AnimationChannel& c : clip.channels) {
        JointPose& p = out.joints[static_cast<std::size_t>(c.joint)];
        float v[4] = {0, 0, 0, 1};
        switch (c.path) {
        case ChannelPath::Translation:
            sampleChannel(c, 3, time, v);
            p.translation = {v[0], v[1], v[2]};
            break;
        case ChannelPath::Scale:
            sampleChannel(c, 3, time, v);
            p.scale = {v[0], v[1], v[2]};
            break;
        case ChannelPath::Rotation:
            sampleChannel(c, 4, time, v);
            p.rotation = {v[0], v[1], v[2], v[3]};
            break;
        }
    }
}

// Weight 0 gives `from` and 1 gives `to`. Both need at least as many joints as `out`, which may be
// either of them, since a joint is computed fully before it is stored.
void blendPoses(const Pose& from, const Pose& to, float weight, Pose& out) {
    for (std::size_t j = 0; j < out.joints.size(); ++j) {
        const JointPose& a = from.joints[j];
        const JointPose& b = to.joints[j];
        out.joints[j] = {lerp(a.translation, b.translation, weight),
                         nlerp(a.rotation, b.rotation, weight), lerp(a.scale, b.scale, weight)};
    }
}

void skinMatrices(const Skeleton& skeleton, const Pose& pose, std::span<Matrix4x4> world,
                  std::span<Matrix4x4> skin) {
    // `order` must list a parent before its children, because a child reads its parent's finished
    // world matrix.
    for (int j : skeleton.order) {
        const auto i = static_cast<std::size_t>(j);
        const JointPose& p = pose.joints[i];
        const Matrix4x4 local = Matrix4x4::trs(p.translation, p.rotation, p.scale);
        const int parent = skeleton.joints[i].parent;
        world[i] = parent < 0 ? local : world[static_cast<std::size_t>(parent)] * local;
        // The inverse bind matrix applies first and the posed joint's world matrix after it, so
        // the factors cannot be swapped.
        skin[i] = world[i] * skeleton.joints[i].inverseBind;
    }
}

} // namespace wb
