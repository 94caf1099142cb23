#pragma once
// A file handed to the window (on its command line, or by a later launch that passed it
// on): read here, within a limit, and turned into the interface event that offers its
// import. The interface decides what the file is and asks its questions; nothing is
// imported from here.
#include <cstddef>
#include <string>

#include "core/json.h"

namespace ombrivel {

// Above the largest packet the interface accepts and any backup a real dossier makes;
// a larger file is refused from its size, before any of it is read.
inline constexpr std::size_t kGivenFileLimit = std::size_t{64} << 20;

// {type: "action", action: "openGivenFile", args: {name, size, text}}, `name` being the
// file's own name without its folder. A file that cannot be opened, or is not a regular
// file (a folder, a pipe, a device), gives args {name, failure: "unreadable"}; one over
// `limit` bytes gives {name, size, failure: "tooLarge"}.
Json givenFileEvent(const std::string& path, std::size_t limit = kGivenFileLimit);

}  // namespace ombrivel
