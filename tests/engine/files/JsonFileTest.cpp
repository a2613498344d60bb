// The bounded JSON reader: sizes checked before reading (and while reading what tells no size),
// nesting checked before parsing, and each refusal one message with its place.
#include "engine/files/JsonFile.h"
#include "support/FifoFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace wb::test {
namespace {

namespace fs = std::filesystem;

TEST(JsonFile, TextsAreRefusedWithThePlace) {
    struct Case {
        std::string text;
        std::string message; // "" when it parses
    } cases[] = {
        {"[1, 2]", ""},
        {"{\"a\":\n  [tru]}", "not valid JSON at line 2, column 7 (syntax error while parsing "
                              "value - invalid literal; last read: '\"a\":<U+000A>  [tru]')"},
        {"[1,\n 2e400]", "number out of range at line 2, column 2 (2e400)"},
        {"", "not valid JSON at line 1, column 1 (syntax error while parsing value - unexpected "
             "end of input; expected '[', '{', or a literal)"},
        {std::string(64, '[') + std::string(64, ']'), ""},
        {std::string(65, '[') + std::string(65, ']'),
         "nested too deep at line 1, column 65 (more than 64 levels of lists and objects)"},
        {"{\"a\": \"" + std::string(100, '[') + "\\\"[\"}", ""}, // brackets in strings
    };
    for (const Case& c : cases) {
        nlohmann::json doc;
        std::string error;
        EXPECT_EQ(parseBoundedJson(c.text, doc, error), c.message.empty()) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

TEST(JsonFile, FilesAreBoundedBeforeTheyAreRead) {
    fs::path dir = fs::temp_directory_path() / ("wb-jsonfile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A sparse file: its size is refused from the directory entry, nothing is read.
    fs::path big = dir / "big.json";
    std::ofstream(big).put('[');
    fs::resize_file(big, kMaxJsonFileBytes + 1);
    fs::path small = dir / "small.json";
    std::ofstream(small) << R"({"ok": true})";
    // An asset that is a FIFO is refused at once, never waited on (as a model's file is); one
    // the player names on the command line may be a pipe or a device.
    const FifoFile fifo(dir / "fifo.json");
    constexpr auto kAsset = JsonSource::AssetFolder;
    constexpr auto kNamed = JsonSource::CommandLine;
    struct Case {
        fs::path path;
        JsonSource source;
        std::string message;
    } cases[] = {
        {small, kAsset, ""},
        {small, kNamed, ""},
        {big, kAsset, big.string() + ": larger than 16 MiB"},
        {"/dev/zero", kNamed, "/dev/zero: larger than 16 MiB"},
        {"/dev/zero", kAsset, "/dev/zero: is not a regular file"},
        {fifo.path(), kAsset, fifo.path().string() + ": is not a regular file"},
        {dir, kAsset, dir.string() + ": is a directory, not a file"},
        {dir / "missing.json", kAsset,
         (dir / "missing.json").string() + ": cannot be read (No such file or directory)"},
    };
    for (const Case& c : cases) {
        nlohmann::json doc;
        std::string error;
        EXPECT_EQ(readJsonFile(c.path, doc, error, c.source), c.message.empty()) << c.path;
        EXPECT_EQ(error, c.message);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace wb::test
