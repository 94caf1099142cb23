#pragma once
// The screens that read the open dossier's analysis: the dossier view, its solidity
// summary, its alerts, "Je suis perdu" and the timeline. Each is redrawn whole from the
// vault's analysis, which the view keeps per vault revision (View::derived).
#include <string>
#include <vector>

#include "analysis/action_plan.h"
#include "ui/shell/html.h"
#include "ui/shell/view.h"
#include "rights/pre_evaluation.h"

namespace ombrivel {

// The open dossier's assessment (kept in the state's memo like every result below).
const DossierScore& dossierScoreOf(const View& v);

// Home role with a vault open: the three cards above every screen, and section `home`.
Html drawHomeCards(const View& v);
Html drawHomeScreen(const View& v);

Html drawDossierScreen(const View& v);
// Drops the explanations the dossier screen keeps between drawings (the next drawing
// computes them all, as the first one does).
void forgetDossierScreenMemo();
// Explains every document of `vault` into that memo, for the reading ahead of a vault
// just opened (ui/frame/interface.h, readDossierAhead).
void explainDocumentsAhead(const Vault& vault);
Html drawSummaryScreen(const View& v);
Html drawAlertsScreen(const View& v);
Html drawLostScreen(const View& v);
Html drawTimelineScreen(const View& v);
// The way in to the alerts and the history, which not every role's navigation lists:
// "Voir toutes les alertes", "Voir l'historique".
Html alertsAndHistoryLinks();

// Analysis shared by several screens, kept per vault revision: the rights leads of the
// open dossier (preEvaluateRights over its points to treat) and its dossier map.
const std::vector<RightsPreEvaluation>& rightsLeads(const View& v);
const DossierMap& dossierMapOf(const View& v);

// An alert's message as shown: a pack's guardrail ("Garde-fou Pack N") is a stored pack
// text, so it reads through packDisplayText (accents, elisions, "à"); others as they are.
std::string alertMessageShown(const DossierAlert& alert);

// Small pieces shared by these screens.
// A compact bulleted list; nothing at all for an empty list.
Html miniList(const std::vector<std::string>& items);
// A bold title over its detail, styled by level (info, warning, danger, ok). An item
// that opens a further batch of a long list carries that batch's anchor (long_list.h).
Html alertItem(const std::string& title, const std::string& detail, const std::string& level,
               const std::string& anchor = "");
inline Html alertItem(const std::string& title, const std::string& detail, AlertLevel level,
                      const std::string& anchor = "") {
  return alertItem(title, detail, toString(level), anchor);
}

}  // namespace ombrivel
