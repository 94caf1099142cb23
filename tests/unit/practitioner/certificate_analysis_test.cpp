// The medical certificate assistant: medical documents, checks, score and age, alerts,
// sections, profile, work items, working text, grade, impact panel, risks, the engine
// commands and a demonstration dossier worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

#include "core/clock.h"
#include "practitioner/certificate_analysis.h"
#include "practitioner/certificate_tables.h"
#include "support/demo_dossiers.h"
#include "support/engine_run.h"

namespace ombrivel {
namespace {

using testing::doc;
using testing::vaultOf;
using S = CertificateCheckStatus;
using L = CertificateLevel;

// Noon UTC, so the day shown is the same in any time zone a test machine may use.
const char* kNowIso = "2026-06-20T12:00:00.000Z";

// Uses EXPECT and not ASSERT because a failing ASSERT returns without a value, which does not
// compile in a function that returns a TimePoint.
TimePoint at(const std::string& iso) {
  TimePoint t;
  EXPECT_TRUE(parseIsoTime(iso, t)) << iso;
  return t;
}

// The reference time for the ages in these tests. It is passed to the analysis explicitly, so the
// results do not drift with the machine's date.
const TimePoint kNow = at(kNowIso);

// Counts in hours so that a case can sit just short of a whole day: daysBefore(183, 23) is 183 ×
// 24 + 23 = 4415 hours before kNow, one hour less than 184 days.
std::string daysBefore(int days, int extraHours = 0) {
  return isoTime(kNow - std::chrono::hours(24 * days + extraHours));
}

// The short certificate of the worked example, added the day before.
DossierDocument shortCertificate() {
  // The arguments of doc are name, type, organisation, intents and read text. Several tests count
  // on the exact wording of this text: one word more may turn a check from warning to ok and move
  // the score of 61.
  DossierDocument d = doc("Certificat médical MDPH.pdf", "Certificat médical", "Médecin", {},
                          "Marche limitée à 200 mètres avec une canne. Station debout impossible plus de 10 minutes. "
                          "Douleur 7/10.");
  d.addedAt = daysBefore(1);
  return d;
}

// One status per check in the order of the analysis, so position 0 is check 1 of the comments
// below.
std::vector<S> statusesOf(const CertificateAnalysis& a) {
  std::vector<S> out;
  for (const CertificateCheck& c : a.checks) out.push_back(c.status);
  return out;
}

// Returns a reference into the analysis, so the argument must outlive the result and should not be
// a temporary. An unknown title is reported without stopping the test; the first section is then
// returned only to have something to refer to, which needs a non-empty list.
const CertificateSection& section(const CertificateAnalysis& a, const std::string& title) {
  for (const CertificateSection& s : a.cerfaSections)
    if (s.title == title) return s;
  ADD_FAILURE() << "no section " << title;
  return a.cerfaSections.front();
}

// Compares whole strings: an item that merely contains the text does not count.
bool contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// getline gives no extra empty line for a final line feed, so texts with and without one split the
// same way. A test that cares about the ending has to look at the last character itself.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Rebuilds the alert expected for a check with status missing. The label must be spelled as in the
// table of checks, since it opens the sentence.
std::string missingAlert(const std::string& label) {
  return label + " non retrouvé ou trop vague : à préciser si ce point concerne la personne.";
}

// The counterpart for a check with status warning. One test below also picks these alerts out by
// the words «détecté mais peu détaillé», so the two have to change together.
std::string warningAlert(const std::string& label) {
  return label + " détecté mais peu détaillé : une quantification peut renforcer la compréhension du dossier.";
}

TEST(CertificateTables, SizesAndSectionItemsNameExistingChecks) {
  // The sizes are pinned because other tests use them: vectors of 16 statuses, 7 section scores,
  // and checks addressed by their index.
  EXPECT_EQ(certificateChecks().size(), 16u);
  EXPECT_EQ(certificateSections().size(), 7u);
  EXPECT_EQ(profileSignalRules().size(), 13u);
  // An item naming a check that does not exist would silently always show its second text.
  for (const CertificateSectionRow& s : certificateSections())
    for (const CertificateSectionItem& item : s.items) {
      // An item with an empty check name refers to no check, so there is nothing to look up.
      if (item.check.empty()) continue;
      bool found = false;
      for (const CertificateCheckRow& c : certificateChecks()) found |= c.label == item.check;
      EXPECT_TRUE(found) << s.title << " names " << item.check;
    }
}

TEST(AnalyseCertificate, EmptyDossier) {
  const CertificateAnalysis a = analyseCertificate(Vault{}, kNow);
  EXPECT_TRUE(a.documents.empty());
  // With no text to read, every check is missing rather than left out, so the list always has its
  // 16 entries here.
  EXPECT_EQ(statusesOf(a), std::vector<S>(16, S::missing));
  EXPECT_EQ(a.score, 12);  // 18 - 8, raised to the floor
  EXPECT_EQ(gradeCertificate(a.score).label, "Certificat fragile pour commission");
  EXPECT_EQ(a.latestDateLabel, "date non détectée");
  EXPECT_FALSE(a.isOld);
  ASSERT_EQ(a.cerfaSections.size(), 7u);
  for (const CertificateSection& s : a.cerfaSections) {
    // 28 is what a section gets without any hit. The other section scores in these tests are 28
    // plus 13 for each hit: 41 for one, 54 for two, 80 for four.
    EXPECT_EQ(s.score, 28) << s.title;
    EXPECT_EQ(s.status, L::danger) << s.title;
  }
  EXPECT_EQ(a.profileSignals, std::vector<std::string>{"profil fonctionnel à compléter avec les pièces importées"});
  // The alert about the absent certificate comes first. All 16 checks are missing but only five
  // are reported, in the order of the checks: the alerts for missing checks stop at five.
  EXPECT_EQ(a.alerts, (std::vector<std::string>{"Aucun certificat médical clairement détecté dans le dossier importé.",
                                                missingAlert("Périmètre de marche"), missingAlert("Station debout"),
                                                missingAlert("Douleurs / fatigue"),
                                                missingAlert("Fatigabilité / fluctuation"),
                                                missingAlert("Degré global de gravité")}));
  // 16 checks and 11 keyword items do not fit: the list stops at 16, all checks.
  ASSERT_EQ(a.workItems.size(), 16u);
  // A check item is the label, a colon and the detail; the keyword items seen further down are
  // fixed sentences.
  EXPECT_EQ(a.workItems.front(), "Périmètre de marche : Distance de marche, pauses nécessaires ou aide à la marche.");
  EXPECT_EQ(a.workItems.back(),
            "Cases A / B / C du CERFA MDPH : Vérifier que les cases A / B / C ne sous-évaluent pas le retentissement "
            "réel faute d'exemples concrets.");
  EXPECT_EQ(a.suggestions, certificateSuggestions());
  EXPECT_EQ(a.suggestions.size(), 7u);
}

TEST(AnalyseCertificate, ShortCertificateWorkedExample) {
  const CertificateAnalysis a = analyseCertificate(vaultOf({shortCertificate()}), kNow);
  ASSERT_EQ(a.documents.size(), 1u);
  // Check 1 finds marche, metre, mètre (both from «mètres») and canne; check 8 finds
  // «impossible», check 11 «canne».
  const std::vector<S> expected = {S::ok,      S::ok,      S::warning, S::missing, S::missing, S::missing,
                                   S::missing, S::warning, S::missing, S::missing, S::warning, S::missing,
                                   S::missing, S::missing, S::missing, S::missing};
  EXPECT_EQ(statusesOf(a), expected);
  // A dossier with a medical document starts at 36; each ok check adds 8 and each warning 3. With
  // 2 ok and 3 warnings that is 61, just under the 65 of the next grade.
  EXPECT_EQ(a.score, 36 + 2 * 8 + 3 * 3);
  EXPECT_EQ(gradeCertificate(a.score).label, "Certificat incomplet");
  EXPECT_FALSE(a.isOld);

  for (const CertificateSection& s : a.cerfaSections) {
    SCOPED_TRACE(s.title);
    if (s.title == "Retentissement fonctionnel") {
      // Four hits: 28 + 4 × 13 = 80.
      EXPECT_EQ(s.score, 80);
      EXPECT_EQ(s.status, L::ok);
      // Each item shows its first text only when its check is ok. Walking and standing are ok
      // here, fatigability is missing, so the third item asks for it.
      EXPECT_EQ(s.items, (std::vector<std::string>{"périmètre de marche repéré", "station debout repérée",
                                                   "fatigabilité et bons/mauvais jours à préciser",
                                                   "station assise, escaliers, mains/bras et risque de chute à relire"}));
    } else if (s.title == "Aides techniques / humaines") {
      // One hit, «canne»: 28 + 13 = 41, which is still danger.
      EXPECT_EQ(s.score, 41);
      EXPECT_EQ(s.status, L::danger);
      EXPECT_EQ(s.items.front(), "aides humaines ou techniques à lister");  // check 11 is only a warning
    } else {
      EXPECT_EQ(s.score, 28);
    }
  }
  EXPECT_EQ(a.profileSignals, (std::vector<std::string>{"marche limitée", "station debout limitée"}));
  // «Douleur 7/10» already gives a figure, so the request for one must not appear.
  EXPECT_FALSE(contains(a.workItems, "Douleur /10 à préciser"));
  // Eleven checks are missing, but their alerts stop at five; the three warnings follow. Index 5
  // is therefore the first warning alert.
  EXPECT_EQ(a.alerts.size(), 5u + 3u);
  EXPECT_EQ(a.alerts[5], warningAlert("Douleurs / fatigue"));
}

TEST(AnalyseCertificate, WhichDocumentsAreMedical) {
  struct Case {
    const char* what;
    DossierDocument d;
    bool medical;
  };
  DossierDocument byNote = doc("Piece.pdf");
  // Notes are read like the name, so a neutral file name with this note is enough to make the
  // document medical.
  byNote.notes = {"Avis du médecin traitant"};
  DossierDocument byAction = doc("Piece.pdf");
  byAction.suggestedActions = {"Demander un certificat"};  // not among the fields read
  const Case cases[] = {
      {"name", doc("Certificat.pdf"), true},
      {"type", doc("Piece.pdf", "Compte rendu médical"), true},
      {"organisation", doc("Piece.pdf", "", "MDPH du Nord"), true},
      {"intent", doc("Piece.pdf", "", "", {"MEDICAL_CERTIFICATE"}), true},
      {"note", byNote, true},
      {"read text", doc("Piece.pdf", "", "", {}, "Vu par le MÉDECIN."), true},
      {"suggested action only", byAction, false},
      {"nothing", doc("Facture.pdf", "Facture", "EDF", {}, "Montant dû."), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each document is alone in its vault, so the count of 0 or 1 depends on it and on nothing
    // else.
    const CertificateAnalysis a = analyseCertificate(vaultOf({c.d}), kNow);
    EXPECT_EQ(a.documents.size(), c.medical ? 1u : 0u);
    // Compares two booleans, so it checks both directions: the alert opens the list when nothing
    // is medical, and does not when something is.
    EXPECT_EQ(a.alerts.front() == "Aucun certificat médical clairement détecté dans le dossier importé.", !c.medical);
  }
}

TEST(AnalyseCertificate, AgeOfTheLatestMedicalDate) {
  struct Case {
    const char* what;
    std::optional<std::string> detected;
    std::string added;
    bool old;
    int score;
  };
  // «Certificat.pdf» is medical and finds no check: the base score, less 12 when old.
  const Case cases[] = {
      {"added yesterday", std::nullopt, daysBefore(1), false, 36},
      {"183 days and 23 hours: 183 whole days", std::nullopt, daysBefore(183, 23), false, 36},
      {"184 days", std::nullopt, daysBefore(184), true, 36 - 12},
      {"detected date wins over a recent addition", daysBefore(200).substr(0, 10), daysBefore(1), true, 36 - 12},
      {"unreadable detected date gives no date", "2026-02-31x", daysBefore(1), false, 36},
      {"in the future", std::nullopt, isoTime(kNow + std::chrono::hours(48)), false, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DossierDocument d = doc("Certificat.pdf");
    // With nullopt the addition date is used. With a value, the detected date decides alone, as
    // the fourth case shows: 200 days old although added yesterday.
    d.detectedDate = c.detected;
    d.addedAt = c.added;
    const CertificateAnalysis a = analyseCertificate(vaultOf({d}), kNow);
    // The age is cut to whole days and is old from 184 on: 183 days and 23 hours count as 183. A
    // date in the future is not old.
    EXPECT_EQ(a.isOld, c.old);
    EXPECT_EQ(a.score, c.score);
    const std::string oldAlert =
        "Le certificat le plus récent semble dater de plus de 6 mois : à actualiser si la situation a changé.";
    // When the certificate is old this alert takes the first place, ahead of those for missing
    // checks.
    EXPECT_EQ(a.alerts.front() == oldAlert, c.old);
    // A detected date that does not read is no date at all, not a fall back to the addition.
    if (c.detected && c.detected->back() == 'x') {
      EXPECT_EQ(a.latestDateLabel, "date non détectée");
    }
  }
}

TEST(AnalyseCertificate, LatestDateIsTheMostRecentMedicalOne) {
  DossierDocument older = doc("Certificat ancien.pdf");
  older.detectedDate = "2025-01-10";
  DossierDocument recent = doc("Bilan médical.pdf");
  recent.addedAt = "2026-03-10T12:00:00.000Z";
  DossierDocument other = doc("Facture.pdf");  // not medical: its later date is not read
  other.addedAt = "2026-06-01T12:00:00.000Z";
  // The old document stands first and the invoice last, so neither the first nor the last date of
  // the vault gives the right answer: reading the invoice too would show 01/06/2026.
  const CertificateAnalysis a = analyseCertificate(vaultOf({older, recent, other}), kNow);
  // Shown as day, month, year. From 10 March to 20 June is 102 days, well under the 184 that make
  // a certificate old.
  EXPECT_EQ(a.latestDateLabel, "10/03/2026");
  EXPECT_FALSE(a.isOld);
  EXPECT_NE(a.summaryExport.find("Date du certificat ou de la pièce médicale la plus récente : 10/03/2026."),
            std::string::npos);
}

TEST(AnalyseCertificate, ScoreBoundsAndWarningAlertsStopAtThree) {
  // Every check ok: 36 + 16 × 8 = 164, held at 94.
  std::string everything;
  // Takes the patterns from the table itself, so a pattern added to a check is covered without
  // touching this test. The full stop and blank keep neighbouring patterns apart.
  for (const CertificateCheckRow& row : certificateChecks())
    for (const std::string& p : row.patterns) everything += p + ". ";
  const CertificateAnalysis full = analyseCertificate(vaultOf({doc("Certificat.pdf", "", "", {}, everything)}), kNow);
  EXPECT_EQ(statusesOf(full), std::vector<S>(16, S::ok));
  EXPECT_EQ(full.score, 94);
  EXPECT_TRUE(full.alerts.empty());
  // Sections have their own ceiling of 96, apart from the 94 of the overall score.
  for (const CertificateSection& s : full.cerfaSections) EXPECT_LE(s.score, 96) << s.title;
  EXPECT_EQ(section(full, "Retentissement fonctionnel").score, 96);  // 28 + 13 × 12, held

  // «gravite» is both spellings of its pattern: ok. Four warnings (walking and aids
  // through «canne», pain, «cocher»): only the first three become alerts.
  const CertificateAnalysis some = analyseCertificate(
      vaultOf({doc("Certificat.pdf", "", "", {}, "canne. douleur. gravite. cocher.")}), kNow);
  std::vector<std::string> warnings;
  // Keeps only the warning alerts. The missing checks of this short text raise alerts too, and
  // those come earlier in the list.
  for (const std::string& alert : some.alerts)
    if (alert.find("détecté mais peu détaillé") != std::string::npos) warnings.push_back(alert);
  EXPECT_EQ(warnings, (std::vector<std::string>{warningAlert("Périmètre de marche"), warningAlert("Douleurs / fatigue"),
                                                warningAlert("Format hybride cases + texte libre")}));
}

TEST(AnalyseCertificate, ProfileSignalsArePlainSubstrings) {
  struct Case {
    const char* text;
    std::vector<std::string> signals;
  };
  const Case cases[] = {
      {"aide humaine", {"atteinte mains / bras"}},  // «humaine» holds «main»
      {"assistant social", {"station assise difficile"}},
      {"Brûlures et fourmillements", {"douleurs neuropathiques"}},
      {"monte difficilement les escaliers", {"escaliers difficiles"}},
      {"prend un taxi", {"déplacements réels à préciser"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // None of these documents is medical: no name or text mentions a certificate, a doctor or the
    // MDPH. The signals are found all the same, so they are read from the whole dossier and not
    // only from the medical part.
    const CertificateAnalysis a = analyseCertificate(vaultOf({doc("Piece.pdf", "", "", {}, c.text)}), kNow);
    EXPECT_EQ(a.profileSignals, c.signals);
  }
}

// Every check ok, so no check item fills the list before the keyword items; of those,
// only pain, treatments, examinations, shopping and washing are left to ask.
const char* kAllChecksOk =
    "marche 100 metres. station debout. douleur et fatigue. fatigabilite fluctuante. gravite severe. cocher texte "
    "libre. quotidien et repas. sortir seul. menage et porter. voiture taxi. aidant canne. conduite volant. bras et "
    "mains. evolution depuis. chronologie date. case a case b.";

TEST(AnalyseCertificate, KeywordWorkItems) {
  // The keyword items the text above leaves open, in the order the analysis lists them. The order
  // matters because the expected lists are made by removing one entry from this one.
  const std::vector<std::string> base = {
      "Douleur /10 à préciser", "Traitements essayés à lister", "Examens disponibles à rattacher",
      "Courses : seul, accompagné ou impossible à préciser",
      "Toilette / habillage : autonomie, aide partielle ou aide nécessaire à préciser"};
  const CertificateAnalysis plain = analyseCertificate(vaultOf({doc("Certificat.pdf", "", "", {}, kAllChecksOk)}), kNow);
  // Guards the premise of the test: if a check stopped being ok, its item would enter the list and
  // the comparisons below would fail for a reason unrelated to keywords.
  EXPECT_EQ(statusesOf(plain), std::vector<S>(16, S::ok));
  EXPECT_EQ(plain.workItems, base);

  struct Case {
    const char* text;
    const char* item;  // which of the base items the text answers; null: none
  };
  const Case cases[] = {
      {"douleur 7/10", "Douleur /10 à préciser"},
      {"douleur intense cotée 8 / 10", "Douleur /10 à préciser"},
      {"douleur 15/10", "Douleur /10 à préciser"},  // a pattern, not a range check
      {"douleur importante, difficile à vivre au quotidien 7/10", nullptr},  // over 30 characters between
      {"7/10 de douleur", nullptr},
      {"sous traitement antalgique", "Traitements essayés à lister"},
      {"Médicaments", "Traitements essayés à lister"},
      {"scanner lombaire", "Examens disponibles à rattacher"},
      {"EMG", "Examens disponibles à rattacher"},
      {"accompagnée par sa fille", "Courses : seul, accompagné ou impossible à préciser"},
      {"ne peut se laver seule", "Toilette / habillage : autonomie, aide partielle ou aide nécessaire à préciser"},
      {"s'habiller seule", "Toilette / habillage : autonomie, aide partielle ou aide nécessaire à préciser"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The case is added after the full text, so the checks stay ok and only the keyword items can
    // change. The word «douleur» of that text stands too far ahead of an added figure to count:
    // the figure has to follow the word within 30 characters.
    const CertificateAnalysis a = analyseCertificate(
        vaultOf({doc("Certificat.pdf", "", "", {}, std::string(kAllChecksOk) + " " + c.text)}), kNow);
    std::vector<std::string> expected;
    // Drops the one item the text answers. A null item is tested first, as comparing a string with
    // a null pointer is undefined; the full list is then expected.
    for (const std::string& item : base)
      if (!c.item || item != c.item) expected.push_back(item);
    EXPECT_EQ(a.workItems, expected);
  }
}

TEST(AnalyseCertificate, WorkingText) {
  const CertificateAnalysis a = analyseCertificate(Vault{}, kNow);
  const std::vector<std::string> lines = linesOf(a.summaryExport);
  // Six lines are read by index just below, so a shorter text has to stop the test here.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Résumé fonctionnel pour consultation / certificat médical MDPH");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2],
            "Document préparatoire Ombrivel Pro - repère CERFA 15695*01, à vérifier selon la version officielle. "
            "Score qualité indicatif : 12/100.");
  // Without a date the text says «date à vérifier», while the label of the analysis says «date non
  // détectée»: two wordings for one state.
  EXPECT_EQ(lines[3], "Date du certificat ou de la pièce médicale la plus récente : date à vérifier.");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "Vigilances issues du retour médecin :");

  // Each block: an empty line, its heading, then one "- " line per entry.
  std::vector<std::string> expected(lines.begin(), lines.begin() + 6);
  // Appends to expected through the reference capture, so the calls below have to stay in the
  // order of the text.
  auto block = [&](const std::string& heading, const std::vector<std::string>& entries, bool leadingBlank) {
    if (leadingBlank) expected.push_back("");
    if (!heading.empty()) expected.push_back(heading);
    for (const std::string& e : entries) expected.push_back("- " + e);
  };
  block("", doctorFeedbackPoints(), false);
  block("Profil fonctionnel détecté à partir des pièces importées :", a.profileSignals, true);
  std::vector<std::string> sections;
  // In an empty dossier every section is at 28 and in danger, so the score and «faible» can be
  // written out for all of them.
  for (const CertificateSection& s : a.cerfaSections) sections.push_back(s.title + " : 28/100 (faible)");
  block("Rubriques CERFA assisté à relire :", sections, true);
  block("Lecture fonctionnelle réelle à documenter :", functionalReadingLines(), true);
  block("Éléments à vérifier / compléter avec le patient :", a.workItems, true);
  expected.push_back("");
  expected.push_back("Garde-fou : " + certificateDisclaimer());
  expected.push_back(
      "Ombrivel n'écrit pas le certificat à la place du médecin, ne pose pas de diagnostic et ne promet aucune AAH, "
      "PCH, CMI, invalidité ou décision favorable.");
  EXPECT_EQ(lines, expected);
  // Checked on the raw text because linesOf hides a final line feed.
  EXPECT_EQ(a.summaryExport.back(), '.');  // no trailing line feed

  // Section states in the text follow the section's status.
  const CertificateAnalysis b = analyseCertificate(vaultOf({shortCertificate()}), kNow);
  // The text has its own words for the states: ok reads «bien documenté» here, whereas
  // sectionStatusWord gives «complet».
  EXPECT_NE(b.summaryExport.find("- Retentissement fonctionnel : 80/100 (bien documenté)"), std::string::npos);
  EXPECT_NE(b.summaryExport.find("Score qualité indicatif : 61/100."), std::string::npos);
}

TEST(GradeCertificate, ThresholdsTakeTheHigherGrade) {
  struct Case {
    int score;
    const char* label;
    const char* detail;
    L level;
  } cases[] = {
      {94, "Certificat très exploitable", "rubriques principales bien documentées", L::ok},
      {85, "Certificat très exploitable", "rubriques principales bien documentées", L::ok},
      {84, "Certificat correct mais améliorable", "quelques éléments fonctionnels restent à préciser", L::warning},
      {65, "Certificat correct mais améliorable", "quelques éléments fonctionnels restent à préciser", L::warning},
      {64, "Certificat incomplet", "risque de sous-évaluation si les limites ne sont pas détaillées", L::warning},
      {45, "Certificat incomplet", "risque de sous-évaluation si les limites ne sont pas détaillées", L::warning},
      {44, "Certificat fragile pour commission", "plusieurs rubriques clés semblent insuffisantes", L::danger},
      {12, "Certificat fragile pour commission", "plusieurs rubriques clés semblent insuffisantes", L::danger},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    // The rows stand on both sides of the limits 85, 65 and 45, so a shift by one point or a
    // strict comparison instead of an inclusive one is caught. The two middle grades share the
    // level warning and differ only in their words.
    const CertificateGrade g = gradeCertificate(c.score);
    EXPECT_EQ(g.label, c.label);
    EXPECT_EQ(g.detail, c.detail);
    EXPECT_EQ(g.level, c.level);
  }
}

TEST(StatusWords, ChecksAndSections) {
  // STREQ compares the characters. EXPECT_EQ on two C strings would compare their addresses.
  EXPECT_STREQ(checkStatusWord(S::ok), "présent");
  EXPECT_STREQ(checkStatusWord(S::warning), "à préciser");
  EXPECT_STREQ(checkStatusWord(S::missing), "absent");
  EXPECT_STREQ(sectionStatusWord(L::ok), "complet");
  EXPECT_STREQ(sectionStatusWord(L::warning), "partiel");
  EXPECT_STREQ(sectionStatusWord(L::danger), "insuffisant");
}

// A hand-made analysis: the impact and risk panels read only sections, signals, checks
// and alerts, so each rule's threshold can be set on its own.
CertificateAnalysis analysisWith(std::vector<std::pair<std::string, int>> sectionScores,
                                 std::vector<std::string> signals = {}) {
  CertificateAnalysis a;
  // Every section is marked danger whatever its score. The panels still give ok rows for a score
  // of 65, which shows that they go by the score and not by the status.
  for (const auto& [title, score] : sectionScores) a.cerfaSections.push_back({title, score, L::danger, "", {}});
  a.profileSignals = std::move(signals);
  // All checks start as ok, so the chronology and the boxes add no risk until a test changes them.
  // They follow the table, which lets tests address them by index.
  for (const CertificateCheckRow& row : certificateChecks()) a.checks.push_back({row.label, row.detail, S::ok});
  return a;
}

std::vector<std::string> valuesOf(const std::vector<CdaphImpactRow>& rows) {
  std::vector<std::string> out;
  // Puts label, value and level into one string, so a single comparison covers all three and a
  // failure can be read at once.
  for (const CdaphImpactRow& r : rows) out.push_back(r.label + " = " + r.value + " (" + toString(r.level) + ")");
  return out;
}

TEST(CdaphImpact, RowsFromSectionsAndSignals) {
  struct Case {
    const char* what;
    CertificateAnalysis analysis;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"nothing: absent sections score 0",
       analysisWith({}),
       {"Mobilité = impact insuffisamment documenté (danger)",
        "Autonomie = retentissement quotidien à renforcer (warning)",
        "Aide humaine = besoin insuffisamment documenté (danger)", "Adaptation véhicule = à documenter si concerné (neutral)",
        "Maintien emploi = impact travail à préciser si concerné (neutral)"}},
      {"every threshold met",
       analysisWith({{"Retentissement fonctionnel", 65},
                     {"Autonomie dans la vie quotidienne", 65},
                     {"Aides techniques / humaines", 65},
                     {"Pronostic / évolution", 55}}),
       {"Mobilité = impact à documenter fortement (warning)", "Autonomie = retentissement lisible (ok)",
        "Aide humaine = besoin repéré (ok)", "Adaptation véhicule = à documenter si concerné (neutral)",
        "Maintien emploi = retentissement à relier au poste (warning)"}},
      {"one below each threshold",
       analysisWith({{"Retentissement fonctionnel", 64},
                     {"Autonomie dans la vie quotidienne", 64},
                     {"Aides techniques / humaines", 64},
                     {"Pronostic / évolution", 54}}),
       {"Mobilité = impact insuffisamment documenté (danger)",
        "Autonomie = retentissement quotidien à renforcer (warning)",
        "Aide humaine = besoin insuffisamment documenté (danger)", "Adaptation véhicule = à documenter si concerné (neutral)",
        "Maintien emploi = impact travail à préciser si concerné (neutral)"}},
      {"signals, compared folded",
       analysisWith({}, {"marche limitée", "conduite manuelle impossible ou difficile", "FATIGABILITE"}),
       {"Mobilité = impact à documenter fortement (warning)",
        "Autonomie = retentissement quotidien à renforcer (warning)",
        "Aide humaine = besoin insuffisamment documenté (danger)",
        "Adaptation véhicule = cohérence à vérifier avec les pièces (warning)",
        "Maintien emploi = retentissement à relier au poste (warning)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Mobility, autonomy and human help need 65 in their section, employment 55 in the prognosis.
    // A signal can stand in for the score: walking for mobility, fatigability for employment. The
    // vehicle row depends on its signal alone, so it stays neutral even when every score is met.
    EXPECT_EQ(valuesOf(cdaphImpact(c.analysis)), c.rows);
  }
}

const char* kRiskFunctional =
    "Retentissement fonctionnel partiel : marche, station debout, transferts ou chutes peuvent manquer de précision.";
const char* kRiskAutonomy =
    "Autonomie quotidienne peu documentée : la PCH ou l'aide humaine peuvent être difficiles à comprendre.";
const char* kRiskChronology =
    "Chronologie médicale faible : diagnostics et bilans peuvent être difficiles à suivre si les dates ne sont pas "
    "ordonnées.";
const char* kRiskBoxes =
    "Cases A / B / C du CERFA MDPH à relire : le retentissement peut être sous-évalué si les limitations concrètes ne "
    "sont pas détaillées.";
const char* kRiskPain = "Douleur non quantifiée : intensité, fréquence et retentissement à préciser si concerné.";

TEST(UnderEvaluationRisks, OrderDuplicatesAndCut) {
  // All four inserted, two alerts, the pain risk: functional, autonomy, chronology, boxes.
  CertificateAnalysis a = analysisWith({});
  // Indexes 14 and 15 are checks 15 and 16, chronology and boxes. One is set to warning and the
  // other to missing because anything short of ok raises the risk.
  a.checks[14].status = S::warning;
  a.checks[15].status = S::missing;
  a.alerts = {"A1", "A2"};
  // With no sections given, their scores count as 0, hence the first two risks. The pain risk
  // comes last and appears because no signal speaks of pain.
  EXPECT_EQ(underEvaluationRisks(a), (std::vector<std::string>{kRiskFunctional, kRiskAutonomy, kRiskChronology,
                                                               kRiskBoxes, "A1", "A2", kRiskPain}));

  // Thresholds met, checks ok, a pain signal: the alerts alone, at most 5 of them.
  CertificateAnalysis quiet =
      analysisWith({{"Retentissement fonctionnel", 65}, {"Autonomie dans la vie quotidienne", 45}},
                   {"douleurs neuropathiques"});
  // Six alerts, one more than the panel takes over. No risk is added around them, so the limit of
  // five shows by itself and not through the cut at 7.
  quiet.alerts = {"A1", "A2", "A3", "A4", "A5", "A6"};
  EXPECT_EQ(underEvaluationRisks(quiet), (std::vector<std::string>{"A1", "A2", "A3", "A4", "A5"}));

  // Duplicates go before the cut at 7, so a repeated alert leaves room for the pain risk.
  CertificateAnalysis repeated = analysisWith({});
  // The two section risks and these five alerts make 7 entries. Cutting first would drop the pain
  // risk and leave five after removing duplicates; removing them first leaves five, then adds up
  // to six with the pain risk.
  repeated.alerts = {"A1", "A1", "A2", "A2", "A3"};
  EXPECT_EQ(underEvaluationRisks(repeated),
            (std::vector<std::string>{kRiskFunctional, kRiskAutonomy, "A1", "A2", "A3", kRiskPain}));

  // Seven before the pain risk: it is cut.
  CertificateAnalysis full = a;
  // The copy keeps the two changed checks, so four risks stand before the alerts and only three of
  // the five alerts fit: 4 + 3 = 7.
  full.alerts = {"A1", "A2", "A3", "A4", "A5"};
  EXPECT_EQ(underEvaluationRisks(full).size(), 7u);
  EXPECT_EQ(underEvaluationRisks(full).back(), "A3");
}

// The motor demonstration dossier, worked out from its documents by hand. Medical: the
// MDPH letter and the certificate (the life project and the vehicle quote name neither
// certificate, doctor, medical nor MDPH). Checks ok: walking (marche, metre, mètre),
// pain (douleur, fatigue, fatigabilite, fatigabilité), fatigability (both spellings),
// hybrid format (the intent MDPH_CASE holds «case», and «exemples concrets» both
// forms), daily impact (quotidien, demarche, démarche), housework («amenagement» holds
// both spellings of «menage»), aids (aide humaine, amenagement, aménagement), vehicle
// (both spellings), evolution (recent, récent). Warnings: hands («humaine»), chronology
// («date»), boxes («retentissement»). 36 + 9 × 8 + 3 × 3 = 117, held at 94.
TEST(AnalyseCertificate, MotorDemonstrationDossier) {
  // The demonstration documents take their addition date from the clock, so it has to be fixed
  // before they are built.
  setClockForTesting([] { return kNow; });  // the documents are added "now"
  std::vector<DossierDocument> documents;
  for (const auto& d : testing::demoDossiers())
    if (d.id == "motor") documents = d.documents;
  // Restores the real clock before the first ASSERT: a failure there leaves the test at once, and
  // the fixed time would otherwise carry over into later tests.
  setClockForTesting(nullptr);
  // If no dossier had the id motor, the vector would be empty and every line below would fail;
  // this stops at the cause.
  ASSERT_EQ(documents.size(), 4u);

  const CertificateAnalysis a = analyseCertificate(vaultOf(documents), kNow);
  std::vector<std::string> medical;
  for (const DossierDocument& d : a.documents) medical.push_back(d.name);
  // Documents keep the order of the vault. Only two of the four are medical.
  EXPECT_EQ(medical, (std::vector<std::string>{"Courrier MDPH - demande de pièces.pdf", "Certificat médical MDPH.pdf"}));
  const std::vector<S> expected = {S::ok,      S::missing, S::ok,      S::ok, S::missing, S::ok,
                                   S::ok,      S::missing, S::ok,      S::missing, S::ok, S::ok,
                                   S::warning, S::ok,      S::warning, S::warning};
  EXPECT_EQ(statusesOf(a), expected);
  EXPECT_EQ(a.score, 94);
  EXPECT_EQ(gradeCertificate(a.score).label, "Certificat très exploitable");
  EXPECT_FALSE(a.isOld);
  EXPECT_EQ(a.latestDateLabel, "20/06/2026");  // the certificate's addition, after the letter's 12/06

  // Read against 28 plus 13 per hit: one hit gives 41, five give 93, two give 54, four give 80,
  // and the last two sections have none.
  std::vector<int> scores;
  for (const CertificateSection& s : a.cerfaSections) scores.push_back(s.score);
  // Dated (date), functional (marche, metre, mètre, both fatigabilités), daily (quotidien),
  // domestic (both ménages), aids (aide humaine, both véhicules, amenagement).
  EXPECT_EQ(scores, (std::vector<int>{41, 93, 41, 54, 80, 28, 28}));
  EXPECT_EQ(a.profileSignals,
            (std::vector<std::string>{"marche limitée", "conduite manuelle impossible ou difficile", "fatigabilité",
                                      "atteinte mains / bras", "ménage ou port de charges difficile"}));
  // 7 check items, then pain, gravity, treatments, examinations, evolution, shopping,
  // washing and travel; fatigability, format and housework are found.
  ASSERT_EQ(a.workItems.size(), 15u);
  // Four missing checks and three warnings fill positions 0 to 6, so index 7 is the first keyword
  // item and index 14 the last. At 15 entries the limit of 16 is not reached and nothing is cut.
  EXPECT_EQ(a.workItems[7], "Douleur /10 à préciser");
  EXPECT_EQ(a.workItems[14],
            "Mode de déplacement réel à décrire : à pied, voiture seul/accompagné, transport, taxi / VSL, fauteuil ou "
            "sorties rares");

  // The functional section at 93 and the aids section at 80 pass 65, the daily one at 41 does not.
  // The vehicle row comes from the signal on driving, the employment row from the one on
  // fatigability.
  EXPECT_EQ(valuesOf(cdaphImpact(a)),
            (std::vector<std::string>{"Mobilité = impact à documenter fortement (warning)",
                                      "Autonomie = retentissement quotidien à renforcer (warning)",
                                      "Aide humaine = besoin repéré (ok)",
                                      "Adaptation véhicule = cohérence à vérifier avec les pièces (warning)",
                                      "Maintien emploi = retentissement à relier au poste (warning)"}));
  // Three risks come first; the functional one is absent because its section is at 93. Of the
  // alerts, the four missing checks fill the list to 7, so the warnings no longer fit.
  EXPECT_EQ(underEvaluationRisks(a),
            (std::vector<std::string>{kRiskAutonomy, kRiskChronology, kRiskBoxes, missingAlert("Station debout"),
                                      missingAlert("Degré global de gravité"), missingAlert("Courses / sorties"),
                                      missingAlert("Mode de déplacement réel")}));
}

TEST(CertificateEngineCommands, ResultsMatchTheFunctions) {
  const Vault vault = vaultOf({shortCertificate()});
  // The time is passed along with the vault, so the engine and the direct call below measure the
  // age from the same moment.
  const Json args = {{"vault", toJson(vault)}, {"now", kNowIso}};
  testing::EngineRun analysed = testing::runEngine("analyseCertificate", args.dump());
  ASSERT_EQ(analysed.code, 0) << analysed.err;
  const CertificateAnalysis a = analyseCertificate(vault, kNow);
  EXPECT_EQ(analysed.out, toJson(a));
  // The same 61 as in the worked example, so the comparison above cannot pass merely because both
  // sides went wrong together.
  EXPECT_EQ(analysed.out["score"], 61);
  // Statuses travel as words, not as numbers.
  EXPECT_EQ(analysed.out["checks"][0]["status"], "ok");

  testing::EngineRun grade = testing::runEngine("gradeCertificate", R"({"score":84.5})");
  ASSERT_EQ(grade.code, 0) << grade.err;
  // A fractional score gets the grade of its whole part. Rounding 84.5 up would give 85 and with
  // it the highest grade.
  EXPECT_EQ(grade.out, toJson(gradeCertificate(84)));

  // Feeds the engine's own output back in, while the results are compared with those of the
  // analysis held in memory. Sections, signals, checks and alerts therefore have to survive the
  // way to JSON and back.
  const Json analysisArgs = {{"analysis", analysed.out}};
  testing::EngineRun impact = testing::runEngine("cdaphImpact", analysisArgs.dump());
  ASSERT_EQ(impact.code, 0) << impact.err;
  EXPECT_EQ(impact.out, toJson(cdaphImpact(a)));
  testing::EngineRun risks = testing::runEngine("underEvaluationRisks", analysisArgs.dump());
  ASSERT_EQ(risks.code, 0) << risks.err;
  EXPECT_EQ(risks.out, Json(underEvaluationRisks(a)));
}

TEST(CertificateEngineCommands, RefusedArguments) {
  struct Case {
    const char* name;
    const char* input;
    const char* error;
  } cases[] = {
      {"analyseCertificate", R"({})", "argument manquant : vault"},
      {"analyseCertificate", R"({"vault":{},"now":"hier"})", "argument date ISO attendu : now"},
      {"gradeCertificate", R"({})", "argument manquant : score"},
      {"gradeCertificate", R"({"score":"85"})", "argument nombre attendu : score"},
      {"cdaphImpact", R"({})", "argument manquant : analysis"},
      {"underEvaluationRisks", R"({"analysis":[]})", "argument objet attendu : analysis"},
  };
  // An empty vault is accepted, so the second row fails only on its date. A number in quotes is
  // not converted, and an array does not pass for an object.
  for (const auto& c : cases) testing::expectRefused(c.name, c.input, c.error);
}

}  // namespace
}  // namespace ombrivel
