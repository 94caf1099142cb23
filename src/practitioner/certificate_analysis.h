#pragma once
// The medical certificate assistant: how well the dossier's documents describe the
// person's functional limitations for a commission reader, as points to verify, a
// keyword-based quality score and a working text the practitioner corrects. It never
// writes the certificate and never diagnoses.
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/record_fields.h"
#include "core/records.h"

namespace ombrivel {

enum class CertificateCheckStatus { ok, warning, missing };
OMBRIVEL_ENUM_TEXT(CertificateCheckStatus, ok, warning, missing)

// Sections and grades use the first three; the impact panel also says neutral.
enum class CertificateLevel { ok, warning, danger, neutral };
OMBRIVEL_ENUM_TEXT(CertificateLevel, ok, warning, danger, neutral)

struct CertificateCheck {
  std::string label;
  std::string detail;
  CertificateCheckStatus status = CertificateCheckStatus::missing;
};
OMBRIVEL_RECORD(CertificateCheck, label, detail, status)

struct CertificateSection {
  std::string title;
  int score = 0;
  CertificateLevel status = CertificateLevel::danger;
  std::string description;
  std::vector<std::string> items;
};
OMBRIVEL_RECORD(CertificateSection, title, score, status, description, items)

struct CertificateAnalysis {
  std::vector<DossierDocument> documents;  // the medical ones
  int score = 12;                          // 12–94
  std::string latestDateLabel;
  bool isOld = false;
  std::vector<std::string> profileSignals;
  std::vector<std::string> workItems;  // at most 16
  std::vector<CertificateSection> cerfaSections;
  std::string summaryExport;
  std::vector<CertificateCheck> checks;
  std::vector<std::string> alerts;
  std::vector<std::string> suggestions;
};
OMBRIVEL_RECORD(CertificateAnalysis, documents, score, latestDateLabel, isOld, profileSignals, workItems,
                cerfaSections, summaryExport, checks, alerts, suggestions)

struct CertificateGrade {
  std::string label;
  std::string detail;
  CertificateLevel level = CertificateLevel::danger;
};
OMBRIVEL_RECORD(CertificateGrade, label, detail, level)

struct CdaphImpactRow {
  std::string label;
  std::string value;
  CertificateLevel level = CertificateLevel::neutral;
};
OMBRIVEL_RECORD(CdaphImpactRow, label, value, level)

// Medical documents are those whose labels or read text say certificat, medical,
// medecin or mdph. Every keyword test is a plain substring of foldText over the
// medical documents' texts, then every document's. The latest medical date (detected,
// else added) older than 183 whole days before `now` is old and costs 12 points.
CertificateAnalysis analyseCertificate(const Vault& vault, TimePoint now);
inline CertificateAnalysis analyseCertificate(const Vault& vault) { return analyseCertificate(vault, ombrivel::now()); }

// From 85 very usable, from 65 correct, from 45 incomplete, below fragile.
CertificateGrade gradeCertificate(int score);

// Mobility, autonomy, human aid, vehicle adaptation, keeping a job: five rows read from
// the section scores and profile signals (an absent section scores 0).
std::vector<CdaphImpactRow> cdaphImpact(const CertificateAnalysis& analysis);

// At most 7 risks: functional impact, autonomy, chronology, boxes A / B / C, the first
// 5 alerts, then unquantified pain; duplicates dropped.
std::vector<std::string> underEvaluationRisks(const CertificateAnalysis& analysis);

// "présent", "à préciser", "absent"; and "complet", "partiel", "insuffisant".
const char* checkStatusWord(CertificateCheckStatus status);
const char* sectionStatusWord(CertificateLevel status);

// Fixed texts of the assistant and of its printable summary.
const std::vector<std::string>& doctorFeedbackPoints();     // "Vigilances issues du retour médecin", 5
const std::vector<std::string>& functionalReadingLines();   // 5
const std::string& certificateDisclaimer();
const std::vector<std::string>& certificateSuggestions();   // 7, the same for every dossier

}  // namespace ombrivel
