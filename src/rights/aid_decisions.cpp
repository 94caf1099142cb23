#include "rights/aid_decisions.h"

#include <algorithm>
#include <cstdlib>

namespace ombrivel {
namespace {

constexpr std::size_t kBefore = 80;
constexpr std::size_t kAfter = 140;
constexpr std::size_t kStandsBefore = 1000;
constexpr std::size_t kNearBefore = 140;
constexpr std::size_t kNearAfter = 180;

// Every position (overlaps included) where some catalogue label starts, sorted. A
// window ends at the next of these after the mention, found by binary search, so
// the status reading stays linear in the text however rare the labels are.
class CatalogueMentions {
 public:
  explicit CatalogueMentions(const RightsText& text) {
    for (const auto& aid : aidCatalogue())
      for (const auto& label : aid.labels)
        for (std::size_t at = text.find(label); at != RightsText::npos; at = text.find(label, at + 1))
          starts_.push_back(at);
    std::sort(starts_.begin(), starts_.end());
  }
  std::size_t nextFrom(std::size_t from) const {
    auto it = std::lower_bound(starts_.begin(), starts_.end(), from);
    return it == starts_.end() ? RightsText::npos : *it;
  }

 private:
  std::vector<std::size_t> starts_;
};

std::string statusWith(const RightsText& text, const std::vector<std::string>& labels,
                       const CatalogueMentions& mentions) {
  std::string best = "unknown";
  std::size_t bestDistance = RightsText::npos;
  const std::size_t n = text.length();
  for (const auto& label : labels) {
    for (std::size_t at = text.find(label); at != RightsText::npos; at = text.find(label, at + label.size())) {
      std::size_t end = at + label.size();
      std::size_t begin = at > kBefore ? at - kBefore : 0;
      std::size_t stop = std::min({n, mentions.nextFrom(end), end + kAfter});
      for (const auto& group : statusWordTable()) {
        for (const auto& word : group.words) {
          // The nearest occurrence on each side: a first occurrence before the label
          // must not hide the same word written right after it.
          std::size_t found = text.findWithin(word, at, stop);
          if (found == RightsText::npos && at > begin)
            found = text.findLastWithin(word, begin, std::min(stop, at + word.size() - 1));
          if (found == RightsText::npos) continue;
          std::size_t distance = found >= at ? found - at : at - found + kStandsBefore;
          if (distance < bestDistance) {
            bestDistance = distance;
            best = group.status;
          }
        }
      }
    }
  }
  return best;
}

std::string explanationFor(const std::string& label, const std::string& status, bool reasonKnown) {
  if (status == "granted")
    return label + " semble accordée dans les documents lus. Vérifier la durée, les conditions et la notification officielle.";
  if (status == "refused" && reasonKnown)
    return label + " semble refusée. Le motif doit être relu précisément avant toute analyse de recours.";
  if (status == "refused")
    return label + " semble refusée, mais le motif précis n'est pas clairement identifié. Attendre ou relire la notification détaillée.";
  if (status == "pending")
    return label + " semble en attente ou en cours d'étude. Vérifier les pièces demandées et les délais.";
  return label + " semble demandée, sans décision clairement détectée dans les documents lus.";
}

}  // namespace

Json toJson(const AidDecision& d) {
  Json j = Json::object();
  j["aid"] = d.aid;
  j["label"] = d.label;
  j["requested"] = d.requested;
  j["status"] = d.status;
  j["officialReasonKnown"] = d.officialReasonKnown;
  j["explanation"] = d.explanation;
  j["confidence"] = d.confidence;
  j["evidence"] = toJson(d.evidence);
  return j;
}

Json toJson(const std::vector<AidDecision>& decisions) {
  Json out = Json::array();
  for (const auto& d : decisions) out.push_back(toJson(d));
  return out;
}

std::string detectDecisionStatus(const RightsText& text, const std::vector<std::string>& labels) {
  return statusWith(text, labels, CatalogueMentions(text));
}

bool mentionedNear(const RightsText& text, const std::vector<std::string>& labels,
                   const std::vector<std::string>& words) {
  for (const auto& label : labels) {
    std::size_t at = text.find(label);
    if (at == RightsText::npos) continue;
    std::size_t begin = at > kNearBefore ? at - kNearBefore : 0;
    std::size_t end = std::min(text.length(), at + label.size() + kNearAfter);
    if (text.containsAnyWithin(words, begin, end)) return true;
  }
  return false;
}

std::vector<AidDecision> detectAidDecisions(const RightsText& text) {
  std::vector<AidDecision> decisions;
  if (text.empty()) return decisions;
  CatalogueMentions mentions(text);
  for (const auto& aid : aidCatalogue()) {
    if (!text.containsAny(aid.labels)) continue;
    AidDecision d;
    d.aid = aid.aid;
    d.label = aid.label;
    std::string detected = statusWith(text, aid.labels, mentions);
    d.requested = detected == "requested" || mentionedNear(text, aid.labels, requestWords());
    d.officialReasonKnown = mentionedNear(text, aid.labels, officialReasonWords());
    d.status = detected == "unknown" ? "requested" : detected;
    d.evidence.push_back(aid.label + " mentionnée");
    if (d.requested) d.evidence.push_back("Demande détectée");
    if (detected == "granted") d.evidence.push_back("Accord détecté");
    if (detected == "refused") d.evidence.push_back("Refus détecté");
    if (d.officialReasonKnown) d.evidence.push_back("Motif ou critère administratif mentionné");
    d.confidence = confidenceLevel(static_cast<long>(d.evidence.size()));
    d.explanation = explanationFor(d.label, d.status, d.officialReasonKnown);
    decisions.push_back(std::move(d));
  }
  return decisions;
}

std::string confidenceLevel(long count) {
  if (count >= 3) return "fort";
  if (count >= 1) return "moyen";
  return "faible";
}

std::string decisionStatusLabel(const std::string& status) {
  if (status == "granted") return "accordée";
  if (status == "refused") return "refusée";
  if (status == "pending") return "en attente";
  if (status == "requested") return "demandée";
  return "à vérifier";
}

}  // namespace ombrivel
