#pragma once
// The dossier assessment: two scores out of 100 and their blend.
//   completeness ("Dossier complet")      are the expected kinds of pieces there?
//   defensibility ("Solidité du dossier") concrete proofs, coherence, reading quality
//   commission ("Prêt au dépôt")          55 % completeness + 45 % defensibility
// plus a status, the strong points, the points to treat and the alerts. Every text says
// what to verify; none predicts a decision. Recomputed from the documents at every
// drawing, so it stays linear in the dossier's size and stores nothing.
#include <string>
#include <vector>

#include "core/json.h"
#include "core/records.h"

namespace ombrivel {

// Document tests on the foldTextDashes of name, type, organisation, notes, actions,
// intents (MEDICAL_CERTIFICATE reads "medical certificate") and read text. The
// classifier's own notes count: a guardrail naming «médecin» makes a document medical.
// Medical here means a medical certificate, a CERFA form or a doctor is named; the
// dossier checks (mentionsMedicalPiece) also take «pièce médicale» and «document médical».
bool mentionsCertificateOrDoctor(const DossierDocument& d);
bool isMdphDocument(const DossierDocument& d);
bool isLifeProjectDocument(const DossierDocument& d);
// The organisation was left as "À vérifier" (or any text holding "verifier").
bool hasUnresolvedOrganization(const DossierDocument& d);

// Walking distances that disagree between a medical document and the person's own
// story: difference of at least 100 m and ratio of at least 3. A distance of 0 counts
// as none. One message per disagreeing pair, duplicates removed.
std::vector<std::string> crossCheckWalkingPerimeter(const std::vector<DossierDocument>& documents);

// The dossier's overall status, from its commission score.
enum class DossierStatus { green, orange, red };
OMBRIVEL_ENUM_TEXT(DossierStatus, green, orange, red)

struct DossierAssessment {
  int completenessScore = 5;    // 5..95
  int defensibilityScore = 5;   // 5..95
  int commissionScore = 5;
  DossierStatus status = DossierStatus::red;
  std::string explanation;
  std::vector<std::string> strengths;
  std::vector<std::string> missing;
  std::vector<DossierAlert> alerts;
};
OMBRIVEL_RECORD(DossierAssessment, completenessScore, defensibilityScore, commissionScore, status, explanation,
                strengths, missing, alerts)

DossierAssessment assessDossier(const std::vector<DossierDocument>& documents);

// One "À vérifier" alert per point to treat, then per document its notes, suggested
// actions and reading warnings, then "Relecture conseillée" for a green dossier.
std::vector<DossierAlert> documentAlerts(const std::vector<DossierDocument>& documents,
                                         const std::vector<std::string>& missing, DossierStatus status);

// 0.55 × completeness + 0.45 × defensibility, halves rounded up.
int commissionScoreOf(int completeness, int defensibility);
// 72 and above green, 45 to 71 orange, below red.
DossierStatus statusOfScore(int commissionScore);

// What screens, exports and the phone summary read: the assessment with its texts
// passed through restoreAccents.
struct DossierScore {
  DossierStatus status = DossierStatus::red;
  int score = 0;
  int completenessScore = 0;
  int defensibilityScore = 0;
  std::string explanation;
  std::vector<std::string> missing;
  std::vector<std::string> strengths;
  std::vector<DossierAlert> alerts;
};
OMBRIVEL_RECORD(DossierScore, status, score, completenessScore, defensibilityScore, explanation, missing, strengths,
                alerts)

DossierScore dossierScore(const Vault& vault);

// "Pourquoi ces scores ?": four lines, the first recomputing the blend from the two
// scores it is given.
std::vector<std::string> scoreExplanationLines(const DossierScore& score);

std::string dossierStatusLabel(DossierStatus status);
std::string dossierStatusClass(DossierStatus status);

// Tolerant reader of a score handed in from outside: absent or wrong-typed members read
// as empty, a status outside the set reads as red, and a score beyond ±1 000 000 reads
// as 0 (fromJson<DossierScore> would keep it, so this reader stays).
DossierScore dossierScoreFromJson(const Json& j);

}  // namespace ombrivel
