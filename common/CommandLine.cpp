/*
 * Checks the shape of each text before converting it, and runs an argument list against a table of
 * registered names. Callers first register flags, options and a positional handler, then call
 * parse, which looks up each argument by exact name and sets a bool, hands the following argument
 * to a handler, or falls back to the positional handler. Parsing ends at the first problem, and
 * values stored by earlier arguments stay stored.
 */
#include "common/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace cli {
namespace {

// Having nothing left to check counts as failure, so "" fails, and so does a lone "-" when from is
// 1.
bool allDigits(const std::string& s, size_t from) {
  if (from >= s.size()) return false;
  for (size_t i = from; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

}  // namespace

bool parseUnsigned(const std::string& text, uint64_t lo, uint64_t hi, uint64_t& out) {
  if (!allDigits(text, 0)) return false;
  // strtoull sets errno on overflow but does not clear it on success, so a stale ERANGE would
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool parseWhole(const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
  const bool negative = !text.empty() && text[0] == '-';
  if (!allDigits(text, negative ? 1 : 0)) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool parseNumber(const std::string& text, double& out) {
  // Checked by shape first: strtod alone would also take hexadecimal, "inf",
  // "nan", leading spaces and '+'.
  size_t i = 0;
  const size_t n = text.size();
  auto digits = [&] {
    const size_t start = i;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
    return i > start;
  };
  if (i < n && text[i] == '-') ++i;
  bool whole = digits();
  bool fraction = false;
  if (i < n && text[i] == '.') {
    ++i;
    fraction = digits();
  }
  // One side of the point is enough: ".5" and "5." pass, while "", "-" and "." fail.
  if (!whole && !fraction) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
    if (!digits()) return false;
  }
  if (i != n) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // "1e999" has a valid shape but overflows, so it is refused here.
  if (errno == ERANGE || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

Parser& Parser::flag(std::initializer_list<const char*> names, bool* out) {
  for (const char* n : names) entries_.push_back(Entry{n, out, nullptr});
  return *this;
}

Parser& Parser::option(const std::string& name, Take take) {
  entries_.push_back(Entry{name, nullptr, std::move(take)});
  return *this;
}

Parser& Parser::positional(Take take) {
  positional_ = std::move(take);
  return *this;
}

const Parser::Entry* Parser::find(const std::string& name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

bool Parser::parse(const std::vector<std::string>& args, std::string& error) const {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const Entry* e = find(a);
    if (!e) {
      // A negative number such as "-5" also looks like an option, so it never reaches the
      // positional handler.
      const bool looksLikeOption = a.size() > 1 && a[0] == '-';
      if (positional_ && !looksLikeOption) {
        if (!positional_(a, error)) return false;
        continue;
      }
      error = "unknown option " + std::string(1, quote_) + a + std::string(1, quote_) + context_;
      return false;
    }
    if (e->flag) {
      *e->flag = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "option " + a + " needs a value";
      return false;
    }
    // The next argument is consumed whatever it looks like: in "--seed --fast", the text "--fast"
    // goes to the handler of --seed.
    if (!e->take(args[++i], error)) return false;
  }
  return true;
}

bool Parser::parse(int argc, const char* const* argv, std::string& error) const {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse(args, error);
}

}  // namespace cli
