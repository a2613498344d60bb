#pragma once
// What the passes of one frame draw from and with. The picture is `width` x `height` pixels
// (the screen's size); its render target is bound when a pass is called.

namespace wb {

class GlContext;
class RecordingGui;
class TextureCache;
class World;

struct RenderFrame {
    World& world;
    const RecordingGui* gui; // the immediate-mode GUI's recorded draws; none: no GUI pass
    const GlContext& context;
    TextureCache& textures;
    int width = 0;
    int height = 0;
};

} // namespace wb
