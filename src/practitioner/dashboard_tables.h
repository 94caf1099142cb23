#pragma once
// The fixed data of the professional dashboard and welcome: the keywords of the
// dossier counts and every illustration that is the same for every dossier (cabinet
// bar, signals, live analysis, recent activity, shortcuts, the welcome's fictitious
// figures). Kept as data so the screens hold only layout.
#include <string>
#include <vector>

#include "core/records.h"

namespace ombrivel {

struct DashboardKeywords {
  std::vector<std::string> certificate;
  std::vector<std::string> mdph;
  std::vector<std::string> appeal;
};
const DashboardKeywords& dashboardKeywords();

struct LabelValue {
  std::string label;
  std::string value;
};
// The cabinet bar after its first label: cabinet, dossiers, alerts, last analysis.
const std::vector<LabelValue>& cabinetBarPairs();

struct SignalCard {
  std::string level;  // info | warning | danger | amber
  std::string kind;
  std::string title;
  std::string note;
};
const std::vector<SignalCard>& signalCards();

struct AnimatedCounter {
  std::string label;
  int from = 0;
  int to = 0;
  std::string suffix;
  int durationMs = 1200;
};
struct StatusLine {
  std::string status;  // "OK" | "À vérifier"
  std::string text;
};
struct LiveAnalysis {
  std::vector<std::string> steps;
  std::vector<AnimatedCounter> counters;
  std::vector<StatusLine> timeline;
};
const LiveAnalysis& liveAnalysis();

struct ActivityItem {
  std::string time;
  std::string title;
  std::string text;
};
const std::vector<ActivityItem>& recentActivity();

struct Shortcut {
  std::string label;
  std::string sub;
  std::string section;
};
const std::vector<Shortcut>& proShortcuts();

struct KeyFigure {
  std::string label;
  std::string value;
  std::string small;
  std::string trend;
  std::string style;  // "" | emphasis | urgent
};
const std::vector<KeyFigure>& welcomeKeyFigures();

struct WelcomeAlert {
  std::string title;
  std::string text;
  AlertLevel level = AlertLevel::warning;
};
const std::vector<WelcomeAlert>& welcomeAlerts();

struct OutputCard {
  std::string title;
  std::string text;
};
const std::vector<OutputCard>& welcomeOutputs();

struct ChartBar {
  std::string label;
  int percent = 0;
};
// "Dossiers par type": three bars (MDPH, CPAM, aidants).
const std::vector<ChartBar>& welcomeTypeBars();
struct CountLabel {
  int count = 0;
  std::string label;
};
// "Pièces à renforcer": 7 incomplets, 3 à actualiser, 2 contradictoires.
const std::vector<CountLabel>& welcomeCertificateCounts();
// "Semaine cabinet": five points, 0 to 100.
const std::vector<int>& welcomeWeekSparkline();

}  // namespace ombrivel
