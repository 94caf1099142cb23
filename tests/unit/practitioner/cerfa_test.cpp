// The forms catalogue: its shape, the search with the family keys, the lookup and the
// engine commands.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "practitioner/cerfa.h"
#include "support/engine_run.h"

namespace ombrivel {
namespace {

// Keeps the order of its input, so comparing its result checks the order of the forms as well as
// which ones are there.
std::vector<std::string> idsOf(const std::vector<CerfaForm>& forms) {
  std::vector<std::string> ids;
  for (const CerfaForm& f : forms) ids.push_back(f.id);
  return ids;
}

// Walks the object in its own iteration order. The lists it is compared with start id, category,
// name, which is not alphabetical, so they hold only while Json keeps its members in insertion
// order.
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// All 19 ids in catalogue order. The first, mdph-demande, is also what the lookup falls back to,
// and the search results expected below follow this same order rather than a ranking, so moving a
// form in the catalogue changes several expectations.
const std::vector<std::string> kAllIds = {
    "mdph-demande",    "mdph-certificat-medical", "mdph-projet-vie",    "mdph-recours",       "recours-cpam",
    "recours-caf",     "mdph-cmi",                "pch-logement",       "pch-vehicule",       "cpam-ald",
    "cpam-invalidite", "cpam-arret",              "cpam-atmp",          "caf-aah",            "caf-aeeh",
    "autonomie-apa",   "retraite-inaptitude",     "travail-inaptitude", "travail-rqth-capemploi",
};

TEST(CerfaCatalogue, FormsFamiliesAndChips) {
  const std::vector<CerfaForm>& forms = cerfaCatalogue();
  EXPECT_EQ(idsOf(forms), kAllIds);

  EXPECT_EQ(cerfaFamilies(), (std::vector<std::string>{"MDPH / Handicap", "CPAM / Invalidité", "CAF / Ressources",
                                                       "Logement / Mobilité", "Dépendance / âge",
                                                       "Retraite / Inaptitude", "Travail / Emploi", "Recours"}));
  // Each form in exactly one known family, with the counts the quick access shows.
  std::map<std::string, int> perFamily;
  // operator[] starts a new family at 0. A category with a spelling slip therefore adds a ninth
  // key, and the comparison of the whole map fails.
  for (const CerfaForm& f : forms) ++perFamily[f.category];
  const std::map<std::string, int> expected = {
      {"MDPH / Handicap", 3},  {"CPAM / Invalidité", 4},     {"CAF / Ressources", 2}, {"Logement / Mobilité", 3},
      {"Dépendance / âge", 1}, {"Retraite / Inaptitude", 1}, {"Travail / Emploi", 2}, {"Recours", 3},
  };
  EXPECT_EQ(perFamily, expected);

  EXPECT_EQ(cerfaSearchChips(),
            (std::vector<std::string>{"MDPH", "CAF", "CPAM", "retraite", "recours", "aidant", "certificat médical",
                                      "AAH", "PCH", "invalidité", "ALD", "logement", "véhicule"}));
}

TEST(CerfaCatalogue, StatusAndOfficialLinks) {
  for (const CerfaForm& f : cerfaCatalogue()) {
    SCOPED_TRACE(f.id);
    const bool flagship = f.id == "mdph-certificat-medical";
    EXPECT_EQ(f.status, flagship ? "à jour" : "à vérifier");
    const bool linked = flagship || f.id == "mdph-demande";
    // ASSERT because the next block dereferences the link, which is undefined on an empty
    // optional. A failure leaves the whole test, so the forms after this one go unchecked.
    ASSERT_EQ(f.url.has_value(), linked);
    if (linked) {
      // rfind from position 0 can only match at the very beginning, so this is a prefix test: a
      // link that holds the prefix further on gives npos.
      EXPECT_EQ(f.url->rfind("https://www.service-public.fr/particuliers/vosdroits/", 0), 0u) << *f.url;
    }
    EXPECT_FALSE(f.tags.empty());
    EXPECT_FALSE(f.difficultFields.empty());
  }
  // Both forms have a link, as the loop requires, so this compares two addresses and not two empty
  // optionals, which would be equal.
  EXPECT_NE(findCerfaForm("mdph-demande").url, findCerfaForm("mdph-certificat-medical").url);
  EXPECT_EQ(findCerfaForm("mdph-certificat-medical").difficultFields.size(), 11u);
}

TEST(SearchCerfaForms, QueriesAndTheirForms) {
  struct Case {
    const char* query;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      // The mdph key widens to handicap, aah, pch, cmi, rqth and certificat ("certificats"
      // of cpam-atmp, the tag "handicap" of retraite-inaptitude).
      {"MDPH",
       {"mdph-demande", "mdph-certificat-medical", "mdph-projet-vie", "mdph-recours", "recours-caf", "mdph-cmi",
        "pch-logement", "pch-vehicule", "cpam-atmp", "caf-aah", "caf-aeeh", "retraite-inaptitude",
        "travail-rqth-capemploi"}},
      {"  mdph ", {"mdph-demande", "mdph-certificat-medical", "mdph-projet-vie", "mdph-recours", "recours-caf",
                   "mdph-cmi", "pch-logement", "pch-vehicule", "cpam-atmp", "caf-aah", "caf-aeeh",
                   "retraite-inaptitude", "travail-rqth-capemploi"}},
      // Several words are one string: never side by side, so nothing.
      {"MDPH PCH", {}},
      // Tags are joined by blanks, so neighbouring tags («demande mdph», «handicap») are.
      {"mdph handicap", {"mdph-demande"}},
      // «autonomie» of the retraite key reaches the certificate's difficult field.
      {"retraite", {"mdph-certificat-medical", "mdph-projet-vie", "pch-logement", "autonomie-apa",
                    "retraite-inaptitude", "travail-inaptitude"}},
      {"CAF", {"mdph-demande", "mdph-certificat-medical", "mdph-projet-vie", "mdph-recours", "recours-caf", "caf-aah",
               "caf-aeeh"}},
      {"CPAM", {"recours-cpam", "mdph-cmi", "cpam-ald", "cpam-invalidite", "cpam-arret", "cpam-atmp",
                "retraite-inaptitude"}},
      {"recours", {"mdph-projet-vie", "mdph-recours", "recours-cpam", "recours-caf", "cpam-atmp", "caf-aah"}},
      // No word boundaries: «apa» is inside «capacité de travail».
      {"aidant", {"mdph-demande", "mdph-projet-vie", "recours-caf", "cpam-invalidite", "caf-aeeh", "autonomie-apa"}},
      {"certificat médical", {"mdph-certificat-medical"}},
      {"CERTIFICAT MEDICAL", {"mdph-certificat-medical"}},
      {"ALD", {"cpam-ald"}},
      {"véhicule", {"pch-vehicule"}},
      {"logement", {"mdph-projet-vie", "mdph-cmi", "pch-logement", "pch-vehicule"}},
      {"AAH refus", {"mdph-recours"}},
      {"15695", {"mdph-certificat-medical"}},
      {"Dépendance", {"autonomie-apa"}},
      // The assistant's help text is not searched (cpam-invalidite's mentions «inaptitude»),
      // nor the id.
      {"inaptitude", {"retraite-inaptitude", "travail-inaptitude"}},
      {"cpam-ald", {}},
      {"Cerfa 15692*01", {"mdph-demande", "mdph-cmi", "caf-aeeh", "travail-rqth-capemploi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    // Results come in catalogue order, and the order counts. Rows sharing one list show what is
    // ignored in a query: «MDPH» and «  mdph » for case and outer blanks, «certificat médical» and
    // «CERTIFICAT MEDICAL» for accents.
    EXPECT_EQ(idsOf(searchCerfaForms(c.query)), c.ids);
  }
}

TEST(SearchCerfaForms, EmptyQueryListsTheWholeCatalogue) {
  for (const char* query : {"", "   ", "\t\n"}) {
    // PrintToString quotes the query and escapes its control characters, so the trace tells the
    // three blank queries apart.
    SCOPED_TRACE(::testing::PrintToString(query));
    EXPECT_EQ(idsOf(searchCerfaForms(query)), kAllIds);
  }
}

// What the chips and the quick-access buttons search must never come back empty, and a
// family button must list at least its own family.
TEST(SearchCerfaForms, ChipsAndFamilyButtonsFindTheirForms) {
  for (const std::string& chip : cerfaSearchChips()) {
    SCOPED_TRACE(chip);
    EXPECT_FALSE(searchCerfaForms(chip).empty());
  }
  for (const std::string& family : cerfaFamilies()) {
    SCOPED_TRACE(family);
    // Keeps what stands before the separator: «MDPH / Handicap» gives «MDPH». «Recours» has no
    // separator, so find returns npos and substr keeps the whole name.
    const std::string query = family.substr(0, family.find(" / "));
    std::set<std::string> found;
    for (const CerfaForm& f : searchCerfaForms(query)) found.insert(f.id);
    for (const CerfaForm& f : cerfaCatalogue()) {
      if (f.category == family) {
        // A one-way check: the search may return more than the family. «CAF» finds seven forms
        // while its family counts two, and only an absent family member fails.
        EXPECT_TRUE(found.count(f.id)) << query << " misses " << f.id;
      }
    }
  }
}

TEST(FindCerfaForm, KnownIdElseTheFirstForm) {
  EXPECT_EQ(findCerfaForm("cpam-ald").name, "ALD / protocole de soins");
  EXPECT_EQ(findCerfaForm("travail-rqth-capemploi").id, "travail-rqth-capemploi");
  // The match is exact: a right id written in capitals counts as unknown, unlike a search query,
  // where case is ignored.
  for (const char* id : {"", "inconnu", "MDPH-CERTIFICAT-MEDICAL"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(findCerfaForm(id).id, "mdph-demande");
  }
}

TEST(CerfaEngineCommands, ResultsMatchTheFunctions) {
  testing::EngineRun search = testing::runEngine("searchCerfaForms", R"({"query":"AAH refus"})");
  // Without a zero code there is no result to compare, so the test stops here and prints what the
  // engine reported.
  ASSERT_EQ(search.code, 0) << search.err;
  EXPECT_EQ(search.out, toJson(searchCerfaForms("AAH refus")));
  // Has to hold before the first element is read below, hence ASSERT.
  ASSERT_EQ(search.out.size(), 1u);
  // Stored member order; an absent link is left out.
  EXPECT_EQ(keysOf(search.out[0]),
            (std::vector<std::string>{"id", "category", "name", "cerfa", "organization", "versionDate", "status",
                                      "description", "tags", "difficultFields", "aiHelp"}));

  testing::EngineRun none = testing::runEngine("searchCerfaForms", R"({"query":"MDPH PCH"})");
  ASSERT_EQ(none.code, 0) << none.err;
  // A search without a match still succeeds, and gives an empty array rather than null.
  EXPECT_EQ(none.out, Json::array());

  testing::EngineRun found = testing::runEngine("findCerfaForm", R"({"id":"mdph-certificat-medical"})");
  ASSERT_EQ(found.code, 0) << found.err;
  EXPECT_EQ(found.out, toJson(findCerfaForm("mdph-certificat-medical")));
  // This form has a link, so url appears between tags and difficultFields; the other members stand
  // exactly as in the list above.
  EXPECT_EQ(keysOf(found.out),
            (std::vector<std::string>{"id", "category", "name", "cerfa", "organization", "versionDate", "status",
                                      "description", "tags", "url", "difficultFields", "aiHelp"}));
  EXPECT_EQ(found.out["cerfa"], "Cerfa 15695*01");

  testing::EngineRun fallback = testing::runEngine("findCerfaForm", R"({"id":"disparu"})");
  ASSERT_EQ(fallback.code, 0) << fallback.err;
  // An unknown id is no error for the command either: code 0 and the first form, as with the
  // function.
  EXPECT_EQ(fallback.out["id"], "mdph-demande");
}

TEST(CerfaEngineCommands, RefusedArguments) {
  struct Case {
    const char* name;
    const char* input;
    const char* error;
  } cases[] = {
      {"searchCerfaForms", R"({})", "argument manquant : query"},
      {"searchCerfaForms", R"({"query":["MDPH"]})", "argument texte attendu : query"},
      {"findCerfaForm", R"({})", "argument manquant : id"},
      {"findCerfaForm", R"({"id":null})", "argument manquant : id"},
      {"findCerfaForm", R"({"id":7})", "argument texte attendu : id"},
  };
  // A null counts as missing, while a value of another type gets its own message. The texts are
  // compared too, so rewording one in the engine means changing this table.
  for (const auto& c : cases) testing::expectRefused(c.name, c.input, c.error);
}

}  // namespace
}  // namespace ombrivel
