/*
 * Builds the local diagnostic as French plain text from a ReportContext, a list of OCR component
 * statuses and a time. The last function fills one vector of lines and hands it to the block
 * helpers, which append to its end, so the order of the calls is the order of the printed report.
 * The context is only read. The vault in it is optional: the blocks that draw on it print fixed
 * wording or zeros when it is absent, and the mobile, update and OCR blocks are still printed.
 */
#include "reports/local_diagnostic.h"

#include "analysis/assessment.h"
#include "analysis/dossier_checks.h"
#include "core/text/text_util.h"
#include "core/version.h"
#include "knowledge/packs.h"
#include "mobile/packet.h"
#include "mobile/packet_check.h"
#include "mobile/qr_session.h"
#include "rights/decision_analysis.h"

namespace ombrivel {
namespace {

// Returns a C string, so callers wrap the literal before it in std::string: adding two char
// pointers would not compile.
const char* yesNo(bool b) { return b ? "oui" : "non"; }

// The report is read by a person: the states the interface keeps as words of its own are
// given in French (an unknown one, from a newer version, is shown as it stands).
std::string frenchWord(const std::string& value, std::initializer_list<std::pair<const char*, const char*>> words) {
  // The first matching pair wins. The comparison is exact and case-sensitive, so "Idle" would not
  // match "idle".
  for (const auto& [internal, french] : words)
    if (value == internal) return french;
  return value;
}

// An empty status would come back empty, which is why mobileLines puts "aucun" in its place before
// calling this.
std::string receiverStatusLabel(const std::string& status) {
  return frenchWord(status, {{"listening", "réception directe active"},
                             {"pairing-only", "appairage seul, sans réception directe"},
                             {"received", "paquet reçu"}});
}

std::string updateStatusLabel(const std::string& status) {
  return frenchWord(status, {{"idle", "aucune vérification"},
                             {"checking", "vérification en cours"},
                             {"current", "à jour"},
                             {"available", "nouvelle version disponible"},
                             {"downloading", "téléchargement en cours"},
                             {"installing", "installation en cours"},
                             {"installed", "installée"},
                             {"error", "échec de la vérification"}});
}

// The order of the tests matters: a demonstration may have a vault open too, and testing the vault
// first would label its fictitious data as the user's own dossier. Presentation mode wins when
// both modes are on.
std::string dataKind(const ReportContext& c) {
  if (c.presentationMode) return "présentation Pro - données fictives uniquement";
  if (c.demoMode) return "démonstration - données fictives uniquement";
  if (c.vault) return "dossier local utilisateur";
  return "coffre fermé - aucune donnée chargée";
}

std::string lastImportLine(const ReportContext& c) {
  // The three tests run left to right and each protects the next: no vault, no report list, then
  // an empty list. Past this point front() is valid.
  if (!c.vault || !c.vault->importReports || c.vault->importReports->empty())
    return "Dernier import : aucun importé(s), aucun rejeté(s), OCR OK aucun, partiel aucun, échec aucun";
  // The front entry is taken as the latest import, so the list has to be kept newest first.
  const ImportReport& r = c.vault->importReports->front();
  return "Dernier import : " + std::to_string(r.importedCount) + " importé(s), " + std::to_string(r.rejectedCount) +
         " rejeté(s), OCR OK " + std::to_string(r.ocrSuccess) + ", partiel " + std::to_string(r.ocrPartial) +
         ", échec " + std::to_string(r.ocrFailed);
}

// Both branches add the same five headings in the same order, so a new line here needs its
// counterpart for the closed vault. Without a vault the zeros mean that nothing was computed, not
// that the checks found nothing.
void dossierLines(const ReportContext& c, std::vector<std::string>& out) {
  if (!c.vault) {
    out.push_back("Score dossier : coffre fermé ou vide");
    out.push_back("Solidité du dossier : non calculée");
    out.push_back("Contradictions simples : 0");
    out.push_back("Groupes de versions comparables : 0");
    out.push_back("Signaux décision MDPH : 0");
    // Needed because the code below dereferences the vault.
    return;
  }
  const Vault& v = *c.vault;
  // Computed once and passed on to shareReadiness, so the score, the solidity label and the
  // solidity figure all rest on the same result.
  const DossierScore score = dossierScore(v);
  out.push_back("Score dossier : " + std::to_string(score.score) + "/100 (" + dossierStatusLabel(score.status) + ")");
  out.push_back("Solidité du dossier : " + shareReadiness(v, score).label + " - " +
                std::to_string(score.defensibilityScore) + "/100");
  // Only the sizes of the results are printed here and in the next two lines, which keeps the
  // wording of the findings out of the report.
  out.push_back("Contradictions simples : " + std::to_string(walkingPerimeterChecks(v).size()));
  out.push_back("Groupes de versions comparables : " + std::to_string(versionGroups(v).size()));
  out.push_back("Signaux décision MDPH : " + std::to_string(analyzeDecisions(v.documents).warnings.size()));
}

void mobileLines(const ReportContext& c, std::vector<std::string>& out) {
  out.push_back("Passerelle Mobile vers Logiciel :");
  out.push_back(std::string("- Schéma attendu : ") + kMobilePacketSchema);
  out.push_back("- QR local : ombrivel.local-qr-transfer.v1, TTL " + std::to_string(kQrSessionSeconds) + " secondes");
  // Only the label, expiry, status and address: the session's token stays out.
  const Json transfer = c.localQrTransfer.value_or(Json::object());
  // A missing session, or one that is not an object, becomes an empty object, so the reads below
  // work on an object in every case.
  const Json session = transfer.contains("session") && transfer["session"].is_object() ? transfer["session"] : Json::object();
  if (c.localQrTransfer && !session.empty())
    out.push_back("- Dernière session QR : " + jsonText(session, "receiverLabel") + ", expire " + jsonText(session, "expiresAt"));
  else
    out.push_back("- Dernière session QR : aucune dans cette session");
  // Read from the transfer and not from its session, so a status can appear even when the line
  // above says there is no session.
  const std::string status = jsonText(transfer, "receiverStatus");
  out.push_back("- Statut réception QR : " + (status.empty() ? std::string("aucun") : receiverStatusLabel(status)));
  const std::string url = jsonText(session, "uploadUrl");
  out.push_back("- Adresse réception QR : " + (url.empty() ? std::string("aucune") : url));
  out.push_back(std::string("- Mobile compatible à partir de : ") + kOldestMobileVersion);
  out.push_back(std::string("- Mobile testé jusqu'à : ") + kNewestTestedMobileVersion);
  // With the vault closed this prints 0, whatever history the vault holds.
  const std::size_t imports = c.vault ? c.vault->mobileImportHistory.size() : 0;
  out.push_back("- Imports mobiles enregistrés : " + std::to_string(imports));
}

void updateLines(const ReportContext& c, std::vector<std::string>& out) {
  const Json& u = c.updateInfo;
  out.push_back("Mise à jour :");
  out.push_back("- Canal : " + jsonText(u, "channel", "lab"));
  // The fallback is the internal word "idle", not French text, because the label lookup runs
  // afterwards and turns it into "aucune vérification".
  out.push_back("- Statut : " + updateStatusLabel(jsonText(u, "status", "idle")));
  out.push_back("- Message : " + jsonText(u, "message"));
  const std::string checked = jsonText(u, "checkedAt");
  out.push_back("- Dernière vérification : " + (checked.empty() ? std::string("non vérifiée") : checked));
}

void ocrLines(const std::vector<OcrComponentStatus>& ocr, std::vector<std::string>& out) {
  out.push_back("OCR local :");
  for (const OcrComponentStatus& s : ocr) {
    std::string line = "- " + s.label + " : " + (s.ok ? "OK" : "ERREUR (" + s.reason + ")");
    // Tests that a size is present, not that it is above zero. A failed component with a size
    // therefore shows two brackets, the reason and then the size.
    if (s.bytes) line += " (" + formatByteSize(*s.bytes) + ")";
    out.push_back(line);
  }
}

}  // namespace

// The OCR statuses and the time come from the caller, so no component is checked and no clock is
// read here.
std::string localDiagnosticReport(const ReportContext& c, const std::vector<OcrComponentStatus>& ocr, TimePoint now) {
  std::vector<std::string> lines = {
      "Rapport diagnostic Ombrivel Logiciel",
      "Date locale : " + isoTime(now),
      std::string("Version : ") + kAppVersion,
      std::string("Rôle : ") + roleLabel(c.role),
      "Type de données : " + dataKind(c),
      std::string("Mode démo : ") + yesNo(c.demoMode),
      std::string("Mode présentation : ") + yesNo(c.presentationMode),
      std::string("Présentation publique sécurisée : ") +
          (c.presentationMode ? "oui - dossier fictif uniquement" : "non"),
      std::string("Coffre ouvert : ") + yesNo(c.vault.has_value()),
      std::string("Coffre chiffré local présent : ") + yesNo(c.vaultStored),
      "Documents chargés : " + std::to_string(c.vault ? c.vault->documents.size() : 0),
      lastImportLine(c),
  };
  // Continues the opening block with no blank line between; the empty strings added further down
  // separate the later blocks.
  dossierLines(c, lines);
  // This count also decides the search line: one pack is enough for "OK", zero gives
  // "indisponible", and no search is run.
  const std::size_t packs = knowledgePacks().size();
  lines.insert(lines.end(), {"", "Base documentaire locale :", "- Packs chargés : " + std::to_string(packs),
                             std::string("- Recherche locale : ") + (packs > 0 ? "OK" : "indisponible"),
                             "- Source : packKnowledge.generated.json synchronisé depuis packs.core.json", ""});
  mobileLines(c, lines);
  lines.push_back("");
  updateLines(c, lines);
  lines.push_back("");
  ocrLines(ocr, lines);
  // The "Garde-fous" sentences are fixed text, not results of a check. An empty last error becomes
  // "Aucune", while the last action is printed as it stands, even when empty.
  lines.insert(lines.end(), {"", "Garde-fous :", "- Aucun document envoyé au serveur par ce diagnostic.",
                             "- Aucun contenu OCR, médical ou administratif n'est inclus.",
                             "- OCR image français configuré sur ressources locales.",
                             "- PDF : classement prudent tant que l'OCR PDF complet n'est pas stabilisé.", "",
                             "Dernière action : " + c.lastAction,
                             "Dernière erreur : " + (c.lastError.empty() ? std::string("Aucune") : c.lastError)});
  return joined(lines, "\n");
}

}  // namespace ombrivel
