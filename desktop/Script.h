#pragma once
// Automation scripts: timed lines that the runner plays against the game.
//
//   at 11.5 tap 568 365
//   at 12.0 drag 400 300 900 300 0.3      from, to, seconds
//   at 13.0 key back                      back, menu, enter, space, left, right, up, down
//   at 14.0 background
//   at 14.5 foreground
//   at 15.0 screenshot out/home.png
//   at 16.0 dump out/state.json
//   at 20.0 quit
//
// Times are seconds of game time from the start (decimal numbers up to the
// longest run, kMaxRunSeconds), points are design units (1136 x 640, y up).
// Blank lines and lines starting with '#' are ignored. Commands run in time
// order; lines with the same time keep their order. A file larger than
// kMaxScriptBytes is refused.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"

namespace desktop {

constexpr size_t kMaxScriptBytes = 4 * 1024 * 1024;

struct ScriptCommand {
  enum class Kind { Tap, Drag, Key, Background, Foreground, Screenshot, Dump, Quit };
  double at = 0;
  Kind kind = Kind::Quit;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // tap: x1/y1; drag: from and to
  double duration = 0;                   // drag
  engine::KeyCode key = engine::KeyCode::Unknown;
  std::string file;  // screenshot, dump
  int line = 0;
};

// Parses a whole script. On the first bad line returns false with `error`
// naming it: "line 3: ...".
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);
// Reads and parses a file; a missing file is an error too.
bool loadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);

}  // namespace desktop
