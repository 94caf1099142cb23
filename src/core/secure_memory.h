#pragma once
// Keeping secrets (the master password, the dossier's text) out of memory once they
// are no longer needed, so that a core dump, a swap file or a later reader of freed
// memory does not find them. Freed heap memory is wiped by the executable itself (see
// host/wipe_on_free.cpp); what is left is live buffers and stack frames.
#include <cstddef>
#include <string>

namespace ombrivel {

// Overwrites the characters of `text` (its whole capacity, which may hold older
// content) and empties it.
void wipeString(std::string& text);

// Overwrites the stack below the caller's frame, where the frames of the calls it has
// just made kept their locals (short strings live inside the string object, on the
// stack). Call it after a call that handled a secret, from the same thread.
void scrubStack();

}  // namespace ombrivel
