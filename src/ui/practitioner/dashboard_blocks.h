#pragma once
// The blocks the professional dashboard (vault open) and the professional welcome (no
// vault) share, so both show the same cabinet bar, call to action, pre-evaluation,
// signals, live analysis and recent activity. Screen code: returns markup only.
#include <string>

#include "analysis/assessment.h"
#include "ui/shell/html.h"
#include "core/records.h"
#include "practitioner/dashboard_tables.h"
#include "rights/pre_evaluation.h"

namespace ombrivel {

// One tile per figure: label, value, small text, trend; styled by the figure's style.
Html drawKeyFigures(const std::vector<KeyFigure>& figures);
// Four label/value pairs; `firstLabel` goes with "Cabinet Démo".
Html drawCabinetBar(const std::string& firstLabel);
// "Pré-évaluer un dossier en 3 minutes" with its two buttons.
Html drawPriorityAction();
// "À quoi ce patient peut-il prétendre ?" from the dossier's rights leads and its score.
Html drawRightsPreEvaluationPanel(const std::vector<RightsPreEvaluation>& items, const DossierScore& score);
// The four fixed signal cards.
Html drawSignalCards();
// "Lecture active du dossier": a fixed illustration with animated counters.
Html drawLiveAnalysisPanel();
// "Le logiciel travaille sur les dossiers": a fixed illustration.
Html drawRecentActivityPanel();

// The welcome's own blocks, all fixed illustrations (welcome_screen.cpp).
// "Un accueil professionnel avant le coffre" with the presentation and demonstration buttons.
Html drawProLandingPanel();
// "Priorités à traiter": three fictitious alerts.
Html drawWelcomeAlertsPanel();
// Three small charts: dossiers by type, certificates to strengthen, the cabinet's week.
Html drawWelcomeCharts();

}  // namespace ombrivel
