#include "core/version_compare.h"

#include <gtest/gtest.h>

namespace ombrivel {
namespace {

int sign(std::int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

TEST(CompareVersionsTest, OrdersDottedVersions) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  const Case cases[] = {
      {"0.1.159-lab", "0.1.159", 0},        // the lab channel is the same version
      {"0.1.160-lab", "0.1.159-lab", 1},
      {"0.1.9", "0.1.64", -1},              // numbers, not text
      {"v0.1.64", "0.1.64", 0},
      {"V0.1.64", "0.1.64", 0},
      {"0.1.123-LAB", "0.1.123", 0},        // suffix in any case
      {"vv1.2", "1.2", -1},                 // only one leading v goes: "v1" has no leading digit
      {"0.1.64-lab-lab", "0.1.64", 0},      // one suffix goes; "64-lab" still reads as 64
      {"0.1.124", "0.1.123", 1},
      {"1.2", "1.2.0", 0},                  // a missing part counts as 0
      {"1.2.0.1", "1.2", 1},
      {"0.1.64beta", "0.1.64", 0},          // leading digits only
      {"0.1.x", "0.1.0", 0},                // no digit reads as 0
      {"0.01.64", "0.1.64", 0},             // leading zeros
      {"", "0", 0},
      {"", "0.0.1", -1},
      {"-1.2", "0.2", 0},                   // a sign is not a digit
      {"0.1. 64", "0.1.0", 0},              // nor is a blank
      {"1.99999999999999999999", "1.99999999999999999998", 1},  // beyond a double's precision
      {"1.100000000000000000000", "1.99999999999999999999", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(compareVersions(c.a, c.b)), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(sign(compareVersions(c.b, c.a)), -c.order) << c.b << " vs " << c.a;
  }
}

TEST(CompareVersionsTest, ResultIsTheFirstDifference) {
  EXPECT_EQ(compareVersions("0.1.9", "0.1.64"), -55);
  EXPECT_EQ(compareVersions("2.0.0", "0.9.9"), 2);
  EXPECT_EQ(compareVersions("999999999999999.0", "0.0"), 999999999999999);
}

}  // namespace
}  // namespace ombrivel
