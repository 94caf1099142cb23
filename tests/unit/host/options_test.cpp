// The command line: a file to open is the window's alone, and reaches it as an absolute
// path, whatever the order of the options around it.
#include "host/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ombrivel {
namespace {

struct Parsed {
  bool ok;
  Options options;
  std::string error;
};

Parsed parse(std::vector<std::string> args) {
  args.insert(args.begin(), "ombrivel");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Parsed p;
  p.ok = parseOptions(static_cast<int>(args.size()), argv.data(), p.options, p.error);
  return p;
}

TEST(CommandLine, AFileToOpenIsTheWindowsAndMadeAbsolute) {
  const std::string cwd = std::filesystem::current_path().string();
  struct Case {
    std::vector<std::string> args;
    std::string openFile;
    std::string command;
  };
  const Case cases[] = {
      {{}, "", ""},
      {{"/home/lea/Téléchargements/paquet.ombrivel-transfer"}, "/home/lea/Téléchargements/paquet.ombrivel-transfer", ""},
      {{"--data-dir", "/d", "/f/sauvegarde.json"}, "/f/sauvegarde.json", ""},
      {{"/f/sauvegarde.json", "--data-dir", "/d"}, "/f/sauvegarde.json", ""},
      {{"--automation", "/f/p.json"}, "/f/p.json", ""},
      // A toolkit option passes through and is not taken for the file.
      {{"--sync", "/f/p.json"}, "/f/p.json", ""},
      {{"dossier/p.json"}, cwd + "/dossier/p.json", ""},
      {{"./a/../p.json"}, cwd + "/p.json", ""},
      {{"serve", "--port", "0"}, "", "serve"},
  };
  for (const auto& c : cases) {
    Parsed p = parse(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    ASSERT_TRUE(p.ok) << what << ": " << p.error;
    EXPECT_EQ(p.options.openFile, c.openFile) << what;
    EXPECT_EQ(p.options.command, c.command) << what;
  }
  EXPECT_EQ(parse({"/f/p.json", "--data-dir", "/d"}).options.dataDir, "/d");
}

TEST(CommandLine, RefusesAFileAnywhereButTheWindowAndASecondOne) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"a.json", "b.json"}, "Argument inconnu : b.json"},
      {{"serve", "/f/p.json"}, "Argument inconnu : /f/p.json"},
      {{"/f/p.json", "serve"}, "Argument inconnu : /f/p.json"},
      {{"engine", "formatByteSize", "/f/p.json"}, "Argument inconnu : /f/p.json"},
      {{"-x"}, "Argument inconnu : -x"},
      {{""}, "Argument inconnu : "},
  };
  for (const auto& c : cases) {
    Parsed p = parse(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_FALSE(p.ok) << what;
    EXPECT_EQ(p.error, c.error) << what;
  }
}

// Test-only delay of the automatic lock: whole seconds from 1 to a day, anything else
// refused before the program starts (a window that never locks would pass unnoticed).
TEST(CommandLine, AutoLockSecondsTakesOnlyAWholeNumberOfSeconds) {
  struct Case {
    std::string value;
    int seconds;  // 0: refused
  };
  const Case cases[] = {{"1", 1},   {"3", 3},     {"86400", 86400}, {"0", 0},  {"-5", 0},
                        {"2.5", 0}, {"86401", 0}, {"", 0},          {"3s", 0}, {"99999999999999999999", 0}};
  for (const auto& c : cases) {
    Parsed p = parse({"serve", "--auto-lock-seconds", c.value});
    EXPECT_EQ(p.ok, c.seconds != 0) << c.value;
    if (c.seconds) {
      EXPECT_EQ(p.options.autoLockSeconds, c.seconds) << c.value;
    } else {
      EXPECT_EQ(p.error, "Delai de verrouillage invalide (secondes, de 1 a 86400) : " + c.value) << c.value;
    }
  }
  EXPECT_FALSE(parse({"--auto-lock-seconds"}).ok);
  EXPECT_EQ(parse({}).options.autoLockSeconds, 0);
}

}  // namespace
}  // namespace ombrivel
