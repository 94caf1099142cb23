#include "core/text/ocr_repair.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string_view>
#include <vector>

#include "core/text/js_regex.h"
#include "core/text/ocr_repair_table.h"
#include "core/text/text_util.h"

namespace ombrivel {
namespace {

TEST(OcrRepairTable, EveryRowCompiles) {
  // A row that fails to compile silently never matches; catch it here.
  EXPECT_EQ(ocrRepairRows().size(), 97u);
  EXPECT_EQ(accentRestorationRows().size(), 28u);
  for (const TextRepairRow& row : ocrRepairRows()) {
    JsRegex re(row.pattern, "gi");
    EXPECT_TRUE(re.valid()) << row.pattern << ": " << re.error();
  }
}

TEST(RepairOcrText, RepairsInTableOrder) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      // The colon post-step only restores "motif : " for the singular word.
      {"La C D A P H a decide un reiet ; rnotif:retentissernent", "La CDAPH a décidé un rejet; motifs: retentissement"},
      {"MOTIF:refus", "motif : refus"},
      {"PIECE À VÉRIFIER:certificat", "pièce à vérifier : certificat"},  // accented capitals fold
      {"piece a verifier : bilan", "pièce à vérifier : bilan"},
      // Row 96 also splits numbers.
      {"12.05.2024", "12. 05. 2024"},
      // Replacements are written as the table spells them, whatever the source case.
      {"m d p h et r q t h", "MDPH et RQTH"},
      {"ELECTROMYOGRAMME", "électromyogramme"},
      {"neur0ntin et lyr1ca", "Neurontin et Lyrica"},
      // Prefix rows repair the start of longer words, then later rows run on the result.
      {"rnarcher rnobilite rnedecin", "marcher mobilité médecin"},
      {"cornplementaires", "complémentaires"},
      {"rnarch e", "marche"},
      // A row is tried only when the text holds the letters it starts with; a quantifier
      // makes its last one optional, and the two non-ASCII stand-ins for k and s send
      // the text through every row.
      {"RNOTIF et rnotifs", "motifs et motifs"},
      {"Le \u212Aelvin \u017Ftationnernent, rnotifs", "Le \u212Aelvin \u017Ftationnernent, motifs"},
      {"neuropathie   axonale sensitivo motrice severe", "neuropathie axonale sensitivo-motrice sévère"},
      // \b is ASCII: "caf" before an accented letter is still a whole word.
      {"un café", "un CAFé"},
      // White space collapsed and trimmed.
      {"  a\n\n\u00A0b  ", "a b"},
      {"a\tb c\u00A0\u00A0d\u2028e f", "a b c d e f"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(repairOcrText(c.input), c.expected) << c.input;
}

// Every row run in order over the whole text, with the same closing steps: what
// repairOcrText must give, however it avoids the rows that cannot match.
std::string repairedByEveryRow(const std::string& text) {
  std::string s = sanitizeUtf8(text);
  for (const TextRepairRow& row : ocrRepairRows()) s = JsRegex(row.pattern, "gi").replaceAllValid(s, row.replacement);
  s = JsRegex(R"(motif\s*:\s*)", "gi").replaceAllValid(s, "motif : ");
  s = JsRegex(R"(pièce à vérifier\s*:\s*)", "gi").replaceAllValid(s, "pièce à vérifier : ");
  return trimJs(s);
}

// A text each row matches, written from its pattern: "\brnotifs?\b" gives "rnotifs"
// (or "rnotif" when optional letters are dropped), "\bM\s*D\s*P\s*H\b" gives
// "M D P H", "d[ée]partementale" gives "departementale".
std::string textMatching(const std::string& pattern, bool dropOptional) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (dropOptional && (c == '?' || c == '*') && !out.empty() && out.back() != ' ') out.pop_back();
    if (c == '\\' && i + 1 < pattern.size()) {
      const char e = pattern[++i];
      if (e == 's') out += ' ';
      else if (e != 'b') out += e;
    } else if (c == '[') {
      const std::size_t close = pattern.find(']', i);
      out += pattern[i + 1] == '^' ? 'x' : pattern[i + 1];
      i = close;
    } else if (std::string_view("?*+()").find(c) == std::string_view::npos) {
      out += c;
    }
  }
  return out;
}

std::string asciiUpper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(RepairOcrText, SkippingRowsThatCannotMatchChangesNothing) {
  std::vector<std::string> texts;
  std::string all;
  for (const TextRepairRow& row : ocrRepairRows()) {
    for (bool dropOptional : {false, true}) {
      const std::string t = textMatching(row.pattern, dropOptional);
      texts.push_back(t);
      texts.push_back(asciiUpper(t));
      texts.push_back("Le " + t + ", puis " + t + "s et x" + t);
      all += t + " ; ";
    }
  }
  texts.push_back(all);
  texts.push_back(asciiUpper(all));
  for (const std::string& t : texts) EXPECT_EQ(repairOcrText(t), repairedByEveryRow(t)) << t;
}

TEST(LooksOcrDamaged, SpacedLettersMisreadingsAndFoldedWords) {
  struct Case {
    const char* text;
    bool expected;
  } cases[] = {
      {"Maison départementale M D P H", true},
      {"Maison départementale MDPH", false},
      {"il y a un délai", false},  // three single letters, but the third is not alone
      {"c'est a b c", true},
      {"Délai de 2 RNOIS", true},
      {"Notification de REIET", true},
      {"Rec0urs possible", true},
      {"justificatils", true},
      {"Décision de rejet, recours possible", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(looksOcrDamaged(c.text), c.expected) << c.text;
}

std::string filler(std::size_t units) { return std::string(units, 'x'); }

DossierDocument withOcrText(const std::string& text) {
  DossierDocument d;
  d.ocrText = text;
  return d;
}

TEST(SelectOcrExcerpt, StartsAtTheHeaderNearestBeforeTheAnchor) {
  // No anchor: from the start, 520 characters.
  std::string plain = filler(600);
  EXPECT_EQ(selectOcrExcerpt(withOcrText(plain)), filler(520));

  // "MDPH" at 300, "rnois" at 500: the header within 240 characters wins.
  std::string text = filler(299) + " MDPH " + filler(194) + " rnois " + filler(400);
  ASSERT_EQ(text.find("MDPH"), 300u);
  ASSERT_EQ(text.find("rnois"), 500u);
  std::string excerpt = selectOcrExcerpt(withOcrText(text));
  EXPECT_EQ(excerpt.substr(0, 4), "MDPH");
  EXPECT_EQ(excerpt.size(), 520u);

  // A header more than 240 characters back is ignored: start 160 before the anchor.
  std::string far = "MDPH " + filler(295) + " rnois " + filler(400);
  ASSERT_EQ(far.find("rnois"), 301u);
  EXPECT_EQ(selectOcrExcerpt(withOcrText(far)), filler(159) + " rnois " + filler(354));

  // Without mis-read words, "refus" anchors.
  std::string refusal = filler(300) + " refus";
  EXPECT_EQ(selectOcrExcerpt(withOcrText(refusal)), filler(159) + " refus");
}

TEST(SelectOcrExcerpt, CountsUtf16UnitsAndAvoidsSplittingCharacters) {
  // 150 emoji = 300 UTF-16 units before the anchor: start 140 units = emoji 70.
  std::string emoji;
  for (int i = 0; i < 150; ++i) emoji += "\U0001F4C4";
  std::string excerpt = selectOcrExcerpt(withOcrText(emoji + "rnois"));
  std::string expected;
  for (int i = 0; i < 80; ++i) expected += "\U0001F4C4";
  EXPECT_EQ(excerpt, expected + "rnois");
}

TEST(SelectOcrExcerpt, FallsBackToNotesThenActionsAndCutsPacketHeadings) {
  DossierDocument notesOnly;
  notesOnly.notes = {"Courrier", "de la  CAF"};
  notesOnly.suggestedActions = {"ignoré"};
  EXPECT_EQ(selectOcrExcerpt(notesOnly), "Courrier de la CAF");

  DossierDocument actionsOnly;
  actionsOnly.suggestedActions = {"Relire", "le refus"};
  EXPECT_EQ(selectOcrExcerpt(actionsOnly), "Relire le refus");

  EXPECT_EQ(selectOcrExcerpt(DossierDocument{}), "");
  EXPECT_EQ(selectOcrExcerpt(withOcrText(" \n ")), "");

  // A heading before position 90 stays; the first one after 90 cuts.
  std::string early = " - Pieces / points " + filler(100);
  std::string packet = "Début" + early + " Données reçues la suite";
  std::string cut = selectOcrExcerpt(withOcrText(packet));
  EXPECT_EQ(cut, "Début" + early);
  std::string late = filler(95) + " Resume d'import mobile " + filler(10);
  EXPECT_EQ(selectOcrExcerpt(withOcrText(late)), filler(95));
}

TEST(RestoreAccents, WholeWordsInLowerCase) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"Decision a verifier apres depot", "décision à vérifier après dépôt"},
      {"Quotidienne", "quotidienne"},
      {"PIECES ET DELAIS", "pièces ET délais"},
      {"decisions medicale reelle", "decisions medicale reelle"},  // not whole words
      {"accompagnees, accompagnee", "accompagnées, accompagnée"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(restoreAccents(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace ombrivel

#include "core/text/text_util.h"
#include "core/unicode.h"

namespace ombrivel {
namespace {

// The excerpt as first written, searching the lower-cased text as UTF-16 units.
std::string excerptByUtf16Search(const std::string& raw) {
  const std::string source = collapseWhiteSpace(raw);
  const std::u16string lower = toUtf16(lowerCase(source));
  const std::size_t none = std::u16string::npos;
  auto firstOf = [&](const std::vector<std::string>& words) {
    std::size_t best = none;
    for (const std::string& w : words) best = std::min(best, lower.find(toUtf16(w)));
    return best;
  };
  std::size_t anchor = firstOf(ocrExcerptAnchors());
  if (anchor == none) anchor = firstOf(ocrExcerptFallbackAnchors());
  std::size_t start = 0;
  if (anchor != none) {
    std::size_t header = none;
    for (const std::string& w : ocrExcerptHeaders()) {
      std::size_t at = lower.rfind(toUtf16(w), anchor);
      if (at != none && anchor - at <= 240) header = std::min(header, at);
    }
    start = header != none ? header : (anchor > 160 ? anchor - 160 : 0);
  }
  const std::string excerpt = trimJs(sliceUtf16(source, start, start + 520));
  const std::u16string ex = toUtf16(excerpt);
  for (const std::string& marker : ocrExcerptCutMarkers()) {
    std::size_t at = ex.find(toUtf16(marker));
    if (at != none && at > 90) return trimJs(toUtf8(ex.substr(0, at)));
  }
  return excerpt;
}

// The anchor and header words are now found in UTF-8 and their places counted in
// UTF-16 units; accents (two bytes, one unit), characters outside the BMP (four bytes,
// two units) and "İ" (one unit that lowers to two) before them must not move the cut.
TEST(SelectOcrExcerpt, Utf8SearchCutsWhereTheUtf16SearchCut) {
  const std::string widths[] = {"é", "\U0001F4C4", "İ", "a", "É\u00A0"};
  for (const std::string& w : widths) {
    std::string before, between;
    for (int i = 0; i < 130; ++i) before += w;
    for (int i = 0; i < 60; ++i) between += w + "x";
    const std::string texts[] = {
        before + " CPAM " + between + " electrornyograrnrne " + before,
        before + " Notification " + before + before + " rnois " + before,
        before + " M D P H " + between + " refus de " + before + " - Pièces / points la suite",
        between + " aucun mot repère " + before,
    };
    for (const std::string& text : texts) {
      SCOPED_TRACE(text.substr(0, 40));
      EXPECT_EQ(selectOcrExcerpt(withOcrText(text)), excerptByUtf16Search(text));
    }
  }
}

TEST(RestoreAccentsKeepingCase, WholeAsciiWordsKeepTheirFirstCapital) {
  struct Case {
    const char* text;
    const char* restored;
  } cases[] = {
      {"Decision a verifier apres depot", "Décision a vérifier après dépôt"},
      {"ETAT des pieces, Etre", "État des pièces, Être"},
      {"medecin-conseil (medecin)", "médecin-conseil (médecin)"},
      // Glued to a digit, an underscore or an accented letter: not a whole word.
      {"medecin2 medecin_x médecin mémedecin", "medecin2 medecin_x médecin mémedecin"},
      // Unaccented French words are not in the table.
      {"aide ou notes", "aide ou notes"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(restoreAccentsKeepingCase(c.text), c.restored) << c.text;
}

TEST(AccentWordTable, LowerCaseSingleWordsThatChange) {
  for (const TextRepairRow& row : accentWordRows()) {
    const std::string word = row.pattern;
    EXPECT_EQ(word.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << word;
    EXPECT_NE(word, row.replacement);
  }
}

}  // namespace
}  // namespace ombrivel
