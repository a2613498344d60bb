#pragma once
// A holder of one GUI text style. Density-matched variants are stored as style assets under
// each level folder ("100percent/LabelStyle", "200percent/LabelStyle"); a caller swaps the
// holder it was given for the variant at ScreenCtrl::ResourcePath() + its name.

#include "platform/services/Gui.h"

#include <memory>
#include <string>
#include <string_view>

namespace wb {

class ResourceStore;

class SingleGUIStyle {
public:
    // The asset name, the last segment of the path it was loaded from ("LabelStyle").
    std::string name;
    GuiStyle style;

    // The style asset at `path`; none when there is no style asset there.
    static std::shared_ptr<const SingleGUIStyle> load(ResourceStore& resources,
                                                      std::string_view path);
};

} // namespace wb
