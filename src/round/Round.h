#pragma once
// A level's round: it starts with the level and runs against a time limit, counting the prey
// caught or the targets broken (every HuntTarget of the loaded scenes, found at its first frame).
// It ends when the time is up, or early once every one is done, and then keeps the best result:
// the integer preference `bestKey` ("BestWolf", "BestApe") holds the best score, higher is better,
// and `bestKey` + "Time" the milliseconds that round took, so that of equal scores the faster is
// kept. When it ends the game's time stops (PlayControl) and the results panel takes over.
//
// The clock runs in game time, and not while an interstitial covers the game: the player cannot
// play under it. A level without anything to count plays against the clock alone.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneFields.h"

#include <string>
#include <vector>

namespace wb {

class HuntTarget;

class Round : public Component {
public:
    enum class State { Playing, Paused, Over };

    // Seconds the round lasts.
    float timeLimit = 90.0f;
    // The integer preference of the best score; the same key + "Time" holds its milliseconds.
    std::string bestKey = "BestWolf";

    // "playing", "paused" (game time stopped by the player) or "over".
    State state() const;
    static const char* stateName(State state);
    float secondsLeft() const;
    // Game time the round has run (counted until it ended).
    float secondsPlayed() const { return static_cast<float>(played_); }
    int score() const { return score_; }
    int total() const { return static_cast<int>(counted_.size()); }
    // Every one caught or broken (a round with something to count only).
    bool allDone() const { return total() > 0 && score_ == total(); }
    // The best kept so far (with this round's once it has ended), when there is one.
    bool hasBest() const { return hasBest_; }
    int bestScore() const { return bestScore_; }
    float bestSeconds() const { return static_cast<float>(bestMilliseconds_) / 1000.0f; }
    // This round's result became the best.
    bool newBest() const { return newBest_; }

    // The level again from its start (its scene loaded anew, with its ad triggers).
    void PlayAgain();
    // Back to the menu.
    void Menu();

    void onStart() override;
    void onFrame() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<Round>(
            "Round", field("timeLimit", &Round::timeLimit), field("bestKey", &Round::bestKey),
            operation("PlayAgain", &Round::PlayAgain), operation("Menu", &Round::Menu));
    }

private:
    void findTargets();
    void count();
    void end();

    struct Counted {
        Ref<HuntTarget> target;
        bool done = false; // seen done: it counts from then on, even once it is gone
    };
    std::vector<Counted> counted_;
    double played_ = 0;
    int score_ = 0;
    int bestScore_ = 0;
    int bestMilliseconds_ = 0;
    bool hasBest_ = false;
    bool newBest_ = false;
    bool found_ = false;
    bool over_ = false;
};

} // namespace wb
