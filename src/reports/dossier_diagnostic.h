#pragma once
// The dossier diagnostic: what the engines compute about the open dossier, laid out as
// 28 boxes for a person to print or copy and read outside the application. Only the
// headings, the cautionary sentences and the empty texts are added here; every figure
// and list comes from the engine that owns it. The printable markup (ui) and the plain
// text (text form, dossier_diagnostic_text.cpp) are both drawn from this one record, so
// they cannot disagree.
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/json.h"
#include "core/record_fields.h"
#include "core/records.h"

namespace ombrivel {

// The boxes, in printed order.
enum class DiagnosticBoxId {
  title,
  journey,
  solidity,
  synthesis,
  scores,
  letters,
  rightsPreEvaluation,
  dailyReality,
  mobileElements,
  dictationFields,
  dictationSignals,
  documentsRead,
  documentsToReview,
  readingReliability,
  contradictions,
  versions,
  decisionAnalysis,
  prudentReading,
  decisionSignals,
  decisionWarnings,
  appeals,
  strengths,
  missing,
  packsRights,
  alerts,
  documents,
  packActions,
  cautions,
};
OMBRIVEL_ENUM_TEXT(DiagnosticBoxId, title, journey, solidity, synthesis, scores, letters, rightsPreEvaluation,
                   dailyReality, mobileElements, dictationFields, dictationSignals, documentsRead, documentsToReview,
                   readingReliability, contradictions, versions, decisionAnalysis, prudentReading, decisionSignals,
                   decisionWarnings, appeals, strengths, missing, packsRights, alerts, documents, packActions, cautions)

// A line of text with an optional bold lead ("Important :", "Règle visible :"), and
// the short list that belongs under it (reasons, actions, pieces).
struct DiagnosticLine {
  std::string lead;
  std::string text;
  std::vector<std::string> list;
};
OMBRIVEL_RECORD(DiagnosticLine, lead, text, list)

struct DiagnosticItem {
  std::string text;
  std::vector<DiagnosticLine> lines;
  // The raw recognised text of a letter: folded away in print (it is often garbled),
  // a one-line notice in the copied text.
  std::optional<std::string> annex;
};
OMBRIVEL_RECORD(DiagnosticItem, text, lines, annex)

struct DiagnosticBox {
  DiagnosticBoxId id = DiagnosticBoxId::title;
  std::string heading;
  std::vector<DiagnosticLine> paragraphs;  // before the list
  std::vector<DiagnosticItem> items;
  std::vector<DiagnosticLine> closing;  // after the list
  std::string emptyText;               // shown in place of an empty list
};
OMBRIVEL_RECORD(DiagnosticBox, id, heading, paragraphs, items, closing, emptyText)

struct DossierDiagnostic {
  std::string title;
  std::string version;
  std::string generatedAt;                 // local French date and time
  std::optional<std::string> demoProfile;  // a demonstration with a known scenario
  std::vector<DiagnosticBox> boxes;        // the 28, in DiagnosticBoxId order
};
OMBRIVEL_RECORD(DossierDiagnostic, title, version, generatedAt, demoProfile, boxes)

// The lead of a letter's actions, which the copied text shortens to its first one.
inline constexpr const char* kLetterActionsLead = "À faire maintenant :";

// `demoScenario` is the scenario id during a demonstration, nothing otherwise; an id
// that names no scenario still gives the demonstration title, without a profile.
// `now` dates the report and ages the document versions.
DossierDiagnostic buildDossierDiagnostic(const Vault& vault, const std::optional<std::string>& demoScenario,
                                         TimePoint now);

const DiagnosticBox& diagnosticBox(const DossierDiagnostic& diagnostic, DiagnosticBoxId id);

// The plain-text form copied by "Copier le texte".
std::string dossierDiagnosticText(const DossierDiagnostic& diagnostic);

}  // namespace ombrivel
