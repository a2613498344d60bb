#pragma once
// Poses of a skeleton and what a renderer needs of them. Nothing here allocates: a pose's
// storage is made once for its skeleton (`resize`), and every later call writes into it.
//
//   sampleClip     the clip at `time` (clamped to [0, duration]); joints the clip does not move
//                  keep their rest transform;
//   blendPoses     `from` and `to` mixed by `weight` (0 all `from`, 1 all `to`);
//   skinMatrices   per joint: its model-space transform times its inverse bind matrix, what a
//                  vertex bound to the joint is multiplied by. `world` is scratch of the same
//                  size (model-space joint transforms).

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Skeleton.h"

#include <span>
#include <vector>

namespace wb {

struct Pose {
    std::vector<JointPose> joints;
    void resize(const Skeleton& skeleton) { joints.resize(skeleton.joints.size()); }
};

void sampleClip(const Skeleton& skeleton, const AnimationClip& clip, float time, Pose& out);
void blendPoses(const Pose& from, const Pose& to, float weight, Pose& out);
void skinMatrices(const Skeleton& skeleton, const Pose& pose, std::span<Matrix4x4> world,
                  std::span<Matrix4x4> skin);

} // namespace wb
