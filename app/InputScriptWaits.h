#pragma once
// Answers the input script's waits from the running game: the world's objects and scene, what
// the GUI drew in the last frame, the preferences, and what the ad network was asked and did.

#include "app/InputScript.h"

namespace wb {

class World;
class RecordingGui;
class PrefStore;
class SimulatedAdNetwork;

class InputScriptWaits {
public:
    InputScriptWaits(World& world, const RecordingGui& gui, const PrefStore& prefs,
                     const SimulatedAdNetwork& ads)
        : world_(world), gui_(gui), prefs_(prefs), ads_(ads) {}

    // Whether `condition` holds now (between two frames). Draw conditions see the draws only
    // while the GUI records them (InputScript::waitsOnDraws tells when that is needed).
    bool holds(const WaitCondition& condition) const;

private:
    World& world_;
    const RecordingGui& gui_;
    const PrefStore& prefs_;
    const SimulatedAdNetwork& ads_;
};

} // namespace wb
