#include "round/Round.h"

#include "hunt/HuntTarget.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Clock.h"
#include "platform/services/PlayControl.h"
#include "platform/services/PrefStore.h"
#include "platform/services/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace wb {

const char* Round::stateName(State state) {
    switch (state) {
    case State::Playing:
        return "playing";
    case State::Paused:
        return "paused";
    case State::Over:
        return "over";
    }
    return "?";
}

Round::State Round::state() const {
    if (over_) {
        return State::Over;
    }
    return runtime().play().paused() ? State::Paused : State::Playing;
}

float Round::secondsLeft() const {
    return std::max(0.0f, timeLimit - secondsPlayed());
}

void Round::PlayAgain() {
    SceneManager& scenes = runtime().scenes();
    scenes.load(scenes.currentName());
}

void Round::Menu() {
    runtime().scenes().load("Menu");
}

void Round::onStart() {
    PrefStore& prefs = runtime().prefs();
    hasBest_ = prefs.hasKey(bestKey);
    bestScore_ = prefs.getInt(bestKey);
    bestMilliseconds_ = prefs.getInt(bestKey + "Time");
}

void Round::findTargets() {
    found_ = true;
    runtime().scenes().forEachObject([this](SceneObject& o) {
        for (Component& c : o.components()) {
            if (auto* target = dynamic_cast<HuntTarget*>(&c)) {
                counted_.push_back({target->ref<HuntTarget>(), target->done()});
            }
        }
        return true;
    });
}

void Round::count() {
    int done = 0;
    for (Counted& c : counted_) {
        if (!c.done) {
            const HuntTarget* t = c.target.get();
            c.done = t != nullptr && t->done();
        }
        done += c.done ? 1 : 0;
    }
    score_ = done;
}

void Round::onFrame() {
    if (over_) {
        return;
    }
    if (!found_) {
        // At the first frame, once every object of the level has started.
        findTargets();
    }
    count();
    if (!runtime().play().covered()) {
        played_ += runtime().clock().frameTime();
    }
    if (allDone() || played_ >= timeLimit) {
        end();
    }
}

void Round::end() {
    over_ = true;
    played_ = std::min<double>(played_, timeLimit);
    const int milliseconds = static_cast<int>(std::lround(played_ * 1000.0));
    if (!hasBest_ || score_ > bestScore_ ||
        (score_ == bestScore_ && milliseconds < bestMilliseconds_)) {
        hasBest_ = newBest_ = true;
        bestScore_ = score_;
        bestMilliseconds_ = milliseconds;
        PrefStore& prefs = runtime().prefs();
        prefs.setInt(bestKey, score_);
        prefs.setInt(bestKey + "Time", milliseconds);
    }
    // The level stands still behind the results.
    runtime().play().pause();
}

} // namespace wb
