// The dossier, summary, alerts, "Je suis perdu", timeline screens and the home cards,
// drawn from hand-built vaults.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/frame/interface.h"
#include "analysis/assessment.h"
#include "ui/analysis/dossier_screens.h"
#include "ui/analysis/dossier_screens.h"
#include "ui/vault/vault_screens.h"
#include "ui/shell/view.h"
#include "knowledge/pack_marker.h"

namespace ombrivel {
namespace {

// Moves on by one character after a match, so overlapping matches would be counted too.
std::size_t count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (auto pos = haystack.find(needle); pos != std::string::npos; pos = haystack.find(needle, pos + 1)) ++n;
  return n;
}

// An open vault holding only its creation event, as a new vault does.
AppState openState(Role role = Role::home) {
  AppState s;
  s.role = role;
  Vault vault;
  vault.createdAt = "2025-01-02T10:00:00.000Z";
  // Dated January 2025, later than the 2023 and 2024 documents of the timeline tests, so this
  // event stands above them there.
  vault.timeline.push_back({"t1", "Coffre local créé", "2025-01-02T10:00:00.000Z", AlertLevel::info});
  s.vault = vault;
  return s;
}

// Sets only what a screen needs to name and date a document. Urgency, reading state, text and
// detected date stay at their defaults, and a test that depends on them sets them afterwards.
DossierDocument document(const std::string& name, const std::string& organization, const std::string& addedAt) {
  DossierDocument d;
  d.id = "id-" + name;
  d.name = name;
  d.type = "Courrier";
  d.organization = organization;
  d.addedAt = addedAt;
  return d;
}

// Returns markup, not plain text: a string looked for in it has to be in its escaped form, with an
// apostrophe as an entity.
std::string section(const AppState& s, const std::string& name) { return drawSection(View{s, true}, name).str(); }

TEST(DossierScreens, EmptyVaultShowsEveryEmptyText) {
  AppState s = openState();
  const std::string dossier = section(s, "dossier");
  // Each card is looked for on its own, so the failure message names the text that is missing.
  for (const char* empty : {
           "Dossier intelligent",
           "Assistant IA dossier",
           "Importer vos premiers documents pour obtenir un plan d&#039;action.",
           "Aucune corrélation forte pour le moment.",
           "Aucune réalité quotidienne structurée n&#039;est encore détectée.",
           "Importez un courrier ou une notification pour obtenir une explication en langage simple.",
           "Aucune dictée mobile structurée n&#039;est encore disponible.",
           "Aucun signal voix structuré détecté.",
           "Aucun document. Importez un PDF ou chargez le mode démo.",
           "Aucune contradiction simple détectée pour le moment.",
           "Pas encore assez de versions comparables.",
           "Aucun pack fort détecté",
       })
    EXPECT_NE(dossier.find(empty), std::string::npos) << empty;
  // The professional heading must stay out of the home role; ProRoleHeadings checks the reverse on
  // the same empty vault.
  EXPECT_EQ(dossier.find("Synthèse dossier Pro"), std::string::npos);

  const std::string summary = section(s, "summary");
  for (const char* text : {"Solidité du dossier", "Documents lus complètement : 0", "Contradictions détectées : 0",
                           "Aucune contradiction simple détectée pour le moment.", "Avertissements prudents"})
    EXPECT_NE(summary.find(text), std::string::npos) << text;
}

// An empty dossier still gets a full assessment: red status, 12 points out of 100 and a count of
// zero, with no text promising a later calculation.
TEST(DossierScreens, HomeCardsShowTheEmptyDossierAssessment) {
  AppState s = openState();
  const std::string cards = drawHomeCards(View{s, true}).str();
  EXPECT_NE(cards.find("status-red"), std::string::npos);
  EXPECT_NE(cards.find(escapeMarkup(dossierStatusLabel(DossierStatus::red))), std::string::npos);
  EXPECT_NE(cards.find(">12/100<"), std::string::npos);
  // Matched with its tags, because a bare 0 would already be found in 12/100.
  EXPECT_NE(cards.find("<p class=\"big-number\">0</p>"), std::string::npos);
  EXPECT_EQ(cards.find("sera calculé"), std::string::npos);
}

TEST(DossierScreens, ProRoleHeadings) {
  // Only the role differs from the empty vault above, so a changed heading can come from nothing
  // else.
  AppState s = openState(Role::pro);
  const std::string dossier = section(s, "dossier");
  EXPECT_NE(dossier.find("Synthèse dossier Pro"), std::string::npos);
  EXPECT_NE(dossier.find("Assistant dossier Pro"), std::string::npos);
  EXPECT_EQ(dossier.find("Assistant IA dossier"), std::string::npos);
}

TEST(DossierScreens, TimelineShowsThirtyNewestFirst) {
  AppState s = openState();
  // Forty documents a day apart, each from its own organisation so none forms a
  // version group; one vault event falls between days 20 and 21.
  for (int day = 1; day <= 40; ++day) {
    char date[32];
    // Months of 28 days keep every date valid and in order: day 28 gives 2024-01-28, day 29 gives
    // 2024-02-01 and day 40 gives 2024-02-12.
    std::snprintf(date, sizeof date, "2024-%02d-%02dT09:00:00.000Z", 1 + (day - 1) / 28, 1 + (day - 1) % 28);
    // Adding 100 gives names from piece-101 to piece-140, all of one length, so none is found
    // inside another as piece-1 would be in piece-10.
    s.vault->documents.push_back(
        document("piece-" + std::to_string(100 + day), "Organisme " + std::to_string(day), date));
  }
  // Later than piece-120, added on 20 January at 09:00, and earlier than piece-121, added the next
  // day at 09:00.
  s.vault->timeline.push_back({"t2", "Événement du coffre", "2024-01-20T18:00:00.000Z", AlertLevel::warning});
  const std::string page = section(s, "timeline");
  // Forty documents and two vault events are more than the list holds, so the oldest entries have
  // to drop out.
  EXPECT_EQ(count(page, "<li "), 30u);
  // Newest first: every document shown comes after the one added a day later.
  std::size_t previous = 0;
  // Walks from the newest document to the oldest and asks for growing positions in the page.
  for (int day = 40; day >= 1; --day) {
    auto pos = page.find("piece-" + std::to_string(100 + day));
    // Documents cut from the list are skipped. The loop alone would accept a page with no document
    // at all, so the checks after it require the newest one to be there and the oldest to be gone.
    if (pos == std::string::npos) continue;
    EXPECT_GT(pos, previous) << "day " << day;
    previous = pos;
  }
  EXPECT_NE(page.find("piece-140"), std::string::npos);
  EXPECT_EQ(page.find("piece-101"), std::string::npos);
  // The vault's own events are placed by their date among the documents.
  EXPECT_LT(page.find("Coffre local créé"), page.find("piece-140"));
  // A missing event would give npos, larger than any position, and the second of these comparisons
  // would then fail.
  EXPECT_LT(page.find("piece-121"), page.find("Événement du coffre"));
  EXPECT_LT(page.find("Événement du coffre"), page.find("piece-120"));
}

// Each kind of entry with its label and level: documents by urgency and by the
// `needsReview` flag alone (a failed reading not flagged is not marked), a version
// change, a dossier check and the vault's own event.
TEST(DossierScreens, TimelineEntriesCarryTheirLabelAndLevel) {
  AppState s = openState();
  // The reading status varies beside the two fields that decide the level, to show that it has no
  // say: the failed reading, with normal urgency and no flag, is expected at level info.
  struct Doc {
    const char* name;
    Urgency urgency;
    std::optional<bool> needsReview;
    OcrStatus ocrStatus;
  } docs[] = {
      {"urgent.pdf", Urgency::urgent, std::nullopt, OcrStatus::success},
      {"urgent-a-relire.pdf", Urgency::urgent, true, OcrStatus::partial},
      {"attention.pdf", Urgency::attention, std::nullopt, OcrStatus::success},
      {"a-relire.pdf", Urgency::normal, true, OcrStatus::partial},
      {"non-signale.pdf", Urgency::normal, std::nullopt, OcrStatus::failed},
      {"normal.pdf", Urgency::normal, false, OcrStatus::success},
  };
  int day = 0;
  for (const Doc& d : docs) {
    // The organisation is built from the file name, so each document has its own and none is
    // compared with another. The empty date is replaced on the next line.
    DossierDocument doc = document(d.name, std::string("Organisme ") + d.name, "");
    // The day is a single digit after a fixed 0, so the six rows give 2024-06-01 to 2024-06-06; a
    // tenth row would break the date.
    doc.addedAt = "2024-06-0" + std::to_string(++day) + "T09:00:00.000Z";
    doc.urgency = d.urgency;
    doc.needsReview = d.needsReview;
    doc.ocrStatus = d.ocrStatus;
    s.vault->documents.push_back(doc);
  }
  // Same organisation and same type, so the two certificates are compared as versions. Their texts
  // differ only in the walking distance, 300 m then 100 m, which gives the one version change
  // expected below. Being from 2023, they come after the June 2024 documents in the list.
  DossierDocument older = document("cert-1.pdf", "Médecin", "2023-01-10T09:00:00.000Z");
  older.type = "Certificat médical";
  older.ocrText = "Certificat MDPH. Périmètre de marche 300 m.";
  DossierDocument newer = document("cert-2.pdf", "Médecin", "2023-03-12T09:00:00.000Z");
  newer.type = "Certificat médical";
  newer.ocrText = "Certificat MDPH. Périmètre de marche 100 m.";
  s.vault->documents.push_back(older);
  s.vault->documents.push_back(newer);

  const std::string page = section(s, "timeline");
  struct Expected {
    const char* level;
    std::string label;
  } expected[] = {
      {"danger", "Organisme urgent.pdf · Courrier · urgent.pdf"},
      {"danger", "Organisme urgent-a-relire.pdf · Courrier · urgent-a-relire.pdf · texte à relire"},
      {"warning", "Organisme attention.pdf · Courrier · attention.pdf"},
      {"warning", "Organisme a-relire.pdf · Courrier · a-relire.pdf · texte à relire"},
      {"info", "Organisme non-signale.pdf · Courrier · non-signale.pdf"},
      {"info", "Organisme normal.pdf · Courrier · normal.pdf"},
      {"warning", "Certificats médicaux : Marche : 300 m → 100 m (aggravation fonctionnelle possible à vérifier)."},
      {"info", "MDPH + certificat repérés : Certificat repéré : vérifier sa date, sa précision fonctionnelle et sa "
               "cohérence avec le récit du quotidien."},
      {"info", "Coffre local créé"},
  };
  // The match runs from the list item's class to the closing tag of the label. This ties each
  // label to its own level and requires it whole: urgent.pdf with an added "texte à relire" would
  // not match.
  for (const Expected& e : expected)
    EXPECT_NE(page.find("<li class=\"alert-item level-" + std::string(e.level) + "\"><strong>" +
                        escapeMarkup(e.label) + "</strong>"),
              std::string::npos)
        << e.label;
  // The version change is dated by the newest certificate, so it sits just above the older one.
  EXPECT_LT(page.find("Certificats médicaux : "), page.find("Médecin · Certificat médical · cert-2.pdf"));
  // The creation event of January 2025 is newer than the change, which takes the date of the March
  // 2023 certificate.
  EXPECT_LT(page.find("Coffre local créé"), page.find("Certificats médicaux : "));
}

TEST(DossierScreens, EmptyTimelineKeepsTheVaultsOwnEvents) {
  AppState s = openState();
  const std::string page = section(s, "timeline");
  EXPECT_NE(page.find("Coffre local créé"), std::string::npos);
  // With the creation event gone as well, nothing is left to list and the empty text takes over.
  s.vault->timeline.clear();
  EXPECT_NE(section(s, "timeline").find("Aucun événement pour le moment."), std::string::npos);
}

TEST(DossierScreens, LostScreenNextAction) {
  // The three cases go up in priority. With nothing to report the screen invites the person to
  // import documents; with two missing points it shows the first; with an alert and a missing
  // point it shows the alert's text, not its title.
  struct Case {
    const char* name;
    std::vector<DossierAlert> alerts;
    std::vector<std::string> missing;
    const char* expected;
  } cases[] = {
      {"nothing to report", {}, {}, "Importer vos premiers documents pour obtenir une analyse."},
      {"a missing point", {}, {"Certificat médical récent", "Projet de vie"}, "Certificat médical récent"},
      {"an alert wins", {{"À vérifier", "Date limite à confirmer", AlertLevel::danger}}, {"Projet de vie"},
       "Date limite à confirmer"},
  };
  AppState s = openState();
  for (const auto& c : cases) {
    DossierScore score;
    score.alerts = c.alerts;
    score.missing = c.missing;
    // One state serves all the cases, so each starts a new revision; otherwise the score kept for
    // the case before could be used again.
    documentsChanged(s);
    View v{s, true};
    // Stored under the key the screen asks for, so the hand-made score takes the place of one
    // computed from the empty vault.
    v.derived("score", [&] { return score; });  // the screen reads the score kept for this revision
    const std::string page = drawLostScreen(v).str();
    // The whole paragraph is compared, so a longer text that merely contains the expected one does
    // not pass. The expected texts hold no character that needs escaping.
    EXPECT_NE(page.find(std::string("<p class=\"next-action\">") + c.expected + "</p>"), std::string::npos)
        << c.name;
  }
}

// Two certificates a year apart: the version card lists both with their facts, dated in
// the short French form, and names the change to re-read.
TEST(DossierScreens, VersionsAndContradictions) {
  AppState s = openState();
  // Both dates are at noon UTC, so the day stays 1 March in any zone less than twelve hours from
  // UTC.
  DossierDocument older = document("certificat-2023.pdf", "Médecin traitant", "2023-03-01T12:00:00.000Z");
  older.type = "Certificat médical";
  older.detectedDate = "2023-03-01T12:00:00.000Z";
  older.ocrText = "Certificat médical. Périmètre de marche 400 mètres. Douleur 4/10.";
  DossierDocument newer = document("certificat-2024.pdf", "Médecin traitant", "2024-03-01T12:00:00.000Z");
  newer.type = "Certificat médical";
  newer.detectedDate = "2024-03-01T12:00:00.000Z";
  // Besides the two changed figures, this text names arms and hands, which the older one does not;
  // only the newer line below ends with "bras/mains".
  newer.ocrText = "Certificat médical. Périmètre de marche 100 mètres. Douleur 7/10. Difficultés bras et mains.";
  s.vault->documents = {older, newer};
  const std::string page = section(s, "dossier");
  EXPECT_EQ(page.find("Pas encore assez de versions comparables."), std::string::npos);
  // The line is matched from tag to tag, so a fact added to it or left out of it fails the test.
  // The page is printed on failure to show what was drawn instead.
  EXPECT_NE(page.find("<li>01/03/2023 · certificat-2023.pdf · marche 400 m · douleur 4/10</li>"), std::string::npos)
      << page;
  EXPECT_NE(page.find("<li>01/03/2024 · certificat-2024.pdf · marche 100 m · douleur 7/10 · bras/mains</li>"),
            std::string::npos);
  // Only the start of the entry is compared: its level, its heading and the two distances. The
  // wording that follows is left open.
  EXPECT_NE(page.find("<div class=\"alert-item level-warning\"><strong>À relire</strong><p>Marche : 400 m → 100 m"),
            std::string::npos);
}

// Only a reading that succeeded and is complete counts as read.
TEST(DossierScreens, SummaryCountsOnlyCompleteReadings) {
  AppState s = openState();
  // The first row meets both conditions and each of the others misses exactly one, so a count of 2
  // or 3 would show that status or quality was ignored.
  struct Reading {
    OcrStatus status;
    ReadingQuality quality;
  } readings[] = {{OcrStatus::success, ReadingQuality::complete},
                  {OcrStatus::success, ReadingQuality::partial},
                  {OcrStatus::partial, ReadingQuality::complete}};
  int i = 0;
  for (const auto& r : readings) {
    DossierDocument d = document("piece-" + std::to_string(++i) + ".pdf", "CPAM", "2024-05-01T09:00:00.000Z");
    d.ocrStatus = r.status;
    d.readingQuality = r.quality;
    // All three get the same text, so the count can depend only on status and quality.
    d.ocrText = "Courrier CPAM concernant le dossier.";
    s.vault->documents.push_back(d);
  }
  const std::string page = section(s, "summary");
  // The tag's opening sign after the 1 makes it the whole number.
  EXPECT_NE(page.find("Documents lus complètement : 1<"), std::string::npos);
}

TEST(DossierScreens, DocumentNamesAreEscaped) {
  AppState s = openState();
  // The name, the organisation and, on the next line, the document's text each carry tags, so
  // every one of these routes into the page is tried.
  s.vault->documents.push_back(document("<script>alert(1)</script>.pdf", "<b>CAF</b>", "2024-05-01T09:00:00.000Z"));
  s.vault->documents.back().ocrText = "Refus <script>x</script> de la demande MDPH, recours possible sous deux mois.";
  for (const char* name : {"dossier", "timeline", "summary", "alerts"}) {
    const std::string page = section(s, name);
    // Looked for without its closing sign, so a script tag with attributes would be caught too.
    EXPECT_EQ(page.find("<script"), std::string::npos) << name;
    EXPECT_EQ(page.find("<b>"), std::string::npos) << name;
  }
  // Leaving the name out would also satisfy the checks above; this one requires it to be shown, in
  // escaped form.
  EXPECT_NE(section(s, "dossier").find("&lt;script&gt;alert(1)&lt;/script&gt;.pdf"), std::string::npos);
}

// A pack's guardrail is a stored pack text: the alerts screen and "Je suis perdu" show
// it restored (accents, elision, "à"); other alerts as they are.
TEST(DossierScreens, PackGuardrailsReadInFrench) {
  AppState s = openState();
  DossierScore score;
  // Both texts lack their accents, but only the first is a pack's guardrail. The second has to
  // keep its bare "a", which shows that the restoring is not applied to every alert.
  score.alerts = {{"Garde-fou Pack 1", "Ne pas presenter une liste d aides comme des droits acquis.", AlertLevel::warning},
                  {"À vérifier", "Date limite a confirmer", AlertLevel::info}};
  documentsChanged(s);
  // Both screens are drawn from this one View, so they read the same hand-made score.
  View v{s, true};
  v.derived("score", [&] { return score; });
  const std::string alerts = drawAlertsScreen(v).str();
  EXPECT_NE(alerts.find("Ne pas présenter une liste d&#039;aides comme des droits acquis."), std::string::npos) << alerts;
  EXPECT_NE(alerts.find("Date limite a confirmer"), std::string::npos);
  EXPECT_NE(drawLostScreen(v).str().find("Ne pas présenter une liste d&#039;aides"), std::string::npos);
}

// A pack marker's intents hold its pack number and type, stored codes: the dossier map
// reads them in words, and only the professional finds the code, in a tooltip. A long run of versions folds into a list one click away, every line kept.
TEST(DossierScreens, MarkerIntentsReadInWordsAndLongVersionRunsFold) {
  AppState s = openState();
  const PackView* pack5 = findPackView(5);
  // Stops the test here if the pack is not found, since the pointer is dereferenced just below.
  ASSERT_TRUE(pack5);
  s.vault->documents.push_back(buildPackMarker(*pack5, "m1", "2025-03-01T10:00:00.000Z").document);
  // Eight letters from one organisation, on the 10th of each month from January to August 2025,
  // form a single run of versions. The month is one digit after a fixed 0, so the loop has to stay
  // below ten.
  for (int i = 1; i <= 8; ++i) {
    DossierDocument d;
    d.id = "c" + std::to_string(i);
    d.name = "courrier " + std::to_string(i) + ".pdf";
    d.organization = "CPAM";
    d.addedAt = "2025-0" + std::to_string(i) + "-10T10:00:00.000Z";
    s.vault->documents.push_back(d);
  }
  // The documents were changed directly in the vault, so the revision is moved on before anything
  // derived from them is drawn.
  documentsChanged(s);
  const std::string page = drawDossierScreen(View{s, true}).str();
  // Drawn for the home role: neither the pack's type nor its code may appear anywhere in the page,
  // tooltips included.
  EXPECT_EQ(page.find("recours_mdph"), std::string::npos);
  EXPECT_EQ(page.find("PACK_5"), std::string::npos);
  EXPECT_NE(page.find("<li>Pack 5 : " + escapeMarkup(pack5->title) + "</li>"), std::string::npos);
  s.role = Role::pro;
  // After the change of role a new page is drawn; the visible words stay the same and the code is
  // added as the item's title.
  EXPECT_NE(drawDossierScreen(View{s, true}).str().find("<li title=\"PACK_5\">Pack 5 : "), std::string::npos);
  // This is still the page drawn for the home role. The names are then looked for one by one,
  // since a folded list must still hold every version.
  EXPECT_NE(page.find("<summary>Voir les 8 versions</summary>"), std::string::npos);
  for (int i = 1; i <= 8; ++i)
    EXPECT_NE(page.find("courrier " + std::to_string(i) + ".pdf"), std::string::npos) << i;
}

}  // namespace
}  // namespace ombrivel
