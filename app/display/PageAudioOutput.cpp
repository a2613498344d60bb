#include "app/display/PageAudioOutput.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, wb_page_sound_open, (), {
    return Module.page && Module.page.sound && Module.page.sound.open() ? 1 : 0;
});
EM_JS(void, wb_page_sound_write, (const float* stereo, int frames), {
    Module.page.sound.write(HEAPF32.subarray(stereo >> 2, (stereo >> 2) + frames * 2));
});
// clang-format on

namespace wb {

std::unique_ptr<PageAudioOutput> PageAudioOutput::open() {
    if (wb_page_sound_open() == 0) {
        return nullptr;
    }
    return std::unique_ptr<PageAudioOutput>(new PageAudioOutput());
}

void PageAudioOutput::write(const float* stereo, int frames) {
    wb_page_sound_write(stereo, frames);
}

} // namespace wb
