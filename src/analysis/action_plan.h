#pragma once
// The dossier's action plan, drawn from the packs that fit it: one card per pack
// ("À vérifier", "À préparer", "À éviter"), the next actions that merge the dossier
// checks, the pack guidance and the assessment's own points, and the dossier map.
// Pack texts are stored without accents; they are given a readable form here.
#include <string>
#include <vector>

#include "analysis/assessment.h"
#include "analysis/dossier_checks.h"
#include "core/json.h"
#include "core/records.h"
#include "knowledge/packs.h"

namespace ombrivel {

struct PackActionCard {
  std::string title;    // at most 64 characters
  std::string verify;   // at most 62
  std::string prepare;  // at most 62
  std::string avoid;    // at most 62
};
OMBRIVEL_RECORD(PackActionCard, title, verify, prepare, avoid)

struct DossierMap {
  std::string root;
  std::vector<std::string> limitations;
  std::vector<std::string> rights;
  std::vector<std::string> missing;
};
OMBRIVEL_RECORD(DossierMap, root, limitations, rights, missing)

// The packs the assessment already mobilised ("Pack N mobilisé" in its strengths),
// then those the search finds in the whole dossier text; each once, at most 4.
std::vector<int> packNumbersForDossier(const Vault& vault, const DossierScore& score);

// The first piece of the pack still to prepare: a piece not found in the dossier, or a
// recent-certificate piece (whose date always deserves a look), worded for the cards.
// A pack whose pieces are all present still names its first piece.
std::string firstPieceToPrepare(const PackView& pack, const Vault& vault);

std::vector<std::string> packGuidanceLines(const Vault& vault, const DossierScore& score);
std::vector<PackActionCard> packActionCards(const Vault& vault, const DossierScore& score);

// Dossier check details, pack guidance lines, the score's first 5 points to treat,
// then the messages of its first 4 alerts that are not "danger"; at most 8.
std::vector<std::string> nextActions(const Vault& vault, const DossierScore& score);

// The assistant's three lists at once, equal to packActionCards, nextActions and
// dossierChecks called apart, but reading the whole dossier text and running the
// checks once instead of twice.
struct AssistantPlan {
  std::vector<PackActionCard> cards;
  std::vector<std::string> nextActions;
  std::vector<DossierCheck> checks;
};
AssistantPlan assistantPlan(const Vault& vault, const DossierScore& score);

DossierMap dossierMap(const Vault& vault, const DossierScore& score);

}  // namespace ombrivel
