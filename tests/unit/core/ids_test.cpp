#include "core/ids.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace ombrivel {
namespace {

TEST(RandomHexTest, TwoLowerCaseDigitsPerByte) {
  for (std::size_t bytes : {0u, 1u, 3u, 24u, 1000u}) {
    std::string hex = randomHex(bytes);
    EXPECT_EQ(hex.size(), 2 * bytes) << bytes;
    EXPECT_TRUE(std::regex_match(hex, std::regex("[0-9a-f]*"))) << hex;
  }
  // 1000 random bytes use every digit in both halves of a byte.
  std::string hex = randomHex(1000);
  std::set<char> high, low;
  for (std::size_t k = 0; k < hex.size(); ++k) (k % 2 ? low : high).insert(hex[k]);
  EXPECT_EQ(high.size(), 16u);
  EXPECT_EQ(low.size(), 16u);
  EXPECT_NE(randomHex(16), randomHex(16));
}

}  // namespace
}  // namespace ombrivel
