#include "app/DemoScript.h"

namespace wb {

// Frames at 60 per second. The consent click is ignored (with a warning) when the player's
// country needs no consent and the menu is already showing.
const std::string_view kDemoScript = R"([
  {"frame": 90, "click": "GDPRPanel/No"},
  {"frame": 150, "tap": ["Tab"]},
  {"frame": 180, "tap": ["Tab"]},
  {"frame": 210, "click": "Menu/Wolf"},
  {"frame": 240, "hold": ["ArrowUp"], "axis": {"Vertical": 1}},
  {"frame": 360, "axis": {"Horizontal": 0.5}},
  {"frame": 420, "axis": {"Horizontal": 0}},
  {"frame": 480, "hold": ["Digit2"]},
  {"frame": 481, "release": ["Digit2"]},
  {"frame": 600, "tap": ["Pointer0"]},
  {"frame": 630, "tap": ["Space"]},
  {"frame": 660, "tap": ["KeyU"]},
  {"frame": 700, "hold": ["Digit1"]},
  {"frame": 701, "release": ["Digit1"]},
  {"frame": 760, "release": ["ArrowUp"], "axis": {"Vertical": 0}},
  {"frame": 780, "tap": ["KeyF"]},
  {"frame": 840, "tap": ["Escape"]}
])";

} // namespace wb
