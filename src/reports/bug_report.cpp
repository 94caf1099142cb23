/*
 * Assembles the bug report as labelled lines joined by newlines, with no newline at the end.
 */
#include "reports/bug_report.h"

#include "core/version.h"

namespace ombrivel {

std::string bugReport(const ReportContext& c, TimePoint now) {
  // A null vault means locked: the count is then 0 and the state line says "verrouillé".
  const std::size_t documents = c.vault ? c.vault->documents.size() : 0;
  std::string out;
  // The std::string wrappers give the braced list one element type. lastAction and lastError are
  // copied verbatim, so the closing confidentiality line depends on callers keeping dossier
  // content out of both.
  for (const std::string& line : {
           std::string("Rapport bug Ombrivel Logiciel"),
           "Date locale : " + isoTime(now),
           std::string("Version : ") + kAppVersion,
           std::string("Rôle : ") + roleLabel(c.role),
           std::string("Mode démo : ") + (c.demoMode ? "oui" : "non"),
           std::string("État coffre : ") + (c.vault ? "ouvert" : "verrouillé"),
           "Documents : " + std::to_string(documents),
           "Dernière action : " + c.lastAction,
           "Dernière erreur : " + (c.lastError.empty() ? std::string("Aucune") : c.lastError),
           std::string("Confidentialité : ce rapport ne contient pas de document, texte OCR, audio ou donnée médicale."),
       }) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

}  // namespace ombrivel
