#pragma once
// Reads an animation controller asset (`<path>.controller.json`):
//
//   {"model": "models/Wolf",                 the model whose clips the states play
//    "start": "idle",                        the state a machine begins in
//    "states": [
//      {"name": "idle", "clip": "idle"},     speed 1, looping, interruptible by default
//      {"name": "walk", "clip": "walk", "strideSpeed": 1.6},   plays at the ground speed's rate:
//                                            ground speed / 1.6 (m/s), see ControllerState
//      {"name": "bite", "clip": "bite", "speed": 1.2, "loop": false,
//       "interruptible": false,              transitions from any state wait for its end
//       "exit": "idle", "exitFade": 0.1,     where it goes at the clip's end (default: start)
//       "events": [{"time": 0.28, "name": "bite"},       sounds (or anything) at clip times
//                  {"time": 0.28, "name": "hit", "reach": 1.7}]}],   an attack's hit
//    "transitions": [
//      {"from": "*", "to": "bite", "when": [["moving", "==", 3]], "fade": 0.08},
//      {"from": ["idle", "walk"], "to": "battleIdle",
//       "when": [["moving", "==", 0], ["battle", "==", 1]]},
//      {"from": "*", "to": "fall", "airborne": 0.2},        off the ground that long
//      {"from": "fall", "to": "idle", "grounded": true}]}
//
// Conditions compare an integer parameter with ==, !=, <, <=, > or >=. Each frame the first
// transition whose source, conditions and ground test hold, and that leads elsewhere, is taken;
// "*" sources skip a state that is not interruptible. A state that does not loop goes to its
// `exit` state at its clip's end, and the transitions are tried again at once from there, so a
// finished action blends straight into the locomotion the parameters ask for. Times are seconds
// (fades default to 0.15). Anything else (an unknown member, state or clip, a clip the model
// lacks) refuses the whole file with a message, as does a file that is not bounded JSON
// (engine/files/JsonFile.h) or holds more than kMaxControllerStates states or
// kMaxControllerTransitions transitions: every machine tries its transitions each frame.

#include "engine/animation/AnimationController.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace wb {

inline constexpr std::size_t kMaxControllerStates = 1024;
inline constexpr std::size_t kMaxControllerTransitions = 4096;

class AnimationControllerReader {
public:
    using ModelLoader = std::function<std::shared_ptr<const ModelAsset>(const std::string& path)>;
    // The controller, or none with `error`; `loadModel` gives the model at a path, or none.
    static std::shared_ptr<AnimationController>
    read(std::string_view text, const ModelLoader& loadModel, std::string& error);
};

} // namespace wb
