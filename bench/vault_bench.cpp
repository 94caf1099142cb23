// Vault save and open on a large dossier (500 documents of 12 000 characters), set
// beside the floor measured in the same run: what no implementation can avoid (one
// key derivation, AES-GCM over the same bytes, the vault's JSON text written or read,
// the store writing or reading a text of the envelope's size). The same work done by
// WebCrypto in Node (bench/vault_webcrypto.mjs) runs at the end for comparison.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "fastest_of_runs.h"
#include "core/records.h"
#include "core/unicode.h"
#include "vault/settings_store.h"
#include "vault/vault_crypto.h"

namespace ombrivel {
namespace {

// Every store benchmark uses this key, and what they write is encrypted with kPassword, so Open
// can decrypt whatever the last writer left.
constexpr const char* kKey = "ombrivel.desktop.prototype.vault.v1";
const std::string kPassword = "mot de passe maître du banc";

// Every document carries the same 12,000-unit text, so the bodies alone give at least 6 MB of JSON
// (500 x 12,000).
Vault bigVault() {
  const std::string phrase =
      "Notification de décision de la CDAPH : le taux d'incapacité est évalué entre 50 et 79 %, "
      "l'allocation aux adultes handicapés est accordée pour une durée de cinq ans. Délai de recours : "
      "deux mois à compter de la réception. ";
  std::string text;
  while (utf16Length(text) < 12000) text += phrase;
  text = utf16Prefix(text, 12000);
  Vault v;
  v.version = "0.1.159-lab";
  v.createdAt = "2026-06-12T08:30:00.000Z";
  for (int i = 0; i < 500; ++i) {
    DossierDocument d;
    // The base number keeps the last group at 12 digits: document 7 ends in 100000000007.
    d.id = "3f2b8c1e-0000-4000-8000-" + std::to_string(100000000000 + i);
    d.name = "Courrier MDPH " + std::to_string(i) + ".pdf";
    d.type = "Décision MDPH";
    d.size = 240000 + i;
    d.addedAt = "2026-06-12T08:30:00.000Z";
    d.organization = "MDPH";
    d.detectedDate = "2026-05-02";
    d.urgency = Urgency::attention;
    d.notes = {"Délai de recours à vérifier"};
    d.suggestedActions = {"Relire la décision"};
    d.intents = {"MDPH_DECISION"};
    d.confidence = 0.82;
    d.ocrStatus = OcrStatus::success;
    d.ocrText = text;
    d.readingQuality = ReadingQuality::complete;
    // Set by hand to match the length of the cut above; change both together.
    d.extractedChars = 12000;
    d.pageCount = 3;
    d.needsReview = false;
    v.documents.push_back(std::move(d));
  }
  addTimelineEntry(v, "Coffre local créé");
  return v;
}

// Members are initialised in the order declared, so vault must stay first: plaintext and envelope
// are both made from it. The constructor body then clears what an earlier run left and stores the
// envelope, so reads find a value even when no write benchmark has run.
struct Fixture {
  Vault vault = bigVault();
  std::string plaintext = toJson(vault).dump();
  std::string envelope = encryptVault(kPassword, vault);
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "ombrivel-vault-bench";
  std::unique_ptr<SettingsStore> store;
  Fixture() {
    std::filesystem::remove_all(dir);
    store = std::make_unique<SettingsStore>((dir / "settings.sqlite").string());
    store->set(kKey, envelope);
  }
  // The store is destroyed before its directory is removed, so no database is deleted while still
  // open.
  ~Fixture() {
    store.reset();
    std::filesystem::remove_all(dir);
  }
};

// Built on the first call. Benchmarks that bind f before their loop keep this long setup out of
// their timing.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// Runs AES-256-GCM alone, with a constant key and IV, since only the time matters and callers
// discard the result. GCM adds no padding, so out needs just the input's length and the tag stays
// apart. Lengths are cast to int, so the input must stay under 2 GiB.
void gcm(bool encrypt, const std::string& in, std::string& out) {
  unsigned char key[32] = {1}, iv[12] = {2}, tag[16] = {0};
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n = 0;
  out.resize(in.size());
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  auto* i = reinterpret_cast<const unsigned char*>(in.data());
  if (encrypt) {
    EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, iv);
    EVP_EncryptUpdate(ctx, o, &n, i, static_cast<int>(in.size()));
    EVP_EncryptFinal_ex(ctx, o + n, &n);
    // The tag exists only once the final step has run.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, tag);
  } else {
    EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, iv);
    // The input is the plain JSON, not real ciphertext; GCM processes the bytes here all the same,
    // before any tag is checked.
    EVP_DecryptUpdate(ctx, o, &n, i, static_cast<int>(in.size()));
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, tag);
    benchmark::DoNotOptimize(EVP_DecryptFinal_ex(ctx, o + n, &n));  // the tag fails: the work is done
  }
  EVP_CIPHER_CTX_free(ctx);
}

// ---- the operations -----------------------------------------------------------------

void Save(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) f.store->set(kKey, encryptVault(kPassword, f.vault));
  state.counters["envelopeMB"] = static_cast<double>(f.envelope.size()) / 1e6;
}
// Dereferences the result of get without a check, relying on the fixture having stored a value
// under kKey.
void Open(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(decryptVault(kPassword, *f.store->get(kKey)));
}
// Leaves the store out, so main can set this figure beside Node's save time.
void EncryptOnly(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(encryptVault(kPassword, f.vault));
}
void DecryptOnly(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(decryptVault(kPassword, f.envelope));
}

// The envelope text alone, both ways: the only work above the floor.
void EnvelopeRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parseVaultEnvelope(fixture().envelope));
}
void EnvelopeWrite(benchmark::State& state) {
  // Parsed once before the loop, so only the writing is timed.
  VaultEnvelope e = parseVaultEnvelope(fixture().envelope);
  for (auto _ : state) benchmark::DoNotOptimize(writeVaultEnvelope(e));
}

// ---- the floor ----------------------------------------------------------------------

void FloorPbkdf2(benchmark::State& state) {
  // 32 bytes is the key length of AES-256. Salt and iteration count are the vault's own constants,
  // so this floor follows them if they change.
  unsigned char key[32];
  for (auto _ : state) {
    PKCS5_PBKDF2_HMAC(kPassword.data(), static_cast<int>(kPassword.size()),
                      reinterpret_cast<const unsigned char*>(kVaultSalt), static_cast<int>(std::strlen(kVaultSalt)),
                      kVaultIterations, EVP_sha256(), 32, key);
    benchmark::DoNotOptimize(key);
  }
}
void FloorGcmEncrypt(benchmark::State& state) {
  // Declared outside the loop so that later iterations reuse its memory instead of timing an
  // allocation.
  std::string out;
  for (auto _ : state) gcm(true, fixture().plaintext, out);
  state.counters["plaintextMB"] = static_cast<double>(fixture().plaintext.size()) / 1e6;
}
void FloorGcmDecrypt(benchmark::State& state) {
  std::string out;
  for (auto _ : state) gcm(false, fixture().plaintext, out);
}
void FloorJsonWrite(benchmark::State& state) {
  // Counts building the JSON tree as well as turning it into text.
  for (auto _ : state) benchmark::DoNotOptimize(toJson(fixture().vault).dump());
}
void FloorJsonRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vaultFromJson(Json::parse(fixture().plaintext)));
}
void FloorStoreWrite(benchmark::State& state) {
  Fixture& f = fixture();
  // Two different texts in turn: SQLite skips pages whose bytes did not change, so
  // writing the same text again would cost almost nothing.
  const std::string other = encryptVault(kPassword, f.vault);
  bool flip = false;
  // flip is toggled before it is tested, so the writes go other, envelope, other, and so on.
  for (auto _ : state) f.store->set(kKey, (flip = !flip) ? other : f.envelope);
}
void FloorStoreRead(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.store->get(kKey));
}

// Keeps every result's real time per iteration, in milliseconds, by name.

std::map<std::string, double> runNode(const std::string& vaultFile) {
  // Finds the script beside this source file, so the path recorded at build time must still be
  // valid when the benchmark runs.
  std::filesystem::path script = std::filesystem::path(__FILE__).parent_path() / "vault_webcrypto.mjs";
  std::string command = "node " + script.string() + " " + vaultFile;
  std::map<std::string, double> out;
  FILE* p = popen(command.c_str(), "r");
  // A missing node is usually not caught here, because popen starts a shell successfully; it shows
  // up later as empty output.
  if (!p) return out;
  std::string text;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
  pclose(p);
  // With exceptions turned off, empty or malformed output gives a discarded value, which is not an
  // object, so the map stays empty and main reports the comparison as unavailable.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it->is_number()) out[it.key()] = it->get<double>();
  return out;
}

}  // namespace
}  // namespace ombrivel

int main(int argc, char** argv) {
  using namespace ombrivel;
  // These names are also the keys used to look up results below, so a rename must be made in both
  // places.
  for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
           {"Save", Save},
           {"Open", Open},
           {"EncryptOnly", EncryptOnly},
           {"DecryptOnly", DecryptOnly},
           {"EnvelopeRead", EnvelopeRead},
           {"EnvelopeWrite", EnvelopeWrite},
           {"FloorPbkdf2", FloorPbkdf2},
           {"FloorGcmEncrypt", FloorGcmEncrypt},
           {"FloorGcmDecrypt", FloorGcmDecrypt},
           {"FloorJsonWrite", FloorJsonWrite},
           {"FloorJsonRead", FloorJsonRead},
           {"FloorStoreWrite", FloorStoreWrite},
           {"FloorStoreRead", FloorStoreRead},
       })
    bench::registerFastestOfFive(name, fn, 0.5);
  benchmark::Initialize(&argc, argv);
  bench::FastestRuns collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  // A ratio of 1.00 means the operation costs no more than its floor: 198 ms over 165 ms gives
  // 1.20. A zero divisor gives 0 instead of infinity.
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
  std::printf("\nvault JSON %.1f MB, envelope %.1f MB\n", fixture().plaintext.size() / 1e6,
              fixture().envelope.size() / 1e6);
  // Wall time counts the store's disk syncs; processor time is steadier on a shared machine.
  for (auto* clock : {&collector.ms, &collector.cpuMs}) {
    auto& c = *clock;
    const char* label = clock == &collector.ms ? "wall" : "cpu ";
    // Adds up separately measured steps, for example 100 + 5 + 40 + 20 = 165 ms. EnvelopeRead and
    // EnvelopeWrite stay out of both sums.
    double saveFloor = c["FloorPbkdf2"] + c["FloorGcmEncrypt"] + c["FloorJsonWrite"] + c["FloorStoreWrite"];
    double openFloor = c["FloorStoreRead"] + c["FloorPbkdf2"] + c["FloorGcmDecrypt"] + c["FloorJsonRead"];
    std::printf("%s: save %.1f ms / floor %.1f ms = %.2f;  open %.1f ms / floor %.1f ms = %.2f\n", label, c["Save"],
                saveFloor, ratio(c["Save"], saveFloor), c["Open"], openFloor, ratio(c["Open"], openFloor));
  }
  auto& m = collector.ms;

  std::string vaultFile = (fixture().dir / "vault.json").string();
  // The temporary stream closes at the end of this statement, so the file is complete before node
  // reads it. It lies in the fixture's directory and is removed with it.
  std::ofstream(vaultFile, std::ios::binary) << fixture().plaintext;
  auto node = runNode(vaultFile);
  if (node.empty()) {
    std::printf("Node WebCrypto comparison unavailable (node missing or failed)\n");
  } else {
    // A figure absent from the script's output reads as 0 here, because operator[] inserts a zero.
    std::printf("node: vault JSON %.1f MB, pbkdf2 %.1f ms, save %.1f ms, open %.1f ms\n",
                node["plaintextBytes"] / 1e6, node["pbkdf2Ms"], node["saveMs"], node["openMs"]);
    std::printf("encrypt+envelope %.1f ms vs WebCrypto %.1f ms = %.2f\n", m["EncryptOnly"], node["saveMs"],
                ratio(m["EncryptOnly"], node["saveMs"]));
    std::printf("envelope+decrypt %.1f ms vs WebCrypto %.1f ms = %.2f\n", m["DecryptOnly"], node["openMs"],
                ratio(m["DecryptOnly"], node["openMs"]));
  }
  benchmark::Shutdown();
  return 0;
}
