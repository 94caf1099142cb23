#include "host/instance_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace ombrivel {

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::string& dataDir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    error = "Le dossier des données Ombrivel ne peut pas être créé (données : " + dataDir + ").";
    return nullptr;
  }
  // Close-on-exec: a browser started by `serve --open` or a web process must not keep
  // the directory locked after this instance has ended. No following a link: the lock
  // is this directory's own file, not one planted elsewhere.
  int fd = ::open((dataDir + "/instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  int rc = -1;
  if (fd >= 0) {
    // flock, not fcntl: its lock belongs to this open file, so it is neither dropped when
    // some other descriptor of the file is closed nor shared with a second open in this
    // process.
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
  }
  if (rc == 0) return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
  const bool busy = fd >= 0 && errno == EWOULDBLOCK;
  if (fd >= 0) ::close(fd);
  error = busy ? "Ce dossier Ombrivel est déjà ouvert dans une autre fenêtre (données : " + dataDir +
                     "). Fermez-la avant d'en ouvrir une autre."
               : "Le dossier des données Ombrivel ne peut pas être verrouillé (données : " + dataDir +
                     "). Vérifiez qu'il est accessible en écriture.";
  return nullptr;
}

InstanceLock::~InstanceLock() { ::close(fd_); }

namespace {

// Absolute, with links and "." or ".." resolved as far as the path exists: the same
// directory reached through another spelling or a link must give the same identifier,
// or its second launch would not find the first window.
std::string canonicalPath(const std::string& dir) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
  return (ec ? absolute.lexically_normal() : canonical).string();
}

}  // namespace

std::string desktopApplicationId(const std::string& dataDir, const std::string& defaultDataDir) {
  const std::string canonical = canonicalPath(dataDir);
  if (canonical == canonicalPath(defaultDataDir)) return kDesktopApplicationId;
  // FNV-1a: stable across builds and platforms, unlike std::hash. A path holds
  // characters an identifier may not, hence the hash rather than the path itself.
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : canonical) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".d%016llx", static_cast<unsigned long long>(hash));
  return std::string(kDesktopApplicationId) + suffix;
}

}  // namespace ombrivel
