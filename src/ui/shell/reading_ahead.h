#pragma once
// Reads a newly opened vault's documents ahead, on a thread of its own: the analyses
// keep what they read of each document (DocumentMemo), so the first visit of the heavy
// sections (dossier, decisions, certificate) only gathers what is already read instead
// of reading hundreds of letters while the person waits for the click to answer.
//
// What it reads must not outlive the open vault: closeVault and replaceVault stop it
// (waiting for the step under way) before they forget the documents' memos. There is
// one reader for the process, as the memos it fills are the process's.
#include "core/records.h"
#include "ui/shell/interface.h"

namespace ombrivel {

// Starts reading `vault` (a copy) with `read` (the interface's ReadAheadFn), after
// stopping any reading under way.
void startReadingAhead(Vault vault, ReadAheadFn read);
// Stops the reading under way, if any, and waits for its thread to end.
void stopReadingAhead();
// Waits until the reading under way has read everything (test hook).
void waitForReadingAhead();

}  // namespace ombrivel
