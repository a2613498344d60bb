/*
 * Looks the light up once at start, then flips it only while it still exists.
 */
#include "creature/flashLight.h"

#include "platform/core/Runtime.h"
#include "platform/services/InputSource.h"

namespace wb {

void flashLight::onStart() {
    fL = object().getRef<LightSource>();
}

void flashLight::onFrame() {
    if (runtime().input().keyPressed(Key::KeyF) && fL.alive()) {
        fL->setEnabled(!fL->enabled());
    }
}

} // namespace wb
