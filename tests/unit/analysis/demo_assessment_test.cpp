// The five demonstration dossiers, assessed. The expected scores were worked out by
// hand from the documents (flags, guidance rules matched on name, organisation and
// intents, then the arithmetic); only the pack lines come from the search.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/assessment.h"
#include "support/demo_dossiers.h"
#include "knowledge/pack_guidance.h"

namespace ombrivel {
namespace {

struct Expected {
  std::string id;
  int completeness, defensibility, commission;
  std::string status;
  std::vector<std::string> strengths;  // before the pack lines
  std::vector<std::string> missing;    // before the pack lines
};

const std::string kDocs4 = "4 document(s) importé(s)";
const std::string kMedical = "Élément médical ou certificat présent";
const std::string kMdph = "Document MDPH détecté";
const std::string kStory = "Projet de vie ou brouillon détecté";
const std::string kMethod = "Méthode de classement / preuve repérée";
const std::string kLetter = "Courrier administratif à clarifier détecté";
const std::string kMdphLogic = "Logique dossier MDPH repérée";
const std::string kCertificatePrep = "Préparation certificat médical repérée";
const std::string kStoryPack = "Projet de vie ou récit personnel repéré";
const std::string kProof = "Preuve d'envoi à rechercher ou à classer";
const std::string kUrgent = "Un document urgent ou un refus nécessite une vérification rapide";
const std::string kDeadline = "Date limite et conséquence du courrier à vérifier précisément";
const std::string kOrganism = "Organisme exact à confirmer avant toute réponse";
const std::string kUnresolved = "Certains documents n'ont pas d'organisme clairement détecté";

std::vector<std::string> beforePrefix(const std::vector<std::string>& list, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& s : list)
    if (s.rfind(prefix, 0) != 0) out.push_back(s);
  return out;
}

const std::vector<Expected>& expectations() {
  static const std::vector<Expected> table = {
      // motor: medical (certificate, and the letter's note «certificat médical»), MDPH, story;
      // partial story, unresolved estimate. Defensibility 30+20+16-10-8+4 = 52, bonus 6
      // (hints 3+5+4+5+6 = 23, /4 = 5.75), penalty 5: 53. Completeness capped at 95.
      // Commission (11×95 + 9×53)/20 = 76.1 → 76.
      {"motor", 95, 53, 76, "green",
       {kDocs4, kMedical, kMdph, kStory, kLetter, kMdphLogic, kCertificatePrep, kStoryPack},
       {kUnresolved, "Lecture documentaire partielle ou incertaine : relire le texte reconnu avant export", kOrganism}},
      // terrain: urgent letter; 30+20+16+6-6 = 66, bonus 8 (33/4 = 8.25): 74.
      // Commission 52.25 + 33.3 = 85.55 → 86.
      {"terrain", 95, 74, 86, "green",
       {"5 document(s) importé(s)", kMedical, kMdph, kStory, kMethod, kLetter, kMdphLogic, kCertificatePrep, kStoryPack,
        kProof},
       {kUrgent, kDeadline}},
      // chronic: invalidity and urgent; 66 + bonus 6 (25/4 = 6.25): 72. 52.25 + 32.4 → 85.
      {"chronic", 95, 72, 85, "green",
       {kDocs4, kMedical, kMdph, kStory, "Parcours invalidité / assurance repéré", kLetter, kMdphLogic,
        kCertificatePrep, kStoryPack},
       {kUrgent, kDeadline}},
      // caregiver: no medical, MDPH or story piece, unresolved organisation:
      // 30-12-8-10+4 = 4, bonus 7 (26/4 = 6.5, half up), penalty 5: 6; no floors.
      // Completeness 25 + 16×(5+P) - 7×(5+M) + 8 with the search's P pack lines and M
      // pack points; commission (11c + 9×6)/20.
      {"caregiver", -1, 6, -1, "",
       {kDocs4, kMethod, kLetter, kMdphLogic, kProof},
       {"Certificat médical récent ou document médical utile à vérifier",
        "Document MDPH ou formulaire principal non détecté", "Projet de vie ou récit de situation à préparer",
        kUnresolved, kOrganism}},
      // appeal: 66 + bonus 11 (43/4 = 10.75) - penalty 5 (certificate too vague): 72.
      {"appeal", 95, 72, 85, "green",
       {"3 document(s) importé(s)", kMedical, kMdph, kStory, kMethod, kLetter, kMdphLogic, kCertificatePrep,
        kStoryPack},
       {kUrgent, kDeadline,
        "Certificat médical possiblement trop vague : préparer une synthèse, sans modifier le document signé",
        "Projet de vie à enrichir avec des exemples concrets du quotidien"}},
  };
  return table;
}

TEST(DemoAssessment, ScoresMatchTheHandCount) {
  std::vector<testing::DemoDossier> demos = testing::demoDossiers();
  ASSERT_EQ(demos.size(), expectations().size());
  for (std::size_t i = 0; i < demos.size(); ++i) {
    const Expected& e = expectations()[i];
    SCOPED_TRACE(e.id);
    ASSERT_EQ(demos[i].id, e.id);
    DossierAssessment a = assessDossier(demos[i].documents);
    EXPECT_EQ(beforePrefix(a.strengths, "Pack "), e.strengths);
    EXPECT_EQ(beforePrefix(a.missing, "À vérifier pour "), e.missing);
    EXPECT_EQ(a.defensibilityScore, e.defensibility);
    if (e.completeness >= 0) {
      EXPECT_EQ(a.completenessScore, e.completeness);
      EXPECT_EQ(a.commissionScore, e.commission);
      EXPECT_EQ(toText(a.status), e.status);
    }
    // The ceilings hold whatever the packs.
    EXPECT_LE(a.defensibilityScore, 90);
    EXPECT_LE(a.commissionScore, 93);
    // Same documents, same result.
    EXPECT_EQ(toJson(assessDossier(demos[i].documents)), toJson(a));
  }
}

TEST(DemoAssessment, CaregiverCompletenessFollowsItsPackLines) {
  std::vector<DossierDocument> docs = testing::demoDossiers()[3].documents;
  PackGuidance packs = packsForDossier(docs);
  const int p = static_cast<int>(packs.strengths.size());
  const int m = static_cast<int>(packs.missing.size());
  DossierAssessment a = assessDossier(docs);
  // Measured with the current pack base: 6 pack lines and 10 pack points.
  EXPECT_EQ(p, 6);
  EXPECT_EQ(m, 10);
  EXPECT_EQ(a.completenessScore, 95);  // 25 + 16 × 11 - 7 × 15 + 8 = 104, capped
  EXPECT_EQ(a.commissionScore, 55);  // (1045 + 54) / 20 = 54.95
  EXPECT_EQ(toText(a.status), "orange");
}

TEST(DemoAssessment, GreenReminderClosesTheDocumentAlerts) {
  DossierAssessment a = assessDossier(testing::demoDossiers()[0].documents);  // motor, green
  auto reminder = std::find_if(a.alerts.begin(), a.alerts.end(),
                               [](const DossierAlert& x) { return x.title == "Relecture conseillée"; });
  ASSERT_NE(reminder, a.alerts.end());
  auto isGuardrail = [](const DossierAlert& x) {
    return x.title == "Contradiction possible" || x.title.rfind("Garde-fou", 0) == 0;
  };
  EXPECT_TRUE(std::none_of(a.alerts.begin(), reminder, isGuardrail));
  EXPECT_TRUE(std::all_of(reminder + 1, a.alerts.end(), isGuardrail));
  EXPECT_NE(reminder + 1, a.alerts.end());
}

}  // namespace
}  // namespace ombrivel
