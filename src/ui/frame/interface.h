#pragma once
// The top of the interface: the table of sections, the frame drawn around them, and the
// Interface the shell is given (every section, every action, the reading ahead).
// Nothing includes this folder but the host, the tests and the benchmarks.
#include <atomic>
#include <string>

#include "ui/shell/interface.h"
#include "ui/shell/view.h"

namespace ombrivel {

// Every section, in navigation order (section_table.cpp).
const SectionTable& sectionTable();
// The program's interface, assembled once.
const Interface& ombrivelInterface();

// The whole content of the application root.
std::string drawPage(const View& view);
// The screen of one section (public or with a vault open); an unknown section, or one
// that needs a vault with none open, falls back to home.
Html drawSection(const View& view, const std::string& section);
// Section `home`: the dashboard of the role with a vault open, else the vault form or
// the professional welcome.
Html drawHomeSection(const View& view);
// A protected section asked for with no vault open.
Html drawLockedPanel(const View& v, const std::string& section);

// Actions of the frame itself: the role choice and switch, display toggles,
// professional settings, the splash timer.
void registerRoleActions(ActionTable& table);
// A file opened with the program: a backup to the restore, anything else to the
// phone-packet import (opened_file_actions.cpp).
void registerOpenedFileActions(ActionTable& table);

// Reads a newly opened vault ahead: every analysis that keeps per-document values, in
// the order the first screens need them.
void readDossierAhead(const Vault& vault, const std::atomic<bool>& stop);
// While the lock screen waits for the password: two seconds after it is drawn, reads the
// demonstration's fictitious dossier the same way, at the lowest priority, so that the
// analyses' tables (keyword automata, the guidance packs' index) exist when the real
// vault opens. Returns at once when stopped. The vault given is not read.
void prepareDossierReading(const Vault& ignored, const std::atomic<bool>& stop);

}  // namespace ombrivel
