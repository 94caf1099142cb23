// Arbitrary bytes through the text folds, the OCR repair, the damage test, the
// extractors and the classifier: none may crash, hang or read out of bounds, and the
// results must be valid UTF-8 (they go straight into JSON and the page).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analysis/classifier.h"
#include "core/text/display.h"
#include "core/text/extractors.h"
#include "core/text/fold.h"
#include "core/text/js_regex.h"
#include "core/text/ocr_repair.h"

namespace {

void requireValidUtf8(const std::string& s) {
  if (ombrivel::sanitizeUtf8(s) != s) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ombrivel;
  std::string text(reinterpret_cast<const char*>(data), size);
  // The first line plays the file name, the rest the text read from the document.
  std::size_t nl = text.find('\n');
  std::string name = nl == std::string::npos ? text : text.substr(0, nl);
  std::string body = nl == std::string::npos ? "" : text.substr(nl + 1);

  for (TextFold fold : {foldText, foldTextDashes, foldTextPunctuation}) {
    std::string folded = fold(text);
    requireValidUtf8(folded);
    if (fold(folded) != folded) std::abort();  // folding is idempotent
    extractWalkingDistance(folded, "rights");
    extractWalkingDistance(folded, "dossier");
  }
  requireValidUtf8(repairOcrText(text));
  requireValidUtf8(restoreAccents(text));
  looksOcrDamaged(text);
  detectDocumentDate(text);
  if (auto pain = extractPainScore(text); pain && (*pain < 0 || *pain > 10)) std::abort();
  requireValidUtf8(shortenText(text, 20));
  requireValidUtf8(excerptAround(text, {name.substr(0, 8)}));

  DossierDocument document;
  document.ocrText = body;
  requireValidUtf8(selectOcrExcerpt(document));

  Classification c = classifyDocument({name, name.substr(0, 12), static_cast<std::int64_t>(size), body});
  if (c.intents.empty() || c.confidence < 0.28 || c.confidence > 0.95) std::abort();
  for (const std::string& note : c.notes) requireValidUtf8(note);
  toJson(c).dump();  // throws on invalid UTF-8
  return 0;
}
