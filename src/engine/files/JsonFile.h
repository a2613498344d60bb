#pragma once
// Reading the JSON files the game is handed (scenes, animation controllers, styles, input
// scripts, the configuration). Each is bounded before it is trusted: at most kMaxJsonFileBytes
// (checked before reading a regular file; a pipe or device named on the command line is read
// with the same bound) and at most kMaxJsonDepth levels of nested lists and objects (checked by
// a flat scan before the document is built), so no file can exhaust memory or the stack. A file
// of the asset folder must be a regular file: a FIFO or a device there is refused at once, never
// waited on. A refusal is one message that names the place in the file.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace wb {

inline constexpr std::size_t kMaxJsonFileBytes = 16u * 1024u * 1024u;
inline constexpr int kMaxJsonDepth = 64;

// Where a file comes from, and so what it may be.
enum class JsonSource {
    AssetFolder, // a regular file only ("is not a regular file" for a FIFO, a device, a socket)
    CommandLine, // also a pipe or a device the player names (`--input <(make-script)`)
};

// Reads the whole of `path` into `text`; false with a message (without the file's name) when it
// cannot be opened, is a directory, is not of a kind `source` allows, or holds more than
// kMaxJsonFileBytes.
bool readBoundedFile(const std::filesystem::path& path, std::string& text, std::string& error,
                     JsonSource source = JsonSource::AssetFolder);

// False with "nested too deep at line L, column C (more than 64 levels of lists and objects)"
// when `text` opens more than kMaxJsonDepth lists and objects inside each other, found by a flat
// scan that builds nothing; for readers that parse JSON their own way (a model file's).
bool checkJsonDepth(std::string_view text, std::string& error);

// Parses `text` into `doc`; false with "not valid JSON at line L, column C (why)", "nested too
// deep at line L, column C (...)" or "larger than 16 MiB".
bool parseBoundedJson(std::string_view text, nlohmann::json& doc, std::string& error);

// Both steps; messages start with the file's name ("config.json: not valid JSON at line 3, ...").
bool readJsonFile(const std::filesystem::path& path, nlohmann::json& doc, std::string& error,
                  JsonSource source = JsonSource::AssetFolder);

} // namespace wb
