// Downloading and verifying a 100 MB update artefact from a local HTTPS server (test
// CA and signing key made here), set beside the same work done by the standard tools
// in the same run: `curl` fetching the file to disk, then `openssl pkeyutl -verify`
// checking its Ed25519 signature. Peak memory is reported for both: the artefact
// goes to disk as it arrives and is verified through a mapping, never copied whole
// into the program's memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "host/update_client.h"
#include "host/update_install.h"
#include "host/update_service.h"
#include "support/update_fixture.h"
#include "updates/update_manifest.h"
#include "updates/update_signature.h"

namespace ombrivel {
namespace {

constexpr std::size_t kArtefactBytes = 100u << 20;

struct Fixture {
  Fixture() {
    std::string bytes(kArtefactBytes, '\0');
    std::mt19937_64 rng(7);
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      std::uint64_t v = rng();
      std::memcpy(&bytes[i], &v, 8);
    }
    site.put("/build.bin", bytes);
    signature = key.sign(bytes);
    testing::writeFile(work.file("build.sig"), signature);
    // The same key as a PEM public key, for openssl.
    std::string der = std::string("\x30\x2a\x30\x05\x06\x03\x2b\x65\x70\x03\x21\x00", 12) + key.publicKey();
    testing::writeFile(work.file("pub.der"), der);
    Json manifest{{"version", "0.1.160-lab"},
                  {"platforms",
                   {{currentUpdatePlatform(),
                     {{"url", site.url("/build.bin")}, {"size", bytes.size()}, {"signature", encodeBase64(signature)}}}}}};
    std::filesystem::create_directories(site.root() + "/ombrivel-desktop/lab");
    site.put("/ombrivel-desktop/lab/latest.json", manifest.dump());
    updateSettings() = UpdateSettings{site.host(), site.caFile(), key.publicKey()};
    enableUpdateService(true);
    std::filesystem::create_directories(work.file("app"));
  }
  testing::TestSigningKey key;
  testing::LocalUpdateSite site;
  testing::TempDir work;
  std::string signature;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

long statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}
long peakRssKb() { return statusKb("VmHWM:"); }

void resetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

Json runJob(Json started) {
  std::string error;
  for (;;) {
    Json poll = pollUpdateJob(started.value("job", ""), error);
    if (!error.empty() || poll.value("done", false)) return poll;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void BM_OmbrivelDownloadAndVerify(benchmark::State& state) {
  Fixture& f = fixture();
  const std::string exe = f.work.file("app/ombrivel");
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    testing::writeFile(exe, "old");
    setInstalledExecutableForTesting(exe);
    Json checked = runJob(startUpdateCheck(error));
    const long before = peakRssKb();
    resetPeakRss();
    state.ResumeTiming();
    Json done = runJob(startUpdateInstall("0.1.160-lab", error));
    state.PauseTiming();
    if (!done.value("ok", false)) state.SkipWithError(done.dump().c_str());
    state.counters["peak_rss_MB"] = peakRssKb() / 1024.0;
    state.counters["rss_before_MB"] = before / 1024.0;
    state.counters["anon_after_MB"] = statusKb("RssAnon:") / 1024.0;
    state.counters["file_after_MB"] = statusKb("RssFile:") / 1024.0;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kArtefactBytes));
}

// Runs a command, returning its peak resident memory in kB (and fails the run on error).
long runTool(benchmark::State& state, std::vector<std::string> args) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError(("failed: " + args[0]).c_str());
  return usage.ru_maxrss;
}

void BM_CurlThenOpensslVerify(benchmark::State& state) {
  Fixture& f = fixture();
  const std::string out = f.work.file("curl.bin");
  long curlPeak = 0, opensslPeak = 0;
  for (auto _ : state) {
    curlPeak = runTool(state, {"curl", "-sS", "--fail", "--cacert", f.site.caFile(), "-o", out, f.site.url("/build.bin")});
    opensslPeak = runTool(state, {"openssl", "pkeyutl", "-verify", "-pubin", "-inkey", f.work.file("pub.der"),
                                  "-keyform", "DER", "-rawin", "-in", out, "-sigfile", f.work.file("build.sig")});
  }
  state.counters["curl_peak_rss_MB"] = curlPeak / 1024.0;
  state.counters["openssl_peak_rss_MB"] = opensslPeak / 1024.0;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kArtefactBytes));
}

BENCHMARK(BM_OmbrivelDownloadAndVerify)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_CurlThenOpensslVerify)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace ombrivel

BENCHMARK_MAIN();
