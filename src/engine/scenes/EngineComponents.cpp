#include "engine/scenes/EngineComponents.h"

#include "engine/camera/FollowCamera.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/GroundPlane.h"
#include "engine/physics/RampCollider.h"
#include "engine/physics/SightBlocker.h"
#include "engine/scenes/ClassRegistration.h"
#include "engine/scenes/SceneLink.h"
#include "engine/scenes/TouchControlsFields.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/components/Camera.h"
#include "platform/components/ClipPlayer.h"
#include "platform/components/LightSource.h"
#include "platform/components/Model.h"
#include "platform/components/SoundSource.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTextField.h"

namespace wb {

using EngineComponentList =
    ComponentList<GroundPlane, BoxCollider, RampCollider, SightBlocker, CapsuleMover,
                  AnimationStateMachine, ClipPlayer, SoundSource, LightSource, Camera, Model,
                  FollowCamera, SceneLink, TouchControls, UiRect, UiImage, UiText, UiEventSystem,
                  UiButton, UiTextField>;

void registerEngineComponents(ComponentRegistry& registry) {
    // The braces pass a value of the list type, and its type is what names the classes; adding a
    // class means extending the list above and including its header.
    registerClasses(registry, EngineComponentList{});
}

} // namespace wb
