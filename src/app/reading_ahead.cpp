/*
 * Fills the analyses' per-document memos on a background thread, so that a screen drawn later
 * finds them ready. One Reader serves the whole program and owns both the thread and the vault
 * copy it reads. Starting again first stops and joins the previous run; stopping raises a flag
 * that readAll looks at between two steps. The mutex covers start, stop and wait, so one caller at
 * a time touches the thread handle.
 */
#include "app/reading_ahead.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "analysis/action_plan.h"
#include "analysis/assessment.h"
#include "analysis/dossier_screens.h"
#include "mobile/mobile_readers.h"
#include "practitioner/certificate_analysis.h"
#include "rights/decision_analysis.h"
#include "rights/pre_evaluation.h"

namespace ombrivel {

namespace {

// Every analysis that keeps per-document values, each a step: stopping waits for the
// step under way only.
void readAll(const Vault& vault, const std::atomic<bool>& stop) {
  DossierScore score;
  // Order counts here: the first step fills `score`, which the plan and rights steps read.
  const std::vector<std::function<void()>> steps = {
      [&] { score = dossierScore(vault); },
      [&] { explainDocumentsAhead(vault); },
      [&] { assistantPlan(vault, score); },
      [&] { dailyRealityLines(vault.documents); },
      [&] { preEvaluateRights(vault, score.missing); },
      [&] { analyzeDecisions(vault.documents); },
      [&] { analyseCertificate(vault); },
  };
  for (const auto& step : steps) {
    if (stop) return;
    step();
  }
}

class Reader {
 public:
  ~Reader() { stop(); }

  void start(Vault vault) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Must come before the flag is lowered, or the old run would carry on; assigning to a thread
    // that is still joinable would also end the program.
    stopLocked();
    stop_ = false;
    thread_ = std::thread([this, v = std::move(vault)] {
      try {
        readAll(v, stop_);
      } catch (...) {
        // Reading ahead only saves time: a failure shows when the section reads again.
      }
    });
  }

  void stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopLocked();
  }

  // Leaves the flag alone, so the steps run to their end.
  void wait() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (thread_.joinable()) thread_.join();
  }

 private:
  void stopLocked() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  std::mutex mutex_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

Reader& reader() {
  static Reader r;
  return r;
}

}  // namespace

void startReadingAhead(Vault vault) { reader().start(std::move(vault)); }
void stopReadingAhead() { reader().stop(); }
void waitForReadingAhead() { reader().wait(); }

}  // namespace ombrivel
