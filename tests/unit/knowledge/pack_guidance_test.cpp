/*
 * Checks how the documents of a dossier are turned into advice drawn from the packs. Documents are
 * first joined into a corpus, pieces are then looked up in that corpus, and certificate pieces may
 * be reworded before they are listed as missing. Two uses, dossier guidance and action cards, fold
 * text differently and accept different synonyms, so the piece tests run on both. The last tests
 * go through packsForDossier, which yields strengths, missing pieces, alerts and relevant packs
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/demo_dossiers.h"
#include "core/text/fold.h"
#include "knowledge/pack_guidance.h"

namespace ombrivel {
namespace {

using testing::doc;

// The corpus has to be folded in the way that matches its use before it is searched, while the
// piece is handed over unfolded. Mixing the two folds would make a dashed piece miss its match.
std::string folded(const std::string& text, PieceUse use) {
  return use == PieceUse::dossierGuidance ? foldTextDashes(text) : foldText(text);
}

TEST(PackGuidance, PiecePresenceBySynonymsOrLongWords) {
  struct Case {
    std::string corpus, piece;
    // The two uses can disagree on the same corpus and piece, so each row holds one expected
    // answer for each.
    bool inGuidance, inCards;
  };
  // Several rows share no word with their piece and match by synonym alone: "cerfa 15695" shows a
  // medical certificate. Some synonyms count for the cards only, such as "dictee mobile" for the
  // "projet de vie". A piece without a usable term must come out absent, since an empty list of
  // terms could otherwise pass as found.
  std::vector<Case> cases = {
      {"cerfa 15695", "certificat medical", true, true},
      {"lettre du medecin traitant", "Certificat  médical", true, true},  // the key is matched folded
      {"dictee mobile du quotidien", "projet de vie", false, true},
      {"ressources du foyer", "courriers caf", false, true},
      {"avis du medecin conseil", "courriers cpam", false, true},
      {"bilan kine", "preuves nouvelles", false, true},
      {"quittance de domicile", "justificatif domicile", true, true},
      {"rib iban", "RIB/IBAN", true, true},
      {"rib seul", "RIB/IBAN", false, false},  // RIB is under 4 characters
      {"cv lm", "cv, lm", false, false},       // no term at all: never present
      {"n'importe quoi", "----", false, false},
      {"prendre rendez vous", "rendez-vous", true, false},  // only the guidance fold turns '-' into a blank
      {"", "certificat medical", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece + " in «" + c.corpus + "»");
    EXPECT_EQ(isDocumentPresent(folded(c.corpus, PieceUse::dossierGuidance), c.piece, PieceUse::dossierGuidance),
              c.inGuidance);
    EXPECT_EQ(isDocumentPresent(folded(c.corpus, PieceUse::actionCards), c.piece, PieceUse::actionCards), c.inCards);
  }
}

TEST(PackGuidance, CertificatePiecesAndTheirWording) {
  struct Case {
    std::string piece;
    // A recent certificate is first of all a certificate: "medecin traitant recent" speaks of
    // recency but is neither. In the accepted rows the word "certificat" comes with "médical" or
    // "cerfa"; alone, as in "certificat ou complements utiles", it is refused.
    bool certificate, recent;
  };
  for (const Case& c : std::vector<Case>{
           {"certificat medical recent ou trame a faire verifier par le medecin", true, true},
           {"certificat médical MDPH officiel", true, false},
           {"Cerfa certificat daté", true, true},
           {"certificat de moins de 3 mois (cerfa)", true, true},
           {"certificat ou complements utiles", false, false},
           {"medecin traitant recent", false, false},
       }) {
    EXPECT_EQ(isCertificatePiece(c.piece), c.certificate) << c.piece;
    EXPECT_EQ(isRecentCertificatePiece(c.piece), c.recent) << c.piece;
  }

  struct Wording {
    std::string corpus, piece;
    PieceUse use;
    std::string expected;
  };
  const std::string recent = "certificat medical recent";
  const std::string official = "certificat médical MDPH officiel";
  // The wording changes only if the piece is a certificate and the corpus hints at one, here by
  // "certificat", "cerfa" or "medecin". A recent piece then asks for its date to be checked, an
  // official one for its functional detail, and action cards start with a capital. The last two
  // rows each break one condition and get their piece back unchanged.
  for (const Wording& w : std::vector<Wording>{
           {"certificat", recent, PieceUse::dossierGuidance, "date/récence du certificat médical à vérifier"},
           {"certificat", recent, PieceUse::actionCards, "Date/récence du certificat médical à vérifier"},
           {"cerfa", official, PieceUse::dossierGuidance, "précision fonctionnelle du certificat médical à vérifier"},
           {"medecin", official, PieceUse::actionCards, "Précision fonctionnelle du certificat médical à vérifier"},
           {"notification", recent, PieceUse::dossierGuidance, recent},
           {"certificat", "projet de vie", PieceUse::dossierGuidance, "projet de vie"},
       }) {
    EXPECT_EQ(certificatePieceWording(folded(w.corpus, w.use), w.piece, w.use), w.expected) << w.piece;
  }
}

TEST(PackGuidance, CorporaTakeTheirFields) {
  // 7000 letters push " FIN" past the 6000 character limit of the search corpus, so the word tells
  // a cut text from a whole one.
  std::string text(7000, 'a');
  text.append(" FIN");
  DossierDocument d = doc("Lettre_CAF.pdf", "Courrier", "CAF", {"CAF_BENEFITS"}, text);
  d.notes = {"Note"};
  d.suggestedActions = {"Action"};
  std::string search = searchCorpus({d});
  // Fixes the order of the fields: name, type, organisation, intents, notes, actions, then text.
  // Folding also turns underscores into blanks, so "CAF_BENEFITS" reads "caf benefits".
  EXPECT_EQ(search.rfind("lettre caf.pdf courrier caf caf benefits note action aaa", 0), 0u);
  EXPECT_EQ(search.find("fin"), std::string::npos);  // beyond the first 6000 characters
  // The full corpus is neither cut nor folded: the word is found in capitals.
  EXPECT_NE(fullCorpus({d}).find(" FIN"), std::string::npos);
  // The label corpus leaves out notes, actions and text and keeps the original spelling.
  EXPECT_EQ(labelCorpus({d}), "Lettre_CAF.pdf Courrier CAF CAF_BENEFITS");
}

TEST(PackGuidance, EmptyDossierFindsNoPack) {
  // A document with nothing in it must count the same as no document at all, or a blank upload
  // would bring up packs.
  for (const std::vector<DossierDocument>& docs : {std::vector<DossierDocument>{}, std::vector<DossierDocument>{doc("")}}) {
    PackGuidance g = packsForDossier(docs);
    EXPECT_TRUE(g.strengths.empty());
    EXPECT_TRUE(g.missing.empty());
    EXPECT_TRUE(g.alerts.empty());
    EXPECT_TRUE(g.relevantPacks.empty());
  }
}

TEST(PackGuidance, RecentCertificateIsListedEvenWhenACertificateIsThere) {
  // Every earlier piece of pack 5 is present, so its recent-certificate piece is among
  // its first four kept pieces, reworded because the dossier shows a certificate.
  DossierDocument refusal =
      doc("Refus MDPH - recours.pdf", "Décision / recours", "MDPH", {"APPEAL_DEADLINE"},
          "Decision MDPH de refus, date de notification, motifs du refus, nouveaux justificatifs, certificat et "
          "complements utiles, voies et delais de recours, accord partiel. Recours MDPH : delais, pieces et reponse "
          "prudente.");
  PackGuidance g = packsForDossier({refusal});
  ASSERT_FALSE(g.relevantPacks.empty());
  EXPECT_EQ(g.relevantPacks[0].pack, 5);
  // Strengths follow the order of the relevant packs and show the title as stored, without its
  // accents.
  EXPECT_EQ(g.strengths[0], "Pack 5 mobilisé : Recours MDPH : delais, pieces et reponse prudente");
  EXPECT_NE(std::find(g.missing.begin(), g.missing.end(),
                      "À vérifier pour Recours MDPH : delais, pieces et reponse prudente : date/récence du certificat "
                      "médical à vérifier"),
            g.missing.end());
  EXPECT_LE(g.missing.size(), 10u);
  EXPECT_LE(g.relevantPacks.size(), 6u);
  ASSERT_FALSE(g.alerts.empty());
  EXPECT_EQ(g.alerts[0].title, "Garde-fou Pack 5");
  EXPECT_EQ(g.alerts[0].level, AlertLevel::danger);  // pack 5 is critical
  EXPECT_EQ(g.alerts[0].message, g.relevantPacks[0].cautions[0]);
}

TEST(PackGuidance, ListsStayWithinTheirLimitsOnEveryDemonstration) {
  for (const testing::DemoDossier& demo : testing::demoDossiers()) {
    SCOPED_TRACE(demo.id);
    PackGuidance g = packsForDossier(demo.documents);
    EXPECT_LE(g.relevantPacks.size(), 6u);
    // Each relevant pack gives exactly one strength, and no more than two alerts on average,
    // whatever the dossier.
    EXPECT_EQ(g.strengths.size(), g.relevantPacks.size());
    EXPECT_LE(g.missing.size(), 10u);
    EXPECT_LE(g.alerts.size(), 2 * g.relevantPacks.size());
  }
}

}  // namespace
}  // namespace ombrivel
