// Envelopes cross between this program and a web page using WebCrypto (played by
// Node's crypto.subtle) in both directions, through `ombrivel engine`.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "vault/vault_crypto.h"
#include "vault_fixtures.h"

namespace ombrivel {
namespace {

using testing::readText;
using testing::sampleVault;
using testing::TempDir;
using testing::writeText;

// Built from the source directory fixed at compile time, so the script is found whatever directory
// the test runs from.
const std::string kScript = std::string(OMBRIVEL_SOURCE_DIR) + "/tests/unit/vault/webcrypto_compat.mjs";
// Both sides must turn this text into the same bytes before deriving a key, which an ASCII
// password would not put to the test.
const std::string kPassword = "mot de passe maître 🔐 «été»";

struct Outcome {
  int exitCode;
  std::string out, err;
};

// Runs a shell command with its three streams tied to files in dir. Each call overwrites those
// files, so their text is read into the Outcome before returning and earlier results stay valid.
Outcome run(const TempDir& dir, const std::string& command, const std::string& input = "") {
  writeText(dir.file("stdin"), input);
  int status = std::system((command + " < " + dir.file("stdin") + " > " + dir.file("stdout") + " 2> " +
                            dir.file("stderr"))
                               .c_str());
  // std::system gives a wait status, not an exit code. A shell that did not exit normally yields
  // -1, a value none of the tests expects.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(dir.file("stdout")), readText(dir.file("stderr"))};
}

// The arguments travel as JSON on standard input, which spares them shell quoting and command
// length limits.
Outcome engine(const TempDir& dir, const char* name, const Json& args) {
  return run(dir, std::string(OMBRIVEL_BINARY) + " engine " + name, args.dump());
}

Outcome page(const TempDir& dir, const std::string& mode, const std::string& password, const std::string& data,
         const std::string& ivJson = "") {
  writeText(dir.file("password"), password);
  writeText(dir.file("data"), data);
  std::string command = "node " + kScript + " " + mode + " " + dir.file("password") + " " + dir.file("data");
  // Single quotes keep the shell from treating the brackets of the list as a file name pattern.
  if (!ivJson.empty()) command += " '" + ivJson + "'";
  return run(dir, command);
}

class WebCryptoCompat : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a machine without node
    // reports a failure and not a silent pass.
    if (std::system("node --version > /dev/null 2>&1") != 0) FAIL() << "node is needed for this test";
  }
  TempDir dir;
  Vault vault = sampleVault(5, 3000);
};

TEST_F(WebCryptoCompat, PageOpensWhatTheProgramWrites) {
  // The iv includes 0 and 255, the two ends of a byte.
  Json iv = {7, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  Outcome saved = engine(dir, "encryptVault", {{"password", kPassword}, {"vault", toJson(vault)}, {"iv", iv}});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  // The engine prints the envelope as a JSON string, so one parse removes the quoting and leaves
  // the envelope's own text.
  std::string envelope = Json::parse(saved.out).get<std::string>();

  Outcome opened = page(dir, "decrypt", kPassword, envelope);
  ASSERT_EQ(opened.exitCode, 0) << opened.err;
  EXPECT_EQ(Json::parse(opened.out), toJson(vault));

  // Same password, vault and iv: the page writes the very same bytes.
  Outcome pageSaved = page(dir, "encrypt", kPassword, toJson(vault).dump(), iv.dump());
  ASSERT_EQ(pageSaved.exitCode, 0) << pageSaved.err;
  // Members are compared one by one because updatedAt may differ between the two writers.
  Json ours = Json::parse(envelope), theirs = Json::parse(pageSaved.out);
  EXPECT_EQ(ours["iv"], theirs["iv"]);
  EXPECT_EQ(ours["payload"], theirs["payload"]);

  Outcome refused = page(dir, "decrypt", kPassword + "!", envelope);
  EXPECT_EQ(refused.exitCode, 1);
  // OperationError is the name WebCrypto gives a failed decryption, so this tells a refused tag
  // from a script that broke for another reason.
  EXPECT_NE(refused.err.find("OperationError"), std::string::npos) << refused.err;
}

TEST_F(WebCryptoCompat, ProgramOpensWhatThePageWrites) {
  Outcome saved = page(dir, "encrypt", kPassword, toJson(vault).dump());
  ASSERT_EQ(saved.exitCode, 0) << saved.err;

  Outcome opened = engine(dir, "decryptVault", {{"password", kPassword}, {"envelope", saved.out}});
  ASSERT_EQ(opened.exitCode, 0) << opened.err;
  // Unlike encryptVault, this operation prints the vault object itself, so a single parse gives
  // the value to compare.
  EXPECT_EQ(Json::parse(opened.out), toJson(vault));

  Outcome refused = engine(dir, "decryptVault", {{"password", "autre mot de passe"}, {"envelope", saved.out}});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err, "Déchiffrement impossible : mot de passe incorrect ou données chiffrées modifiées.\n");
}

TEST_F(WebCryptoCompat, EngineRefusesBadArguments) {
  // Covers a missing password, a vault given as a string instead of an object, an iv that is too
  // short or holds 300, a missing envelope, and an envelope whose iv has one byte. Only exit code
  // 2 and some text on standard error are required, so the wording may change freely.
  struct Case {
    const char* name;
    Json args;
  } cases[] = {
      {"encryptVault", {{"vault", Json::object()}}},
      {"encryptVault", {{"password", "12345678"}, {"vault", "{}"}}},
      {"encryptVault", {{"password", "12345678"}, {"vault", Json::object()}, {"iv", {1, 2, 3}}}},
      {"encryptVault", {{"password", "12345678"}, {"vault", Json::object()}, {"iv", Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 300})}}},
      {"decryptVault", {{"password", "12345678"}}},
      {"decryptVault", {{"password", "12345678"}, {"envelope", "{\"iv\":[1]}"}}},
  };
  for (const auto& c : cases) {
    Outcome r = engine(dir, c.name, c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args.dump();
    EXPECT_FALSE(r.err.empty()) << c.args.dump();
  }
}

}  // namespace
}  // namespace ombrivel
