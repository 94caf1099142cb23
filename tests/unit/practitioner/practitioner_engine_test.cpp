// The professional dashboard's engine: case rows, dossier counts, the three-minute
// flow and the engine command.
#include <gtest/gtest.h>

#include <sstream>

#include "analysis/assessment.h"
#include "core/json.h"
#include "host/engine_command.h"
#include "practitioner/case_rows.h"
#include "practitioner/dossier_counts.h"
#include "practitioner/three_minute_flow.h"

namespace ombrivel {
namespace {

// The fifth argument is a list of notes, and the read text is never filled in. A test that needs
// text sets ocrText itself. The id comes from the name, so two documents of the same name share an
// id.
DossierDocument doc(const std::string& name, const std::string& type = "", const std::string& organization = "",
                    std::vector<std::string> intents = {}, std::vector<std::string> notes = {}) {
  DossierDocument d;
  d.id = "id-" + name;
  d.name = name;
  d.type = type;
  d.organization = organization;
  d.intents = std::move(intents);
  d.notes = std::move(notes);
  return d;
}

Vault vaultOf(std::vector<DossierDocument> docs) {
  Vault v;
  v.role = Role::pro;
  v.documents = std::move(docs);
  return v;
}

// A score with no alerts, so the counts show the documents alone.
DossierScore quietScore() {
  DossierScore s;
  s.status = DossierStatus::orange;
  return s;
}

TEST(ProCaseRows, EmptyVaultOutsideDemonstrationHasOneLocalRow) {
  Vault empty = vaultOf({});
  // The real scoring function is used here, so the number of missing points is not fixed by the
  // test. The expected context below is built from the score for that reason.
  DossierScore score = dossierScore(empty);
  auto rows = proCaseRows(empty, score, false);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Dossier local actif");
  EXPECT_EQ(rows[0].context.rfind("0 document(s) · ", 0), 0u) << rows[0].context;
  EXPECT_EQ(rows[0].context, "0 document(s) · " + std::to_string(score.missing.size()) + " point(s) à compléter");
  EXPECT_EQ(rows[0].section, "summary");
  EXPECT_EQ(rows[0].score, score.defensibilityScore);

  // Uses the quiet score instead of the computed one: danger alerts count as appeals, so alerts on
  // an empty dossier could hide the zero expected here.
  ProDossierCounts counts = proDossierCounts(empty, quietScore());
  EXPECT_EQ(counts.certificates, 0);
  EXPECT_EQ(counts.mdphDossiers, 0);
  EXPECT_EQ(counts.appeals, 0);
}

TEST(ProCaseRows, DemonstrationAddsTheThreeFictitiousProfiles) {
  Vault v = vaultOf({doc("a.pdf"), doc("b.pdf")});
  DossierScore score = quietScore();
  // Three entries only for their number: the row shows «3 point(s)» and none of the names.
  score.missing = {"x", "y", "z"};
  score.defensibilityScore = 61;
  // The last argument turns the demonstration on. It adds rows after the active dossier and
  // changes that dossier's name from «local» to «démo».
  auto rows = proCaseRows(v, score, true);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].name, "Dossier démo actif");
  EXPECT_EQ(rows[0].context, "2 document(s) · 3 point(s) à compléter");
  EXPECT_EQ(rows[0].score, 61);
  struct Expected {
    const char* name;
    const char* context;
    const char* badge;
    const char* level;
    int score;
    const char* section;
  } expected[] = {
      {"Profil fictif mobilité / MDPH", "PCH, CMI, projet de vie à renforcer", "à relire", "warning", 72, "decision"},
      {"Profil fictif invalidité CPAM", "fin IJ, pension, retraite inaptitude", "partiel", "warning", 68, "rights"},
      {"Profil fictif aidant familial", "charge mentale, répit, pièces manquantes", "fragile", "danger", 54, "alerts"},
  };
  for (int i = 0; i < 3; ++i) {
    // Row 0 is the active dossier, so the fictitious profiles start at index 1. The size check
    // above makes index 3 valid.
    const ProCaseRow& r = rows[i + 1];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(r.name, expected[i].name);
    EXPECT_EQ(r.context, expected[i].context);
    EXPECT_EQ(r.badge, expected[i].badge);
    EXPECT_EQ(toString(r.level), expected[i].level);
    EXPECT_EQ(r.score, expected[i].score);
    EXPECT_EQ(r.section, expected[i].section);
  }
}

TEST(ProCaseRows, FirstRowFollowsTheDossierStatus) {
  struct Case {
    const char* status;
    const char* badge;
    const char* level;
  } cases[] = {{"green", "Dossier prêt au dépôt", "ok"}, {"orange", "Améliorable", "warning"},
               {"red", "Dossier fragile", "danger"}};
  for (const auto& c : cases) {
    DossierScore score = quietScore();
    // The result is dereferenced directly, so each status in the table has to be a text that
    // enumFromText knows.
    score.status = *enumFromText<DossierStatus>(c.status);
    ProCaseRow row = proCaseRows(vaultOf({}), score, false).front();
    EXPECT_EQ(row.badge, c.badge) << c.status;
    EXPECT_EQ(toString(row.level), c.level) << c.status;
  }
}

// The three figures are independent, and one document can count in several. MDPH in the name or
// the organisation feeds both the MDPH and the appeals figures, while RQTH feeds only the first.
TEST(ProDossierCounts, EachFigureReadsItsOwnFields) {
  struct Case {
    const char* what;
    DossierDocument d;
    // The expected numbers in each row follow this order: certificates, MDPH, appeals.
    int certificates, mdph, appeals;
  } cases[] = {
      {"certificate named for the MDPH counts in all three",
       doc("Certificat médical MDPH.pdf", "Certificat", "Médecin", {"MEDICAL_CERTIFICATE"}), 1, 1, 1},
      {"the certificate intent code alone", doc("scan-0001.pdf", "Document", "", {"MEDICAL_CERTIFICATE"}), 1, 0, 0},
      {"English wording in the name", doc("Medical certificate.pdf"), 1, 0, 0},
      {"organisation is not read for certificates but is for MDPH",
       doc("courrier.pdf", "Courrier", "MDPH"), 0, 1, 1},
      {"accented decision in a note", doc("lettre.pdf", "Courrier", "CPAM", {}, {"Décision à relire"}), 0, 0, 1},
      {"refusal in the type", doc("notification.pdf", "Refus"), 0, 0, 1},
      {"aid names as plain substrings", doc("Attestation RQTH.pdf"), 0, 1, 0},
      {"the read text is not part of any figure", [] {
         // Built in a lambda because doc() has no parameter for the read text. The text holds
         // words that would raise all three figures if it were read, so three zeros prove that it
         // is not.
         DossierDocument d = doc("photo.jpg", "Image");
         d.ocrText = "Certificat médical MDPH, décision de refus";
         return d;
       }(), 0, 0, 0},
  };
  for (const auto& c : cases) {
    // One document per vault, so each figure can only be 0 or 1 and says whether that document was
    // counted.
    ProDossierCounts n = proDossierCounts(vaultOf({c.d}), quietScore());
    EXPECT_EQ(n.certificates, c.certificates) << c.what;
    EXPECT_EQ(n.mdphDossiers, c.mdph) << c.what;
    EXPECT_EQ(n.appeals, c.appeals) << c.what;
  }
}

TEST(ProDossierCounts, DangerAlertsAddToAppeals) {
  DossierScore score = quietScore();
  score.alerts = {{"A", "a", AlertLevel::danger}, {"B", "b", AlertLevel::warning}, {"C", "c", AlertLevel::danger}};
  // Two danger alerts plus one document make 3. The warning adds nothing, and a name holding both
  // «Refus» and MDPH still counts once, otherwise the result would be 4.
  EXPECT_EQ(proDossierCounts(vaultOf({doc("Refus MDPH.pdf")}), score).appeals, 3);
  EXPECT_EQ(proDossierCounts(vaultOf({}), score).appeals, 2);
}

TEST(ThreeMinuteFlow, NamesTheLeadsAndTheMissingPoints) {
  // Only the label is filled in, since it is the one part of a lead that the expected texts show.
  auto item = [](const std::string& label) {
    RightsPreEvaluation p;
    p.label = label;
    return p;
  };
  DossierScore none = quietScore();
  DossierScore two = quietScore();
  two.missing = {"Certificat médical", "Projet de vie"};

  // With no leads and no missing points, the second and third steps each use a fallback sentence,
  // so there are always three steps with text.
  auto empty = threeMinuteFlow({}, none);
  ASSERT_EQ(empty.size(), 3u);
  EXPECT_EQ(empty[0].time, "0–1 min");
  EXPECT_EQ(empty[0].title, "Situation patient");
  EXPECT_EQ(empty[0].text, "Lire les limitations, l'organisme concerné et l'urgence du dossier.");
  EXPECT_EQ(empty[1].title, "Pistes à vérifier");
  EXPECT_EQ(empty[1].text, "orientation générale à documenter");
  EXPECT_EQ(empty[2].time, "2–3 min");
  EXPECT_EQ(empty[2].text, "aucun oubli majeur repéré · synthèse, CERFA ou pièces à préparer.");

  auto full = threeMinuteFlow({item("A"), item("B"), item("C"), item("D")}, two);
  // At most three leads are named, in the order given, and the fourth is dropped with no sign of
  // it.
  EXPECT_EQ(full[1].text, "A · B · C");
  // The third step gives how many points are missing, here 2, and not their names.
  EXPECT_EQ(full[2].text, "2 point(s) à compléter repéré(s) · synthèse, CERFA ou pièces à préparer.");
  EXPECT_EQ(threeMinuteFlow({item("Seul")}, none)[1].text, "Seul");
}

// When the code is not 0, out stays a null Json and err is the part to read.
struct EngineRun {
  int code;
  Json out;
  std::string err;
};

// Runs the command in the same process on string streams, so input, output and errors can be
// checked without starting a program.
EngineRun run(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  int code = runEngineCommand("proCaseRows", in, out, err);
  // The output is parsed only on success: after a refusal there may be no JSON in it, and parse
  // would throw before the test could look at the code.
  return {code, code == 0 ? Json::parse(out.str()) : Json(), err.str()};
}

TEST(ProCaseRowsEngine, AnswersRowsInTheirStoredShape) {
  EngineRun local = run(R"({"vault": {}})");
  ASSERT_EQ(local.code, 0) << local.err;
  ASSERT_EQ(local.out.size(), 1u);
  std::vector<std::string> keys;
  for (auto it = local.out[0].begin(); it != local.out[0].end(); ++it) keys.push_back(it.key());
  // Order matters here as well as presence, since the keys are collected as the object iterates
  // them.
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "context", "badge", "level", "score", "section"}));
  EXPECT_EQ(local.out[0]["name"], "Dossier local actif");
  EXPECT_EQ(local.out[0]["badge"], "Dossier fragile");  // an empty dossier scores red

  // A document with nothing but a name is accepted, and it is counted in the first row's context.
  EngineRun demo = run(R"({"vault": {"documents": [{"name": "Refus MDPH.pdf"}]}, "demo": true})");
  ASSERT_EQ(demo.code, 0) << demo.err;
  ASSERT_EQ(demo.out.size(), 4u);
  EXPECT_EQ(demo.out[0]["name"], "Dossier démo actif");
  EXPECT_EQ(demo.out[0]["context"].get<std::string>().rfind("1 document(s)", 0), 0u);

  // A null demo is treated like an absent one: the call succeeds with the single local row.
  EXPECT_EQ(run(R"({"vault": {}, "demo": null})").out.size(), 1u);
  // Three refusals: no vault, a vault that is a list, and a demo that is text instead of a
  // boolean. Each must return code 2 with a message.
  for (const char* bad : {R"({})", R"({"vault": []})", R"({"vault": {}, "demo": "yes"})"}) {
    EngineRun r = run(bad);
    EXPECT_EQ(r.code, 2) << bad;
    EXPECT_FALSE(r.err.empty()) << bad;
  }
}

}  // namespace
}  // namespace ombrivel
