// The copied form of the dossier diagnostic: plain lines that survive a paste into a
// mail or a note. It is drawn from the same boxes as the printed form, shorter where
// plain text reads badly: no journey box, no dictation signals, a letter keeps only
// its first action and the raw recognised text becomes a one-line notice.
#include <string>
#include <vector>

#include "core/text/text_util.h"
#include "reports/dossier_diagnostic.h"

namespace ombrivel {
namespace {

struct Section {
  DiagnosticBoxId id;
  const char* heading;
};

// The copied order differs from the printed one (the documents come before the alerts).
constexpr Section kSections[] = {
    {DiagnosticBoxId::scores, "Scores IA métier locale :"},
    {DiagnosticBoxId::letters, "Explique-moi ce courrier :"},
    {DiagnosticBoxId::dailyReality, "Réalité quotidienne détectée :"},
    {DiagnosticBoxId::dictationFields, "Informations issues de la dictée mobile :"},
    {DiagnosticBoxId::rightsPreEvaluation, "Pré-évaluation rapide droits / aides à vérifier :"},
    {DiagnosticBoxId::mobileElements, "Éléments issus du mobile :"},
    {DiagnosticBoxId::documentsRead, "Documents lus :"},
    {DiagnosticBoxId::documentsToReview, "Documents à relire :"},
    {DiagnosticBoxId::readingReliability, "Fiabilité import / OCR :"},
    {DiagnosticBoxId::contradictions, "Contradictions détectées :"},
    {DiagnosticBoxId::versions, "Évolution documentaire :"},
    {DiagnosticBoxId::decisionAnalysis, "Analyse décision MDPH / CDAPH :"},
    {DiagnosticBoxId::prudentReading, "Lecture prudente de la décision"},
    {DiagnosticBoxId::decisionSignals, "Signaux de décision :"},
    {DiagnosticBoxId::decisionWarnings, "Incohérences décisionnelles potentielles :"},
    {DiagnosticBoxId::appeals, "Recours à étudier :"},
    {DiagnosticBoxId::strengths, "Points solides :"},
    {DiagnosticBoxId::missing, "Pièces manquantes / points à compléter :"},
    {DiagnosticBoxId::packsRights, "Packs / droits à vérifier :"},
    {DiagnosticBoxId::documents, "Documents :"},
    {DiagnosticBoxId::alerts, "Alertes prudentes :"},
    {DiagnosticBoxId::packActions, "Actions guidées par les packs :"},
    {DiagnosticBoxId::cautions, "Avertissements prudents :"},
};

// A sub-line of a letter, hence the two leading spaces.
constexpr const char* kAnnexNotice =
    "  Annexe : texte OCR brut joint au diagnostic imprimable, à vérifier (peut contenir des erreurs).";

// Lead, text and list on one line.
std::string flat(const DiagnosticLine& l) {
  std::string out = l.lead;
  for (const std::string& part : {l.text, joined(l.list, " · ")}) {
    if (part.empty()) continue;
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

class Lines {
 public:
  void add(std::string line) { lines_.push_back(std::move(line)); }
  std::string str() const { return joined(lines_, "\n"); }

 private:
  std::vector<std::string> lines_;
};

void letterLines(Lines& out, const DiagnosticItem& item) {
  for (const DiagnosticLine& l : item.lines) {
    if (l.lead == kLetterActionsLead) {
      out.add("  Action prudente : " + (l.list.empty() ? l.text : l.list.front()));
      if (item.annex) out.add(kAnnexNotice);
      continue;
    }
    out.add("  " + flat(l));
  }
}

void section(Lines& out, const DiagnosticBox& b, const char* heading) {
  out.add("");
  out.add(heading);
  for (const DiagnosticLine& p : b.paragraphs) out.add(flat(p));
  for (const DiagnosticItem& item : b.items) {
    if (b.id == DiagnosticBoxId::packActions) {
      std::string one = "- " + item.text;
      for (const DiagnosticLine& l : item.lines) one += " | " + flat(l);
      out.add(one);
      continue;
    }
    out.add("- " + item.text);
    if (b.id == DiagnosticBoxId::letters) {
      letterLines(out, item);
      continue;
    }
    for (const DiagnosticLine& l : item.lines) out.add("  " + flat(l));
  }
  if (b.items.empty() && !b.emptyText.empty())
    out.add("- " + (b.id == DiagnosticBoxId::packsRights ? std::string("Aucun pack prioritaire détecté automatiquement.")
                                                         : b.emptyText));
  for (const DiagnosticLine& c : b.closing) out.add(flat(c));
}

}  // namespace

std::string dossierDiagnosticText(const DossierDiagnostic& d) {
  Lines out;
  out.add(d.title);
  out.add("Prototype labo " + d.version);
  out.add(d.demoProfile ? "Profil fictif : " + *d.demoProfile : "");
  const DiagnosticBox& solidity = diagnosticBox(d, DiagnosticBoxId::solidity);
  const DiagnosticBox& synthesis = diagnosticBox(d, DiagnosticBoxId::synthesis);
  out.add("Solidité du dossier : " + solidity.paragraphs.at(0).text);
  out.add(solidity.paragraphs.at(1).text);
  out.add("Statut : " + synthesis.paragraphs.at(0).text);
  out.add(synthesis.paragraphs.at(1).text);
  for (const Section& s : kSections) section(out, diagnosticBox(d, s.id), s.heading);
  out.add("");
  out.add("Important : relisez avant partage. Ombrivel ne garantit aucune acceptation, aucun droit et aucune décision "
          "favorable.");
  return out.str();
}

}  // namespace ombrivel
