#pragma once
// The command line of our programs (the runner, the simulator): options given by
// name, each either a switch or followed by one value, parsed in order without
// side effects so that bad input is reported with one clear message.
//
//   bool json = false;
//   uint64_t spins = 1000;
//   cli::Parser p('"');
//   p.flag({"--json"}, &json);
//   p.option("--spins", [&](const std::string& v, std::string& error) {
//     if (cli::parseUnsigned(v, 0, 1000000, spins)) return true;
//     error = "--spins must be from 0 to 1000000, not \"" + v + "\"";
//     return false;
//   });
//   if (!p.parse(args, error)) ...
//
// The parser's own messages: "option --spins needs a value" and
// "unknown option 'x'" (quoted with the parser's quote character, followed by
// the parser's context, e.g. " for merge"). Each option writes its own message
// for a bad value. Arguments that do not start with '-' go to the positional
// handler if there is one, and are unknown options otherwise.
//
// Numbers are decimal: digits, with a leading '-' only where negative values are
// allowed; no spaces, no '+', no other base.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace cli {

// A whole number from lo to hi.
bool parseWhole(const std::string& text, int64_t lo, int64_t hi, int64_t& out);
bool parseUnsigned(const std::string& text, uint64_t lo, uint64_t hi, uint64_t& out);
// A finite decimal number: an optional '-', digits with an optional fraction and
// an optional exponent ("12.5", "-3", "2e-3").
bool parseNumber(const std::string& text, double& out);

class Parser {
 public:
  // Stores a value or says what is wrong with it (and returns false).
  using Take = std::function<bool(const std::string& value, std::string& error)>;

  explicit Parser(char quote = '\'', std::string context = std::string())
      : quote_(quote), context_(std::move(context)) {}

  // A switch under any of `names`: sets *out to true when given.
  Parser& flag(std::initializer_list<const char*> names, bool* out);
  // An option followed by one value (which may start with '-').
  Parser& option(const std::string& name, Take take);
  // Arguments that are not options ("-" alone counts as one), in order.
  Parser& positional(Take take);

  // Parses `args` (without the program name) in order. False with the first
  // problem in `error`.
  bool parse(const std::vector<std::string>& args, std::string& error) const;
  bool parse(int argc, const char* const* argv, std::string& error) const;

 private:
  struct Entry {
    std::string name;
    bool* flag = nullptr;
    Take take;
  };
  const Entry* find(const std::string& name) const;

  char quote_;
  std::string context_;
  std::vector<Entry> entries_;
  Take positional_;
};

}  // namespace cli
