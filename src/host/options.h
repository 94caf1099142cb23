#pragma once
#include <string>

namespace ombrivel {

struct Options {
  std::string command;  // "" (desktop window), "serve" or "engine"
  std::string engineName;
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
};

bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string usageText();
// $XDG_DATA_HOME/ombrivel-desktop, else ~/.local/share/ombrivel-desktop.
std::string defaultDataDir();

}  // namespace ombrivel
