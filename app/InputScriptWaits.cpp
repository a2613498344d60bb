/*
 * Tests one wait condition at a time by dispatching on its kind to the world, the recorded GUI
 * draws, the preferences or the ad network's record. It keeps no state, so each call answers
 * afresh, and something absent simply means false.
 */
#include "app/InputScriptWaits.h"

#include "engine/World.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/gui/RecordingGui.h"
#include "platform/services/PrefStore.h"

namespace wb {

namespace {

bool drawn(const RecordingGui& gui, const WaitCondition& c) {
    for (const GuiDraw& d : gui.repaintDraws()) {
        // Text must match whole, and a texture draw is passed over even if its text matches.
        if (c.kind == WaitKind::DrawnText && d.kind != GuiDrawKind::Texture && d.text == c.name) {
            return true;
        }
        // Only the end of the path counts: "flags/DE" matches a texture at "gui/flags/DE".
        if (c.kind == WaitKind::DrawnTexture && d.kind == GuiDrawKind::Texture && d.texture &&
            d.texture->path.ends_with(c.name)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool InputScriptWaits::holds(const WaitCondition& c) const {
    switch (c.kind) {
    case WaitKind::Active: {
        SceneObject* o = world_.findObject(c.name);
        return o != nullptr && o->activeInHierarchy();
    }
    case WaitKind::Scene:
        return world_.currentName() == c.name;
    case WaitKind::DrawnText:
    case WaitKind::DrawnTexture:
        return drawn(gui_, c);
    case WaitKind::Pref:
        // An unset preference never matches, even when the script asks for 0.
        return prefs_.hasKey(c.name) && prefs_.getInt(c.name) == c.number;
    case WaitKind::AdExtra:
        for (const auto& r : ads_.requests()) {
            if (const std::string* v = r.request.extra(c.name); v != nullptr && *v == c.text) {
                return true;
            }
        }
        return false;
    case WaitKind::Ad:
        // An event the network delivered ("event #1 Loaded"), or a call it took ("show #1").
        for (const std::string& call : ads_.calls()) {
            // The added space and " #" keep names whole: "show" matches "show #1" but not "showAll
            // #1".
            if ((call.starts_with("event #") && call.ends_with(" " + c.name)) ||
                (call.starts_with(c.name + " #") && call.find("(ignored") == std::string::npos)) {
                return true;
            }
        }
        return false;
    }
    return false;
}

} // namespace wb
