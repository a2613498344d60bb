#pragma once
// The world: the loaded scenes, the frame loop and the hooks through which objects report
// changes. The services that components reach through their Runtime are its `services()`.
//
// One frame, all on the calling thread:
//   1. the pause asked for taken up (PlayControl), time advanced, input sampled;
//   2. start steps of components that have not started (creation steps run when a component is
//      created, or at the end of a scene build); the physics scene reads its boxes' bounds again;
//   3. per-frame step of every active, enabled component, in scene order; then the animation
//      state machines advanced (AnimationSystem). While paused, only the components of classes
//      that step while paused take their step, and the machines wait;
//   4. runs resumed, each at most once (not while paused);
//   5. backends polled (web requests, ...);
//   6. GUI events: layout, input events, repaint; onGui once per event; then the frame is shown
//      (frame-shown hooks);
//   7. destroyed objects freed; a scene load requested this frame carried out.

#include "engine/EngineServices.h"
#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/services/SceneManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

class Scene;

class World final : public ObjectHooks, public SceneManager {
public:
    // Builds a scene's objects into the world.
    using ScenePlan = std::function<void(World&)>;
    // Prepares the plan for a scene name, or fills `error` and returns an empty plan. A source
    // must check everything before it returns a plan, so that no scene is ever half built.
    using SceneSource = std::function<ScenePlan(std::string_view name, std::string& error)>;

    World();
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // What components reach through their runtime: services, backends, input feeds, rooms.
    EngineServices& services() { return services_; }
    const EngineServices& services() const { return services_; }

    void setSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
    // Called once per frame in step 5, after the runs.
    void addPoller(std::function<void()> poll) { pollers_.push_back(std::move(poll)); }
    // Called with the scene's name just before a scene is built (the app reports loads).
    void setSceneLoadHook(std::function<void(const std::string&)> hook) {
        sceneLoadHook_ = std::move(hook);
    }
    // Called at the very start of every frame, after input is sampled (script actions).
    void addFrameStartHook(std::function<void()> hook) { frameStart_.push_back(std::move(hook)); }
    // Called once per frame right after the GUI events, before destroyed objects are freed and a
    // requested load is carried out: the frame is complete as it would be shown (screenshots).
    void addFrameShownHook(std::function<void()> hook) { frameShown_.push_back(std::move(hook)); }
    // Called in every GUI event after every component's onGui: what covers the whole game.
    void addGuiOverlay(std::function<void()> draw) { guiOverlays_.push_back(std::move(draw)); }

    // --- Building scenes
    // Creates an object in the scene being built (or the current scene).
    SceneObject& createObject(std::string_view name, SceneObject* parent = nullptr);
    // Replaces the current scene now with what `plan` builds; creation steps run at the end.
    void loadSceneNow(std::string name, const ScenePlan& plan);
    // Loads a scene by name through the scene source now; false (and `error`) when it can't.
    bool loadSceneNow(std::string_view name, std::string& error);
    // Between begin and end, creation steps wait, so scene data is applied before they run.
    void beginBuild() { ++buildDepth_; }
    void endBuild();

    // --- The frame
    void step(float frameTime);
    // A frame that starts `sincePrevious` seconds after the previous one began, as measured on
    // the wall clock (a window, realtime pace); its frame time is that span.
    void stepMeasured(float sincePrevious) {
        services_.frameClock().measureLastFrame(sincePrevious);
        step(sincePrevious);
    }
    void run(int frames, float frameTime) {
        for (int i = 0; i < frames && !services_.quitRequested(); ++i) {
            step(frameTime);
        }
    }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
    // The object named `path` ("GDPRPanel/No") among the roots of the loaded scenes.
    SceneObject* findObject(std::string_view path);

    // --- SceneManager
    void load(std::string_view name) override { pendingLoad_ = std::string(name); }
    const std::string& currentName() const override;
    void keepAcrossLoads(SceneObject& object) override;
    void forEachObject(FunctionRef<bool(SceneObject&)> visit) override;

    // --- ObjectHooks
    void componentAttached(Component& component) override;
    void activeChanged(SceneObject& object) override;
    void enabledChanged(Component& component) override;
    void destroyRequested(SceneObject& object) override;
    void childrenChanged(Transform& parent) override;

private:
    // Calls `step` for each component of `list` that may take a step now (enabled, created, its
    // object alive and active in the hierarchy), in order; then drops those `keep` refuses.
    template <class Step, class Keep>
    void visit(std::vector<Component*>& list, Step&& step, Keep&& keep);
    void refreshPassLists();
    // The passes' lists hold every component: none attached since they were filled.
    bool passListsCurrent() const { return !passListsStale_ && appended_.empty(); }
    // Whether the start pass has anything to do: components not in the lists yet, or some
    // waiting to start (disabled, inactive) while something that may let one start happened.
    bool startsPending() const {
        return !passListsCurrent() || (!toStart_.empty() && startsMayHaveChanged_);
    }
    // Where a walk that fills the passes' lists is: the class last met and its steps.
    struct PassListCursor {
        const std::type_info* lastType = nullptr;
        Component::FrameSteps lastSteps = nullptr;
    };
    // Puts `c` at the end of the lists of the passes it takes part in.
    void addToPassLists(Component& c, PassListCursor& at);
    // The per-frame pass: each run of components of one class in `frameSteps_` through its
    // class's steps; while paused, only the runs that step while paused.
    void stepFrames(bool paused);
    void create(Component& c);
    void refreshEnabled(Component& c);
    void refreshSubtree(SceneObject& object);
    void startPending();
    void sweepDestroyed();
    // Takes the freed components `gone` out of the passes' lists (it sorts `gone`).
    void dropFromPassLists(std::vector<const Component*>& gone);
    void unloadCurrentScene();
    void carryOutPendingLoad();
    void forget(Component& c);

    // First, so that the objects freed with the scenes can still leave the rooms they joined.
    EngineServices services_{*this, *this};
    SceneSource sceneSource_;

    // scenes_[0] holds the objects that survive loads; the current scene is the last one.
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* building_ = nullptr;
    int buildDepth_ = 0;
    std::vector<Component*> pendingCreate_;
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<SceneObject*> refreshStack_;
    // What the passes of a frame visit, in scene order, rebuilt when components come or go: the
    // components not started yet, and those whose class has a per-frame step, or a GUI step.
    // Visiting a component of a class without one drops it from that list.
    std::vector<Component*> toStart_, frameSteps_, guiSteps_;
    // `frameSteps_` cut into runs of consecutive components of one class, each stepped with one
    // call to its class's steps (Component::FrameSteps): no indirect call per component.
    struct FrameRun {
        std::uint32_t first, count;
        Component::FrameSteps steps;
        bool whilePaused; // its class steps while the game is paused
    };
    std::vector<FrameRun> frameRuns_;
    // Some run steps through the virtual call: a class unknown at making may turn out to have
    // no step, and then leaves the list.
    bool virtualFrameRuns_ = false;
    bool passListsStale_ = true;
    // A component was created, enabled or activated (its object or a parent) since the start
    // pass last walked `toStart_`: the components left there (disabled or inactive) may start
    // now. A level's hidden panels wait there for the whole level.
    bool startsMayHaveChanged_ = true;
    // Attached since the lists were last filled, each on the newest object of the current
    // scene (so in scene order, after everything listed): added at the lists' ends.
    std::vector<Component*> appended_;
    // Counts the sweeps that freed objects: a pass stops when one happens inside it.
    unsigned freedObjects_ = 0;
    bool refreshStackInUse_ = false;
    std::vector<std::function<void()>> pollers_;
    std::vector<std::function<void()>> frameStart_;
    std::vector<std::function<void()>> frameShown_;
    std::vector<std::function<void()>> guiOverlays_;
    std::function<void(const std::string&)> sceneLoadHook_;
    std::string pendingLoad_;
};

} // namespace wb
