// The directory-backed resource store: textures and styles by path without extension, the
// cache, kind mismatches, unreadable files, and paths that would leave the asset folder.
#include "engine/EngineLog.h"
#include "engine/files/JsonFile.h"
#include "engine/resources/DirectoryResources.h"
#include "platform/services/SoundClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace wb::test {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test a fresh log and a store over the packaged assets. The tests load by
// path and then read warnings() to tell a silent miss from a reported failure.
class Resources : public ::testing::Test {
protected:
    // The body runs after both members are built, so capturing starts only once assets already
    // exists.
    Resources() { log.capture(true); }
    int warnings() const {
        int n = 0;
        for (const auto& line : log.captured()) {
            // The comparison adds 0 or 1. The total covers everything captured so far in the test,
            // so a test with several failures must compare against a running count.
            n += line.level == LogLevel::Warning;
        }
        return n;
    }
    // Must stay declared before assets: members are built in declaration order, and assets takes
    // the log in its initializer.
    EngineLog log;
    DirectoryResources assets{WB_ASSET_DIR, log};
};

TEST_F(Resources, LoadsThePackagedIndicatorAndStylesPerDensity) {
    auto small = assets.load<Texture2D>("100percent/loading_indicator");
    auto large = assets.load<Texture2D>("200percent/loading_indicator");
    ASSERT_TRUE(small);
    ASSERT_TRUE(large);
    EXPECT_EQ(small->width, 64);
    EXPECT_EQ(small->height, 64);
    EXPECT_EQ(small->pixels().size(), 64u * 64u * 4u);
    EXPECT_EQ(large->width, 128);
    EXPECT_EQ(large->height, 128);
    EXPECT_EQ(small->pixels()[3], 0) << "transparent corner";
    int maxAlpha = 0;
    // Pixels are four bytes each with alpha last, so starting at 3 and stepping by 4 visits the
    // alpha bytes alone: 3, 7, 11 and so on.
    for (std::size_t i = 3; i < small->pixels().size(); i += 4) {
        maxAlpha = std::max<int>(maxAlpha, small->pixels()[i]);
    }
    EXPECT_GT(maxAlpha, 200) << "the arc is drawn";
    EXPECT_EQ(small->name, "loading_indicator");
    EXPECT_EQ(small->path, "100percent/loading_indicator");
    // This compares pointers, not contents: the second load must hand back the very same object.
    EXPECT_EQ(assets.load<Texture2D>("100percent/loading_indicator"), small) << "cached by path";

    auto label1 = assets.load<StyleAsset>("100percent/LabelStyle");
    auto label2 = assets.load<StyleAsset>("200percent/LabelStyle");
    auto field1 = assets.load<StyleAsset>("100percent/InputFieldStyle");
    auto field2 = assets.load<StyleAsset>("200percent/InputFieldStyle");
    ASSERT_TRUE(label1 && label2 && field1 && field2);
    EXPECT_EQ(label2->style.fontSize, 2 * label1->style.fontSize);
    EXPECT_EQ(field2->style.fontSize, 2 * field1->style.fontSize);
    EXPECT_EQ(label1->style.alignment, TextAlignment::MiddleCenter);
    EXPECT_EQ(label1->name, "LabelStyle");
    EXPECT_EQ(warnings(), 0);
}

TEST_F(Resources, AMissingPathOrAnotherKindGivesNone) {
    EXPECT_FALSE(assets.loadAsset("100percent/no_such_asset"));
    EXPECT_FALSE(assets.load<StyleAsset>("100percent/loading_indicator"));
    EXPECT_FALSE(assets.load<Texture2D>("100percent/LabelStyle"));
    // Asked for after the mismatched request on the same path, so a failed kind check must not
    // spoil later loads.
    EXPECT_TRUE(assets.load<Texture2D>("100percent/loading_indicator")) << "the asset is there";
    EXPECT_EQ(warnings(), 0) << "a missing asset is not a warning";
}

TEST_F(Resources, PathsThatLeaveTheAssetFolderGiveNoneWithAWarning) {
    // Several of these would reach a real file if they were normalised, such as the one that goes
    // up and back into 100percent. They must be refused for their spelling, not for where they end
    // up.
    const char* bad[] = {
        "../x",
        "/abs",
        "a\\b",
        "",
        "100percent//loading_indicator",
        "100percent/",
        "./100percent/loading_indicator",
        "100percent/../100percent/loading_indicator",
        "100percent/./loading_indicator",
        "100percent/loading\nindicator",
    };
    int expected = 0;
    for (const char* path : bad) {
        EXPECT_FALSE(assets.loadAsset(path)) << path;
        EXPECT_EQ(warnings(), ++expected) << "one warning for " << path;
    }
    // The last bad path contains a line break, so a warning that quoted it raw would fail here.
    for (const auto& line : log.captured()) {
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << "log lines stay single lines";
    }
}

class ScratchAssets : public Resources {
protected:
    ScratchAssets() {
        // The process id separates test runs going on at once, and the counter separates fixtures
        // within one process.
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("wb_resources_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // write() creates no folders, so s has to exist before a test writes its first file.
        fs::create_directories(root / "s");
    }
    ~ScratchAssets() override {
        // With an error code remove_all reports failure instead of throwing; an exception leaving
        // a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void write(const std::string& rel, const std::string& content) {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the next load.
        std::ofstream(root / rel, std::ios::binary) << content;
    }
    fs::path root;
};

TEST_F(ScratchAssets, StyleFilesAreCheckedMemberByMember) {
    // Shares the fixture's log, so warnings() counts what this store reports too.
    DirectoryResources store(root, log);
    write("s/partial.style.json", R"({"fontSize": 30})");
    write("s/colours.style.json",
          R"({"font": "serif", "textColor": [1, 0, 0, 0.5], "alignment": "LowerRight"})");
    auto partial = store.load<StyleAsset>("s/partial");
    auto colours = store.load<StyleAsset>("s/colours");
    ASSERT_TRUE(partial && colours);
    EXPECT_EQ(partial->style.fontSize, 30);
    EXPECT_EQ(partial->style.font, GuiStyle{}.font) << "members left out keep the defaults";
    EXPECT_EQ(colours->style.font, "serif");
    EXPECT_EQ(colours->style.textColor, (GuiColor{1, 0, 0, 0.5f}));
    EXPECT_EQ(colours->style.alignment, TextAlignment::LowerRight);
    EXPECT_EQ(warnings(), 0);

    // The first two are not a JSON object at all; the others parse but have one member of a wrong
    // type, length, range or name.
    const std::pair<const char*, const char*> broken[] = {
        {"s/notjson", "{font: 1"},
        {"s/array", "[1, 2]"},
        {"s/fontType", R"({"font": 3})"},
        {"s/sizeType", R"({"fontSize": "big"})"},
        {"s/sizeRange", R"({"fontSize": -4})"},
        {"s/colourLength", R"({"textColor": [1, 1, 1]})"},
        {"s/colourRange", R"({"backgroundColor": [2, 0, 0, 1]})"},
        {"s/alignment", R"({"alignment": "Sideways"})"},
    };
    int expected = 0;
    for (const auto& [path, content] : broken) {
        write(std::string(path) + ".style.json", content);
        EXPECT_FALSE(store.loadAsset(path)) << path;
        EXPECT_EQ(warnings(), ++expected) << "one warning for " << path;
    }
}

TEST_F(ScratchAssets, AnUndecodableImageGivesNoneWithAWarning) {
    DirectoryResources store(root, log);
    write("s/bad.png", "not a png at all");
    EXPECT_FALSE(store.loadAsset("s/bad"));
    EXPECT_EQ(warnings(), 1);
}

// A sound that cannot be a clip of ours is refused with the file and the reason in one warning.
// An image is decoded when its pixels are first read: its size is known at load, and a body
// that breaks after a sound header leaves no pixels rather than a wrong picture.
TEST_F(ScratchAssets, ImagesAreDecodedWhenTheirPixelsAreFirstRead) {
    std::ifstream in(fs::path(WB_ASSET_DIR) / "100percent/loading_indicator.png", std::ios::binary);
    const std::string png(std::istreambuf_iterator<char>(in), {});
    // Makes sure that cutting at 100 bytes really drops part of the image.
    ASSERT_GT(png.size(), 200u);
    write("s/whole.png", png);
    // The PNG signature and header chunk take 8 + 25 = 33 bytes, so the size survives the cut.
    write("s/cut.png", png.substr(0, 100)); // the header and the start of the body
    DirectoryResources store(root, log);
    auto whole = store.load<Texture2D>("s/whole");
    auto cut = store.load<Texture2D>("s/cut");
    ASSERT_TRUE(whole && cut);
    // Has to run before any pixels() call, since that call triggers the decoding.
    for (const Texture2D* t : {whole.get(), cut.get()}) {
        EXPECT_EQ(t->width, 64);
        EXPECT_EQ(t->height, 64);
        EXPECT_FALSE(t->decoded());
    }
    EXPECT_EQ(whole->pixels().size(), 64u * 64u * 4u);
    EXPECT_TRUE(whole->decoded());
    EXPECT_TRUE(cut->pixels().empty());
    EXPECT_EQ(warnings(), 0);
}

// A picture is refused from its header when it is larger than any texture of ours may be, before
// anything is decoded: a small file can describe gigabytes of pixels. Such an image is as good as
// missing, so whoever loads it falls back as for one (a flag becomes the unknown country's).
TEST_F(ScratchAssets, ImagesTooLargeToDecodeAreRefusedFromTheirHeader) {
    auto pngHeader = [](std::uint32_t width, std::uint32_t height) {
        std::string png = "\x89PNG\r\n\x1a\n";
        png += std::string("\0\0\0\x0dIHDR", 8);
        for (std::uint32_t v : {width, height}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                png += static_cast<char>((v >> shift) & 0xFF);
            }
        }
        return png + std::string("\x08\x02\0\0\0\0\0\0\0", 9);
    };
    struct Case {
        std::uint32_t width, height;
        bool loads;
    } cases[] = {{4096, 4096, true}, {8192, 8192, false}, {4097, 16, false}, {16, 16384, false}};
    DirectoryResources store(root, log);
    for (const Case& c : cases) {
        const std::string name = "s/i" + std::to_string(c.width) + "x" + std::to_string(c.height);
        write(name + ".png", pngHeader(c.width, c.height));
        auto image = store.load<Texture2D>(name);
        EXPECT_EQ(image != nullptr, c.loads) << name;
        if (c.loads) {
            EXPECT_EQ(image->width, static_cast<int>(c.width));
            continue;
        }
        ASSERT_FALSE(log.captured().empty());
        EXPECT_EQ(log.captured().back().text,
                  "Resources: refused the image " + (root / (name + ".png")).string() + ": " +
                      std::to_string(c.width) + "x" + std::to_string(c.height) +
                      " pixels, more than 4096 on a side");
    }
}

// Styles and controllers are JSON as bounded as scenes are: in nesting and in size.
TEST_F(ScratchAssets, JsonAssetsAreBoundedAsScenesAre) {
    DirectoryResources store(root, log);
    write("s/deep.style.json", std::string(100000, '['));
    write("s/big.style.json", "{}");
    fs::resize_file(root / "s/big.style.json", kMaxJsonFileBytes + 1);
    write("s/big2.controller.json", "{}");
    fs::resize_file(root / "s/big2.controller.json", kMaxJsonFileBytes + 1);
    const std::pair<const char*, std::string> cases[] = {
        {"s/deep", "could not read the style " + (root / "s/deep.style.json").string() +
                       ": nested too deep at line 1, column 65 (more than 64 levels of lists "
                       "and objects)"},
        {"s/big", "could not read the style " + (root / "s/big.style.json").string() +
                      ": larger than 16 MiB"},
        {"s/big2", "could not read the animation controller " +
                       (root / "s/big2.controller.json").string() + ": larger than 16 MiB"},
    };
    for (const auto& [path, message] : cases) {
        EXPECT_FALSE(store.loadAsset(path)) << path;
        ASSERT_FALSE(log.captured().empty());
        EXPECT_EQ(log.captured().back().text, "Resources: " + message);
    }
}

TEST_F(ScratchAssets, AnUnreadableSoundGivesNoneWithTheReason) {
    DirectoryResources store(root, log);
    // After the 12-byte RIFF header only four bytes remain, too few for a chunk's 8-byte id and
    // size.
    write("s/bad.wav", "RIFF1234WAVEjunk"); // a header, then no chunk
    EXPECT_FALSE(store.loadAsset("s/bad"));
    // Stops the test here if nothing was logged, because back() on an empty list is undefined.
    ASSERT_EQ(warnings(), 1);
    EXPECT_EQ(log.captured().back().text, "Resources: could not read the sound " +
                                              (root / "s/bad.wav").string() + ": no format chunk");
    EXPECT_TRUE(assets.load<SoundClip>("sounds/click")) << "the shipped one reads";
}

} // namespace
} // namespace wb::test
