/*
 * Finds, replaces and restarts the program's own executable. rememberInstalledExecutable has to
 * run first, since the path and arguments it stores are what the later steps work on.
 * replaceExecutable then swaps in a finished temporary file, and requestRestart lets the
 * registered handler close the program so that execInstalledExecutable can start the new build.
 */
#include "host/update_install.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace ombrivel {
namespace {

std::string gInstalled;
std::vector<std::string> gArguments;
RestartHandler gRestartHandler = nullptr;
std::atomic<bool> gRestartRequested{false};

// "/opt/app/ombrivel" gives "/opt/app", "/ombrivel" gives "/", and a bare "ombrivel" gives ".".
std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void rememberInstalledExecutable(int argc, char** argv) {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  gInstalled = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
  gArguments.assign(argv, argv + argc);
}

const std::string& installedExecutable() { return gInstalled; }
void setInstalledExecutableForTesting(const std::string& path) { gInstalled = path; }
const std::vector<std::string>& startArguments() { return gArguments; }

std::string replaceabilityProblem(const std::string& path) {
  const std::string advice = "Mettez Ombrivel à jour avec le gestionnaire de paquets du système.";
  if (path.empty()) return "Emplacement de l'application introuvable. " + advice;
  // The system's package manager owns /usr; a file or folder without its owner's write
  // bit was made read-only on purpose (even when the user is root and could write).
  struct stat file, folder;
  // A failed stat counts as read-only, and the short-circuit keeps the mode bits from being read
  // out of an unfilled structure.
  const bool readOnly = stat(path.c_str(), &file) != 0 || stat(folderOf(path).c_str(), &folder) != 0 ||
                        !(file.st_mode & S_IWUSR) || !(folder.st_mode & S_IWUSR);
  if (path.rfind("/usr/", 0) == 0 || readOnly || access(path.c_str(), W_OK) != 0 ||
      access(folderOf(path).c_str(), W_OK | X_OK) != 0)
    return "L'application installée (" + path + ") n'est pas modifiable par cet utilisateur : aucun fichier "
           "n'a été changé. " + advice;
  return "";
}

std::string replaceExecutable(const std::string& temp, const std::string& target) {
  struct stat old;
  mode_t mode = 0755;
  if (stat(target.c_str(), &old) == 0) mode = old.st_mode & 07777;
  int fd = open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::strerror(errno);
  // The mode is set before the flush so that both reach the disk; a file made by mkostemp starts
  // as 0600 and could not be executed.
  bool ok = fchmod(fd, mode) == 0 && fsync(fd) == 0;
  // Saved at once, because close may overwrite errno.
  int e = errno;
  close(fd);
  if (!ok) return std::strerror(e);
  if (rename(temp.c_str(), target.c_str()) != 0) return std::strerror(errno);
  // The rename itself reaches the disk with its folder.
  int dir = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new build is already in place here, so a folder that cannot be opened or flushed is not
  // reported as a failure.
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return "";
}

void setRestartHandler(RestartHandler handler) { gRestartHandler = handler; }

bool requestRestart() {
  if (!gRestartHandler) return false;
  // Raised before the handler runs, so that whatever it sets in motion already sees the request; a
  // refusal lowers it again.
  gRestartRequested = true;
  if (!gRestartHandler()) {
    gRestartRequested = false;
    return false;
  }
  return true;
}

bool restartRequested() { return gRestartRequested; }

void execInstalledExecutable() {
  if (gInstalled.empty() || gArguments.empty()) return;
  std::vector<char*> argv;
  // execv wants mutable pointers ended by a null. These point into gArguments, which must not
  // change before the call.
  for (std::string& a : gArguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(gInstalled.c_str(), argv.data());
}

}  // namespace ombrivel
