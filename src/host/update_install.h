#pragma once
// Replacing the installed executable with a verified new build, and starting it.
//
// The new bytes are received beside the installed file under a temporary name (same
// folder, so same file system), flushed, then renamed over it: at every instant the
// installed path holds either the old build or the whole new one.
#include <string>
#include <vector>

namespace ombrivel {

// The executable this process was started from, read once at start-up (after a
// replacement /proc/self/exe names a deleted file).
void rememberInstalledExecutable(int argc, char** argv);
const std::string& installedExecutable();
void setInstalledExecutableForTesting(const std::string& path);
const std::vector<std::string>& startArguments();

// Empty when this user may replace `path` (the file and its folder are writable);
// otherwise the French sentence saying to go through the package manager.
std::string replaceabilityProblem(const std::string& path);

// Makes the temporary file `temp` (complete, verified) the executable at `target`:
// same permission bits as the old one, flushed, renamed in one step, folder flushed.
// Empty on success, else the reason.
std::string replaceExecutable(const std::string& temp, const std::string& target);

// Asks the running face (window) to close and the program to start again with the
// same arguments once it has; false when this face cannot restart.
using RestartHandler = bool (*)();
void setRestartHandler(RestartHandler handler);
bool requestRestart();
bool restartRequested();
// Replaces the process with the installed executable and the start arguments;
// returns only on failure.
void execInstalledExecutable();

}  // namespace ombrivel
