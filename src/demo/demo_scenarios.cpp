/*
 * Turns a scenario id into a fresh in-memory vault of fictitious records. demoScenarioVault finds
 * its scenario through findDemoScenario, which searches the list held by demoScenarios. The first
 * search fills that list through buildDemoScenarios, which calls back into makeDemoDocument for
 * its records. The list is the only state shared between loads and is const, so a load changes
 * nothing but its own copies.
 */
#include "demo/demo_scenarios.h"

#include "analysis/intent_labels.h"

#include "core/clock.h"
#include "core/ids.h"
#include "core/version.h"

namespace ombrivel {

std::vector<DemoScenario> buildDemoScenarios();  // demo_scenarios_data.cpp

namespace {

// It states its appeal delay as a real decision does, so the demonstration shows an
// estimated deadline (from the letter's date: no notification date is written).
constexpr const char* kDecisionText =
    "Etat d'avancement des demandes MDPH fictives au 15/06/2026. Réception 22/04/2026. CMI Priorité/Invalidité - "
    "Première demande : Décision d'accord. CMI Stationnement - Première demande : Décision d'accord. RQTH - "
    "Révision : Décision d'accord. PCH - Prestation de Compensation du Handicap - Première demande : Décision de "
    "rejet. Allocation adulte handicapé - Première demande : Décision de rejet. Ancienne RQTH - Première demande : "
    "Décision d'accord. Contexte fonctionnel fictif : neuropathie axonale sensitivo-motrice périphérique sévère, EMG "
    "sévère, marche 100 m, station debout 5 minutes, conduite manuelle impossible, emploi habituel impossible, "
    "douleurs neuropathiques. Motifs officiels détaillés à vérifier dans la notification complète. Recours "
    "possible dans un délai de deux mois à compter de la notification de la présente décision.";

}  // namespace

DossierDocument makeDemoDocument(const std::string& name, const std::string& type, const std::string& organization,
                                 Urgency urgency, const std::vector<std::string>& intents,
                                 std::int64_t size) {
  DossierDocument d;
  d.id = randomUuid();
  d.name = name;
  d.type = type;
  d.size = size;
  d.addedAt = nowIso();
  d.organization = organization;
  d.urgency = urgency;
  d.notes = {"Document fictif de démonstration", "À relire avant toute utilisation réelle"};
  d.suggestedActions = {"Utiliser uniquement pour démonstration, test ou présentation sans données sensibles"};
  d.intents = intents;
  d.confidence = 0.86;
  d.ocrStatus = OcrStatus::success;
  d.readingQuality = ReadingQuality::complete;
  d.extractedChars = 920;
  // The match is case-sensitive and may fall anywhere in the name; renaming a document can
  // therefore switch its text.
  if (name.find("Refus MDPH") != std::string::npos) {
    d.ocrText = kDecisionText;
  } else {
    // The text is read on screen like a real letter: the points in words, not codes.
    std::string listed;
    // The separator goes before each label except the first: labels A and B give "A, B", and no
    // labels leave the list empty.
    for (const std::string& label : intentLabels(intents)) listed += (listed.empty() ? "" : ", ") + label;
    d.ocrText = "Document fictif pour démonstration Ombrivel. Sujet : " + name + ". Points à vérifier : " + listed + ".";
  }
  return d;
}

const std::vector<DemoScenario>& demoScenarios() {
  // Built on the first call and kept until the program ends, so references into the list stay
  // valid.
  static const std::vector<DemoScenario> kScenarios = buildDemoScenarios();
  return kScenarios;
}

const DemoScenario& findDemoScenario(const std::string& id) {
  for (const DemoScenario& s : demoScenarios())
    if (s.id == id) return s;
  // An empty or unknown id lands here. front() needs a list with at least one scenario.
  return demoScenarios().front();
}

Vault demoScenarioVault(const std::string& id, Role role) {
  const DemoScenario& scenario = findDemoScenario(id);
  Vault v;
  v.version = kAppVersion;
  v.createdAt = nowIso();
  v.role = role;
  v.consents = Consents{true, true, true};
  // The stored list is built once; each load hands out copies that are new documents.
  for (const DossierDocument& d : scenario.documents) {
    DossierDocument copy = d;
    // Without a new id, loading the same scenario twice would give two vaults whose documents
    // share ids.
    copy.id = randomUuid();
    copy.addedAt = nowIso();
    v.documents.push_back(std::move(copy));
  }
  for (const DemoTimelineItem& item : scenario.timeline) addTimelineEntry(v, item.label, item.level);
  return v;
}

}  // namespace ombrivel
