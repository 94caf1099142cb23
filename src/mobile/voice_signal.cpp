/*
 * Writes a phone confidence signal as one line of text and reads such a line back into its parts.
 * Reading works by subtraction: each recognised part is captured and cut out, and whatever text is
 * left becomes the label. The wording and separators written by the formatter are what the
 * reader's patterns look for, so the two must change together.
 */
#include "mobile/voice_signal.h"

#include <cmath>

#include "core/text/js_regex.h"
#include "core/text/ocr_repair.h"
#include "core/text/text_util.h"
#include "mobile/mobile_text.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(ParsedVoiceSignal)

std::string formatVoiceSignal(const MobileVoiceSignal& signal) {
  // Math.round: halves go up.
  long p = static_cast<long>(std::floor(signal.confidence * 100 + 0.5));
  // The thresholds apply to the rounded percentage: 0.846 becomes 85 and reads as "fiabilité
  // forte".
  const char* reliability = p >= 85 ? "fiabilité forte" : p >= 65 ? "fiabilité moyenne" : "fiabilité à relire";
  std::string line = signal.label + " (" + reliability + " " + std::to_string(p) + "%)";
  if (!signal.inferredRights.empty()) line += " | Pistes à vérifier : " + joined(signal.inferredRights, ", ");
  if (!signal.quote.empty()) line += " | Extrait source : \"" + signal.quote + "\"";
  return line;
}

namespace {

// Cuts the byte range [begin, end) out of `text`.
void cut(std::string& text, std::size_t begin, std::size_t end) { text.erase(begin, end - begin); }

}  // namespace

ParsedVoiceSignal parseVoiceSignalLine(const std::string& rawLine) {
  static const JsRegex kConfidence(R"(\(((?:fiabilit[ée]|confiance)[^)]*?\d+(?:[.,]\d+)?\s*%)\))", "i");
  // The capture stops at the next bar, which leaves a following quote part in place for its own
  // pattern.
  static const JsRegex kRights(R"(\|\s*Pistes à vérifier\s*:([^|]*))", "i");
  static const JsRegex kQuote(R"(\|\s*Extrait source\s*:\s*"([^"]*)\")", "i");

  // Accents come back before matching because the rights pattern is spelled with them.
  std::string line = restoreAccents(jsTrim(collapseSpaces(rawLine)));
  ParsedVoiceSignal out;
  out.confidence = "fiabilité à relire";
  std::string rest = line;

  // Each part is removed from the rest as it is read, so the label is what remains.
  if (auto m = kConfidence.firstMatch(rest)) {
    out.confidence = m->groups[0].value_or(out.confidence);
    // The offsets belong to the current rest, so each cut must come before the next search.
    cut(rest, m->byteBegin, m->byteEnd);
  }
  if (auto m = kRights.firstMatch(rest)) {
    out.rights = jsTrim(m->groups[0].value_or(""));
    cut(rest, m->byteBegin, m->byteEnd);
  }
  if (auto m = kQuote.firstMatch(rest)) {
    out.quote = jsTrim(m->groups[0].value_or(""));
    cut(rest, m->byteBegin, m->byteEnd);
  }
  out.label = jsTrim(collapseSpaces(rest));
  // A line holding only recognised parts, or nothing, still gets a label to show.
  if (out.label.empty()) out.label = "Signal mobile à vérifier";
  return out;
}

Json toJson(const MobileVoiceSignal& s) {
  Json j = Json::object();
  j["label"] = s.label;
  j["quote"] = s.quote;
  j["inferredRights"] = s.inferredRights;
  j["confidence"] = s.confidence;
  return j;
}

}  // namespace ombrivel
