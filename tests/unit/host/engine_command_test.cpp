/*
 * Runs engine functions by name with a text input and checks what comes back: an exit code and, on
 * refusal, one exact French sentence on the error output.
 */
#include <gtest/gtest.h>

#include "support/engine_run.h"

namespace ombrivel {
namespace {

using testing::runEngine;

TEST(EngineCommand, RefusesInputThatIsNotAnArgumentObject) {
  // Once wrapped under "text" the input is an object, so only its 50,000 levels, far past the 64
  // allowed, can be at fault.
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  struct Case {
    std::string name;
    std::string input;
    std::string error;
  } cases[] = {
      {"slugify", "", "Entrée invalide : un objet JSON d'arguments est attendu. Texte JSON illisible.\n"},
      {"slugify", "[1]", "Entrée invalide : un objet JSON d'arguments est attendu.\n"},
      {"slugify", "{\"text\":" + deep + ",\"y\":1}",
       "Entrée invalide : un objet JSON d'arguments est attendu. Texte JSON trop imbriqué (plus de 64 niveaux).\n"},
      {"pas_une_fonction", "{}", "Fonction moteur inconnue : pas_une_fonction\n"},
  };
  for (const auto& c : cases) {
    auto r = runEngine(c.name, c.input);
    EXPECT_EQ(r.code, 2) << c.input.substr(0, 40);
    EXPECT_EQ(r.err, c.error) << c.input.substr(0, 40);
  }
  // The same function with a proper object succeeds, so the refusals above come from the input.
  EXPECT_EQ(runEngine("slugify", R"({"text":"Notification MDPH"})").code, 0);
}

}  // namespace
}  // namespace ombrivel
