// Pack texts as the person reads them: accents, apostrophes and words for the stored
// snake_case keys, and a walk of every pack as the rights screen draws it.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>

#include "knowledge/pack_display.h"
#include "knowledge/pack_display_table.h"
#include "ui/knowledge/pack_library_screen.h"
#include "support/screens_fixture.h"

namespace ombrivel {
namespace {

TEST(PackDisplayText, RestoresAccentsApostrophesAndWords) {
  struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"Orientation generale handicap : par ou commencer", "Orientation générale handicap : par où commencer"},
      {"Premiere demarche choisie", "Première démarche choisie"},
      {"Decision a verifier apres depot", "Décision à vérifier après dépôt"},
      {"situation_principale", "situation principale"},
      {"projet_de_vie", "projet de vie"},
      {"place de l aidant", "place de l'aidant"},
      {"L aidant note d un mot ce qu il vit", "L'aidant note d'un mot ce qu'il vit"},
      {"savoir ce qui pese aujourd hui", "savoir ce qui pèse aujourd'hui"},
      {"Aucune decision n est garantie", "Aucune décision n'est garantie"},
      // "a" is "à" between words, but "has" where the packs say so.
      {"pas a pas, a la MDPH, a domicile", "pas à pas, à la MDPH, à domicile"},
      {"une autre aide a ete accordee", "une autre aide a été accordée"},
      {"l aidant familial a souvent besoin de repit", "l'aidant familial a souvent besoin de répit"},
      {"il a droit", "il a droit"},
      {"A preparer", "À préparer"},
      // Words whose accent depends on the sentence are settled by the packs' phrases.
      {"Rappeler que la MDPH evalue et que la CDAPH decide.", "Rappeler que la MDPH évalue et que la CDAPH décide."},
      {"Ne pas promettre qu un certificat detaille entraine", "Ne pas promettre qu'un certificat détaillé entraîne"},
      {"Le pack emploi detaille RQTH", "Le pack emploi détaille RQTH"},
      // Words that are French unaccented, and acronyms, stay as written.
      {"aide ou notes du medecin", "aide ou notes du médecin"},
      {"CMI, RQTH et C A F", "CMI, RQTH et C A F"},
      {"un plan A ou B, une note a MDPH", "un plan A ou B, une note a MDPH"},
      {"ETAT du dossier", "État du dossier"},
      // Already readable text is left as it is: the display may run twice.
      {"Pièces à préparer pour l'aidant", "Pièces à préparer pour l'aidant"},
      {"réalité médicale déjà notée", "réalité médicale déjà notée"},
      // A word glued to a digit or an accented letter is not a whole word.
      {"deja2 médecine", "deja2 médecine"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(packDisplayText(c.stored), c.shown) << c.stored;
    EXPECT_EQ(packDisplayText(packDisplayText(c.stored)), c.shown) << "twice: " << c.stored;
  }
}

TEST(PackRelationLabel, EveryKindOfTheBaseHasAFrenchLabelAndUnknownKindsANeutralOne) {
  std::set<std::string> kinds;
  for (const PackView& v : listPackViews())
    for (const PackRelation& r : v.relationMap) kinds.insert(r.relation);
  EXPECT_EQ(kinds.size(), 74u);
  for (const std::string& kind : kinds) {
    std::string label = packRelationLabel(kind);
    EXPECT_NE(label, unknownPackRelationLabel()) << kind;
    EXPECT_EQ(label.find('_'), std::string::npos) << kind;
    EXPECT_NE(label, kind) << kind;
  }
  for (const char* unknown : {"brand_new_kind", "", "method "})
    EXPECT_EQ(packRelationLabel(unknown), unknownPackRelationLabel()) << unknown;
}

// The visible text of a drawing: tags dropped, the entities the markup uses read back.
std::string visibleText(const std::string& html) {
  std::string text = std::regex_replace(html, std::regex("<[^>]*>"), " ");
  for (auto [entity, c] : {std::pair<const char*, const char*>{"&#039;", "'"}, {"&quot;", "\""}, {"&lt;", "<"},
                           {"&gt;", ">"}, {"&amp;", "&"}}) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), c);
  }
  return text;
}

TEST(PackDisplayWalk, NoPackShowsACodeNameOrACommonUnaccentedForm) {
  static const std::regex kCode("[a-z]+_[a-z_]+");
  static const std::regex kUnaccented(
      R"(\b(a verifier|a preparer|medecin|demarches?|par ou commencer|l aidant|d un|qu il|n est|deja|necessaire|securite|decision|pieces|delais|premiere|recents?|etre|meme|detaille|complete|evalue|integre|decide|precede)\b)",
      std::regex::icase);
  const auto& views = listPackViews();
  ASSERT_EQ(views.size(), 31u);
  for (const PackView& v : views) {
    SCOPED_TRACE("pack " + std::to_string(v.pack));
    AppState s;
    s.activeSection = "rights";
    s.selectedPack = v.pack;
    const std::string html = drawRightsScreen(View{s, false}).str();
    ASSERT_NE(html.find("id=\"pack-title\""), std::string::npos);
    const std::string text = visibleText(html);
    std::smatch m;
    EXPECT_FALSE(std::regex_search(text, m, kCode)) << m.str();
    EXPECT_FALSE(std::regex_search(text, m, kUnaccented)) << m.str() << " in …" << m.prefix().str().substr(
        m.prefix().length() > 80 ? m.prefix().length() - 80 : 0);
  }
}

}  // namespace
}  // namespace ombrivel
