// The copied text of the dossier diagnostic: its header, its sections in the copied
// order separated by empty lines, and where it departs from the printed form (no
// journey, no dictation signals, one action per letter, the raw text as a notice).
#include <gtest/gtest.h>

#include <sstream>

#include "demo/demo_scenarios.h"
#include "reports/dossier_diagnostic.h"
#include "support/demo_dossiers.h"
#include "support/engine_run.h"

namespace ombrivel {
namespace {

using Id = DiagnosticBoxId;

TimePoint june12() {
  TimePoint t;
  // The copied text leaves out the generation line, so this instant does not show in it and no
  // time zone has to be set for these tests.
  parseIsoTime("2026-06-12T08:30:00.000Z", t);
  return t;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  // getline does not report an empty last line after a final newline, so it is added by hand:
  // "a\n" gives "a" and "", while "a" gives just "a". This lets the tests notice a trailing
  // newline. An empty text gives no lines.
  if (!text.empty() && text.back() == '\n') out.push_back("");
  return out;
}

// Compares complete lines, not parts of them, so "Documents :" is not found inside "Documents lus
// :".
bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines of one section: from its heading to the next empty line.
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& heading) {
  auto at = std::find(lines.begin(), lines.end(), heading);
  // An unknown heading gives an empty list, the same result as a heading with nothing under it;
  // the callers then fail on the content they expect.
  if (at == lines.end()) return {};
  // The search starts on the heading itself, which is not empty, so the end lies at least one line
  // further and at + 1 is a valid start. A section that closes the text runs to its last line.
  auto end = std::find(at, lines.end(), "");
  return {at + 1, end};
}

const char* kHeadings[] = {
    "Scores IA métier locale :",
    "Explique-moi ce courrier :",
    "Réalité quotidienne détectée :",
    "Informations issues de la dictée mobile :",
    "Pré-évaluation rapide droits / aides à vérifier :",
    "Éléments issus du mobile :",
    "Documents lus :",
    "Documents à relire :",
    "Fiabilité import / OCR :",
    "Contradictions détectées :",
    "Évolution documentaire :",
    "Analyse décision MDPH / CDAPH :",
    "Lecture prudente de la décision",
    "Signaux de décision :",
    "Incohérences décisionnelles potentielles :",
    "Recours à étudier :",
    "Points solides :",
    "Pièces manquantes / points à compléter :",
    "Packs / droits à vérifier :",
    "Documents :",
    "Alertes prudentes :",
    "Actions guidées par les packs :",
    "Avertissements prudents :",
};

TEST(DossierDiagnosticText, HeaderSectionsInOrderAndTheClosingLine) {
  // The empty name stands for no demonstration: it becomes nullopt and an empty vault, so the
  // layout is checked with and without a profile.
  for (const char* scenario : {"", "motor", "terrain", "appeal"}) {
    const std::optional<std::string> demo = *scenario ? std::optional<std::string>(scenario) : std::nullopt;
    const Vault vault = *scenario ? demoScenarioVault(scenario) : Vault{};
    const DossierDiagnostic d = buildDossierDiagnostic(vault, demo, june12());
    const std::vector<std::string> lines = linesOf(dossierDiagnosticText(d));
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[0], d.title);
    EXPECT_EQ(lines[1], "Prototype labo 0.1.159-lab");
    // Without a profile the line stays, but empty. The header lines that follow therefore keep the
    // same indexes in every scenario.
    EXPECT_EQ(lines[2], d.demoProfile ? "Profil fictif : " + *d.demoProfile : "") << scenario;
    const DiagnosticBox& solidity = diagnosticBox(d, Id::solidity);
    EXPECT_EQ(lines[3], "Solidité du dossier : " + solidity.paragraphs[0].text);
    EXPECT_EQ(lines[4], solidity.paragraphs[1].text);
    // rfind with position 0 can match only at the very start, so this tests the prefix and leaves
    // the status itself open.
    EXPECT_EQ(lines[5].rfind("Statut : ", 0), 0u) << lines[5];
    EXPECT_EQ(lines[7], "") << "an empty line before the first section";

    // Every section once, in the copied order, each after an empty line.
    std::size_t previous = 0;
    // The position must rise strictly from one heading to the next, so two swapped sections fail.
    // Starting from 0 also keeps a heading from standing on the title line.
    for (const char* heading : kHeadings) {
      auto at = std::find(lines.begin(), lines.end(), heading);
      ASSERT_NE(at, lines.end()) << scenario << " " << heading;
      const std::size_t index = static_cast<std::size_t>(at - lines.begin());
      EXPECT_GT(index, previous) << heading;
      EXPECT_EQ(lines[index - 1], "") << heading;
      EXPECT_EQ(std::count(lines.begin(), lines.end(), heading), 1) << heading;
      previous = index;
    }
    ASSERT_GE(lines.size(), 2u);
    // The closing sentence is the very last line, with no newline after it; linesOf would
    // otherwise add an empty line and shift both checks.
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(),
              "Important : relisez avant partage. Ombrivel ne garantit aucune acceptation, aucun droit et aucune "
              "décision favorable.");
    // What the printed form has and the copied one leaves out.
    EXPECT_FALSE(has(lines, "Parcours Mobile vers Logiciel vers IA métier vers PDF :")) << scenario;
    EXPECT_FALSE(has(lines, "Signaux de dictée à confirmer :")) << scenario;
    // Searches the whole text instead of comparing lines, because the printed form puts this
    // phrase in the middle of a sentence.
    EXPECT_EQ(dossierDiagnosticText(d).find("Export local généré le"), std::string::npos);
  }
}

TEST(DossierDiagnosticText, EmptyListsGiveTheirEmptyTextAsAnItem) {
  const std::vector<std::string> lines =
      linesOf(dossierDiagnosticText(buildDossierDiagnostic(Vault{}, std::nullopt, june12())));
  const struct {
    const char* heading;
    const char* item;
  } cases[] = {
      {"Explique-moi ce courrier :", "- Aucun courrier difficile identifié automatiquement."},
      {"Documents lus :", "- Aucun document lu complètement pour le moment."},
      {"Recours à étudier :", "- Aucun refus suffisamment documenté pour prioriser un recours."},
      // Shorter than the printed one.
      {"Packs / droits à vérifier :", "- Aucun pack prioritaire détecté automatiquement."},
      {"Actions guidées par les packs :",
       "- Relire le dossier et vérifier les dates, pièces et organismes avant partage."},
  };
  for (const auto& c : cases) EXPECT_TRUE(has(section(lines, c.heading), c.item)) << c.heading;
  // The whole section is compared, so it may hold these four lines and nothing else, unlike the
  // cases above, which look for one line among others.
  EXPECT_EQ(section(lines, "Avertissements prudents :"),
            (std::vector<std::string>{
                "- À vérifier avec les organismes ou professionnels compétents.",
                "- À préparer avant partage : dates, pièces, preuves et cohérence.",
                "- À demander confirmation pour toute aide, tout droit ou tout organisme concerné.",
                "- Ombrivel aide à comprendre et préparer, sans remplacer une décision officielle."}));
}

// A letter as the printed form holds it, and how the copied text shortens it.
TEST(DossierDiagnosticText, ALetterKeepsItsFirstActionAndOnlyANoticeOfTheRawText) {
  // The diagnostic is built first and its boxes are then overwritten. The text is written from
  // this structure alone, without the vault, so the letters below control exactly what it has to
  // shorten.
  DossierDiagnostic d = buildDossierDiagnostic(Vault{}, std::nullopt, june12());
  for (DiagnosticBox& b : d.boxes) {
    if (b.id == Id::letters) {
      // An item holds its headline, its paragraphs as lead, text and list, and optionally the raw
      // text. This one gives two actions as a list, so the cut to the first can be seen.
      DiagnosticItem withRaw{"Refus : refus.pdf",
                             {{"Ce que ce document veut dire :", "Un refus.", {}},
                              {"Pourquoi Ombrivel le pense :", "", {"mot refus", "date"}},
                              {kLetterActionsLead, "", {"Relever la date.", "Préparer le recours."}},
                              {"", "Garde-fou.", {}}},
                             std::string("R3fus d3 la PCH")};
      // Here the action stands in the paragraph's text and its list is empty. It must still come
      // out under "Action prudente :", and without raw text there must be no notice.
      DiagnosticItem noAction{"Courrier : courrier.pdf", {{kLetterActionsLead, "Relire avant partage.", {}}}, {}};
      b.items = {withRaw, noAction};
    }
    // The three paragraphs of a pack are folded onto the item's own line, separated by " | ",
    // where a letter gets one indented line per paragraph.
    if (b.id == Id::packActions)
      b.items = {DiagnosticItem{
          "Pack PCH", {{"Vérifier :", "les actes", {}}, {"Préparer :", "le devis", {}}, {"Éviter :", "l'oubli", {}}}, {}}};
  }
  const std::vector<std::string> lines = linesOf(dossierDiagnosticText(d));
  const std::vector<std::string> letters = section(lines, "Explique-moi ce courrier :");
  // The reasons "mot refus" and "date" are joined by " · ", but of the two actions just "Relever
  // la date." remains, under a shorter lead. The notice about the raw text comes right after the
  // action and before the closing caution.
  const std::vector<std::string> expected = {
      diagnosticBox(d, Id::letters).paragraphs.at(0).text,
      "- Refus : refus.pdf",
      "  Ce que ce document veut dire : Un refus.",
      "  Pourquoi Ombrivel le pense : mot refus · date",
      "  Action prudente : Relever la date.",
      "  Annexe : texte OCR brut joint au diagnostic imprimable, à vérifier (peut contenir des erreurs).",
      "  Garde-fou.",
      "- Courrier : courrier.pdf",
      "  Action prudente : Relire avant partage.",
  };
  EXPECT_EQ(letters, expected);
  EXPECT_EQ(dossierDiagnosticText(d).find("R3fus"), std::string::npos) << "the raw text stays out";
  EXPECT_EQ(section(lines, "Actions guidées par les packs :").at(1),
            "- Pack PCH | Vérifier : les actes | Préparer : le devis | Éviter : l'oubli");
}

TEST(DossierDiagnosticText, EngineCommandGivesTheTextOfTheSameDiagnostic) {
  const Vault vault = demoScenarioVault("appeal");
  const struct {
    Json demo;
    std::optional<std::string> scenario;
  } cases[] = {
      {Json("appeal"), std::string("appeal")},
      {Json(""), std::nullopt},
      {Json(nullptr), std::nullopt},
  };
  for (const auto& c : cases) {
    // The time is the same instant as june12(), and the vault travels as JSON. The two texts match
    // only if the serialised vault keeps what the diagnostic reads.
    Json args = {{"vault", toJson(vault)}, {"now", "2026-06-12T08:30:00.000Z"}};
    // A null in the table means the key is left out of the arguments, not sent as null. An absent
    // demo and an empty one must both give the diagnostic without demonstration.
    if (!c.demo.is_null()) args["demo"] = c.demo;
    testing::EngineRun run = testing::runEngine("dossierDiagnosticText", args.dump());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, Json(dossierDiagnosticText(buildDossierDiagnostic(vault, c.scenario, june12()))))
        << c.demo.dump();
  }
}

TEST(DossierDiagnosticText, EngineCommandRefusesBadArguments) {
  const struct {
    const char* input;
    const char* error;
  } cases[] = {
      {R"({})", "argument manquant : vault"},
      {R"({"vault":[]})", "argument objet attendu : vault"},
      {R"({"vault":{},"demo":3})", "argument texte attendu : demo"},
      {R"({"vault":{},"now":"hier"})", "argument date ISO attendu : now"},
  };
  // The last two inputs pass an empty object as the vault and are refused for a later argument, so
  // an empty object is itself an accepted vault.
  for (const auto& c : cases) testing::expectRefused("dossierDiagnosticText", c.input, c.error);
}

}  // namespace
}  // namespace ombrivel
