#pragma once
// Packaged resources read from a directory (normally `assets/`), loaded by path without
// extension and cached by path (the same shared_ptr comes back on every later load).
//
// File naming, per kind:
//   "<path>.png"         a 2D texture (decoded to RGBA8; pixel width and height kept);
//   "<path>.style.json"  a GUI style holder, a JSON object with optional members
//                        "font" (string), "fontSize" (integer), "textColor" and
//                        "backgroundColor" ([r, g, b, a], each 0..1) and "alignment" (one of
//                        "UpperLeft" ... "LowerRight"); members left out keep the defaults;
//   "<path>.glb"         a 3D model (binary glTF 2.0, see GltfModelReader);
//   "<path>.wav"         a sound clip (48 kHz, see WavReader);
//   "<path>.controller.json"  an animation controller (see AnimationControllerReader), with
//                        the model whose clips it plays.
// When more than one of these exists the first in this list is the asset.
//
// A path is segments joined by '/': never empty, no empty, "." or ".." segment, no leading '/',
// no backslash, no control character. Any other path gives none with a warning, so outside
// input can never read beside the asset root. Missing or undecodable files give none; an
// undecodable file also logs a warning naming it.

#include "platform/services/Log.h"
#include "platform/services/ResourceStore.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace wb {

class DirectoryResources final : public ResourceStore {
public:
    DirectoryResources(std::filesystem::path root, Log& log);

    std::shared_ptr<const Asset> loadAsset(std::string_view path) override;

    // True when `path` is a well-formed relative asset path (see above).
    static bool isSafePath(std::string_view path);
    const std::filesystem::path& root() const { return root_; }

private:
    std::shared_ptr<Asset> loadTexture(const std::filesystem::path& file);
    std::shared_ptr<Asset> loadStyle(const std::filesystem::path& file);
    std::shared_ptr<Asset> loadModel(const std::filesystem::path& file);
    std::shared_ptr<Asset> loadSound(const std::filesystem::path& file);
    std::shared_ptr<Asset> loadController(const std::filesystem::path& file);

    std::filesystem::path root_;
    Log& log_;
    std::map<std::string, std::shared_ptr<const Asset>, std::less<>> cache_;
    std::set<std::string, std::less<>> loading_; // paths being read now
};

} // namespace wb
