#pragma once
// Device services: opening links with the desktop's opener and the message box.
#include <string>

namespace engine {

class Device {
 public:
  // Hands `url` to the opener program (default "xdg-open") as one argument,
  // without a shell. Only http:, https: and mailto: links are accepted; others
  // are refused with a log line. True when the opener could be started.
  static bool openURL(const std::string& url);
  static bool isOpenableURL(const std::string& url);
  // The program openURL starts, looked up on PATH (tests point it elsewhere).
  static void setOpener(const std::string& program);

  // A simple message box titled `title` by the caller when a window exists;
  // otherwise the log line "message box: <title>: <msg>".
  static void messageBox(const std::string& msg, const std::string& title);
  // Set by the window code once a window exists (and cleared when it goes).
  static void setWindowAvailable(bool available);
  static bool isWindowAvailable();
};

}  // namespace engine
