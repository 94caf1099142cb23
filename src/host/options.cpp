/*
 * Turns the command line into an Options value and opens the settings store it points at.
 * parseOptions walks the arguments once, then checks what depends on the whole line: a file given
 * along with a command, and a data directory left empty. Numbers and the date are refused here
 * with a French message, so main can stop before anything starts. openSettingsStore needs the
 * dataDir that parseOptions has resolved.
 */
#include "host/options.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "core/clock.h"
#include "vault/settings_store.h"

namespace ombrivel {

// A variable that is set but empty counts as unset. With neither variable usable, the path is
// relative to the current directory.
std::string defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/ombrivel-desktop";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/ombrivel-desktop";
}

// The test-only options, such as --now and --update-key, are accepted by parseOptions but not
// listed here.
std::string usageText() {
  return "usage: ombrivel [--data-dir DIR] [--automation] [FICHIER]\n"
         "                                                 fenetre de bureau ; FICHIER : paquet mobile ou\n"
         "                                                 sauvegarde a importer (--automation : session WebDriver)\n"
         "       ombrivel serve [--port N] [--open] [--no-host] [--data-dir DIR]\n"
         "                                                 interface dans un navigateur (127.0.0.1)\n"
         "       ombrivel engine NAME < arguments.json      une fonction moteur, resultat JSON\n"
         "       ombrivel --version | --help\n";
}

// On false, `error` holds the message and `out` may be partly filled.
bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves `i` onto the value, so the loop's own step then passes it. The next argument is taken
    // whatever it looks like: "--port --open" tries "--open" as the port and is refused.
    auto value = [&](std::string& dest) {
      if (i + 1 >= argc) {
        error = "Option sans valeur : " + a;
        return false;
      }
      dest = argv[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      out.showHelp = true;
    } else if (a == "--version") {
      out.showVersion = true;
    } else if (a == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (a.rfind("--data-dir=", 0) == 0) {
      // 11 is the length of "--data-dir=".
      out.dataDir = a.substr(11);
    } else if (a == "--port") {
      std::string p;
      if (!value(p)) return false;
      char* end = nullptr;
      long n = std::strtol(p.c_str(), &end, 10);
      // strtol stops at the first character it can't use, so "80a" leaves `end` on the "a" and is
      // refused.
      if (!end || *end || n < 0 || n > 65535) {
        error = "Port invalide : " + p;
        return false;
      }
      out.port = static_cast<int>(n);
    } else if (a == "--update-site") {
      if (!value(out.updateSite)) return false;
    } else if (a == "--update-ca") {
      if (!value(out.updateCa)) return false;
    } else if (a == "--update-key") {
      if (!value(out.updateKey)) return false;
    } else if (a == "--now") {
      if (!value(out.now)) return false;
      // Parsed only to refuse a bad date early; main parses the kept text again without checking
      // the result.
      TimePoint start;
      if (!parseIsoTime(out.now, start)) {
        error = "Date ISO invalide : " + out.now;
        return false;
      }
    } else if (a == "--auto-lock-seconds") {
      std::string n;
      if (!value(n)) return false;
      char* end = nullptr;
      long seconds = std::strtol(n.c_str(), &end, 10);
      // 0 is refused because autoLockSeconds uses it to mean that the setting decides.
      if (n.empty() || !end || *end || seconds < 1 || seconds > 86400) {
        error = "Delai de verrouillage invalide (secondes, de 1 a 86400) : " + n;
        return false;
      }
      out.autoLockSeconds = static_cast<int>(seconds);
    } else if (a == "--exit-after-first-draw") {
      out.exitAfterFirstDraw = true;
    } else if (a == "--automation") {
      out.automation = true;
    } else if (a == "--print-to-file") {
      if (!value(out.printToFile)) return false;
    } else if (a == "--open") {
      out.open = true;
    } else if (a == "--no-host") {
      out.noHost = true;
    } else if (out.command.empty() && (a == "serve" || a == "engine")) {
      // Only the first command word lands here: in "serve engine" the second is an unknown
      // argument.
      out.command = a;
      if (a == "engine") {
        if (i + 1 >= argc) {
          error = "Nom de fonction moteur manquant.";
          return false;
        }
        out.engineName = argv[++i];
      }
    } else if (a.rfind("--", 0) == 0 && out.command.empty()) {
      // GTK and WebKit options pass through to the desktop toolkit.
    } else if (out.command.empty() && out.openFile.empty() && !a.empty() && a[0] != '-') {
      out.openFile = a;
    } else {
      error = "Argument inconnu : " + a;
      return false;
    }
  }
  if (!out.openFile.empty()) {
    // "ombrivel FILE serve": a file is for the window alone.
    if (!out.command.empty()) {
      error = "Argument inconnu : " + out.openFile;
      return false;
    }
    std::error_code ec;
    // Resolved by text alone, without following links: "../b/x" typed in /tmp/a becomes /tmp/b/x.
    // If the current directory can't be read, the path stays as typed.
    std::filesystem::path absolute = std::filesystem::absolute(out.openFile, ec);
    if (!ec) out.openFile = absolute.lexically_normal().string();
  }
  // Done after the loop, so an empty --data-dir also gets the default.
  if (out.dataDir.empty()) out.dataDir = defaultDataDir();
  return true;
}

// Turns the constructor's exception into a null result, which callers must test.
std::unique_ptr<SettingsStore> openSettingsStore(const Options& options, std::string* error) {
  try {
    return std::make_unique<SettingsStore>(options.dataDir + "/settings.sqlite3");
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    if (error) *error = e.what();
    return nullptr;
  }
}

}  // namespace ombrivel
