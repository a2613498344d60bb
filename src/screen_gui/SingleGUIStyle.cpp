/*
 * Copies the name and style of a loaded style asset into a new shared holder; a missing asset
 * yields a null pointer, which callers must check.
 */
#include "screen_gui/SingleGUIStyle.h"

#include "platform/services/ResourceStore.h"

namespace wb {

std::shared_ptr<const SingleGUIStyle> SingleGUIStyle::load(ResourceStore& resources,
                                                           std::string_view path) {
    std::shared_ptr<const StyleAsset> asset = resources.load<StyleAsset>(path);
    if (!asset) {
        return nullptr;
    }
    auto holder = std::make_shared<SingleGUIStyle>();
    holder->name = asset->name;
    holder->style = asset->style;
    return holder;
}

} // namespace wb
