// A save killed at any moment must leave the stored envelope whole: the one before
// the save or the one it was writing, and it must still open.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <random>

#include "vault/settings_store.h"
#include "vault/vault_crypto.h"
#include "vault_fixtures.h"

namespace ombrivel {
namespace {

using testing::sampleVault;
using testing::TempDir;

constexpr const char* kKey = "ombrivel.desktop.prototype.vault.v1";

int indexOf(const std::vector<std::string>& envelopes, const std::optional<std::string>& stored) {
  for (std::size_t i = 0; i < envelopes.size(); ++i)
    if (stored && *stored == envelopes[i]) return static_cast<int>(i);
  return -1;
}

TEST(SettingsStoreCrash, KilledSavesLeaveTheOldOrTheNewEnvelope) {
  const std::string password = "mot de passe maître";
  // Envelopes of different sizes (about 0.2, 1 and 0.5 MB), so a replacement changes
  // many pages and the file's length; made once, the point here is the store.
  std::vector<Vault> vaults{sampleVault(10, 4000), sampleVault(60, 4000), sampleVault(30, 4000)};
  std::vector<std::string> envelopes;
  for (const auto& v : vaults) envelopes.push_back(encryptVault(password, v));

  TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  SettingsStore(path).set(kKey, envelopes[0]);

  // Index of the envelope the child last finished writing, shared across fork.
  auto* lastDone = static_cast<std::atomic<int>*>(
      mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(lastDone, MAP_FAILED);

  std::mt19937 rng(20260612);
  std::uniform_int_distribution<int> delayUs(0, 40000);
  const int kKills = 220;
  int stored = 0, killedMidWrite = 0, newWon = 0;
  auto started = std::chrono::steady_clock::now();
  for (int round = 0; round < kKills; ++round) {
    lastDone->store(stored);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        SettingsStore store(path);
        for (int next = (stored + 1) % 3;; next = (next + 1) % 3) {
          store.set(kKey, envelopes[static_cast<std::size_t>(next)]);
          lastDone->store(next);
        }
      } catch (...) {
      }
      _exit(3);
    }
    usleep(static_cast<useconds_t>(delayUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself at round " << round;

    if (std::filesystem::exists(path + "-journal")) ++killedMidWrite;
    int done = lastDone->load();
    int found = indexOf(envelopes, SettingsStore(path).get(kKey));
    // Either the last completed save, or the one under way whose commit was durable
    // before the kill but whose completion the child had not yet recorded.
    ASSERT_TRUE(found == done || found == (done + 1) % 3)
        << "round " << round << ": stored envelope " << found << ", last completed " << done;
    if (found != done) ++newWon;
    stored = found;
    if (round % 40 == 0) EXPECT_EQ(toJson(decryptVault(password, *SettingsStore(path).get(kKey))),
                                   toJson(vaults[static_cast<std::size_t>(found)]));
  }
  munmap(lastDone, sizeof(std::atomic<int>));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ crash    ] " << kKills << " kills in " << seconds << " s, " << killedMidWrite
            << " left a hot journal, " << newWon << " found the save under way committed\n";
  // The kills must have landed inside transactions, or the test proves nothing.
  EXPECT_GT(killedMidWrite, kKills / 10);
}

}  // namespace
}  // namespace ombrivel
