#include "core/text/display.h"

#include <gtest/gtest.h>

#include "core/unicode.h"

namespace ombrivel {
namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(ShortenText, RestoresAccentsCollapsesAndCutsInUtf16Units) {
  EXPECT_EQ(shortenText("  Decision\n\na verifier  "), "décision à vérifier");
  EXPECT_EQ(shortenText(repeat("a", 96)), repeat("a", 96));
  EXPECT_EQ(shortenText(repeat("a", 97)), repeat("a", 93) + "...");
  // The cut lands on a blank, which is trimmed before the dots.
  EXPECT_EQ(shortenText(repeat("a", 6) + " " + repeat("b", 10), 10), "aaaaaa...");
  // e + combining accent counts two units: 5 of them are 10 units.
  EXPECT_EQ(shortenText(repeat("e\u0301", 5), 10), repeat("e\u0301", 5));
  EXPECT_EQ(shortenText(repeat("e\u0301", 6), 10), repeat("e\u0301", 3) + "e...");
  // An emoji is two units; a cut through one leaves it out whole.
  EXPECT_EQ(shortenText(repeat("\U0001F600", 10), 10), repeat("\U0001F600", 3) + "...");
  EXPECT_EQ(shortenText(""), "");
}

TEST(ShortenAdvice, RewritesThenCutsAt62) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"Rater le délai", "délai oublié"},
      // restoreAccents runs first, so the unaccented form is rewritten too.
      {"Repondre sous le coup de la colere", "réponse impulsive"},
      {"Ne pas DIRE SEULEMENT J'AI MAL", "Ne pas douleur non détaillée"},
      {"ATTENDRE L'URGENCE", "attendre l'urgence"},
  };
  for (const auto& c : cases) EXPECT_EQ(shortenAdvice(c.input), c.expected) << c.input;
  std::string longAdvice = shortenAdvice(repeat("mot ", 30));
  EXPECT_EQ(utf16Length(longAdvice), 62u);
  EXPECT_EQ(longAdvice.substr(longAdvice.size() - 3), "...");
}

TEST(ShortenPackTitle, ShortFormsAndCutAt64) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"Recours MDPH : delais, pieces et reponse prudente", "Recours MDPH : délais et pièces"},
      {"recours mdph:comprendre sans paniquer", "Recours MDPH : recours simple"},
      {"Douleurs chroniques :  expliquer le retentissement", "Douleurs chroniques : retentissement"},
      {"Méthode globale : transformer un chaos administratif en dossier clair", "Méthode globale : dossier clair"},
      {"Titre court", "Titre court"},
  };
  for (const auto& c : cases) EXPECT_EQ(shortenPackTitle(c.input), c.expected) << c.input;
  EXPECT_EQ(utf16Length(shortenPackTitle(repeat("x", 80))), 64u);
}

TEST(ExcerptAround, WindowAroundFirstListedKeyword) {
  std::string text = repeat("a", 100) + " douleur " + repeat("b", 300);
  // keyword at 101: from 11 to 271, cut on both sides.
  EXPECT_EQ(excerptAround(text, {"DOULEUR"}), "..." + text.substr(11, 260) + "...");
  // List order wins over text order.
  std::string two = "fatigue puis douleur";
  EXPECT_EQ(excerptAround(two, {"douleur", "fatigue"}), two);
  // Nothing found (empty keywords dropped): the first 220 characters, no dots.
  EXPECT_EQ(excerptAround(text, {"", "absent"}), text.substr(0, 220));
  EXPECT_EQ(excerptAround("  court  ", {}), "court");
  // Accented keyword and text meet after folding; positions stay aligned.
  std::string accented = repeat("é", 100) + " Décision";
  EXPECT_EQ(excerptAround(accented, {"decision"}), "..." + repeat("é", 89) + " Décision");
}

TEST(ExcerptAround, QuotesTheWordNotAWordHoldingItAndCutsBetweenWords) {
  // "main" first occurs inside "humaine": the passage about the hands is quoted.
  const std::string letter = "Aide humaine pour la toilette le matin. " + repeat("Suivi régulier au cabinet. ", 6) +
                             "Préhension difficile des deux mains depuis 2024. " +
                             repeat("Prochain rendez-vous dans trois mois. ", 8);
  const std::string excerpt = excerptAround(letter, {"main", "bras"});
  EXPECT_NE(excerpt.find("deux mains"), std::string::npos) << excerpt;
  EXPECT_EQ(excerpt.find("humaine"), std::string::npos) << excerpt;
  // Both cuts fall between words.
  ASSERT_EQ(excerpt.rfind("...", 0), 0u) << excerpt;
  EXPECT_NE(letter.find(" " + excerpt.substr(3, 12)), std::string::npos) << excerpt;
  ASSERT_GE(excerpt.size(), 3u);
  const std::string body = excerpt.substr(3, excerpt.size() - 6);
  const std::size_t at = letter.find(body);
  ASSERT_NE(at, std::string::npos) << excerpt;
  EXPECT_EQ(letter[at + body.size()], ' ') << excerpt;
  // Only inside a longer word: still quoted there.
  EXPECT_NE(excerptAround("Aide humaine le soir.", {"main"}).find("humaine"), std::string::npos);
}

TEST(HoldsWholeWord, OnlyWordsOfTheirOwn) {
  struct Case {
    const char* folded;
    bool holds;
  };
  const Case cases[] = {{"aide humaine", false}, {"deux mains", true}, {"main droite", true}, {"(bras)", true},
                        {"embrasser", false},    {"main2", false},     {"mainsx", false},     {"", false}};
  for (const Case& c : cases) EXPECT_EQ(holdsWholeWord(c.folded, {"main", "bras"}), c.holds) << c.folded;
}

TEST(ExcerptAround, PositionsCountUtf16Units) {
  // 50 emoji = 100 units before the keyword at 101: the window starts at unit 11,
  // inside the sixth emoji, which is left out whole.
  std::string text = repeat("\U0001F600", 50) + " douleur";
  EXPECT_EQ(excerptAround(text, {"douleur"}), "..." + repeat("\U0001F600", 44) + " douleur");
  // Decomposed accents vanish in the folded copy, whose positions then lag behind the
  // text by one unit per accent: the keyword is at 101 in the copy, 201 in the text.
  std::string decomposed = repeat("e\u0301", 100) + " douleur";
  EXPECT_EQ(excerptAround(decomposed, {"douleur"}), "..." + toUtf8(toUtf16(decomposed).substr(11)));
}

TEST(PhraseTests, FoldedPlainSubstrings) {
  struct Case {
    bool (*test)(const std::string&);
    const char* text;
    bool expected;
  } cases[] = {
      {mentionsAidUse, "Aidant familial présent", true},
      {mentionsAidUse, "Besoin d aide pour la toilette", true},
      {mentionsAidUse, "Besoin d'aide pour la toilette", false},  // apostrophe kept by foldText
      {mentionsAidUse, "Déambulateur", true},
      {mentionsNoAid, "Autonome SEULE", true},
      {mentionsNoAid, "avec aide", false},
      {mentionsDrivingImpossible, "Pédale impossible", true},
      {mentionsDrivingImpossible, "conduite possible", false},
      {mentionsDrivingPossible, "Je conduis sans difficulté", true},
      {mentionsDrivingPossible, "ne peut plus conduire", false},
      {mentionsNoPain, "Douleur 0/10", true},
      {mentionsNoPain, "douleur 10/10", false},
      {mentionsNoPain, "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.test(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace ombrivel
