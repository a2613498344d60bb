#pragma once
// The simulated network's interstitial on screen, as a phone shows one: its creative over the
// whole game, and after kCloseDelaySeconds of game time a close control in the top-right
// corner. While it is up it takes every finger and the game below reads no input.
// - A tap on the close control, Escape or a pad's back button: the player closes it (Closed).
// - A tap anywhere else on the creative: the player leaves for the advertiser
//   (LeftApplication); the ad stays over the game until the player is back (Closed, after the
//   network's away time).
// The event follows the player's act from the network's own thread, as every ad event does.
// An ad that no player closes ends as the network is configured (after its view time, or
// never with `waitForPlayer`).

#include "engine/input/Finger.h"
#include "platform/math/Rect.h"
#include "platform/services/Gui.h"

#include <memory>
#include <vector>

namespace wb {

class SimulatedAdNetwork;
class Texture2D;
class World;

class AdOverlay final : public FingerReceiver {
public:
    static constexpr double kCloseDelaySeconds = 1.0;

    // Images "ads/interstitial" and "ads/close" come from the world's resources.
    AdOverlay(World& world, SimulatedAdNetwork& network);
    ~AdOverlay() override;
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    bool covering() const;
    bool closeVisible() const;
    // The close control, screen pixels (top-left origin): a square of 128/1080 of the screen's
    // width, 40/1080 of it from the top and the right edges.
    Rect closeRect() const;

    // --- FingerReceiver
    bool claimFinger(int id, Vector2 position) override;
    void moveFinger(int id, Vector2 position) override;
    void liftFinger(int id, Vector2 position) override;

private:
    void frameStarted();
    void draw();
    bool onClose(Vector2 p) const;

    World& world_;
    SimulatedAdNetwork& network_;
    int ad_ = 0;         // the covering ad this overlay last saw
    double shownAt_ = 0; // game time it was first seen
    std::shared_ptr<const Texture2D> creative_, close_;
    bool imagesLoaded_ = false;
    GuiStyle backdrop_, mark_;
    struct Press {
        int finger;
        bool onClose;
    };
    std::vector<Press> presses_;
};

} // namespace wb
