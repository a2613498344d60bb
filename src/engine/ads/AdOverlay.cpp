#include "engine/ads/AdOverlay.h"

#include "engine/World.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/input/CombinedInput.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchScreen.h"
#include "platform/services/ResourceStore.h"

#include <algorithm>

namespace wb {

AdOverlay::AdOverlay(World& world, SimulatedAdNetwork& network) : world_(world), network_(network) {
    backdrop_.backgroundColor = {0.12f, 0.24f, 0.33f, 1.0f};
    mark_.backgroundColor = {0.96f, 0.78f, 0.3f, 1.0f};
    mark_.textColor = {0.1f, 0.1f, 0.1f, 1.0f};
    mark_.alignment = TextAlignment::MiddleCenter;
    mark_.fontSize = 40;
    world_.services().touchScreen().addReceiver(*this, nullptr, true);
    world_.addFrameStartHook([this] { frameStarted(); });
    world_.addGuiOverlay([this] { draw(); });
}

AdOverlay::~AdOverlay() {
    world_.services().touchScreen().removeReceiver(*this);
}

bool AdOverlay::covering() const {
    return network_.coveringAd() != 0;
}

bool AdOverlay::closeVisible() const {
    // The small tolerance absorbs rounding in the time difference: an ad first seen at 10.0 shows
    // its control from 11.0, even if the subtraction gives a hair under 1.
    return ad_ != 0 && world_.services().clock().gameTime() - shownAt_ >= kCloseDelaySeconds - 1e-6;
}

Rect AdOverlay::closeRect() const {
    const float w = static_cast<float>(world_.services().screen().width());
    // On a screen 540 wide, size is 64 and margin 20, so the square starts at x = 456.
    const float size = w * 128.0f / 1080.0f;
    const float margin = w * 40.0f / 1080.0f;
    return {w - margin - size, margin, size, size};
}

bool AdOverlay::onClose(Vector2 p) const {
    const Rect r = closeRect();
    return closeVisible() && p.x >= r.x && p.x < r.x + r.width && p.y >= r.y &&
           p.y < r.y + r.height;
}

void AdOverlay::frameStarted() {
    const int ad = network_.coveringAd();
    // Comparing ids also catches one ad replacing another directly, which restarts the delay and
    // forgets presses made on the old ad.
    if (ad != ad_) {
        ad_ = ad;
        shownAt_ = world_.services().clock().gameTime();
        presses_.clear();
    }
    world_.services().combinedInput().setPaused(ad != 0);
    // Both sources are read directly because the combined input has just been paused. Escape does
    // not wait for the close delay.
    if (ad != 0 && (world_.services().deviceInput().keyPressed(Key::Escape) ||
                    world_.services().scriptedInput().keyPressed(Key::Escape))) {
        network_.closePlayerAd(false);
    }
}

bool AdOverlay::claimFinger(int id, Vector2 p) {
    if (!covering()) {
        return false;
    }
    // The start position is judged now, so a press made before the control appears counts as one
    // on the creative.
    presses_.push_back({id, onClose(p)});
    return true;
}

void AdOverlay::moveFinger(int, Vector2) {}

void AdOverlay::liftFinger(int id, Vector2 p) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [id](const Press& press) { return press.finger == id; });
    // The press may have been forgotten when the ad changed.
    if (it == presses_.end()) {
        return;
    }
    const bool startedOnClose = it->onClose;
    presses_.erase(it);
    if (!covering()) {
        return;
    }
    if (startedOnClose) {
        if (onClose(p)) {
            network_.closePlayerAd(false);
        }
        return; // a press that slid off the close control does nothing
    }
    // During the away time the network refuses this call, so further taps change nothing.
    network_.closePlayerAd(true);
}

void AdOverlay::draw() {
    if (ad_ == 0 || world_.services().guiBackend() == nullptr) {
        return;
    }
    Gui& gui = world_.services().gui();
    if (gui.eventType() != GuiEventType::Repaint) {
        return;
    }
    if (!imagesLoaded_) {
        // Set before loading, so a missing image is not requested again every frame; the plain
        // labels stand in.
        imagesLoaded_ = true;
        creative_ = world_.services().resources().load<Texture2D>("ads/interstitial");
        close_ = world_.services().resources().load<Texture2D>("ads/close");
    }
    // With no transform, the drawn control matches the pixels onClose tests.
    gui.setMatrix(Matrix4x4::identity());
    const float w = static_cast<float>(world_.services().screen().width());
    const float h = static_cast<float>(world_.services().screen().height());
    if (creative_) {
        gui.drawTexture({0, 0, w, h}, creative_.get());
    } else {
        gui.label({0, 0, w, h}, {}, &backdrop_);
        gui.label({w * 0.035f, w * 0.035f, w * 0.12f, w * 0.07f}, "Ad", &mark_);
    }
    if (closeVisible()) {
        if (close_) {
            gui.drawTexture(closeRect(), close_.get());
        } else {
            gui.label(closeRect(), "X", &mark_);
        }
    }
}

} // namespace wb
