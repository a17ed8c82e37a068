/*
 * Turns XML property-list text into nested Values. Text from a file or from memory goes through
 * parsePlistString, where pugixml builds the tree; parseDocument then turns away unusable
 * documents and finds the root dictionary, and a Reader walks it, with parseDict and parseValue
 * calling each other for nested levels. The result is all or nothing: the first error unwinds the
 * recursion, is logged once, and an empty map is returned, so the map alone does not tell a failed
 * read from an empty dictionary.
 */
#include "engine/platform/Plist.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// State of one walk over one document. parseDocument fills the members by position, so their order
// matters.
struct Reader {
  std::string name;
  std::string error;
  PlistReport* report = nullptr;
  // Keys of the dictionaries open above the current value, for the path of a
  // repeated key.
  std::vector<const char*> path;

  // Keeps the first reason and returns false, so that a parser can end with "return fail(...)".
  bool fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }

  static bool isElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

  bool parseInteger(const char* text, Value& out) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    // strtoll sets errno on overflow but does not clear it on success; a leftover ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    // Nothing was consumed: "abc", or the "" of an empty element.
    if (end == text) return fail(std::string("bad <integer> \"") + text + "\"");
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Trailing blanks were skipped, so "12 " passes, while "12px" and "1.5" stop at a character
    // that is left over.
    if (*end != '\0') return fail(std::string("bad <integer> \"") + text + "\"");
    if (errno == ERANGE) return fail(std::string("<integer> out of range \"") + text + "\"");
    out = Value(static_cast<int64_t>(v));
    return true;
  }

  // Accepts what strtod reads, exponents included: "1e3" gives 1000.
  bool parseReal(const char* text, Value& out) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text) return fail(std::string("bad <real> \"") + text + "\"");
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0') return fail(std::string("bad <real> \"") + text + "\"");
    out = Value(v);
    return true;
  }

  bool parseValue(const pugi::xml_node& n, Value& out, int depth) {
    // Deeper nesting is malformed: keeps the recursion bounded on hostile input.
    if (depth > kMaxPlistDepth) return fail("nesting too deep");
    const char* tag = n.name();
    if (std::strcmp(tag, "dict") == 0) {
      ValueMap m;
      // A nested dict costs one level, as an array does: parseDict hands its depth on to the
      // values unchanged. The root's values are at depth 0, and depth 256 is the last one
      // accepted.
      if (!parseDict(n, m, depth + 1)) return false;
      out = Value(std::move(m));
      return true;
    }
    if (std::strcmp(tag, "array") == 0) {
      ValueVector v;
      for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (!isElement(c)) continue;
        Value item;
        if (!parseValue(c, item, depth + 1)) return false;
        v.push_back(std::move(item));
      }
      out = Value(std::move(v));
      return true;
    }
    if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0 ||
        std::strcmp(tag, "data") == 0) {
      // Dates and data stay as their text; base64 is not decoded. An empty element gives "".
      out = Value(std::string(n.child_value()));
      return true;
    }
    if (std::strcmp(tag, "integer") == 0) return parseInteger(n.child_value(), out);
    if (std::strcmp(tag, "real") == 0) return parseReal(n.child_value(), out);
    if (std::strcmp(tag, "true") == 0) {
      out = Value(true);
      return true;
    }
    if (std::strcmp(tag, "false") == 0) {
      out = Value(false);
      return true;
    }
    return fail(std::string("unknown tag <") + tag + ">");
  }

  // Must run while the repeated key is still on `path`, since the reported name ends with it. A
  // key present three times adds two entries to the report.
  void duplicate() {
    std::string p;
    for (const char* k : path) p += (p.empty() ? "" : "/") + std::string(k);
    logOnce("plist:duplicate:" + name + "|" + p, "plist: %s: key %s appears twice; the last value is used",
            name.c_str(), p.c_str());
    if (report) report->duplicateKeys.push_back(p);
  }

  bool parseDict(const pugi::xml_node& dict, ValueMap& out, int depth) {
    pugi::xml_node c = dict.first_child();
    while (c) {
      if (!isElement(c)) {
        c = c.next_sibling();
        continue;
      }
      // Keys and values must alternate. A second value in a row fails here; a second <key> in a
      // row is taken as the value and fails in parseValue as an unknown tag.
      if (std::strcmp(c.name(), "key") != 0)
        return fail(std::string("expected <key> in <dict>, found <") + c.name() + ">");
      std::string key = c.child_value();
      pugi::xml_node v = c.next_sibling();
      while (v && !isElement(v)) v = v.next_sibling();
      if (!v) return fail("<key> \"" + key + "\" has no value");
      Value val;
      // The pointer refers to the document's own text, which outlives the walk. On failure the key
      // is not popped: the Reader is not used again.
      path.push_back(c.child_value());
      if (!parseValue(v, val, depth)) return false;
      // emplace leaves an existing entry alone but still points to it, so the same iterator serves
      // for a new key and for overwriting.
      auto ins = out.emplace(key, Value());
      if (!ins.second) duplicate();
      path.pop_back();
      ins.first->second = std::move(val);  // a repeated key keeps the last value
      c = v.next_sibling();
    }
    return true;
  }
};

// The DOCTYPE's internal subset ("[...]") is where entities are declared.
bool hasInternalSubset(const pugi::xml_document& doc) {
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_doctype && std::strchr(n.value(), '[')) return true;
  return false;
}

ValueMap parseDocument(const pugi::xml_document& doc, const pugi::xml_parse_result& res,
                       const std::string& name, bool binary, PlistReport* report) {
  // `binary` only picks a clearer message once parsing has failed.
  if (!res) {
    if (binary) {
      log("plist: cannot read %s: binary property lists are not supported", name.c_str());
      return {};
    }
    log("plist: cannot read %s: %s at offset %lld", name.c_str(), res.description(),
        static_cast<long long>(res.offset));
    return {};
  }
  if (hasInternalSubset(doc)) {
    log("plist: cannot read %s: a DOCTYPE with declarations (entities) is not accepted", name.c_str());
    return {};
  }
  pugi::xml_node root = doc.document_element();
  // Both <plist><dict> and a bare <dict> are accepted. An empty <plist> leaves `root` null and
  // fails the next test.
  if (root && std::strcmp(root.name(), "plist") == 0) {
    pugi::xml_node inner = root.first_child();
    while (inner && !Reader::isElement(inner)) inner = inner.next_sibling();
    root = inner;
  }
  if (!root || std::strcmp(root.name(), "dict") != 0) {
    log("plist: cannot read %s: root is not a <dict>", name.c_str());
    return {};
  }
  Reader r{name, {}, report, {}};
  ValueMap out;
  if (!r.parseDict(root, out, 0)) {
    log("plist: cannot read %s: %s", name.c_str(), r.error.c_str());
    // The repeats found before the error belong to a map that is not returned.
    if (report) report->duplicateKeys.clear();
    return {};
  }
  return out;
}

}  // namespace

ValueMap readPlistFile(const std::string& path, PlistReport* report) {
  std::string text, why;
  if (!FileUtils::readFileLimited(path, kMaxPlistBytes, text, why)) {
    // The reason is recognised by its exact text, so this literal must match the one
    // readFileLimited gives.
    log("plist: cannot read %s: %s", path.c_str(),
        why == "cannot open it" ? "file not found" : why.c_str());
    return {};
  }
  return parsePlistString(text, path, report);
}

ValueMap parsePlistString(const std::string& xml, const std::string& nameForLog, PlistReport* report) {
  if (xml.size() > kMaxPlistBytes) {
    log("plist: cannot read %s: it is larger than %zu bytes", nameForLog.c_str(), kMaxPlistBytes);
    return {};
  }
  // Owns the nodes and strings that the Reader points into, so it must live until parseDocument
  // returns.
  pugi::xml_document doc;
  // The DOCTYPE is kept as a node so that its internal subset can be seen and
  // refused; pugixml never expands a declared entity nor fetches a DTD.
  pugi::xml_parse_result res =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_doctype);
  // compare() shortens the range to the text's length, so text under eight bytes is simply
  // unequal.
  return parseDocument(doc, res, nameForLog, xml.compare(0, 8, "bplist00") == 0, report);
}

}  // namespace engine
