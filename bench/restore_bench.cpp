// Restoring a large dossier's backup (500 letters of 20 000 characters, a backup file
// of about 38 MB), step by step, each set beside a floor measured in the same run:
//   bridge     the chosen file reaching the interface: as its own bytes (the browser
//              page's way) against the same file escaped into a JSON message and parsed
//              back (the desktop window's way, and the browser's before);
//   backup     the backup file read and its envelope checked, against a plain JSON
//              parse of the same bytes and a bare copy of them;
//   store      the envelope written to the settings store, against the same bytes
//              written to a file and synced;
//   unlock     the stored envelope read and opened, against its floor (one key
//              derivation, AES-GCM over the bytes, a plain parse of the vault's JSON).
//
//   nice -n 19 build/bench_restore_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "fastest_of_runs.h"
#include "core/clock.h"
#include "host/file_answer.h"
#include "synthetic_dossier.h"
#include "vault/backup.h"
#include "vault/settings_store.h"
#include "vault/vault_crypto.h"

namespace ombrivel {
namespace {

constexpr const char* kKey = "ombrivel.desktop.prototype.vault.v1";
const std::string kPassword = "un mot de passe";

struct Fixture {
  Vault vault = bench::vaultOf(500, 20000);
  std::string plaintext = toJson(vault).dump();
  std::string envelope = encryptVault(kPassword, vault);
  std::string otherEnvelope = encryptVault(kPassword, vault);  // same size, other bytes
  std::string backup = buildBackupText(envelope, now());
  // The answer message the page posts when it sends the file's text.
  std::string bridgeMessage =
      Json{{"type", "answer"},
           {"value", Json{{"name", "sauvegarde.json"}, {"type", "application/json"}, {"size", backup.size()}, {"text", backup}}}}
          .dump();
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "ombrivel-restore-bench";
  std::unique_ptr<SettingsStore> store;
  Fixture() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = std::make_unique<SettingsStore>((dir / "settings.sqlite").string());
    store->set(kKey, envelope);
  }
  ~Fixture() {
    store.reset();
    std::filesystem::remove_all(dir);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// ---- the steps ------------------------------------------------------------------------

void BridgeFileBody(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::string body = fixture().backup;  // the received body, which the answer takes over
    state.ResumeTiming();
    Json message = fileAnswerMessage(std::move(body), "sauvegarde.json", "application/json");
    benchmark::DoNotOptimize(message);
  }
}
void BridgeJsonMessage(benchmark::State& state) {
  for (auto _ : state) {
    Json message = parseUntrustedJson(fixture().bridgeMessage);
    std::string text = jsonText(message["value"], "text");
    benchmark::DoNotOptimize(text);
  }
}
void ParseBackup(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::string text = fixture().backup;  // the chosen file's text, which the restore takes over
    state.ResumeTiming();
    benchmark::DoNotOptimize(parseBackup(std::move(text)));
  }
  state.counters["backupMB"] = static_cast<double>(fixture().backup.size()) / 1e6;
}
void StoreWrite(benchmark::State& state) {
  Fixture& f = fixture();
  // Two different texts in turn: SQLite skips pages whose bytes did not change.
  bool flip = false;
  for (auto _ : state) f.store->set(kKey, (flip = !flip) ? f.otherEnvelope : f.envelope);
}
void Unlock(benchmark::State& state) {
  Fixture& f = fixture();
  f.store->set(kKey, f.envelope);
  for (auto _ : state) benchmark::DoNotOptimize(decryptVault(kPassword, *f.store->get(kKey)));
}

// ---- the floors -----------------------------------------------------------------------

void FloorCopy(benchmark::State& state) {
  for (auto _ : state) {
    std::string copy = fixture().backup;
    benchmark::DoNotOptimize(copy.data());
  }
}
void FloorJsonParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(fixture().backup));
}
void FloorFileWrite(benchmark::State& state) {
  const std::string path = (fixture().dir / "floor.bin").string();
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::string& bytes = fixture().envelope;
    for (std::size_t at = 0; at < bytes.size();) {
      ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::fdatasync(fd);
    ::close(fd);
  }
}
void FloorStoreRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(fixture().store->get(kKey));
}
void FloorPbkdf2(benchmark::State& state) {
  unsigned char key[32];
  for (auto _ : state) {
    PKCS5_PBKDF2_HMAC(kPassword.data(), static_cast<int>(kPassword.size()),
                      reinterpret_cast<const unsigned char*>(kVaultSalt), static_cast<int>(std::strlen(kVaultSalt)),
                      kVaultIterations, EVP_sha256(), 32, key);
    benchmark::DoNotOptimize(key);
  }
}
void FloorGcmDecrypt(benchmark::State& state) {
  const std::string& in = fixture().plaintext;
  std::string out(in.size(), '\0');
  unsigned char key[32] = {1}, iv[12] = {2}, tag[16] = {0};
  for (auto _ : state) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, iv);
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, tag);
    benchmark::DoNotOptimize(EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &n));
    EVP_CIPHER_CTX_free(ctx);
  }
}
void FloorVaultJsonParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vaultFromJson(Json::parse(fixture().plaintext)));
}

// Keeps the fastest repetition's real time per iteration, in milliseconds, by name.

}  // namespace
}  // namespace ombrivel

int main(int argc, char** argv) {
  using namespace ombrivel;
  for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
           {"BridgeFileBody", BridgeFileBody},
           {"BridgeJsonMessage", BridgeJsonMessage},
           {"ParseBackup", ParseBackup},
           {"StoreWrite", StoreWrite},
           {"Unlock", Unlock},
           {"FloorCopy", FloorCopy},
           {"FloorJsonParse", FloorJsonParse},
           {"FloorFileWrite", FloorFileWrite},
           {"FloorStoreRead", FloorStoreRead},
           {"FloorPbkdf2", FloorPbkdf2},
           {"FloorGcmDecrypt", FloorGcmDecrypt},
           {"FloorVaultJsonParse", FloorVaultJsonParse},
       })
    bench::registerFastestOfFive(name, fn, 0.3);
  benchmark::Initialize(&argc, argv);
  bench::FastestRuns collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  auto& m = collector.ms;
  auto line = [&](const char* what, const char* step, double floor, const char* floorName) {
    if (!m.count(step) || floor <= 0) return;
    std::printf("%-8s %-18s %8.1f ms / %-26s %8.1f ms = %.2f\n", what, step, m[step], floorName, floor, m[step] / floor);
  };
  std::printf("\nbackup %.1f MB, envelope %.1f MB, vault JSON %.1f MB\n", fixture().backup.size() / 1e6,
              fixture().envelope.size() / 1e6, fixture().plaintext.size() / 1e6);
  line("bridge", "BridgeFileBody", m["BridgeJsonMessage"], "BridgeJsonMessage (peer)");
  line("backup", "ParseBackup", m["FloorJsonParse"], "FloorJsonParse");
  line("backup", "ParseBackup", m["FloorCopy"], "FloorCopy");
  line("store", "StoreWrite", m["FloorFileWrite"], "FloorFileWrite");
  line("unlock", "Unlock", m["FloorStoreRead"] + m["FloorPbkdf2"] + m["FloorGcmDecrypt"] + m["FloorVaultJsonParse"],
       "read+pbkdf2+gcm+vault parse");
  benchmark::Shutdown();
  return 0;
}
