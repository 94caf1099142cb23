/*
 * Checks the findings that come from comparing documents with one another: pieces that are missing
 * or do not fit together, walking distances that disagree, reading quality, readiness to share,
 * and successive versions of the same kind of document. Small vaults are built by hand and the
 * results compared by title, level or full text. Reading risk and contradictions feed into
 * shareReadiness, which ranks them before the score. Versions are first grouped and dated by
 * versionGroups, then compared by versionChanges against a day given by the test, so the results
 * do not depend on the clock.
 */
#include <gtest/gtest.h>

#include "analysis/dossier_checks.h"
#include "support/demo_dossiers.h"

namespace ombrivel {
namespace {

using testing::doc;
using testing::vaultOf;

// Keeps order and duplicates, so comparing title lists also catches a finding too many or in the
// wrong place.
std::vector<std::string> titles(const std::vector<DossierCheck>& checks) {
  std::vector<std::string> out;
  for (const DossierCheck& c : checks) out.push_back(c.title);
  return out;
}

// Uses EXPECT because the ASSERT macros need a function that returns void. A bad date marks the
// test as failed but does not stop it.
TimePoint day(const std::string& iso) {
  TimePoint t;
  EXPECT_TRUE(parseIsoTime(iso, t));
  return t;
}

DossierDocument toReview(const std::string& name) {
  DossierDocument d = doc(name);
  d.needsReview = true;
  return d;
}

TEST(DossierChecks, EmptyVault) {
  Vault empty;
  EXPECT_TRUE(dossierChecks(empty).empty());
  EXPECT_TRUE(walkingPerimeterChecks(empty).empty());
  EXPECT_TRUE(versionGroups(empty).empty());
  ReadingRisk risk = readingRisk(empty);
  EXPECT_EQ(toText(risk.level), "ok");
  EXPECT_EQ(risk.label, "Lecture exploitable");
  // The list is not left empty when nothing is wrong: one line says so, and the caller can show it
  // as it is.
  EXPECT_EQ(risk.items, std::vector<std::string>{"Aucun signal critique de lecture détecté pour le moment."});
  EXPECT_FALSE(risk.lastImport.has_value());
  ShareReadiness share = shareReadiness(empty, dossierScore(empty));  // an empty vault scores red
  EXPECT_EQ(toText(share.level), "fragile");
  EXPECT_EQ(share.label, "Fragile");
}

TEST(DossierChecks, CorrelationsBetweenPieces) {
  DossierDocument mdph = doc("Courrier MDPH.pdf", "", "MDPH");
  DossierDocument certificate = doc("c.pdf", "", "", {"MEDICAL_CERTIFICATE"});
  // Recognised as a story by its text alone, since it has neither type nor intent. It is added to
  // several cases to keep the finding about an absent story out of the expected list.
  DossierDocument story = doc("r.txt", "", "", {}, "mon quotidien");
  // Counts as an MDPH piece through its organisation and as a request through its intent, so alone
  // it can trigger both kinds of finding.
  DossierDocument request = doc("Demande de pièces.pdf", "", "MDPH", {"MISSING_DOCUMENTS"});
  DossierDocument proofFile = doc("Preuve de dépôt.pdf");
  // Two unread documents that differ in what makes them matter: the urgent one is reported, the
  // one with an unknown organisation is not.
  DossierDocument unreadUrgent = toReview("refus.pdf");
  unreadUrgent.urgency = Urgency::urgent;
  DossierDocument unreadUnknown = toReview("scan.pdf");
  unreadUnknown.organization = "À vérifier";

  struct Case {
    std::string what;
    std::vector<DossierDocument> docs;
    std::vector<std::string> expected;
  };
  // A certificate or an insurance claim alone gives nothing, because these findings depend on an
  // MDPH piece or on a second document. A proof of deposit, found by its name, removes the finding
  // about the request and leaves the others.
  std::vector<Case> cases = {
      {"mdph and certificate", {mdph, certificate, story}, {"MDPH + certificat repérés"}},
      {"mdph alone", {mdph}, {"MDPH sans certificat clair", "Projet de vie absent ou peu visible"}},
      {"certificate alone", {certificate}, {}},
      {"request without proof", {request, certificate, story}, {"MDPH + certificat repérés", "Demande de pièces sans preuve d'envoi"}},
      {"request with proof file", {request, certificate, story, proofFile}, {"MDPH + certificat repérés"}},
      {"insurance and invalidity", {doc("a", "", "", {"INSURANCE_CLAIM"}), doc("b", "", "", {"INVALIDITY_CPAM"})},
       {"CPAM et assurance à ne pas confondre"}},
      {"insurance alone", {doc("a", "", "", {"INSURANCE_CLAIM"})}, {}},
      {"important document unread", {unreadUrgent}, {"Lecture incomplète d'un document important"}},
      {"unknown document unread", {unreadUnknown}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(titles(dossierChecks(vaultOf(c.docs))), c.expected);
  }
  // The unread urgent document is raised as danger, not as a mere warning.
  EXPECT_EQ(dossierChecks(vaultOf({unreadUrgent}))[0].level, AlertLevel::danger);
}

TEST(DossierChecks, WalkingPerimeterChecksUseTheWiderMedicalWords) {
  // «pièce médicale» is medical here but not in the assessment's cross-check.
  DossierDocument medical = doc("Pièce médicale.pdf", "", "", {}, "marche 100 m");
  DossierDocument story = doc("Récit.txt", "", "", {"LIFE_PROJECT"}, "marche 500 m");
  // The story is given twice and each medical and story pair yields its own check, unlike
  // crossCheckWalkingPerimeter, which keeps one copy of equal messages.
  std::vector<DossierCheck> checks = walkingPerimeterChecks(vaultOf({medical, story, story}));
  ASSERT_EQ(checks.size(), 2u);  // not de-duplicated
  EXPECT_EQ(checks[0].title, "Périmètre de marche incohérent");
  EXPECT_EQ(checks[0].detail, "Pièce médicale.pdf : environ 100 m. Récit.txt : environ 500 m. À relire avant export.");
  EXPECT_EQ(checks[0].level, AlertLevel::warning);
  EXPECT_TRUE(crossCheckWalkingPerimeter({medical, story}).empty());

  // Zero is no distance. Without that rule, 0 m against 500 m would pass the gap test and be
  // reported.
  medical.ocrText = "marche 0 m";
  EXPECT_TRUE(walkingPerimeterChecks(vaultOf({medical, story})).empty());
}

TEST(DossierChecks, ReadingRiskFromDocumentsAndLastImport) {
  auto report = [](int rejected, int partial) {
    ImportReport r;
    r.rejectedCount = rejected;
    r.ocrPartial = partial;
    return r;
  };
  struct Case {
    std::string what;
    std::vector<DossierDocument> docs;
    // Separates a vault without a report list from one whose list is empty. Both have no last
    // import.
    std::optional<std::vector<ImportReport>> reports;
    std::string level;
    std::vector<std::string> items;
  };
  // A failed reading counts as a document to review by itself, without needsReview being set.
  DossierDocument failed = doc("f.pdf");
  failed.ocrStatus = OcrStatus::failed;
  // One document to review gives review and three give fragile. For rejected files, one gives
  // review and two already give fragile. In the case with two reports only the first is read: the
  // 5 rejected files of the older one appear neither in the level nor in the text.
  std::vector<Case> cases = {
      {"one to review", {failed}, std::nullopt, "review",
       {"1 document(s) doivent être relus ou complétés avant export."}},
      {"three to review", {failed, toReview("a"), toReview("b")}, std::nullopt, "fragile",
       {"3 document(s) doivent être relus ou complétés avant export."}},
      {"one rejected, newest report first", {}, std::vector<ImportReport>{report(1, 0), report(5, 5)}, "review",
       {"1 fichier(s) n'ont pas été importés lors du dernier import."}},
      {"two rejected", {}, std::vector<ImportReport>{report(2, 0)}, "fragile",
       {"2 fichier(s) n'ont pas été importés lors du dernier import."}},
      {"partial OCR alone is reported but not judged", {}, std::vector<ImportReport>{report(0, 1)}, "ok",
       {"Le dernier import contient une lecture OCR partielle, échouée ou non disponible."}},
      {"empty report list", {}, std::vector<ImportReport>{}, "ok",
       {"Aucun signal critique de lecture détecté pour le moment."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vault v = vaultOf(c.docs);
    v.importReports = c.reports;
    ReadingRisk r = readingRisk(v);
    EXPECT_EQ(toText(r.level), c.level);
    EXPECT_EQ(r.items, c.items);
    // The last import is present exactly when there is at least one report.
    EXPECT_EQ(r.lastImport.has_value(), c.reports && !c.reports->empty());
  }
}

TEST(DossierChecks, ShareReadinessPutsReadingProblemsBeforeTheStatus) {
  DossierScore green, orange, red;
  green.status = DossierStatus::green;
  orange.status = DossierStatus::orange;
  red.status = DossierStatus::red;
  DossierDocument clean = doc("a.pdf");
  // Read in part but not marked for review, so only its OCR status can hold back the green score.
  DossierDocument partial = doc("p.pdf");
  partial.ocrStatus = OcrStatus::partial;
  struct Case {
    std::string what;
    std::vector<DossierDocument> docs;
    DossierScore score;
    std::string level, label;
  };
  // With documents that read well the level follows the status. A reading problem or a
  // contradiction then lowers a green dossier: one partial reading or one contradiction to review,
  // three documents to review to fragile. The last case has no reading problem at all, only 100 m
  // against 500 m.
  std::vector<Case> cases = {
      {"green and clean", {clean}, green, "complete", "Exploitable, à relire"},
      {"orange and clean", {clean}, orange, "partial", "Partiel, à compléter"},
      {"red and clean", {clean}, red, "fragile", "Fragile"},
      {"green with one partial reading", {clean, partial}, green, "review", "À relire avant partage"},
      {"green with three to review", {toReview("a"), toReview("b"), toReview("c")}, green, "fragile", "Fragile"},
      {"green with a walking contradiction",
       {doc("c.pdf", "", "", {"MEDICAL_CERTIFICATE"}, "marche 100 m"), doc("r.txt", "", "", {"LIFE_PROJECT"}, "marche 500 m")},
       green, "review", "À relire avant partage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShareReadiness s = shareReadiness(vaultOf(c.docs), c.score);
    EXPECT_EQ(toText(s.level), c.level);
    EXPECT_EQ(s.label, c.label);
  }
  ShareReadiness s = shareReadiness(vaultOf({clean, partial}), green);
  // The well-read document must not be listed, and the size is asserted first because the next
  // line indexes the list.
  ASSERT_EQ(s.documentsToReview.size(), 1u);
  EXPECT_EQ(s.documentsToReview[0].name, "p.pdf");
}

TEST(DossierChecks, VersionGroupsByKindAndDate) {
  // Dated by its file name, written day first: 10/01/2024 is 10 January. The next one has its date
  // in the text instead.
  DossierDocument older = doc("Certificat 10/01/2024.pdf", "Certificat médical", "Médecin", {},
                              "marche 300 m, douleur 4/10");
  DossierDocument newer = doc("Certificat.pdf", "Certificat MDPH", "Hôpital", {},
                              "Le 12/03/2025 : marche 100 m, douleur 7/10, difficultés des mains");
  // Has the same organisation as the older certificate, to show that certificates are grouped by
  // kind and not by organisation.
  DossierDocument story = doc("Projet.txt", "Projet de vie", "Médecin");
  DossierDocument unknown1 = doc("scan1.pdf", "Courrier", "À vérifier");
  DossierDocument unknown2 = doc("scan2.pdf", "Courrier", "À vérifier");
  // This date makes scan2 older than scan1, although it comes later in the vault.
  unknown2.addedAt = "2025-05-01T00:00:00.000Z";

  // The newer certificate is passed before the older one, so the expected order can only come from
  // sorting by date. A kind with a single document gives no group, which is why the story does not
  // appear.
  std::vector<VersionGroup> groups = versionGroups(vaultOf({newer, unknown1, story, older, unknown2}));
  ASSERT_EQ(groups.size(), 2u);  // the story stays alone, even with the certificates' organisation
  EXPECT_EQ(groups[0].label, "Certificats médicaux");
  ASSERT_EQ(groups[0].docs.size(), 2u);
  EXPECT_EQ(groups[0].docs[0].doc.name, older.name);  // oldest first
  EXPECT_EQ(groups[0].docs[0].date, "2024-01-10");
  EXPECT_EQ(groups[0].docs[1].date, "2025-03-12");
  // The distance is optional, and an empty one compares unequal to 100, so this also checks that
  // it was found.
  EXPECT_EQ(groups[0].docs[1].walking, 100);
  EXPECT_EQ(groups[0].docs[1].pain, 7);
  EXPECT_TRUE(groups[0].docs[1].upperLimb);
  EXPECT_EQ(groups[1].label, "À vérifier");
  EXPECT_EQ(groups[1].docs[0].doc.name, "scan2.pdf");  // addedAt 2025 before 2026

  const std::string walking = "Marche : 300 m → 100 m (aggravation fonctionnelle possible à vérifier).";
  const std::string pain = "Douleur : 4/10 → 7/10 (douleur plus forte rapportée à relire).";
  const std::string limb =
      "Atteinte des bras / mains repérée dans une version plus récente : à relier aux gestes du quotidien et aux "
      "justificatifs.";
  const std::string age =
      "La version la plus récente de ce groupe semble dater de plus de 6 mois : vérifier si un document plus récent "
      "est nécessaire.";
  // From 12 March to 1 June is less than six months, so the age remark is absent. With 1 December
  // as today it is added at the end, and the other lines stay the same.
  EXPECT_EQ(versionChanges(groups[0], day("2025-06-01")), (std::vector<std::string>{walking, pain, limb}));
  EXPECT_EQ(versionChanges(groups[0], day("2025-12-01")), (std::vector<std::string>{walking, pain, limb, age}));
  // Nothing measurable changed between the two scans and the newer one is recent, so the general
  // sentence stands in for the specific ones.
  EXPECT_EQ(versionChanges(groups[1], day("2026-01-02")),
            std::vector<std::string>{"Plusieurs versions repérées : relire les changements de dates, de limitations et "
                                     "de pièces jointes avant export."});
}

TEST(DossierChecks, VersionChangesTrendsAndZeroes) {
  // Entries are built directly, without documents, so that only the comparison of first and last
  // version is tested. All have the same date.
  auto entry = [](std::optional<int> walking, std::optional<int> pain, bool limb) {
    VersionEntry e;
    e.date = "2026-01-01";
    e.walking = walking;
    e.pain = pain;
    e.upperLimb = limb;
    return e;
  };
  // One month after the entries, so the age remark cannot join the expected line.
  const TimePoint today = day("2026-02-01");
  struct Case {
    VersionEntry first, last;
    std::string expected;
  };
  // Zero means different things here: a pain of 0/10 is a real value and counts as an improvement
  // from 6, while a walk of 0 m is treated as not given and yields no trend. A hand or arm problem
  // is reported only when it appears, not when it is no longer mentioned.
  for (const Case& c : std::vector<Case>{
           {entry(100, std::nullopt, false), entry(400, std::nullopt, false),
            "Marche : 100 m → 400 m (amélioration possible à vérifier)."},
           {entry(std::nullopt, 6, false), entry(std::nullopt, 0, false),
            "Douleur : 6/10 → 0/10 (douleur moins forte rapportée à relire)."},
           {entry(0, std::nullopt, true), entry(300, std::nullopt, false),  // 0 m is no distance; a lost mention says nothing
            "Plusieurs versions repérées : relire les changements de dates, de limitations et de pièces jointes avant "
            "export."},
       }) {
    EXPECT_EQ(versionChanges(VersionGroup{"g", {c.first, c.last}}, today), std::vector<std::string>{c.expected});
  }
  // An empty group has no first or last version to compare, so the answer is an empty list and not
  // the general sentence.
  EXPECT_TRUE(versionChanges(VersionGroup{"g", {}}, today).empty());
}

TEST(DossierChecks, UndatableVersionsStayAtTheFrontInVaultOrder) {
  DossierDocument bad = doc("a.pdf", "Courrier", "CAF");
  // A detected date that cannot be read makes the document undatable. It does not fall back on the
  // date of import, which would place it after c.pdf.
  bad.detectedDate = "2024-02-31x";
  DossierDocument noDate = doc("b.pdf", "Courrier", "CAF");
  noDate.addedAt = "";
  DossierDocument dated = doc("c.pdf", "Courrier", "CAF");
  dated.detectedDate = "2024-05-01";
  // The dated document is passed first and still ends up last. The two undatable ones keep their
  // order from the vault.
  std::vector<VersionGroup> groups = versionGroups(vaultOf({dated, bad, noDate}));
  ASSERT_EQ(groups.size(), 1u);
  std::vector<std::string> names;
  for (const VersionEntry& e : groups[0].docs) names.push_back(e.doc.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a.pdf", "b.pdf", "c.pdf"}));
  // The newest entry is the dated one, so the age test still works.
  EXPECT_EQ(versionChanges(groups[0], day("2026-01-01")).back().rfind("La version la plus récente", 0), 0u);
}

}  // namespace
}  // namespace ombrivel
