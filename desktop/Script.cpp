/*
 * Turns script text into a list of commands sorted by time, or into one error that names the
 * offending line. Each line is split into words, its time is checked, and the command word decides
 * how the remaining words are read. loadScript only adds a size-limited file read in front of
 * parseScript. The caller gets either the whole script or an empty list when parsing fails.
 */
#include "desktop/Script.h"

#include "common/CommandLine.h"
#include "desktop/Options.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace desktop {
namespace {

// Decimal numbers only (no hexadecimal, "inf" or "nan", no NUL byte), and
// times within the longest run the runner allows.
bool toNumber(const std::string& s, double& out) { return cli::parseNumber(s, out); }

// Names match exactly, case included, and k is left alone when none does.
bool keyByName(const std::string& n, engine::KeyCode& k) {
  using engine::KeyCode;
  static const std::pair<const char*, KeyCode> names[] = {
      {"back", KeyCode::Back}, {"menu", KeyCode::Menu},   {"enter", KeyCode::Enter},
      {"space", KeyCode::Space}, {"left", KeyCode::Left}, {"right", KeyCode::Right},
      {"up", KeyCode::Up},     {"down", KeyCode::Down}};
  for (const auto& p : names)
    if (n == p.first) {
      k = p.second;
      return true;
    }
  return false;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
  out.clear();
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Clearing the list here keeps a half-read script from being played; the false result lets
  // callers write "return fail(...)".
  auto fail = [&](const std::string& msg) {
    error = "line " + std::to_string(lineNo) + ": " + msg;
    out.clear();
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // getline removes only '\n', so a file with Windows line ends would otherwise carry '\r' into
    // messages that quote the line.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.find('\0') != std::string::npos) return fail("holds a NUL byte");
    std::istringstream ls(raw);
    std::vector<std::string> t;
    // Words are split at white space and quotes have no meaning, so a file name cannot contain a
    // space.
    for (std::string w; ls >> w;) t.push_back(w);
    // The empty test must come first, since t[0] does not exist on a blank line.
    if (t.empty() || t[0][0] == '#') continue;
    if (t[0] != "at") return fail("expected 'at TIME COMMAND', got '" + raw + "'");
    if (t.size() < 3) return fail("missing command after the time");
    ScriptCommand c;
    c.line = lineNo;
    if (!toNumber(t[1], c.at) || c.at < 0 || c.at > kMaxRunSeconds)
      return fail("time must be a number of seconds from 0 to " + std::to_string(int(kMaxRunSeconds)) +
                  ", got '" + t[1] + "'");
    const std::string& cmd = t[2];
    // Arguments start at t[3]: "at 12.0 drag 400 300 900 300 0.3" has eight words, so args is 5
    // and the last argument is t[7].
    const size_t args = t.size() - 3;
    std::string why;
    // Must run before any num call in the same condition: the short-circuit is what keeps t[i]
    // within range when words are missing.
    auto wantArgs = [&](size_t n, const char* form) {
      if (args == n) return true;
      why = cmd + " takes " + form;
      return false;
    };
    auto num = [&](size_t i, float& f) {
      double d;
      if (!toNumber(t[i], d)) {
        why = "'" + t[i] + "' is not a number";
        return false;
      }
      f = static_cast<float>(d);
      return true;
    };
    if (cmd == "tap") {
      c.kind = ScriptCommand::Kind::Tap;
      if (!wantArgs(2, "X Y") || !num(3, c.x1) || !num(4, c.y1)) return fail(why);
    } else if (cmd == "drag") {
      c.kind = ScriptCommand::Kind::Drag;
      float dur = 0;
      if (!wantArgs(5, "X1 Y1 X2 Y2 SECONDS") || !num(3, c.x1) || !num(4, c.y1) || !num(5, c.x2) ||
          !num(6, c.y2) || !num(7, dur))
        return fail(why);
      // Zero is allowed: the runner then presses, moves and releases within the same step.
      if (dur < 0 || dur > kMaxRunSeconds) return fail("drag duration must be from 0 to the longest run");
      c.duration = dur;
    } else if (cmd == "key") {
      c.kind = ScriptCommand::Kind::Key;
      if (!wantArgs(1, "a key name")) return fail(why);
      if (!keyByName(t[3], c.key)) return fail("unknown key '" + t[3] + "'");
    } else if (cmd == "background" || cmd == "foreground" || cmd == "quit") {
      c.kind = cmd == "background"   ? ScriptCommand::Kind::Background
               : cmd == "foreground" ? ScriptCommand::Kind::Foreground
                                     : ScriptCommand::Kind::Quit;
      if (!wantArgs(0, "no arguments")) return fail(why);
    } else if (cmd == "screenshot" || cmd == "dump") {
      c.kind = cmd == "screenshot" ? ScriptCommand::Kind::Screenshot : ScriptCommand::Kind::Dump;
      if (!wantArgs(1, "one file name")) return fail(why);
      c.file = t[3];
    } else {
      return fail("unknown command '" + cmd + "'");
    }
    out.push_back(c);
  }
  // The runner walks the list with one forward index and stops at the first command not yet due,
  // so an unsorted list would delay earlier commands.
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
  return true;
}

bool loadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error) {
  std::string text, why;
  if (!engine::FileUtils::readFileLimited(path, kMaxScriptBytes, text, why)) {
    error = "cannot read the script " + path + ": " + why;
    return false;
  }
  return parseScript(text, out, error);
}

}  // namespace desktop
