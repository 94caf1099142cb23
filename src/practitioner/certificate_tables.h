#pragma once
// The keyword tables of the medical certificate assistant: what the dossier's text must
// mention for each point a commission reader looks for. Patterns are stored as written
// (some in accented and unaccented form, each counting on its own); the analysis folds
// them before searching.
#include <string>
#include <vector>

namespace ombrivel {

struct CertificateCheckRow {
  std::string label;
  std::string detail;
  std::vector<std::string> patterns;
};

// One line of a section: a fixed text when `check` is empty, else `whenOk` when the
// check of that label is ok and `otherwise` when it is not.
struct CertificateSectionItem {
  std::string check;
  std::string whenOk;
  std::string otherwise;
};

struct CertificateSectionRow {
  std::string title;
  std::string description;
  std::vector<std::string> patterns;
  std::vector<CertificateSectionItem> items;
};

struct ProfileSignalRule {
  std::string label;
  std::vector<std::string> patterns;
};

// A work item added when none of its patterns is in the corpus.
struct CertificateWorkItemRule {
  std::string text;
  std::vector<std::string> patterns;
};

const std::vector<CertificateCheckRow>& certificateChecks();      // 16, in display order
const std::vector<CertificateSectionRow>& certificateSections();  // 7, in form order
const std::vector<ProfileSignalRule>& profileSignalRules();       // 13
// The keyword work items that follow the pain score one (a pattern, not a list).
const std::vector<CertificateWorkItemRule>& certificateWorkItemRules();  // 10

}  // namespace ombrivel
