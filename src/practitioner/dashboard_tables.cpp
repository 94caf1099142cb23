/*
 * Holds constant tables behind accessor functions, each returning a reference to a static built on
 * its first call and kept until the program ends. Apart from the keywords, which proDossierCounts
 * matches against documents, the rows are display text and figures that nothing here computes from
 * a vault. Rows are filled by position, so reordering the members of a struct in the header would
 * move strings into the wrong field, often without a compile error.
 */
#include "practitioner/dashboard_tables.h"

namespace ombrivel {

// The three lists are certificate, mdph and appeal, in that order, in lower case without accents
// because they are matched against folded text. "mdph" stands in both the second and the third, so
// a document that mentions it raises both figures.
const DashboardKeywords& dashboardKeywords() {
  static const DashboardKeywords k = {
      {"certificat", "medical certificate"},
      {"mdph", "aah", "pch", "cmi", "rqth"},
      {"recours", "refus", "decision", "mdph"},
  };
  return k;
}

const std::vector<LabelValue>& cabinetBarPairs() {
  static const std::vector<LabelValue> k = {
      {"Dossiers", "42 actifs"}, {"Alertes", "5 à relire"}, {"Analyse IA", "il y a 12 min"}};
  return k;
}

// The level is plain text here, one row for each of the four values, whereas welcomeAlerts uses
// the AlertLevel enum.
const std::vector<SignalCard>& signalCards() {
  static const std::vector<SignalCard> k = {
      {"info", "Nouveau document", "Notification MDPH reçue", "à relire avant toute conclusion"},
      {"warning", "Aggravation possible", "Marche déclarée plus limitée", "vérifier les pièces médicales récentes"},
      {"danger", "Contradiction", "Deux périmètres de marche différents", "signal de vigilance, pas une décision"},
      {"amber", "Échéance proche", "Recours à dater précisément", "relire la notification officielle"},
  };
  return k;
}

// The three brace groups are steps, counters and timeline. A counter row reads label, from, to,
// suffix, duration in milliseconds: the last one runs from 42 to 86 with "%" in 1600 ms, while the
// others start at 0.
const LiveAnalysis& liveAnalysis() {
  static const LiveAnalysis k = {
      {"Lecture certificat médical...", "Analyse courrier MDPH...", "Détection contradictions...",
       "Vérification pièces manquantes...", "Calcul de solidité du dossier...", "Synthèse prête"},
      {{"Documents lus", 0, 18, "", 1500},
       {"Contradictions détectées", 0, 3, "", 1300},
       {"Alertes critiques", 0, 2, "", 1200},
       {"Score dossier", 42, 86, "%", 1600}},
      {{"OK", "Certificat médical lu"},
       {"OK", "Projet de vie analysé"},
       {"À vérifier", "Pièce CPAM manquante"},
       {"À vérifier", "Recours possible identifié"},
       {"OK", "Export prêt"}},
  };
  return k;
}

const std::vector<ActivityItem>& recentActivity() {
  static const std::vector<ActivityItem> k = {
      {"14:32", "Dossier Martin importé", "3 documents lus en local"},
      {"14:41", "Lecture OCR terminée", "certificat et notification classés"},
      {"14:45", "Contradiction détectée", "périmètre de marche à vérifier"},
      {"14:51", "Export pro préparé", "synthèse rendez-vous et plan d'action"},
  };
  return k;
}

const std::vector<Shortcut>& proShortcuts() {
  static const std::vector<Shortcut> k = {
      {"Importer dossier", "PDF, images, courriers", "import"},
      {"Synthèse rendez-vous", "Vue 20 secondes", "dossier"},
      {"CERFA & Formulaires", "Bibliothèque métier et aide IA", "certificate"},
      {"Exports pro", "Note dossier, plan d'action, PDF", "export"},
  };
  return k;
}

// The value is text, so "127" is shown as written. The last string is the style: empty for two
// rows, "emphasis" for the MDPH dossiers, "urgent" for the appeals.
const std::vector<KeyFigure>& welcomeKeyFigures() {
  static const std::vector<KeyFigure> k = {
      {"Patients suivis", "127", "dossiers fictifs cabinet", "+2 aujourd'hui", ""},
      {"Dossiers MDPH", "42", "préparation, recours, pièces", "9 prioritaires", "emphasis"},
      {"Certificats à relire", "34", "OCR, rubriques et dates", "-4 traités", ""},
      {"Recours à traiter", "5", "délais à confirmer", "2 critiques", "urgent"},
  };
  return k;
}

const std::vector<WelcomeAlert>& welcomeAlerts() {
  static const std::vector<WelcomeAlert> k = {
      {"3 dossiers", "sans certificat médical récent à vérifier.", AlertLevel::warning},
      {"2 recours", "échéances proches, délai à confirmer sur notification.", AlertLevel::danger},
      {"1 contradiction", "marche déclarée différente entre deux pièces fictives.", AlertLevel::warning},
  };
  return k;
}

const std::vector<OutputCard>& welcomeOutputs() {
  static const std::vector<OutputCard> k = {
      {"Synthèse rendez-vous", "résumé court pour consultation ou permanence."},
      {"Note dossier", "points forts, pièces à renforcer, contradictions."},
      {"Plan d'action", "prochaines étapes prudentes, sans promesse de résultat."},
  };
  return k;
}

// Each bar has its own 0 to 100 scale. The figures are not shares of a whole: 82 + 58 + 44 makes
// 184.
const std::vector<ChartBar>& welcomeTypeBars() {
  static const std::vector<ChartBar> k = {{"MDPH", 82}, {"CPAM", 58}, {"Aidants", 44}};
  return k;
}

const std::vector<CountLabel>& welcomeCertificateCounts() {
  static const std::vector<CountLabel> k = {{7, "incomplets"}, {3, "à actualiser"}, {2, "contradictoires"}};
  return k;
}

const std::vector<int>& welcomeWeekSparkline() {
  static const std::vector<int> k = {30, 52, 44, 70, 62};
  return k;
}

}  // namespace ombrivel
