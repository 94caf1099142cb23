#include <gtest/gtest.h>

#include "core/records.h"
#include "core/slug.h"

namespace ombrivel {
namespace {

TEST(FormatByteSize, StrictBoundaries) {
  struct Case {
    std::int64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 o"},           {1024, "1024 o"},      {1025, "1 Ko"},         {1536, "2 Ko"},
      {1048576, "1024 Ko"}, {1048577, "1.0 Mo"},   {26214400, "25.0 Mo"},  {1310720, "1.3 Mo"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatByteSize(c.bytes), c.text) << c.bytes;
}

TEST(Slugify, FoldsAndCuts) {
  EXPECT_EQ(slugify("Mobilité / MDPH / PCH"), "mobilite-mdph-pch");
  EXPECT_EQ(slugify(""), "dossier");
  EXPECT_EQ(slugify("!!! ... ???"), "dossier");
  EXPECT_LE(slugify(std::string(100, 'a')).size(), 64u);
}

}  // namespace
}  // namespace ombrivel
