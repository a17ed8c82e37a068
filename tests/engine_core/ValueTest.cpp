/*
 * Checks how Value converts between types, and that unreadable text, missing keys and lookups in a
 * non-map give defaults or null, not failures.
 */
#include <gtest/gtest.h>

#include "engine/platform/Value.h"

using engine::Value;
using engine::ValueMap;

TEST(Value, ConvertsAndDefaults) {
  ValueMap m{{"n", Value("42")}, {"r", Value(2.5)}, {"b", Value(true)}, {"bad", Value("x")}};
  Value v(m);
  EXPECT_EQ(v["n"].asInt(), 42);
  EXPECT_EQ(v["r"].asInt(), 2);
  EXPECT_TRUE(v["b"].asBool());
  EXPECT_EQ(v["bad"].asInt(7), 7);
  EXPECT_EQ(v["missing"].asInt(), 0);
  EXPECT_TRUE(v["missing"]["deeper"].isNull());
  EXPECT_TRUE(Value(3)["x"].isNull());
}
