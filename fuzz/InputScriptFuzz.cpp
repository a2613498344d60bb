// Feeds arbitrary bytes to the input-script reader and replays what it accepts. Besides the
// sanitizers it checks what the game relies on: events sorted by frame, every frame within the
// documented bound, every key and pointer name one that scheduling can resolve.

#include "app/InputScript.h"
#include "engine/EngineLog.h"
#include "engine/input/ScriptedInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    wb::InputScript script;
    std::string error;
    if (!script.parse(text, 1.0f / 60.0f, error)) {
        // A key from the script may hold a newline; the message is printed through the log's
        // one-line form, which is what must stay on one line.
        if (error.empty() || wb::EngineLog::oneLine(error).find('\n') != std::string::npos) {
            std::abort(); // a refusal is one message on one line
        }
        return 0;
    }
    std::uint64_t previous = 0;
    for (const wb::InputEvent& e : script.events()) {
        if (e.frame < previous || e.frame > wb::kMaxScriptFrame) {
            std::abort();
        }
        previous = e.frame;
    }
    wb::ScriptedInput input;
    wb::InputTargets targets;
    int taken = 0;
    targets.click = [&](const std::string&) { ++taken; };
    targets.pointer = [&](wb::Vector2) { ++taken; };
    targets.keyboard = [&](const std::string&, bool) { ++taken; };
    targets.guiKey = [&](wb::Key) { ++taken; };
    targets.touch = [&](const wb::Finger&) { ++taken; };
    // Every other wait is met at once, so both a held and a released wait are played.
    targets.holds = [&](const wb::WaitCondition&) { return (++taken & 1) != 0; };
    targets.info = [](const std::string&) {};
    targets.warning = [](const std::string&) {};
    for (std::uint64_t frame = 0; frame < 64; ++frame) {
        script.play(input, targets, 1.0f / 60.0f);
        input.beginFrame(frame);
        (void)input.axis("Vertical");
    }
    return 0;
}
