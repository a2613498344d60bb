#pragma once
// Implemented by a component that must know when its object's children are added, removed or
// re-ordered (a layout that re-arranges them).

namespace wb {

class HierarchyListener {
public:
    virtual ~HierarchyListener() = default;
    virtual void onChildrenChanged() = 0;
};

} // namespace wb
