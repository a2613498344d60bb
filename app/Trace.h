#pragma once
// The per-frame trace (--trace FILE): JSON Lines, one line per frame, that tell every state of
// the loaded scenes. Only what changed is written, so a line stays short:
//
//   {"frame":12,"time":0.2,"scene":"Start","objects":{PATH:STATE,...},"gone":[PATH,...],
//    "selected":PATH,"gui":[DRAW,...]}
//
// "frame" and "time" (game time in seconds) are in every line; every other key appears only when
// its value differs from what the trace last wrote, and the first line writes everything:
//   "scene"     the current scene's name;
//   "objects"   the objects whose STATE changed (or that are new), by PATH;
//   "gone"      the PATHs of objects that no longer exist;
//   "selected"  the PATH of the current UI event system's selection, or null;
//   "gui"       with --trace-gui only: the GUI draws of the frame's Repaint event.
// So an object missing from a line is as the trace last wrote it.
//
// PATH is the object's name and its parents' names from the root down, joined by "/"
// ("GDPRPanel/No"); a later object with a PATH already taken gets "#2", "#3", ... appended.
// STATE is {"active":B,"p":[X,Y,Z],"e":[X,Y,Z]} with the object's own active flag, its world
// position and its local Euler angles in degrees, and where the object has them:
//   "params":{"battle":0,"moving":1}   animation parameters
//   "anim":{"state":"walk","time":T}   the animation controller's state and seconds into its
//                                      clip (with a controller, from the first frame on)
//   "light":B                          a light's enabled flag
//   "sound":B                          whether its sound is playing
//   "text":"de","editing":B            a text field's text and editing flag
//   "round":{"state":"playing","left":S,"score":N,"of":T}
//                                      a level's round: "playing", "paused" or "over", the
//                                      seconds left, what is caught or broken of the total
// DRAW is [KIND,[X,Y,W,H],TEXTURE,TEXT]: KIND "texture", "label", "field" or "button"; the
// rectangle its corners cover in GUI space (pixels from the top-left); the texture's path or
// null; the text. Numbers are the shortest texts that read back as the same 32-bit float.

#include "engine/World.h"
#include "engine/gui/RecordingGui.h"

#include <cstdio>
#include <string>
#include <unordered_map>

namespace wb {

class Trace {
public:
    // Opens `path` for writing; false when it can't. With `gui`, lines carry the GUI draws.
    bool open(const std::string& path, const RecordingGui* gui = nullptr);
    ~Trace();
    // Writes the line of the frame that just ran (nothing when no file is open).
    void write(World& world);
    // The line of the frame that just ran, without the newline; remembers what it wrote.
    std::string line(World& world, const RecordingGui* gui = nullptr);

private:
    std::FILE* file_ = nullptr;
    const RecordingGui* gui_ = nullptr;
    bool first_ = true;
    std::string scene_;
    std::string selected_;
    std::string gui_draws_;
    std::unordered_map<std::string, std::string> objects_; // PATH -> STATE as last written
};

} // namespace wb
