// Entry point: the desktop window, the browser-mode server, or one engine call.
#include <chrono>
#include <cstdlib>
#include <unistd.h>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/heap_tuning.h"
#include "core/version.h"
#include "host/engine_command.h"
#include "host/instance_lock.h"
#include "host/options.h"
#include "host/update_client.h"
#include "host/update_install.h"
#include "updates/update_signature.h"

namespace ombrivel {
int runServe(const Options& options);
int runDesktop(const Options& options, int argc, char** argv);
#ifndef OMBRIVEL_WITH_DESKTOP
// Built without GTK/WebKitGTK: only the browser mode and the engine command exist.
int runDesktop(const Options&, int, char**) {
  std::cerr << "Cette version est construite sans fenetre de bureau. Utilisez : ombrivel serve\n";
  return 1;
}
#endif
}  // namespace ombrivel

int main(int argc, char** argv) {
  using namespace ombrivel;
  // No OpenMP thread limit is set here: each OCR reader turns Tesseract's parallel loops
  // off on its own thread before reading (OcrSession), which is what keeps them from
  // spinning, and starting again to set the variable cost a second load of every library.
  keepLargeBlocksInHeap();
  Options options;
  std::string error;
  if (!parseOptions(argc, argv, options, error)) {
    std::cerr << error << "\n" << usageText();
    return 2;
  }
  if (options.showHelp) {
    std::cout << usageText();
    return 0;
  }
  rememberInstalledExecutable(argc, argv);
  UpdateSettings& updates = updateSettings();
  if (!options.updateSite.empty()) updates.siteHost = options.updateSite;
  if (!options.updateCa.empty()) updates.caFile = options.updateCa;
  if (!options.updateKey.empty()) {
    auto key = decodeBase64(options.updateKey);
    if (!key || key->size() != kEd25519PublicKeyBytes) {
      std::cerr << "Cle de mise a jour invalide (base64 de 32 octets attendu).\n";
      return 2;
    }
    updates.publicKey = *key;
  }
  if (!options.now.empty()) {
    TimePoint start;
    parseIsoTime(options.now, start);  // parseOptions has checked it
    const auto origin = std::chrono::steady_clock::now();
    setClockForTesting([start, origin] {
      return start + std::chrono::duration_cast<TimePoint::duration>(std::chrono::steady_clock::now() - origin);
    });
  }
  if (options.showVersion) {
    std::cout << "Ombrivel Desktop " << kAppVersion << "\n";
    return 0;
  }
  if (options.command == "engine") return runEngineCommand(options.engineName, std::cin, std::cout, std::cerr);
  startIdleHeapTrim();
  if (options.command == "serve") {
    // Checked before any port is bound, so the browser never opens on an instance
    // that is about to give up.
    std::string lockError;
    std::unique_ptr<InstanceLock> lock = InstanceLock::acquire(options.dataDir, lockError);
    if (!lock) {
      std::cerr << lockError << "\n";
      return 1;
    }
    return runServe(options);
  }
  int status = runDesktop(options, argc, argv);
  // An installed update asked for a restart: the window is closed, the data directory
  // unlocked and the settings store shut, so the new build starts as on any launch.
  if (restartRequested()) {
    execInstalledExecutable();
    std::cerr << "Redemarrage impossible apres la mise a jour : relancez Ombrivel.\n";
    return 1;
  }
  return status;
}
