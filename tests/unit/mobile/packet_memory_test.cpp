// Peak memory of reading and importing crafted packets, each in a child process so
// that what one case frees cannot hide what the next one takes.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "analysis/classifier.h"
#include "core/records.h"
#include "mobile/packet_import.h"

namespace ombrivel {
namespace {

const char* kNow = "2026-06-12T10:00:00.000Z";
constexpr std::size_t kMiB = 1024 * 1024;

// A /proc/self/status line in kB.
std::size_t statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stoul(line.substr(std::string(field).size()));
  return 0;
}

// Bytes the import took above what the process held before it, at its peak; exit code
// 2 when the peak could not be reset (no /proc), so the test says so instead of passing.
std::size_t peakOfImport(const std::string& text, std::size_t* documents) {
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) return 0;
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFd[0]);
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const std::size_t before = statusKb("VmRSS:");
    MobileImportPlan plan = planMobileImport(text, kNow);
    Vault vault;
    auto added = importMobilePacketsInto(vault, plan.packets, plan.warnings, kNow, classifyDocument);
    const std::size_t peak = statusKb("VmHWM:");
    std::size_t answer[2] = {(peak - before) * 1024, added.size()};
    ssize_t written = ::write(pipeFd[1], answer, sizeof answer);
    ::_exit(before == 0 || peak < before || written != sizeof answer ? 2 : 0);
  }
  ::close(pipeFd[1]);
  std::size_t answer[2] = {0, 0};
  ssize_t got = ::read(pipeFd[0], answer, sizeof answer);
  ::close(pipeFd[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == sizeof answer) << "the child could not measure";
  *documents = answer[1];
  return answer[0];
}

std::string withDocuments(Json packet, std::size_t count, const Json& document) {
  packet["documents"] = Json::array();
  for (std::size_t i = 0; i < count; ++i) packet["documents"].push_back(document);
  return packet.dump();
}

TEST(PacketMemory, PeakStaysWithinFourTimesThePacketPlus60MiB) {
  auto padded = [](std::size_t bytes, std::size_t documents, const char* where) {
    Json packet = {{"schema", "ombrivel.mobile-transfer.v1"}, {"appVersion", "0.1.120"}};
    if (std::string(where) == "unknown member") packet["padding"] = std::string(bytes, 'x');
    else packet["voiceExtraction"] = {{"cleanedText", std::string(bytes, 'a')}};
    return withDocuments(packet, documents, Json::object());
  };
  std::string letter;
  while (letter.size() < 5000) letter += "Caisse primaire : vos indemnités journalières sont versées jusqu'au 30 juin. ";
  struct Case {
    const char* why;
    std::string text;
    std::size_t documents;
  };
  const Case cases[] = {
      {"2 MB beside 200 empty documents", padded(2 * kMiB, 200, "unknown member"), 200},
      {"4 MB beside 250 empty documents", padded(4 * kMiB, 250, "unknown member"), 250},
      {"12 MB beside 400 empty documents", padded(12 * kMiB, 400, "unknown member"), 400},
      {"2 MB of dictation the documents would repeat", padded(2 * kMiB, 200, "voice extraction"), 200},
      {"25 MiB of 5 000 letters",
       withDocuments({{"appVersion", "0.1.120"}}, 5000, {{"name", "courrier.txt"}, {"ocr_text", letter}}), 5000},
  };
  for (const Case& c : cases) {
    std::size_t documents = 0;
    const std::size_t peak = peakOfImport(c.text, &documents);
    EXPECT_EQ(documents, c.documents) << c.why;
    std::printf("%s: %zu MiB at the peak\n", c.why, peak / kMiB);
    EXPECT_LE(peak, 4 * c.text.size() + 60 * kMiB)
        << c.why << ": " << peak / kMiB << " MiB at the peak for " << c.text.size() / kMiB << " MiB of packet";
  }
}

}  // namespace
}  // namespace ombrivel
