#include "engine/resources/DirectoryResources.h"

#include "engine/animation/AnimationControllerReader.h"
#include "engine/audio/WavReader.h"
#include "engine/files/JsonFile.h"
#include "engine/files/RegularFile.h"
#include "engine/resources/GltfModelReader.h"
#include "engine/resources/ImageFile.h"
#include "engine/resources/StyleValues.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <set>
#include <system_error>
#include <vector>

namespace wb {

namespace {

// Packaged images and styles are small; a larger file is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 32u * 1024u * 1024u;

// The path as it may appear in a log line: control characters shown as '?'.
std::string printable(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char ch : path) {
        out.push_back(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F ? '?' : ch);
    }
    return out;
}

bool readFile(const std::filesystem::path& file, std::vector<unsigned char>& bytes) {
    std::string ignored; // the caller names the file in its own warning
    return readRegularFile(file, kMaxFileBytes, bytes, ignored);
}

bool isFile(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

} // namespace

DirectoryResources::DirectoryResources(std::filesystem::path root, Log& log)
    : root_(std::move(root)), log_(log) {}

bool DirectoryResources::isSafePath(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    for (char ch : path) {
        if (ch == '\\' || static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
            return false;
        }
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Also catches a leading '/' (an absolute path), "//" and a trailing '/'.
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        start = slash + 1;
    }
}

std::shared_ptr<const Asset> DirectoryResources::loadAsset(std::string_view path) {
    if (!isSafePath(path)) {
        log_.warning("Resources: refused the path \"" + printable(path) +
                     "\": it does not stay inside the asset folder");
        return nullptr;
    }
    if (auto it = cache_.find(path); it != cache_.end()) {
        return it->second;
    }
    // An asset that names itself (a controller whose model is its own path) is not one.
    if (loading_.contains(path)) {
        return nullptr;
    }
    struct Loading {
        std::set<std::string, std::less<>>& set;
        std::set<std::string, std::less<>>::iterator at;
        ~Loading() { set.erase(at); }
    } loading{loading_, loading_.emplace(path).first};

    const std::string rel(path);
    const std::filesystem::path png = root_ / (rel + ".png");
    const std::filesystem::path style = root_ / (rel + ".style.json");
    const std::filesystem::path glb = root_ / (rel + ".glb");
    const std::filesystem::path wav = root_ / (rel + ".wav");
    const std::filesystem::path controller = root_ / (rel + ".controller.json");
    std::shared_ptr<Asset> loaded;
    if (isFile(png)) {
        loaded = loadTexture(png);
    } else if (isFile(style)) {
        loaded = loadStyle(style);
    } else if (isFile(glb)) {
        loaded = loadModel(glb);
    } else if (isFile(wav)) {
        loaded = loadSound(wav);
    } else if (isFile(controller)) {
        loaded = loadController(controller);
    }
    if (!loaded) {
        return nullptr;
    }
    loaded->path = rel;
    const std::size_t slash = rel.rfind('/');
    loaded->name = slash == std::string::npos ? rel : rel.substr(slash + 1);
    cache_.emplace(rel, loaded);
    return loaded;
}

std::shared_ptr<Asset> DirectoryResources::loadTexture(const std::filesystem::path& file) {
    // Only the header is read now (a PNG gives its size in its first chunk); the file is read
    // and decoded when something first reads the pixels (a renderer's upload), so what nothing
    // draws is neither read whole nor decoded. A picture too large to decode is refused here,
    // from its header, so the caller's fallback for a missing image applies.
    constexpr std::size_t kHeaderBytes = 4096;
    std::vector<unsigned char> header;
    std::string ignored; // named in the warning below
    int w = 0, h = 0;
    if (!readRegularFileStart(file, kMaxFileBytes, kHeaderBytes, header, ignored) ||
        !readImageSize(header, w, h)) {
        log_.warning("Resources: could not read the image " + file.string());
        return nullptr;
    }
    if (std::string refusal = imageSizeRefusal(w, h); !refusal.empty()) {
        log_.warning("Resources: refused the image " + file.string() + ": " + refusal);
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>();
    tex->width = w;
    tex->height = h;
    tex->decodeLater([file, w, h](std::vector<std::uint8_t>& rgba) {
        std::vector<unsigned char> bytes;
        int dw = 0, dh = 0;
        std::string error;
        // A body that does not decode to the size its header gave (or a file gone or grown
        // since) leaves no pixels (drawn as one white texel).
        if (!readFile(file, bytes) || !decodeImage(bytes, rgba, dw, dh, error) || dw != w ||
            dh != h) {
            rgba.clear();
        }
    });
    return tex;
}

std::shared_ptr<Asset> DirectoryResources::loadModel(const std::filesystem::path& file) {
    std::vector<unsigned char> bytes;
    std::string error = "unreadable file";
    std::shared_ptr<Asset> model;
    if (readFile(file, bytes)) {
        // Buffers and images it names come from its own folder, and count against the cap.
        model = GltfModelReader::read(
            bytes, {file.parent_path(), static_cast<std::size_t>(kMaxFileBytes - bytes.size())},
            error);
    }
    if (!model) {
        log_.warning("Resources: could not read the model " + file.string() + ": " + error);
    }
    return model;
}

std::shared_ptr<Asset> DirectoryResources::loadSound(const std::filesystem::path& file) {
    std::vector<unsigned char> bytes;
    std::string error = "unreadable file";
    auto clip = std::make_shared<SoundClip>();
    if (readFile(file, bytes) && readWav(bytes.data(), bytes.size(), *clip, error)) {
        return clip;
    }
    log_.warning("Resources: could not read the sound " + file.string() + ": " + error);
    return nullptr;
}

std::shared_ptr<Asset> DirectoryResources::loadController(const std::filesystem::path& file) {
    std::string text;
    std::string error;
    std::shared_ptr<Asset> controller;
    if (readBoundedFile(file, text, error)) {
        controller = AnimationControllerReader::read(
            text, [this](const std::string& path) { return load<ModelAsset>(path); }, error);
    }
    if (!controller) {
        log_.warning("Resources: could not read the animation controller " + file.string() + ": " +
                     error);
    }
    return controller;
}

std::shared_ptr<Asset> DirectoryResources::loadStyle(const std::filesystem::path& file) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Asset> {
        log_.warning("Resources: could not read the style " + file.string() + ": " + why);
        return nullptr;
    };
    std::string text;
    std::string error;
    nlohmann::json j;
    if (!readBoundedFile(file, text, error) || !parseBoundedJson(text, j, error)) {
        return fail(error);
    }
    if (!j.is_object()) {
        return fail("not a JSON object");
    }
    auto asset = std::make_shared<StyleAsset>();
    GuiStyle& s = asset->style;
    if (auto it = j.find("font"); it != j.end()) {
        if (!it->is_string()) {
            return fail("\"font\" is not a string");
        }
        s.font = it->get<std::string>();
    }
    if (auto it = j.find("fontSize"); it != j.end()) {
        if (!it->is_number_integer() || it->get<long long>() <= 0 || it->get<long long>() > 4096) {
            return fail("\"fontSize\" is not a positive integer");
        }
        s.fontSize = it->get<int>();
    }
    if (auto it = j.find("textColor"); it != j.end() && !readColor(*it, s.textColor)) {
        return fail("\"textColor\" is not [r, g, b, a] in 0..1");
    }
    if (auto it = j.find("backgroundColor"); it != j.end() && !readColor(*it, s.backgroundColor)) {
        return fail("\"backgroundColor\" is not [r, g, b, a] in 0..1");
    }
    if (auto it = j.find("alignment"); it != j.end() && !readAlignment(*it, s.alignment)) {
        return fail("\"alignment\" is not a known alignment");
    }
    return asset;
}

} // namespace wb
