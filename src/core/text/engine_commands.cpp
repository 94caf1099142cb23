// Engine functions of the text folds, repairs and extractors.
#include <cmath>

#include "core/clock.h"
#include "core/engine_registry.h"
#include "core/records.h"
#include "core/text/display.h"
#include "core/text/extractors.h"
#include "core/text/fold.h"
#include "core/text/ocr_repair.h"

namespace ombrivel {

namespace {

// An absent result becomes JSON null, which keeps "nothing found" apart from a real 0, such as a
// pain score of 0/10.
template <typename T>
Json optionalJson(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}

// An empty array is accepted and gives an empty list. One item that is not a string rejects the
// whole argument instead of being skipped, so the caller never gets a result based on part of its
// list.
std::vector<std::string> requireTextList(const Json& args, const char* name) {
  const Json& list = requireArg(args, name);
  if (!list.is_array()) throw EngineInputError(std::string("liste de textes attendue : ") + name);
  std::vector<std::string> out;
  for (const Json& item : list) {
    if (!item.is_string()) throw EngineInputError(std::string("liste de textes attendue : ") + name);
    out.push_back(item.get<std::string>());
  }
  return out;
}

int requireWholeNumber(const Json& args, const char* name) {
  double v = requireNumber(args, name);
  // Refuses NaN, infinities, fractions such as 2.5 and magnitudes above one million; negative
  // whole numbers pass. The bound also keeps the cast to int below within range, as converting an
  // out-of-range double is undefined.
  if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e6)
    throw EngineInputError(std::string("nombre entier attendu : ") + name);
  return static_cast<int>(v);
}

// The text functions read an absent text as empty; only a wrong type is refused.
std::string textArg(const Json& a) { return optionalText(a, "text"); }

using TextFunction = std::string (*)(const std::string&);

// The lambda copies the function pointer, so it stays valid in the registry after this call
// returns. A function with another signature needs its own lambda below.
void addTextToText(EngineRegistry& r, const char* name, TextFunction fn) {
  r.add(name, [fn](const Json& a) { return Json(fn(textArg(a))); });
}

}  // namespace

void registerTextEngines(EngineRegistry& r) {
  addTextToText(r, "foldText", foldText);
  addTextToText(r, "foldTextDashes", foldTextDashes);
  addTextToText(r, "foldTextPunctuation", foldTextPunctuation);
  addTextToText(r, "repairOcrText", repairOcrText);
  addTextToText(r, "restoreAccents", restoreAccents);
  addTextToText(r, "shortenAdvice", shortenAdvice);
  addTextToText(r, "shortenPackTitle", shortenPackTitle);
  r.add("looksOcrDamaged", [](const Json& a) { return Json(looksOcrDamaged(textArg(a))); });
  r.add("mentionsUpperLimb", [](const Json& a) { return Json(mentionsUpperLimb(textArg(a))); });
  r.add("detectDocumentDate", [](const Json& a) { return optionalJson(detectDocumentDate(textArg(a))); });
  r.add("extractPainScore", [](const Json& a) { return optionalJson(extractPainScore(textArg(a))); });
  // The text is handed on as given, so the caller must fold it first, unlike extractPainScore,
  // which folds its own input.
  r.add("extractWalkingDistance", [](const Json& a) {
    std::string variant = optionalText(a, "variant", "dossier");
    // The extractor itself reads an unknown variant as "dossier"; refusing it here makes a
    // misspelt name show up as an error instead of a distance read with the narrower windows.
    if (variant != "rights" && variant != "dossier")
      throw EngineInputError("variante attendue : \"rights\" ou \"dossier\"");
    return optionalJson(extractWalkingDistance(textArg(a), variant));
  });
  r.add("isOlderThanMonths", [](const Json& a) {
    std::string date = requireText(a, "date");
    int months = requireWholeNumber(a, "months");
    std::string today = optionalText(a, "today");
    // The clock is the default, overwritten when the caller supplies a non-empty today. An
    // unreadable today is an input error, whereas an unreadable date simply yields false from
    // isOlderThanMonths.
    TimePoint t = now();
    if (!today.empty() && !parseIsoTime(today, t)) throw EngineInputError("date ISO attendue : today");
    return Json(isOlderThanMonths(date, months, t));
  });
  r.add("selectOcrExcerpt", [](const Json& a) {
    const Json& doc = requireArg(a, "document");
    if (!doc.is_object()) throw EngineInputError("argument objet attendu : document");
    return Json(selectOcrExcerpt(fromJson<DossierDocument>(doc)));
  });
  r.add("excerptAround", [](const Json& a) {
    return Json(excerptAround(textArg(a), requireTextList(a, "keywords")));
  });
  r.add("shortenText", [](const Json& a) {
    std::string text = textArg(a);
    // A missing or null max falls back to the default argument declared with shortenText, so that
    // limit is written in one place. The contains test comes first so that the lookup runs only on
    // a key that exists.
    if (!a.contains("max") || a["max"].is_null()) return Json(shortenText(text));
    return Json(shortenText(text, requireWholeNumber(a, "max")));
  });
  using Test = bool (*)(const std::string&);
  const std::pair<const char*, Test> phraseTests[] = {{"mentionsAidUse", mentionsAidUse},
                                                      {"mentionsNoAid", mentionsNoAid},
                                                      {"mentionsDrivingImpossible", mentionsDrivingImpossible},
                                                      {"mentionsDrivingPossible", mentionsDrivingPossible},
                                                      {"mentionsNoPain", mentionsNoPain}};
  for (const auto& entry : phraseTests) {
    // Copied out of the entry because phraseTests is a local array, gone once registration
    // returns, while the lambda is called later.
    Test fn = entry.second;
    r.add(entry.first, [fn](const Json& a) { return Json(fn(textArg(a))); });
  }
}

}  // namespace ombrivel
