#pragma once
// The command line, and what it points at: the data directory and its settings store.
#include <memory>
#include <string>

namespace ombrivel {

struct Options {
  std::string command;  // "" (desktop window), "serve" or "engine"
  std::string engineName;
  // The window only: a file to open (a phone packet or a backup, as a file manager
  // hands it over), made absolute so it still names the same file once passed to an
  // instance already running elsewhere.
  std::string openFile;
  std::string dataDir;  // resolved: --data-dir, else XDG data home
  int port = 4177;
  bool open = false;
  bool noHost = false;
  bool showHelp = false;
  bool showVersion = false;
  // Desktop smoke test: print the time to the first drawing and quit.
  bool exitAfterFirstDraw = false;
  // The window accepts a WebDriver session (WebKitWebDriver starts the program with
  // this flag): only for the desktop tests, never on by default.
  bool automation = false;
  // Tests of printing: with --automation only, a print request writes this PDF file
  // instead of opening the print dialog.
  std::string printToFile;
  // Test-only: the updates' site host (with a port), an extra trusted certificate
  // authority, and the base64 Ed25519 key artefacts are checked against. Releases use
  // the build's site and key.
  std::string updateSite;
  std::string updateCa;
  std::string updateKey;
  // Test-only: the program's clock starts at this ISO time and runs on from it, so a
  // test sees the dates a person would see that day (deadlines, days left).
  std::string now;
  // Test-only: the vault locks after this many seconds without activity instead of the
  // setting's minutes (0: the setting decides).
  int autoLockSeconds = 0;
};

bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string usageText();
// $XDG_DATA_HOME/ombrivel-desktop, else ~/.local/share/ombrivel-desktop.
std::string defaultDataDir();

class SettingsStore;
// The settings store of the data directory; null after saying on standard error (and
// in `error` when given) why it could not be opened.
std::unique_ptr<SettingsStore> openSettingsStore(const Options& options, std::string* error = nullptr);

}  // namespace ombrivel
