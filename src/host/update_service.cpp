/*
 * Runs update checks and installs on background threads and lets the interface follow them by
 * polling. Each start function registers a Job under a new id and detaches a thread that fills it;
 * pollUpdateJob hands over the events gathered so far and forgets the job once it has reported the
 * end. A check must succeed before an install, because the install takes its release from what the
 * check stored in Service. The service's mutex guards the job table, the version and that release,
 * while each Job has its own for its events and outcome.
 */
#include "host/update_service.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/clock.h"
#include "core/version.h"
#include "host/update_client.h"
#include "host/update_install.h"
#include "updates/update_flow.h"
#include "updates/update_manifest.h"
#include "updates/update_signature.h"
#include "updates/update_url.h"

namespace ombrivel {
namespace {

// Shared by the worker thread, which writes it, and the polling thread, which reads it. `ok`,
// `result` and `error` mean something only once `done` is set.
struct Job {
  std::mutex mu;
  std::vector<Json> events;
  bool done = false;
  bool ok = false;
  Json result;
  std::string error;

  void push(Json event) {
    std::lock_guard<std::mutex> lock(mu);
    // Only neighbouring Progress events merge, so their place between Started and Finished is
    // kept: pieces of 1000 and 500 bytes between two polls become one event of 1500. This bounds
    // the list however slowly the interface polls.
    if (!events.empty() && jsonText(event, "event") == "Progress" && jsonText(events.back(), "event") == "Progress") {
      events.back()["chunkLength"] =
          events.back()["chunkLength"].get<std::uint64_t>() + event["chunkLength"].get<std::uint64_t>();
      return;
    }
    events.push_back(std::move(event));
  }
  void finish(bool success, Json value, std::string why) {
    // The whole outcome is set under one lock, so a poll that sees `done` also sees the matching
    // result or error.
    std::lock_guard<std::mutex> lock(mu);
    done = true;
    ok = success;
    result = std::move(value);
    error = std::move(why);
  }
};

struct Service {
  std::mutex mu;
  // Atomic because it is read and set without taking `mu`.
  std::atomic<bool> enabled{false};
  std::string runningVersion = kAppVersion;
  // Shared pointers, since the worker keeps its own reference and may outlast the entry here.
  std::map<std::string, std::shared_ptr<Job>> jobs;
  std::uint64_t nextJob = 0;
  std::optional<SignedRelease> checked;  // the release the last check found
};

Service& service() {
  static Service s;
  return s;
}

constexpr const char* kUnavailable =
    "updater unavailable : le service de mise a jour signe n'existe que dans la fenetre de l'application.";

std::string newJob(std::shared_ptr<Job> job) {
  Service& s = service();
  std::lock_guard<std::mutex> lock(s.mu);
  // Ids count up from "1" and are not reused, so an old id cannot reach a newer job.
  std::string id = std::to_string(++s.nextJob);
  s.jobs[id] = std::move(job);
  return id;
}

void runCheck(const std::shared_ptr<Job>& job) {
  const std::string site = updateSettings().siteHost;
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
  const TextFetch read =
      fetchFirstManifest(signedManifestUrls(site), millis, "Aucune adresse de manifeste configuree.");
  if (!read.ok) return job->finish(false, Json(), read.error);
  SignedRelease release;
  std::string error;
  if (!parseSignedRelease(read.body, currentUpdatePlatform(), site, release, error))
    return job->finish(false, Json(), "Manifeste signe invalide : " + error);
  std::string running;
  {
    std::lock_guard<std::mutex> lock(service().mu);
    running = service().runningVersion;
    // Stored only after a successful parse: a failed check leaves the earlier release in place.
    service().checked = release;
  }
  // A release without an artefact is a successful check with nothing to offer; startUpdateInstall
  // refuses it as well.
  if (!release.artefact) return job->finish(true, Json{{"update", nullptr}}, "");
  Json update{{"version", release.version},
              {"currentVersion", running},
              {"body", release.notes},
              {"date", release.date}};
  job->finish(true, Json{{"update", update}}, "");
}

// Receives the artefact into `fd`, reporting progress; empty on success.
std::string receive(const std::shared_ptr<Job>& job, const SignedArtefact& a, int fd) {
  std::uint64_t written = 0;
  int writeErrno = 0;
  HttpGetOptions options;
  options.timeoutMs = kUpdateInstallTimeoutMs;
  options.maxBytes = a.size;  // not one byte more than the manifest announced
  HttpGetResult got = httpGet(
      a.url, options,
      [&](std::optional<std::uint64_t> length) {
        // `contentLength` stays null when the server announces no length, so the interface must
        // cope with an unknown total.
        Json started{{"event", "Started"}, {"contentLength", nullptr}};
        if (length) started["contentLength"] = *length;
        job->push(std::move(started));
      },
      [&](const char* data, std::size_t n) {
        writeErrno = writeChunk(fd, data, n);
        if (writeErrno != 0) return false;
        written += n;
        job->push(Json{{"event", "Progress"}, {"chunkLength", n}});
        return true;
      });
  using F = HttpGetResult::Failure;
  // The sink stops only on a failed write, so writeErrno is set in this case.
  if (got.failure == F::stopped) return "ecriture impossible : " + std::string(std::strerror(writeErrno));
  if (got.failure == F::status) return "telechargement impossible : HTTP " + got.detail;
  if (!got.ok()) return "telechargement impossible : " + got.detail;
  // maxBytes stops an answer that is too long; this catches one that is too short, such as 900
  // bytes out of 1000 announced.
  if (written != a.size)
    return "taille inattendue (" + std::to_string(written) + " octets recus, " + std::to_string(a.size) +
           " annonces) : rien n'a ete installe.";
  // Finished tells that the bytes have arrived, not that they are installed: the signature check
  // and the replacement still follow, and `done` is set after them.
  job->push(Json{{"event", "Finished"}});
  return "";
}

// `size` must be the file's true length, as reading a mapping past the end of its file raises
// SIGBUS; receive has compared the two before this is called. A size of zero makes mmap fail and
// so counts as invalid.
bool signatureValid(int fd, std::uint64_t size, const std::string& signature) {
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (map == MAP_FAILED) return false;
  madvise(map, size, MADV_SEQUENTIAL);
  bool ok = verifyEd25519(updateSettings().publicKey, static_cast<const unsigned char*>(map), size, signature);
  munmap(map, size);
  return ok;
}

// Refusals that need no network come first, so an old version or a read-only installation costs no
// download. After that `failure` carries the first error, and each later step runs only while it
// is empty.
void runInstall(const std::shared_ptr<Job>& job, const SignedRelease& release, const std::string& running) {
  if (!isNewerVersion(release.version, running))
    return job->finish(false, Json(), "Version identique ou plus ancienne refusee : rien n'a ete installe.");
  // startUpdateInstall has already made sure that the artefact is present.
  const SignedArtefact& a = *release.artefact;
  const std::string target = installedExecutable();
  std::string problem = replaceabilityProblem(target);
  if (!problem.empty()) return job->finish(false, Json(), problem);

  // The slash is kept: "/opt/app/ombrivel" gives "/opt/app/.ombrivel-update-XXXXXX". Staying in
  // the same folder matters because rename cannot cross file systems.
  std::string temp = target.substr(0, target.rfind('/') + 1) + ".ombrivel-update-XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0)
    return job->finish(false, Json(), "Fichier temporaire impossible a cote de l'application : " +
                                          std::string(std::strerror(errno)));
  std::string failure = receive(job, a, fd);
  if (failure.empty() && fsync(fd) != 0) failure = "ecriture impossible : " + std::string(std::strerror(errno));
  // Checked through the descriptor that received the bytes, before replaceExecutable touches the
  // installed file.
  if (failure.empty() && !signatureValid(fd, a.size, a.signature))
    failure = "Signature de la mise a jour invalide : fichier refuse, rien n'a ete installe.";
  close(fd);
  if (failure.empty()) failure = replaceExecutable(temp, target);
  if (!failure.empty()) {
    // After a success there is nothing to delete, since the rename has used up the temporary name.
    unlink(temp.c_str());
    return job->finish(false, Json(), failure);
  }
  job->finish(true, Json{{"installed", release.version}}, "");
}

}  // namespace

void enableUpdateService(bool enabled) { service().enabled = enabled; }
bool updateServiceEnabled() { return service().enabled; }

void setRunningVersionForTesting(const std::string& version) {
  std::lock_guard<std::mutex> lock(service().mu);
  service().runningVersion = version;
}

Json startUpdateCheck(std::string& error) {
  if (!service().enabled) {
    error = kUnavailable;
    return Json();
  }
  auto job = std::make_shared<Job>();
  std::string id = newJob(job);
  // The thread's copy of the pointer keeps the job alive whatever happens to the table.
  std::thread([job] { runCheck(job); }).detach();
  return Json{{"job", id}};
}

Json startUpdateInstall(const std::string& version, std::string& error) {
  if (!service().enabled) {
    error = kUnavailable;
    return Json();
  }
  std::optional<SignedRelease> release;
  std::string running;
  {
    std::lock_guard<std::mutex> lock(service().mu);
    // Copied under the lock, so a check that ends later cannot change the release being installed.
    release = service().checked;
    running = service().runningVersion;
  }
  // The version the interface asks for must be the one last checked, so what the user agreed to is
  // what gets installed.
  if (!release || release->version != version || !release->artefact) {
    error = "Aucune mise a jour verifiee pour la version " + version + ". Relancez la verification.";
    return Json();
  }
  auto job = std::make_shared<Job>();
  std::string id = newJob(job);
  std::thread([job, release = *release, running] { runInstall(job, release, running); }).detach();
  return Json{{"job", id}};
}

Json pollUpdateJob(const std::string& id, std::string& error) {
  std::shared_ptr<Job> job;
  {
    std::lock_guard<std::mutex> lock(service().mu);
    auto it = service().jobs.find(id);
    // Taking a reference lets the service lock go before the job's own lock is acquired.
    if (it != service().jobs.end()) job = it->second;
  }
  if (!job) {
    error = "Operation de mise a jour inconnue : " + id + ".";
    return Json();
  }
  std::lock_guard<std::mutex> lock(job->mu);
  // The events are moved out, so each is delivered once; the clear leaves the moved-from list in a
  // known empty state.
  Json out{{"events", Json(std::move(job->events))}, {"done", job->done}};
  job->events.clear();
  if (job->done) {
    out["ok"] = job->ok;
    if (job->ok) out["result"] = job->result;
    else out["error"] = job->error;
    // Here the service lock is taken while the job's is held. No other function holds them in the
    // opposite order, and that must stay so to avoid a deadlock. The local `job` keeps the mutex
    // alive past the erase, and a later poll with this id gets the unknown-operation error.
    std::lock_guard<std::mutex> jobs(service().mu);
    service().jobs.erase(id);
  }
  return out;
}

bool restartIntoUpdate(std::string& error) {
  // With the service off, requestRestart is not called at all, so the window stays open.
  if (!service().enabled || !requestRestart()) {
    error = "Redemarrage automatique indisponible : fermez puis rouvrez Ombrivel.";
    return false;
  }
  return true;
}

}  // namespace ombrivel
