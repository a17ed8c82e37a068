/*
 * Feeds property lists to the parser as text and as files, and reads the results back through
 * Value. Good input must give the expected types without a log line. Input that cannot be used
 * gives an empty map and exactly one line that names it, so the tests pass a label as the source
 * name and look for it in the log. Size, nesting and document type declarations have limits, which
 * are checked in the same way.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

using engine::Value;
using engine::ValueMap;

namespace {

// Puts the usual header and the plist element around a body. The body is not checked, so broken
// fragments can be wrapped as well.
std::string wrap(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">" +
         body + "</plist>";
}

}  // namespace

TEST(Plist, ReadsEveryTypeNested) {
  mgtest::LogCapture logs;
  ValueMap m = engine::parsePlistString(wrap(R"(
    <dict>
      <key>name</key><string>Marigold &amp; Co</string>
      <key>empty</key><string/>
      <key>count</key><integer>-42</integer>
      <key>big</key><integer>5000000000</integer>
      <key>ratio</key><real>2.5</real>
      <key>yes</key><true/>
      <key>no</key><false/>
      <key>when</key><date>2026-12-22T10:00:00Z</date>
      <key>blob</key><data>AAEC</data>
      <key>lines</key>
      <array>
        <array><integer>1</integer><integer>2</integer></array>
        <dict><key>inner</key><string>x</string></dict>
      </array>
    </dict>)"),
                                        "inline");
  Value v(m);
  EXPECT_EQ(v["name"].asString(), "Marigold & Co");
  // The type is checked because an empty text alone would not tell an empty string from an absent
  // key.
  EXPECT_EQ(v["empty"].type(), Value::Type::String);
  EXPECT_EQ(v["count"].asInt(), -42);
  // Five thousand million does not fit into 32 bits, so this value has to be read as int64.
  EXPECT_EQ(v["big"].asInt64(), 5000000000LL);
  EXPECT_DOUBLE_EQ(v["ratio"].asDouble(), 2.5);
  EXPECT_TRUE(v["yes"].asBool());
  EXPECT_EQ(v["no"].type(), Value::Type::Bool);
  // The fallback is true, so a false result must come from the file and not from the default.
  EXPECT_FALSE(v["no"].asBool(true));
  // Dates and data blocks stay as the text in the file; the data is not decoded.
  EXPECT_EQ(v["when"].asString(), "2026-12-22T10:00:00Z");
  EXPECT_EQ(v["blob"].asString(), "AAEC");
  ASSERT_EQ(v["lines"].asArray().size(), 2u);
  EXPECT_EQ(v["lines"].asArray()[0].asArray()[1].asInt(), 2);
  EXPECT_EQ(v["lines"].asArray()[1]["inner"].asString(), "x");
  EXPECT_TRUE(logs.lines().empty()) << logs.all();
}

TEST(Plist, AcceptsBareDictRoot) {
  // The surrounding plist element and the header are optional.
  ValueMap m = engine::parsePlistString("<dict><key>a</key><integer>1</integer></dict>", "bare");
  EXPECT_EQ(Value(m)["a"].asInt(), 1);
}

// Each broken input gives exactly one log line naming the input and an empty map.
TEST(Plist, BadInputLogsOnceAndGivesEmptyMap) {
  struct Case {
    const char* label;
    std::string xml;
    // The word "truncated" is a marker here, not text to look for in the log.
    const char* expect;  // fragment of the log line
  };
  // The first row is cut after 150 characters, which falls inside the opening plist tag, before
  // any dictionary begins. The binary row gives its length of 11 explicitly: 8 characters of
  // signature and 3 bytes after it.
  const Case cases[] = {
      {"truncated", wrap("<dict><key>a</key><integer>1</integer>").substr(0, 150), "truncated"},
      {"cut-mid-tag", "<plist><dict><key>a</key><inte", "truncated"},
      {"empty", "", "cannot read empty"},
      {"not-xml", "\x01\x02 binary garbage \xff", "cannot read not-xml"},
      {"binary", std::string("bplist00\xd1\x01\x02", 11), "binary property lists"},
      {"root-array", wrap("<array><integer>1</integer></array>"), "root is not a <dict>"},
      {"root-string", wrap("<string>x</string>"), "root is not a <dict>"},
      {"empty-plist", wrap(""), "root is not a <dict>"},
      {"unknown-tag", wrap("<dict><key>a</key><float>1</float></dict>"), "unknown tag <float>"},
      {"nested-unknown", wrap("<dict><key>a</key><array><set/></array></dict>"), "unknown tag <set>"},
      {"key-without-value", wrap("<dict><key>a</key></dict>"), "has no value"},
      {"value-without-key", wrap("<dict><string>x</string></dict>"), "expected <key>"},
      {"bad-integer", wrap("<dict><key>a</key><integer>12abc</integer></dict>"), "bad <integer>"},
      {"huge-integer", wrap("<dict><key>a</key><integer>99999999999999999999</integer></dict>"),
       "out of range"},
      {"bad-real", wrap("<dict><key>a</key><real>fast</real></dict>"), "bad <real>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    mgtest::LogCapture logs;
    ValueMap m = engine::parsePlistString(c.xml, c.label);
    EXPECT_TRUE(m.empty());
    // Exactly one line, so a parser that reports an error at several levels would fail here.
    ASSERT_EQ(logs.lines().size(), 1u) << logs.all();
    EXPECT_NE(logs.lines()[0].find(c.label), std::string::npos) << logs.lines()[0];
    // The truncated cases only promise a parse error, whatever pugixml calls it.
    if (std::string(c.expect) != "truncated") {
      EXPECT_NE(logs.lines()[0].find(c.expect), std::string::npos) << logs.lines()[0];
    }
  }
}

// The input is well formed, so only its depth can be the reason for the refusal. A reader that
// calls itself for each level could run out of stack on such input.
TEST(Plist, DeepNestingIsRefusedNotOverflowed) {
  std::string xml = "<dict><key>a</key>";
  for (int i = 0; i < 5000; ++i) xml += "<array>";
  for (int i = 0; i < 5000; ++i) xml += "</array>";
  xml += "</dict>";
  mgtest::LogCapture logs;
  EXPECT_TRUE(engine::parsePlistString(xml, "deep").empty());
  EXPECT_EQ(logs.count("deep", "too deep"), 1) << logs.all();
}

// Typed reads of what a file may hold: a real outside the integer range or
// NaN is no integer (converting it would be undefined behaviour), and an
// integer that does not fit an int is no int.
TEST(PlistValue, TypedReadsAtTheEdgesOfTheirRange) {
  // The fallback passed to both reads is -7, which no row contains, so -7 means "not readable as
  // this type". Fractions are cut towards zero: 1.9 gives 1 and -1.9 gives -1. The lowest int64 is
  // exact as a real and is accepted, while 2147483648 is one above the largest int and fits only
  // the wider read. A string gives its leading digits, 60 for "60abc", or the fallback if it has
  // none.
  const struct {
    const char* xml;
    int64_t asInt64;
    int asInt;
  } cases[] = {
      {"<real>1.9</real>", 1, 1},
      {"<real>-1.9</real>", -1, -1},
      {"<real>1e300</real>", -7, -7},
      {"<real>-1e300</real>", -7, -7},
      {"<real>nan</real>", -7, -7},
      {"<real>inf</real>", -7, -7},
      {"<real>9223372036854775807</real>", -7, -7},  // rounds up to 2^63: out of range
      {"<real>-9223372036854775808</real>", INT64_MIN, -7},
      {"<real>2147483648</real>", 2147483648LL, -7},
      {"<integer>-2147483648</integer>", INT32_MIN, INT32_MIN},
      {"<integer>9223372036854775807</integer>", INT64_MAX, -7},
      {"<string>60abc</string>", 60, 60},
      {"<string>abc</string>", -7, -7},
      {"<true/>", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    // Each value is parsed from a document of its own, so the row covers the way from the text to
    // the typed read.
    const Value v(engine::parsePlistString(wrap(std::string("<dict><key>v</key>") + c.xml + "</dict>"), "edge"));
    EXPECT_EQ(v["v"].asInt64(-7), c.asInt64);
    EXPECT_EQ(v["v"].asInt(-7), c.asInt);
  }
}

// Entity declarations, external entities and very deep nesting are refused
// with one log line; the usual DOCTYPE naming Apple's DTD is fine.
TEST(Plist, XmlLimits) {
  // This nests dictionaries, where the test above nests arrays, so both kinds of container are
  // held to the depth limit.
  std::string deepDicts = "<plist><dict>";
  for (int i = 0; i < 10000; ++i) deepDicts += "<key>k</key><dict>";
  for (int i = 0; i < 10000; ++i) deepDicts += "</dict>";
  deepDicts += "</dict></plist>";
  // The nested entities would expand to only 10 * 10 * 10 = 1000 characters, so the refusal comes
  // from the declarations themselves and not from the size reached. In the last row the string
  // alone has kMaxPlistBytes characters, and the tags around it take the input over the limit.
  const struct {
    const char* label;
    std::string xml;
    const char* says;
  } cases[] = {
      {"billion laughs",
       "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><plist><dict><key>k</key><string>&c;</string></dict></plist>",
       "DOCTYPE with declarations"},
      {"external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
       "<plist><dict><key>k</key><string>&x;</string></dict></plist>",
       "DOCTYPE with declarations"},
      {"10000 dictionaries deep", deepDicts, "too deep"},
      {"too large", wrap("<dict><key>k</key><string>" + std::string(engine::kMaxPlistBytes, 'x') + "</string></dict>"),
       "larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    mgtest::LogCapture logs;
    EXPECT_TRUE(engine::parsePlistString(c.xml, c.label).empty());
    ASSERT_EQ(logs.lines().size(), 1u) << logs.all();
    EXPECT_NE(logs.lines()[0].find(c.label), std::string::npos) << logs.lines()[0];
    EXPECT_NE(logs.lines()[0].find(c.says), std::string::npos) << logs.lines()[0];
  }
  mgtest::LogCapture logs;
  // The wrapped text has a DOCTYPE without declarations of its own, which must still be read
  // without a log line.
  EXPECT_EQ(Value(engine::parsePlistString(wrap("<dict><key>k</key><string>v</string></dict>"), "apple"))["k"].asString(), "v");
  EXPECT_TRUE(logs.lines().empty()) << logs.all();
}

// A repeated key keeps its last value and is reported by path, once per file.
TEST(Plist, RepeatedKeysAreReportedByPath) {
  // One key is repeated inside the dictionary under a and one at the top level, so both a nested
  // path and a plain one are covered.
  const std::string xml = wrap(
      "<dict><key>a</key><dict><key>b</key><integer>1</integer><key>b</key><integer>2</integer></dict>"
      "<key>c</key><integer>3</integer><key>c</key><integer>4</integer></dict>");
  mgtest::LogCapture logs;
  engine::PlistReport report;
  const Value v(engine::parsePlistString(xml, "dup", &report));
  EXPECT_EQ(v["a"]["b"].asInt(), 2);
  EXPECT_EQ(v["c"].asInt(), 4);
  // Nested keys are joined with a slash, and the inner repeat is listed first, in the order of the
  // file.
  EXPECT_EQ(report.duplicateKeys, (std::vector<std::string>{"a/b", "c"}));
  // The same text is parsed again, this time without a report. Over both calls each repeated key
  // still has just one log line.
  engine::parsePlistString(xml, "dup");
  EXPECT_EQ(logs.count("dup: key a/b appears twice"), 1) << logs.all();
  EXPECT_EQ(logs.count("dup: key c appears twice"), 1) << logs.all();
}

TEST(Plist, FilesMissingAndBroken) {
  mgtest::ScratchDir dir;
  std::string good = dir.write("good.plist", wrap("<dict><key>k</key><string>v</string></dict>"));
  // The dictionary is never closed, so this file can be read but not parsed.
  std::string bad = dir.write("bad.plist", wrap("<dict><key>k</key>"));
  {
    mgtest::LogCapture logs;
    EXPECT_EQ(Value(engine::readPlistFile(good))["k"].asString(), "v");
    EXPECT_TRUE(logs.lines().empty());
  }
  // Besides the broken and the missing file, a device that delivers zero bytes without end and a
  // folder are tried. Reading must come back with an empty map instead of going on for ever.
  for (const std::string& path : {bad, dir.file("missing.plist"), std::string("/dev/zero"), dir.path()}) {
    mgtest::LogCapture logs;
    EXPECT_TRUE(engine::readPlistFile(path).empty());
    ASSERT_EQ(logs.lines().size(), 1u) << logs.all();
    // The path serves as the source name here, so the log tells which file failed.
    EXPECT_NE(logs.lines()[0].find(path), std::string::npos);
  }
}
