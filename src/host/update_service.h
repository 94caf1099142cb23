#pragma once
// The signed update service the interface uses: check the maker's signed manifest,
// then download, verify and install the artefact, reporting Started / Progress /
// Finished as it goes, and restart.
//
// Both steps run on a thread of their own and are followed by polling, so that the
// interface keeps answering while the network is slow. Nothing is installed unless the
// artefact has exactly the announced size and its Ed25519 signature verifies against
// the build's key, and never a version that is not newer than the running one.
#include <string>

#include "core/json.h"

namespace ombrivel {

// Off in the browser face: the check then fails with a sentence saying so.
void enableUpdateService(bool enabled);
bool updateServiceEnabled();

// The version the service compares against (the application's, unless a test says).
void setRunningVersionForTesting(const std::string& version);

// Each returns {job} or an error sentence in `error`.
Json startUpdateCheck(std::string& error);
Json startUpdateInstall(const std::string& version, std::string& error);

// {events: [...], done, ok?, result? | error?}. Events since the last poll, in order;
// consecutive Progress events are summed into one.
Json pollUpdateJob(const std::string& job, std::string& error);

// Restarts the application into the installed build; false when this face cannot.
bool restartIntoUpdate(std::string& error);

}  // namespace ombrivel
