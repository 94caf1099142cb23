#pragma once
// The components a reading really uses, checked now: the OCR library (its model loaded
// in French), the French model file, and the PDF library (a one-page document
// parsed). For the local diagnostic; never reads a person's document.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "intake/ocr_session.h"

namespace ombrivel {

struct OcrComponentStatus {
  std::string label;                // names the component and its version
  bool ok = false;
  std::string reason;               // why it failed (empty when ok)
  std::optional<std::int64_t> bytes;  // the size of a file component
};

std::vector<OcrComponentStatus> checkOcrComponents(const std::string& tessdataPath = defaultTessdataPath());

}  // namespace ombrivel
