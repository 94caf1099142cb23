#pragma once
// One running instance per data directory. Each instance keeps the open vault in
// memory, so two of them on one directory would erase each other's work on every
// save; the process that opens a data directory holds its lock until it exits.
#include <memory>
#include <string>

namespace ombrivel {

class InstanceLock {
 public:
  // Takes the lock of `dataDir`, creating the directory if missing. Null when another
  // instance holds it or when the directory cannot be created or locked; `error` then
  // holds the French sentence to show the person.
  static std::unique_ptr<InstanceLock> acquire(const std::string& dataDir, std::string& error);

  // Releases the lock (the system also releases it when the process ends, however).
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

// The desktop application identifier for `dataDir`: kDesktopApplicationId for the
// default data directory, and for any other one that identifier plus a suffix drawn
// from the directory's canonical path. Windows on different data directories then run
// side by side, while a second launch on the same one is handed to the first.
inline constexpr const char* kDesktopApplicationId = "fr.tamsere.ombrivel.desktop";
std::string desktopApplicationId(const std::string& dataDir, const std::string& defaultDataDir);

}  // namespace ombrivel
