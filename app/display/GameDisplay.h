#pragma once
// What the game asks of a screen: pictures drawn (offscreen, or in a window that also brings
// the player's devices) and a speaker. Everything here needs SDL, OpenGL or the window system,
// so it sits behind this interface: a run that asks for no picture and no window never opens a
// display, and the desktop executable does not even load those libraries then (openDisplay
// loads the display module on demand; tests and the browser build link it in).

#include <memory>
#include <string>

namespace wb {

class AudioSink;
class GameWindow;
class RecordingGui;
class RecordingKeyboard;
class Renderer;
class World;
struct RgbaImage;

// Moves on whenever GameDisplay or the module's entry change, so that an executable never drives a
// display module built for another version of them.
inline constexpr int kDisplayInterfaceVersion = 2;

class GameDisplay {
public:
    struct Request {
        // A desktop window with the player's devices; otherwise pictures offscreen only.
        bool window = false;
        // The 3D scene's render scale (see Renderer::setRenderScale); 0: in a window a
        // frame-time governor chooses it (RenderScaleGovernor), offscreen it stays 1, since
        // the times between pictures drawn only for screenshots say nothing of a frame's cost.
        float renderScale = 1.0f;
    };

    virtual ~GameDisplay() = default;

    // Reads the fonts the world's text is drawn with (see Renderer::loadFonts).
    virtual bool loadFonts(World& world, std::string& error) = 0;
    // Draws the frame the world is in now, with `gui`'s recorded draws on top (or none).
    virtual void drawFrame(World& world, const RecordingGui* gui) = 0;
    // Reads the last drawn picture back in two halves (see Renderer::startCapture).
    virtual void startCapture() = 0;
    virtual bool takeCapture(RgbaImage& out) = 0;
    // Before a frame: the window's events (nothing without a window).
    virtual void pumpEvents() = 0;
    // After a frame has been drawn: shows it in the window (nothing without one).
    virtual void present() = 0;
    // The system's audio device, kept by the display; none, with `why` set, when there is none.
    virtual AudioSink* openSpeaker(std::string& why) = 0;

    // What draws and the window, for callers linked with the display (tests, the browser page).
    virtual Renderer& renderer() = 0;
    virtual GameWindow* window() = 0; // none without a window
};

// Opens a display for `world`, whose GUI and keyboard the window feeds; none, with `error`
// set, when there is no display to be had (no OpenGL, no desktop for a window, or, in the
// desktop executable, no display module beside it).
std::unique_ptr<GameDisplay> openDisplay(const GameDisplay::Request& request, World& world,
                                         RecordingGui& gui, RecordingKeyboard& keyboard,
                                         std::string& error);

} // namespace wb
