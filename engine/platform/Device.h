#pragma once
// Device services: opening links with the desktop's opener, the message box and
// the clipboard.
#include <string>

namespace engine {

class Device {
 public:
  // Hands `url` to the opener program (default "xdg-open") as one argument,
  // without a shell. Only http:, https: and mailto: links are accepted; others
  // are refused with a log line. True when something took the link: the opener
  // started and ended with status 0, or was still running after 1.5 s (the
  // call waits that long at most). False when it could not start or ended
  // with a failure (xdg-open: nothing handles the link).
  static bool openURL(const std::string& url);
  static bool isOpenableURL(const std::string& url);
  // The program openURL starts, looked up on PATH (tests point it elsewhere).
  static void setOpener(const std::string& program);

  // A simple message box titled `title` by the caller when a window exists;
  // otherwise the log line "message box: <title>: <msg>".
  static void messageBox(const std::string& msg, const std::string& title);
  // Puts `text` on the desktop's clipboard. False without a window (there is
  // no clipboard to reach then) or when the desktop refuses.
  static bool setClipboardText(const std::string& text);

  // Set by the window code once a window exists (and cleared when it goes).
  static void setWindowAvailable(bool available);
  static bool isWindowAvailable();
};

}  // namespace engine
