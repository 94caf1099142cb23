/*
 * Counts documents by keyword in one pass over the vault, then adds the score's danger alerts to
 * the appeals. Each document yields two folded texts, a narrow one for certificates and a wider
 * one, with organization and notes, for the other two figures.
 */
#include "practitioner/dossier_counts.h"

#include "core/text/fold.h"
#include "practitioner/dashboard_tables.h"

namespace ombrivel {
namespace {

// The space after each field keeps a one-word keyword from matching across the end of one field
// and the start of the next.
std::string joinedFold(std::initializer_list<const std::string*> fields,
                       std::initializer_list<const std::vector<std::string>*> lists) {
  std::string text;
  for (const std::string* f : fields) text += *f + " ";
  for (const auto* list : lists)
    for (const auto& item : *list) text += item + " ";
  return foldText(text);
}

}  // namespace

ProDossierCounts proDossierCounts(const Vault& vault, const DossierScore& score) {
  const DashboardKeywords& kw = dashboardKeywords();
  ProDossierCounts counts;
  for (const DossierDocument& d : vault.documents) {
    const std::string certificateText = joinedFold({&d.name, &d.type}, {&d.intents});
    const std::string caseText = joinedFold({&d.name, &d.type, &d.organization}, {&d.intents, &d.notes});
    if (mentionsAny(certificateText, kw.certificate, foldText)) ++counts.certificates;
    if (mentionsAny(caseText, kw.mdph, foldText)) ++counts.mdphDossiers;
    if (mentionsAny(caseText, kw.appeal, foldText)) ++counts.appeals;
  }
  // Alerts come on top of documents, so appeals can exceed the document count: 2 matching
  // documents and 1 danger alert give 3.
  for (const DossierAlert& a : score.alerts)
    if (a.level == AlertLevel::danger) ++counts.appeals;
  return counts;
}

}  // namespace ombrivel
