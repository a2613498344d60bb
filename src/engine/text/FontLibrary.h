#pragma once
// The fonts that GUI styles name, each with its glyph atlas, loaded on first use.
//
// "default" is DejaVu Sans: the copy shipped under the asset folder's fonts/, or the system's
// when the assets carry none. Any other name is looked up as fonts/<name>.ttf and falls back to
// the default font, so a style naming a font that is not shipped still shows its text.

#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace wb {

class FontLibrary {
public:
    explicit FontLibrary(std::filesystem::path assetRoot);

    // The atlas of the named font; nullptr only when not even the default font can be read
    // (`error()` says why, naming the file). The default font is tried once: a file that does
    // not load stays unloaded, so a broken font costs one attempt, not one per text.
    GlyphAtlas* atlas(std::string_view fontName);
    const std::string& error() const { return error_; }
    // Every atlas loaded so far, for a renderer to upload and to reset when full.
    template <class F> void forEachAtlas(F&& f) {
        for (auto& [name, entry] : fonts_) {
            if (entry.atlas) {
                f(*entry.atlas);
            }
        }
    }

private:
    struct Entry {
        std::unique_ptr<Font> font;
        std::unique_ptr<GlyphAtlas> atlas;
    };
    GlyphAtlas* loadInto(Entry& entry, const std::filesystem::path& file, std::string& error);

    std::filesystem::path root_;
    std::map<std::string, Entry, std::less<>> fonts_;
    std::string error_;
};

} // namespace wb
