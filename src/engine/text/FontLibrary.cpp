#include "engine/text/FontLibrary.h"

namespace wb {

namespace {
constexpr const char* kDefaultName = "default";
constexpr const char* kDefaultFile = "DejaVuSans.ttf";
constexpr const char* kSystemDefault = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// A font name is a plain file stem; anything else could reach outside the fonts folder.
bool isPlainName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}
} // namespace

FontLibrary::FontLibrary(std::filesystem::path assetRoot) : root_(std::move(assetRoot)) {}

GlyphAtlas* FontLibrary::loadInto(Entry& entry, const std::filesystem::path& file,
                                  std::string& error) {
    entry.font = Font::load(file, error);
    if (!entry.font) {
        return nullptr;
    }
    entry.atlas = std::make_unique<GlyphAtlas>(*entry.font);
    return entry.atlas.get();
}

GlyphAtlas* FontLibrary::atlas(std::string_view fontName) {
    if (auto it = fonts_.find(fontName); it != fonts_.end()) {
        if (it->second.atlas || fontName == kDefaultName) {
            return it->second.atlas.get(); // a default font that failed once stays failed
        }
        return atlas(kDefaultName);
    }
    Entry& entry = fonts_[std::string(fontName)];
    if (fontName == kDefaultName) {
        std::filesystem::path shipped = root_ / "fonts" / kDefaultFile;
        std::error_code ec;
        // A shipped file that is there but broken is an error, not a reason to take another.
        const bool present = std::filesystem::symlink_status(shipped, ec).type() !=
                             std::filesystem::file_type::not_found;
        return loadInto(entry, present ? shipped : kSystemDefault, error_);
    }
    if (!isPlainName(fontName)) {
        return atlas(kDefaultName);
    }
    std::filesystem::path file = root_ / "fonts" / (std::string(fontName) + ".ttf");
    std::error_code ec;
    std::string ignored; // a style's own font that does not load shows its text in the default
    if (std::filesystem::exists(file, ec) && loadInto(entry, file, ignored) != nullptr) {
        return entry.atlas.get();
    }
    return atlas(kDefaultName);
}

} // namespace wb
