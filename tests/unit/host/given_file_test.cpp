// A file handed to the window becomes one interface event: its name without the folder,
// its text within the limit, and a refusal (never a read, never a wait) for anything
// that is not a regular file or is too large.
#include "host/given_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace ombrivel {
namespace {

using testing::TempDir;

void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(GivenFile, ReadsARegularFileWithinTheLimitOnly) {
  TempDir dir;
  const std::size_t limit = 16;
  write(dir.file("paquet.ombrivel-transfer"), "{\"document\":{}}");
  write(dir.file("vide.json"), "");
  write(dir.file("juste.json"), std::string(limit, 'a'));
  write(dir.file("trop.json"), std::string(limit + 1, 'a'));
  std::filesystem::create_directory(dir.file("dossier.json"));
  ASSERT_EQ(::mkfifo(dir.file("tube.json").c_str(), 0600), 0);
  struct Case {
    std::string file;
    const char* failure;  // "" when read
    std::string text;
    std::size_t size;
  };
  const Case cases[] = {
      {"paquet.ombrivel-transfer", "", "{\"document\":{}}", 15},
      {"vide.json", "", "", 0},
      {"juste.json", "", std::string(limit, 'a'), limit},
      {"trop.json", "tooLarge", "", limit + 1},
      {"absent.json", "unreadable", "", 0},
      {"dossier.json", "unreadable", "", 0},
      // No writer will ever come: reading it would hold the window for good.
      {"tube.json", "unreadable", "", 0},
  };
  for (const auto& c : cases) {
    const auto started = std::chrono::steady_clock::now();
    Json event = givenFileEvent(dir.file(c.file), limit);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << c.file;
    EXPECT_EQ(event.at("type"), "action") << c.file;
    EXPECT_EQ(event.at("action"), "openGivenFile") << c.file;
    const Json& args = event.at("args");
    EXPECT_EQ(args.at("name"), c.file) << c.file;
    if (*c.failure) {
      EXPECT_EQ(jsonText(args, "failure"), c.failure) << c.file;
      EXPECT_FALSE(args.contains("text")) << c.file;
      if (std::string(c.failure) == "tooLarge") {
        EXPECT_EQ(args.at("size"), c.size) << c.file;
      }
    } else {
      EXPECT_FALSE(args.contains("failure")) << c.file;
      EXPECT_EQ(args.at("text"), c.text) << c.file;
      EXPECT_EQ(args.at("size"), c.size) << c.file;
    }
  }
}

}  // namespace
}  // namespace ombrivel
