#include "platform/core/SceneObject.h"

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

namespace wb {

namespace {
constexpr auto kSeldomLane = SmallBlockPool::Lane::Seldom;
}

SceneObject::SceneObject(Runtime& runtime, std::string_view name)
    : lifeSlot_(LifeTable::acquire().slot), runtime_(&runtime) {
    seldom_ = new (SmallBlockPool::allocate(sizeof(Seldom), kSeldomLane)) Seldom{};
    seldom_->name = NameTable::acquire(name);
}

// A crowd of creatures steps one each: what a frame reads of the object keeps to 48 bytes (on
// 64-bit targets), the transform's part of it to the first 32.
static_assert(sizeof(SceneObject) <= 48);

SceneObject::~SceneObject() {
    // Children are owned by the scene; only the links go here.
    // Destroyed objects tell nobody about their links going: the whole subtree goes together.
    destroyed_ = true;
    for (Transform* child : std::vector<Transform*>(children())) {
        child->setParent(nullptr);
    }
    setParent(nullptr);
    // Handles read dead from here on, also from inside the components' destructors.
    LifeTable::release(life());
    hasLife_ = 0;
    ComponentList& components = seldom_->components;
    while (Component* c = components.first_) {
        components.first_ = c->nextComponent_;
        delete c;
    }
    NameTable::release(seldom_->name);
    Seldom* seldom = seldom_;
    seldom->~Seldom();
    SmallBlockPool::deallocate(seldom, sizeof(Seldom), kSeldomLane);
}

bool SceneObject::refreshActiveInHierarchy() {
    const Transform* parent = transform().parent();
    const bool now = active_ && (parent == nullptr || parent->object().activeInHierarchy_);
    if (now == activeInHierarchy_) {
        return false;
    }
    activeInHierarchy_ = now;
    // Hierarchies can be thousands deep: an explicit stack instead of recursion, kept between
    // calls so that toggling an object allocates nothing once the stack has grown.
    static thread_local std::vector<SceneObject*> stack;
    stack.push_back(this);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (Transform* child : o->transform().children()) {
            SceneObject& c = child->object();
            const bool follows = c.active_ && o->activeInHierarchy_;
            if (follows != c.activeInHierarchy_) {
                c.activeInHierarchy_ = follows;
                stack.push_back(&c);
            }
        }
    }
    return true;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    refreshActiveInHierarchy();
    runtime_->hooks().activeChanged(*this);
}

void SceneObject::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    for (Transform* child : transform().children()) {
        child->object().destroy();
    }
    runtime_->hooks().destroyRequested(*this);
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.release();
    c->object_ = this;
    BlockPtr<Component>* end = &seldom_->components.first_;
    while (*end) {
        end = &(*end)->nextComponent_;
    }
    *end = c;
    runtime_->hooks().componentAttached(*c);
}

SceneObject* SceneObject::find(std::string_view path) {
    SceneObject* at = this;
    while (!path.empty() && at != nullptr) {
        std::size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        SceneObject* next = nullptr;
        for (Transform* child : at->transform().children()) {
            if (child->object().name() == head && !child->object().isDestroyed()) {
                next = &child->object();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

} // namespace wb
