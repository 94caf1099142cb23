// The intake's engine functions through `ombrivel engine NAME`, as a script calls them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/json.h"
#include "fixtures.h"

namespace ombrivel {
namespace {

struct EngineRun {
  int exitCode;
  std::string out;
};

// The arguments go through a file redirected to stdin, so the quotes in the JSON never have to
// survive the shell. 2>&1 folds stderr into `out`: a failing ASSERT can then print the program's
// message, and a successful call must print nothing but its JSON, since the tests parse the whole
// output.
EngineRun runEngine(const std::string& name, const Json& args, const testing::TempDir& dir) {
  testing::writeFile(dir.file("args.json"), args.dump());
  const std::string cmd = std::string(OMBRIVEL_BINARY) + " engine " + name + " < " + dir.file("args.json") + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, not the exit code; on Linux an exit with 2 comes back as 512, and
  // WEXITSTATUS turns it into 2 again.
  return {WEXITSTATUS(status), out};
}

TEST(IntakeEngines, ReadAndClassifyLocalFiles) {
  testing::TempDir dir;
  testing::writeFile(dir.file("note.txt"), "Courrier de la CPAM du 05/06/2025 : pension d'invalidité.");
  testing::writeFile(dir.file("avis.pdf"), testing::makeTextPdf({{"MDPH - notification de refus"}, {"Page deux"}}));

  EngineRun text = runEngine("readFileText", {{"path", dir.file("note.txt")}}, dir);
  ASSERT_EQ(text.exitCode, 0) << text.out;
  Json r = Json::parse(text.out);
  EXPECT_EQ(r["status"], "success");
  EXPECT_EQ(r["readingQuality"], "uncertain");
  // Characters are counted, not bytes: the note is 58 bytes long because its one "é" takes two in
  // UTF-8.
  EXPECT_EQ(r["extractedChars"], 57);
  EXPECT_FALSE(r.contains("pageCount"));

  EngineRun pdf = runEngine("readFileText", {{"path", dir.file("avis.pdf")}, {"mimeType", "application/pdf"}}, dir);
  ASSERT_EQ(pdf.exitCode, 0) << pdf.out;
  // Pages are joined by one blank line.
  EXPECT_EQ(Json::parse(pdf.out)["text"], "MDPH - notification de refus\n\nPage deux");
  EXPECT_EQ(Json::parse(pdf.out)["pageCount"], 2);

  EngineRun missing = runEngine("readFileText", {{"path", dir.file("absent.pdf")}}, dir);
  // A file that cannot be found is an answer, not a misuse of the command: the exit code stays 0
  // and the failure is told in the JSON.
  ASSERT_EQ(missing.exitCode, 0) << missing.out;
  EXPECT_EQ(Json::parse(missing.out)["status"], "failed");
  EXPECT_EQ(Json::parse(missing.out)["error"], "Fichier introuvable.");

  EngineRun doc = runEngine("readAndClassifyFile", {{"path", dir.file("note.txt")}}, dir);
  ASSERT_EQ(doc.exitCode, 0) << doc.out;
  Json d = Json::parse(doc.out);
  EXPECT_EQ(d["name"], "note.txt");
  // 05/06/2025 is read day first, as 5 June.
  EXPECT_EQ(d["detectedDate"], "2025-06-05");
  EXPECT_EQ(d["ocrStatus"], "success");
  EXPECT_EQ(d["needsReview"], true);  // under 180 characters: to be reread
}

TEST(IntakeEngines, CheckFileAndItsArguments) {
  testing::TempDir dir;
  EngineRun ok = runEngine("checkFile", {{"name", "Avis.PDF"}, {"size", 1200}}, dir);
  EXPECT_EQ(Json::parse(ok.out), (Json{{"accepted", true}}));
  // A known key is the lower-cased name, "::" and the size, so "Avis.PDF" with 1200 bytes matches
  // this one.
  EngineRun dup = runEngine("checkFile", {{"name", "Avis.PDF"}, {"size", 1200}, {"knownKeys", {"avis.pdf::1200"}}}, dir);
  EXPECT_EQ(Json::parse(dup.out)["code"], "duplicate_file");
  // A negative, a fractional and a textual size are malformed arguments, which exit with 2, while
  // a refused file is reported in the JSON.
  for (const Json& size : {Json(-1), Json(1.5), Json("12")}) {
    SCOPED_TRACE(size.dump());
    EXPECT_EQ(runEngine("checkFile", {{"name", "a.pdf"}, {"size", size}}, dir).exitCode, 2);
  }
  // Leaving out `path` exits with 2, unlike a path that leads to no file, which exits with 0
  // above.
  EXPECT_EQ(runEngine("readFileText", Json::object(), dir).exitCode, 2);
}

}  // namespace
}  // namespace ombrivel
