#include "app/DemoScript.h"

namespace wb {

// Frames at 60 per second, counted in script time, which stands still while a wait holds. The
// demo waits for each thing it goes on from: the consent panel with the flag and "Germany,
// Europe" (the default run answers its own lookup for DE), the answer stored, the menu's ad
// request without personalisation and its load, the level, and the ad shown as the level
// begins, which the player closes (Escape) half a second later; at the end Escape pauses the
// level and the pause overlay's "Menu" (Tab, Tab, Enter) leaves it. A wait that is not met (a
// country that is not asked, no ad network) warns and goes on; the consent click is then
// ignored with a warning too.
const std::string_view kDemoScript = R"([
  {"frame": 0, "wait": [{"active": "GDPRPanel"}, {"scene": "Menu"}]},
  {"frame": 0, "wait": {"drawnTexture": "flags/DE"}, "within": 1},
  {"frame": 0, "wait": {"drawnText": "Germany, Europe"}, "within": 1},
  {"frame": 60, "click": "GDPRPanel/No"},
  {"frame": 60, "wait": {"pref": {"NPA": 1}}, "within": 1},
  {"frame": 60, "wait": {"scene": "Menu"}, "within": 1},
  {"frame": 60, "wait": {"adExtra": {"npa": "1"}}, "within": 2},
  {"frame": 60, "wait": {"ad": "Loaded"}, "within": 5},
  {"frame": 90, "tap": ["Tab"]},
  {"frame": 120, "tap": ["Tab"]},
  {"frame": 150, "click": "Menu/Wolf"},
  {"frame": 150, "wait": {"scene": "Wolf"}, "within": 1},
  {"frame": 150, "wait": {"ad": "show"}, "within": 2},
  {"frame": 180, "tap": ["Escape"]},
  {"frame": 180, "wait": {"ad": "player closes"}, "within": 1},
  {"frame": 180, "hold": ["ArrowUp"], "axis": {"Vertical": 1}},
  {"frame": 300, "axis": {"Horizontal": 0.5}},
  {"frame": 360, "axis": {"Horizontal": 0}},
  {"frame": 420, "hold": ["Digit2"]},
  {"frame": 421, "release": ["Digit2"]},
  {"frame": 540, "tap": ["Pointer0"]},
  {"frame": 570, "tap": ["Space"]},
  {"frame": 600, "tap": ["KeyU"]},
  {"frame": 640, "hold": ["Digit1"]},
  {"frame": 641, "release": ["Digit1"]},
  {"frame": 700, "release": ["ArrowUp"], "axis": {"Vertical": 0}},
  {"frame": 720, "tap": ["KeyF"]},
  {"frame": 780, "tap": ["Escape"]},
  {"frame": 780, "wait": {"drawnText": "Paused"}, "within": 1},
  {"frame": 810, "tap": ["Tab"]},
  {"frame": 830, "tap": ["Tab"]},
  {"frame": 850, "tap": ["Enter"]},
  {"frame": 850, "wait": {"scene": "Menu"}, "within": 1}
])";

} // namespace wb
