/*
 * Turns one mobile packet into lists for display and into a single composed text. The packet is
 * first reduced to its readable text and its rubrics, the two costly readings; digestOf adds the
 * capped findings, functional lines and signals, and readMobilePacket reuses the same text and
 * rubrics to lay out the composed blocks. Rubrics come from collapsed candidate texts searched for
 * phrases, with the functional answers as a fallback. Packets share no state but the phrase
 * tables, which are built on first use and then just read.
 */
#include "mobile/digest.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <set>

#include "core/clock.h"
#include "core/records.h"
#include "core/text/phrase_groups.h"
#include "core/text/ocr_repair.h"
#include "core/text/text_util.h"
#include "core/unicode.h"
#include "mobile/digest_table.h"
#include "mobile/mobile_text.h"
#include "mobile/voice_signal.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(MobileDossierRubric)
OMBRIVEL_RECORD_DEFINE(MobileImportDigest)

using namespace mobile_digest;

namespace {

// A string of spaces counts as filled; callers that refuse blank text test for that separately.
bool filled(const std::optional<std::string>& s) { return s && !s->empty(); }

void addUnique(std::vector<std::string>& list, const std::string& text) {
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

std::vector<std::string> uniqueCapped(const std::vector<std::string>& texts, std::size_t cap) {
  std::vector<std::string> out;
  for (const std::string& t : texts) {
    // Repeats take no room under the cap: with a cap of 2, {a, a, b, c} gives {a, b}.
    if (out.size() == cap) break;
    addUnique(out, t);
  }
  return out;
}

// The result points into the packet, so it is valid no longer than p. The packet's own object wins
// over the one in the voice extraction, even when its members are empty.
const MobileFunctionalReality* functionalObject(const MobilePacket& p) {
  if (p.functionalReality) return &*p.functionalReality;
  if (p.voiceExtraction && p.voiceExtraction->functionalReality) return &*p.voiceExtraction->functionalReality;
  return nullptr;
}

// "[ée]" in a fragment stands for either letter; expands every class into plain words.
std::vector<std::string> expandFragment(const std::string& fragment) {
  // "d[ée]p[ôo]t" splits at the first class into "d", the choices é and e, and the tail "p[ôo]t";
  // the recursion turns the tail into two words, so four come out. A "[" with no "]" after it is
  // kept as plain text, and an empty class yields no word.
  std::size_t open = fragment.find('[');
  std::size_t close = open == std::string::npos ? std::string::npos : fragment.find(']', open);
  if (close == std::string::npos) return {fragment};
  // "é" takes two bytes in UTF-8; as UTF-16 it is one unit and so one choice. A character beyond
  // U+FFFF would be split into halves, so classes must keep to characters of one unit.
  std::u16string choices = toUtf16(fragment.substr(open + 1, close - open - 1));
  std::vector<std::string> out;
  for (char16_t c : choices)
    for (const std::string& tail : expandFragment(fragment.substr(close + 1)))
      out.push_back(fragment.substr(0, open) + toUtf8(std::u16string(1, c)) + tail);
  return out;
}

const std::vector<std::vector<std::string>>& expandedRubricFragments() {
  static const std::vector<std::vector<std::string>> kExpanded = [] {
    std::vector<std::vector<std::string>> all;
    // One inner list per table row, in row order: mobileDossierRubrics uses the row number as the
    // index into what the phrase search returns.
    for (const RubricRow& row : rubricTable()) {
      std::vector<std::string> words;
      for (const std::string& f : row.fragments)
        for (const std::string& w : expandFragment(f)) words.push_back(w);
      all.push_back(std::move(words));
    }
    return all;
  }();
  return kExpanded;
}

// One pass over a (lower-cased) text tells which rubrics it mentions.
const PhraseGroups& rubricPhrases() {
  static const PhraseGroups kPhrases(expandedRubricFragments());
  return kPhrases;
}

// The packet's texts a rubric may quote, white space collapsed, each once, with their
// lower-case forms (what the rubric phrases are looked for in).
std::vector<CollapsedText> candidateTexts(const MobilePacket& p) {
  // The gathering order matters later: of texts that rank equal in selectRubricItems, the one
  // added first here stays first.
  std::vector<std::string> raw;
  auto add = [&raw](const std::optional<std::string>& s) {
    if (s) raw.push_back(*s);
  };
  auto addAll = [&raw](const std::vector<std::string>& list) { raw.insert(raw.end(), list.begin(), list.end()); };
  add(p.source);
  if (p.metadata) {
    addAll(p.metadata->tags.texts);
    add(p.metadata->suspectedDocumentType);
  }
  if (p.voiceExtraction) {
    add(p.voiceExtraction->rawText);
    add(p.voiceExtraction->cleanedText);
    addAll(p.voiceExtraction->tags.texts);
    addAll(p.voiceExtraction->alertTexts.texts);
  }
  auto addDocument = [&](const MobileDocumentPart& d) {
    add(d.name), add(d.type), add(d.organization), add(d.summary), add(d.text), add(d.ocrText);
    addAll(d.tags.texts);
  };
  if (p.document) addDocument(*p.document);
  for (const MobileDocumentPart& d : p.documents) addDocument(d);
  auto addDictation = [&](const MobileDictationPart& d) {
    add(d.raw), add(d.cleaned), add(d.text), add(d.context), add(d.traceability);
  };
  if (p.dictation) addDictation(*p.dictation);
  for (const MobileDictationPart& d : p.dictations) addDictation(d);
  // These lines may carry a label such as "Marcher : ", which is then searched for rubric phrases
  // along with the answer.
  addAll(mobileFunctionalLines(p));
  for (const MobileVoiceSignal& s : mobileVoiceSignals(p)) raw.push_back(formatVoiceSignal(s));

  std::vector<CollapsedText> out;
  for (const std::string& t : raw) {
    // Repeats are looked for after collapsing, so two texts that differ just in the amount of
    // white space count as one, and the first is kept.
    CollapsedText c = collapseAndLower(t);
    if (c.text.empty()) continue;
    if (std::none_of(out.begin(), out.end(), [&](const CollapsedText& o) { return o.text == c.text; }))
      out.push_back(std::move(c));
  }
  return out;
}

// Lines built from the functional answers for a rubric no candidate text mentions. Three keys have
// some; the others return an empty list, as does a packet with no functional object. The real
// transport mode serves both mobility and transport.
std::vector<std::string> rubricFallback(RubricKey key, const MobileFunctionalReality* f) {
  std::vector<std::string> lines;
  if (!f) return lines;
  auto line = [&lines](const char* prefix, const std::optional<std::string>& value) {
    if (value) lines.push_back(prefix + *value);
  };
  if (key == RubricKey::mobility) {
    line("Marcher : ", f->walking);
    line("Mode de déplacement réel : ", f->realTransportMode);
  } else if (key == RubricKey::daily_autonomy) {
    line("Courses : ", f->shopping);
    line("Toilette / habillage : ", f->toiletingDressing);
    line("Ménage / port de charges : ", f->homeTasks);
  } else if (key == RubricKey::transport) {
    line("Transport : ", f->realTransportMode);
  }
  return lines;
}

constexpr std::size_t kItemShortest = 18;  // UTF-16 units; shorter texts say too little
constexpr std::size_t kItemLongest = 520;  // longer ones are cut to kItemCut and "..." added
// 517 units plus the three dots make 520, so a cut item stays within kItemLongest.
constexpr std::size_t kItemCut = 517;

// A text as a rubric shows it, from its accents restored and white space collapsed
// (valid UTF-8): cut past kItemLongest UTF-16 units as utf16Prefix cuts (half a surrogate
// pair reads as U+FFFD); nothing when shorter than kItemShortest. Only the units an item
// can keep are counted.
std::optional<std::string> shownItem(const std::string& s) {
  std::size_t units = 0, i = 0, len = 1, cutAt = s.size();
  bool halfPair = false;
  // Counting stops once it passes 520, which is enough to know that a cut is needed; cutAt keeps
  // the byte offset of the cut met on the way.
  while (i < s.size() && units <= kItemLongest) {
    const std::size_t width = decodeAt(s, i, len) >= 0x10000 ? 2 : 1;
    // A surrogate pair may straddle the cut: with 516 units counted, 516 + 2 passes 517, so the
    // cut falls before the character and U+FFFD takes the last unit.
    if (units < kItemCut && units + width > kItemCut) cutAt = i, halfPair = true;
    units += width;
    i += len;
    if (units == kItemCut) cutAt = i;
  }
  if (units < kItemShortest) return std::nullopt;
  // Texts of 518 to 520 units have a cutAt too, but they fit whole and are returned uncut.
  if (units <= kItemLongest) return s;
  // Trimming before the dots are added keeps a blank at the cut from showing as "word ...".
  return jsTrim(s.substr(0, cutAt) + (halfPair ? "\uFFFD" : "")) + "...";
}

// True when valid UTF-8 `s` holds at least `units` UTF-16 units (counted no further).
bool reaches(const std::string& s, std::size_t units) {
  std::size_t counted = 0, i = 0, len = 1;
  while (i < s.size() && counted < units) {
    counted += decodeAt(s, i, len) >= 0x10000 ? 2 : 1;
    i += len;
  }
  return counted >= units;
}

// restoreAccents turns whole words and short phrases into their accented forms, so the
// start of a text restores the same whatever follows it. Of a recognised letter of a
// few hundred kilobytes an item keeps 517 units: only its first kRestoredBytes (up to a
// blank, so that no word is cut) are restored, when they give kPhraseReach units more
// than an item keeps, far more than a phrase restored across the cut could move.
constexpr std::size_t kRestoredBytes = 4096;
constexpr std::size_t kPhraseReach = 1024;

std::optional<std::string> rubricItem(const std::string& text) {
  // The search begins at byte 4096, so the start is at least that long. A long text with no blank
  // from there on gets no shortcut and is restored whole.
  const std::size_t blank = text.size() > kRestoredBytes ? text.find(' ', kRestoredBytes) : std::string::npos;
  if (blank != std::string::npos) {
    std::string start = collapseSpaces(restoreAccents(text.substr(0, blank)));
    // The start must give 520 + 1024 = 1544 units. 4096 bytes of ASCII words normally do; 4096
    // bytes of three-byte characters hold about 1365 and fall through to the full text, as does a
    // start made mostly of blanks that shrinks when collapsed.
    if (reaches(start, kItemLongest + kPhraseReach)) return shownItem(start);
  }
  return shownItem(collapseSpaces(restoreAccents(text)));
}

// The rubric's items from the shown forms of its texts, in order: the first two after
// the sort below, without repeats.
std::vector<std::string> selectRubricItems(const std::vector<std::string>& shown) {
  std::vector<std::string> items;
  // Candidates that differed before may be equal now that accents are restored and ends cut, so
  // repeats are dropped again.
  for (const std::string& s : shown) addUnique(items, s);
  // Texts with a colon read as "label : value" and say more in less room: they go first.
  std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
    // A 40-unit "label : value" goes before a 20-unit text without a colon. Within each kind the
    // shorter goes first, and equal lengths keep their order.
    bool ca = a.find(':') != std::string::npos, cb = b.find(':') != std::string::npos;
    if (ca != cb) return ca;
    return utf16Length(a) < utf16Length(b);
  });
  if (items.size() > 2) items.resize(2);
  return items;
}

// createdAt in local time, French order: 12/06/2026 10:30:00. A text that is not a
// date is shown as it was sent rather than as an unreadable placeholder.
std::string packetDate(const std::string& createdAt) {
  TimePoint t;
  if (!parseIsoTime(createdAt, t)) return createdAt;
  std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  // The conversion uses the process's time zone; if it fails, the text is shown as sent.
  if (!localtime_r(&seconds, &local)) return createdAt;
  char buf[40];
  // tm_mon counts from 0 and tm_year from 1900: June 2026 is held as 5 and 126 and printed as 06
  // and 2026.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return buf;
}

std::string documentLine(const std::string& name, const MobileDocumentPart& d) {
  // A part without a size is shown with a size of 0 rather than with the size left out.
  std::int64_t size = d.size ? static_cast<std::int64_t>(*d.size) : 0;
  return name + " (" + (filled(d.mimeType) ? *d.mimeType : std::string("type non précisé")) + ", " +
         formatByteSize(size) + ")";
}

void writeList(std::vector<std::string>& lines, const SummarySection& section, const std::vector<std::string>& items) {
  lines.push_back(section.heading);
  if (items.empty()) lines.push_back(std::string("- ") + section.emptyItem);
  for (const std::string& item : items) lines.push_back("- " + item);
}

std::string dictationFieldsSection(const std::vector<MobileDossierRubric>& rubrics) {
  // An empty string makes readMobilePacket leave the block out; the functional and coherence
  // sections follow the same convention.
  if (rubrics.empty()) return "";
  std::vector<std::string> lines{kDictationFieldsHeading, "", kDictationFieldsNotice, ""};
  for (const MobileDossierRubric& r : rubrics) lines.push_back("- " + rubricLine(r));
  return joined(lines, "\n");
}

std::string functionalSection(const std::vector<std::string>& functional,
                              const std::vector<MobileVoiceSignal>& signals) {
  // Signals are written as part of this block, so without functional lines they do not appear
  // here; the import summary still lists them.
  if (functional.empty()) return "";
  std::vector<std::string> lines{kFunctionalHeading, "", kFunctionalNotice, ""};
  for (const std::string& l : functional) lines.push_back("- " + l);
  if (!signals.empty()) {
    lines.push_back("");
    lines.push_back(kSignalsSection.heading);
    for (const MobileVoiceSignal& s : signals) lines.push_back("- " + formatVoiceSignal(s));
  }
  return joined(lines, "\n");
}

std::string coherenceSection(const std::vector<MobileCoherenceFinding>& findings) {
  if (findings.empty()) return "";
  std::vector<std::string> lines{kCoherenceHeading, "", kCoherenceNotice, ""};
  for (const MobileCoherenceFinding& f : findings) {
    lines.push_back("- " + f.title);
    lines.push_back("  Niveau : " + coherenceLevelLabel(f.level));
    // Title and level are written for each finding, while message, source and excerpt get a line
    // when they hold something. The two leading spaces align them under the bullet's text.
    if (!f.message.empty()) lines.push_back("  Message : " + f.message);
    if (!f.sourceDocument.empty()) lines.push_back("  Source : " + f.sourceDocument);
    if (!f.sourceExcerpt.empty()) lines.push_back("  Extrait : " + f.sourceExcerpt);
  }
  return joined(lines, "\n");
}

}  // namespace

std::string mobileReadableText(const MobilePacket& p) {
  std::vector<const std::optional<std::string>*> firstChoices;
  if (p.document) firstChoices.insert(firstChoices.end(), {&p.document->ocrText, &p.document->text, &p.document->summary});
  if (p.voiceExtraction) firstChoices.push_back(&p.voiceExtraction->cleanedText);
  if (p.dictation) firstChoices.insert(firstChoices.end(), {&p.dictation->cleaned, &p.dictation->text, &p.dictation->raw});
  for (const auto* choice : firstChoices) {
    // The first filled choice decides. If it proves blank, the search stops and the lists below
    // are used: an ocrText of two spaces beside a text "abc" leads to the lists, not to "abc".
    if (!filled(*choice)) continue;
    std::string t = jsTrim(**choice);
    if (!t.empty()) return t;
    break;
  }
  std::vector<std::string> parts;
  auto add = [&parts](const std::optional<std::string>& s) {
    if (s && !isBlank(*s)) parts.push_back(*s);
  };
  // Here texts are added together, not chosen between: a dictation with cleaned, text and raw
  // gives three paragraphs.
  for (const MobileDocumentPart& d : p.documents) add(d.ocrText), add(d.text), add(d.summary);
  for (const MobileDictationPart& d : p.dictations) add(d.cleaned), add(d.text), add(d.raw);
  if (p.voiceExtraction) add(p.voiceExtraction->rawText);
  return jsTrim(joined(parts, "\n\n"));
}

std::vector<MobileCoherenceFinding> mobileCoherenceFindings(const MobilePacket& p) {
  // The first list that is present wins even when it is empty: an empty coherenceFindings yields
  // no findings though the voice extraction has alerts.
  const std::vector<MobileCoherenceFinding>* list = nullptr;
  if (p.coherenceFindings) list = &*p.coherenceFindings;
  else if (p.looseCoherenceFindings) list = &*p.looseCoherenceFindings;
  else if (p.voiceExtraction && p.voiceExtraction->alerts) list = &*p.voiceExtraction->alerts;
  if (!list) return {};
  return {list->begin(), list->begin() + std::min<std::size_t>(list->size(), 6)};
}

std::string coherenceLevelLabel(const std::string& level) {
  return level == "strong_contradiction" ? "contradiction forte" : "divergence légère";
}

std::vector<std::string> mobileFunctionalLines(const MobilePacket& p) {
  const MobileFunctionalReality* f = functionalObject(p);
  if (!f) return {};
  std::vector<std::string> lines;
  for (const std::string& l : f->summaryLines)
    if (!isBlank(l)) lines.push_back(l);
  // One summary line with text is enough to replace the lines built from the separate members.
  if (lines.empty()) {
    auto add = [&lines](const char* prefix, const std::optional<std::string>& value) {
      if (value && !isBlank(*value)) lines.push_back(prefix + *value);
    };
    add("Marcher : ", f->walking);
    add("Courses : ", f->shopping);
    add("Toilette / habillage : ", f->toiletingDressing);
    add("Ménage / port de charges : ", f->homeTasks);
    add("Mode de déplacement réel : ", f->realTransportMode);
  }
  return uniqueCapped(lines, 8);
}

std::vector<MobileVoiceSignal> mobileVoiceSignals(const MobilePacket& p) {
  const std::vector<MobileVoiceSignal>* list = nullptr;
  // Presence decides here, not content, as for the findings. Unlike the functional lines, repeated
  // signals are kept and count towards the 8.
  if (p.voiceExtraction && p.voiceExtraction->confidenceSignals) list = &*p.voiceExtraction->confidenceSignals;
  else if (const MobileFunctionalReality* f = functionalObject(p); f && f->confidenceSignals)
    list = &*f->confidenceSignals;
  if (!list) return {};
  return {list->begin(), list->begin() + std::min<std::size_t>(list->size(), 8)};
}

std::vector<MobileDossierRubric> mobileDossierRubrics(const MobilePacket& p) {
  std::vector<CollapsedText> candidates = candidateTexts(p);
  std::vector<std::vector<bool>> mentions;
  mentions.reserve(candidates.size());
  // mentions[i][r] tells whether candidate i holds a phrase of rubric r, so a text is scanned once
  // however many rubrics there are.
  for (const CollapsedText& c : candidates) mentions.push_back(rubricPhrases().find(c.lowered));
  const MobileFunctionalReality* f = functionalObject(p);

  // A text mentioning several rubrics is shown the same way in each: made once.
  std::vector<std::optional<std::optional<std::string>>> shownCandidate(candidates.size());
  std::vector<MobileDossierRubric> rubrics;
  for (std::size_t r = 0; r < rubricTable().size(); ++r) {
    const RubricRow& row = rubricTable()[r];
    std::vector<std::string> shown;
    bool mentioned = false;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (!mentions[i][r]) continue;
      // Set before the length test: a mention in a text too short to show still keeps the fallback
      // out, and the rubric may then end up with no item.
      mentioned = true;
      // The outer optional is empty until the text has been worked out; the inner one is empty
      // when the text is too short to show. With a single level, a short text would be restored
      // again for each rubric it mentions.
      if (!shownCandidate[i]) shownCandidate[i] = rubricItem(candidates[i].text);
      if (*shownCandidate[i]) shown.push_back(**shownCandidate[i]);
    }
    // Fallback lines pass the same length test: "Marcher : 50 m" has 14 units, fewer than 18, and
    // is dropped.
    if (!mentioned)
      for (const std::string& line : rubricFallback(row.key, f))
        if (auto item = rubricItem(line)) shown.push_back(std::move(*item));
    std::vector<std::string> items = selectRubricItems(shown);
    // A rubric without items is left out, so the result follows table order but its positions are
    // not row numbers.
    if (!items.empty()) rubrics.push_back({row.key, row.label, std::move(items)});
  }
  return rubrics;
}

std::string rubricLine(const MobileDossierRubric& rubric) { return rubric.label + " : " + joined(rubric.items, " / "); }

namespace {

constexpr std::size_t kReceivedKept = 10;
constexpr std::size_t kMissingKept = 8;

// What the digest's lists read from the packet besides its text and rubrics.
struct PacketFacts {
  std::vector<MobileCoherenceFinding> findings;
  std::vector<std::string> functional;
  std::vector<MobileVoiceSignal> signals;
  std::size_t dictations = 0;  // the single dictation and the listed ones
  std::size_t documents = 0;   // the single document and the listed ones
  bool dictated = false;
  bool photo = false;
  std::string documentName;  // of the single document
};

PacketFacts factsOf(const MobilePacket& p) {
  PacketFacts f;
  f.findings = mobileCoherenceFindings(p);
  f.functional = mobileFunctionalLines(p);
  f.signals = mobileVoiceSignals(p);
  f.dictations = p.dictations.size() + (p.dictation ? 1 : 0);
  f.documents = p.documents.size() + (p.document ? 1 : 0);
  // Must be set before documentName, whose fallback depends on it.
  f.dictated = isDictationTransfer(p) || p.dictation || f.dictations > 0;
  // rfind with position 0 tests the prefix alone: "image/jpeg" is a photo, "application/pdf" is
  // not. The comparison is case-sensitive.
  f.photo = p.document && p.document->mimeType && p.document->mimeType->rfind("image/", 0) == 0;
  f.documentName = p.document && filled(p.document->name) ? *p.document->name
                   : f.dictated                           ? "Dictée mobile"
                                                          : "Document mobile sans nom";
  return f;
}

std::vector<std::string> receivedLines(const MobilePacket& p, const PacketFacts& f, const std::string& t,
                                       const std::vector<MobileDossierRubric>& rubrics) {
  // The order is also a priority. Up to fourteen lines can be pushed and ten are kept, so a full
  // packet loses the last ones, such as the counts of signals and findings; those still have their
  // own lists in the digest.
  std::vector<std::string> received;
  if (!rubrics.empty())
    received.push_back(std::to_string(rubrics.size()) + " rubrique(s) dossier issue(s) de la dictée mobile");
  received.push_back("Source : " + (filled(p.source) ? *p.source : std::string("Ombrivel Mobile")));
  if (std::string v = mobilePacketVersion(p); !v.empty()) received.push_back("Version mobile : " + v);
  if (filled(p.createdAt)) received.push_back("Date du paquet : " + packetDate(*p.createdAt));
  if (p.metadata && filled(p.metadata->extractionEngine))
    received.push_back("Moteur d'extraction : " + *p.metadata->extractionEngine);
  if (p.metadata && filled(p.metadata->traceabilityLabel))
    received.push_back("Traçabilité : " + *p.metadata->traceabilityLabel);
  if (p.document) received.push_back((f.photo ? "Photo/document : " : "Document : ") + f.documentName);
  if (f.documents > 1) received.push_back(std::to_string(f.documents) + " documents ou synthèses transmis");
  if (f.dictated) received.push_back("Texte dicté ou note mobile transmis");
  if (f.dictations > 1) received.push_back(std::to_string(f.dictations) + " dictées ou notes mobiles transmises");
  // The length is in UTF-16 units of the trimmed text, so an emoji outside the basic plane counts
  // as 2.
  if (!t.empty()) received.push_back("Texte exploitable : " + std::to_string(utf16Units(t)) + " caractères");
  if (!f.functional.empty())
    received.push_back(std::to_string(f.functional.size()) + " ligne(s) de réalité fonctionnelle");
  if (!f.signals.empty()) received.push_back(std::to_string(f.signals.size()) + " signal(s) de dictée à confirmer");
  if (!f.findings.empty())
    received.push_back(std::to_string(f.findings.size()) + " alerte(s) de cohérence non bloquante(s)");
  return uniqueCapped(received, kReceivedKept);
}

std::vector<std::string> missingLines(const PacketFacts& f, const std::string& t,
                                      const std::vector<MobileDossierRubric>& rubrics) {
  // At most six lines can be pushed, fewer than the cap of 8. A photo without text gets two of
  // them, the general one and its own.
  std::vector<std::string> missing;
  if (rubrics.empty())
    missing.push_back(
        "Aucune rubrique dossier exploitable issue de la dictée : conserver le texte comme récit utilisateur à "
        "relire.");
  if (t.empty())
    missing.push_back("Texte OCR ou dictée absent : à relire manuellement dans le document ou la photo source.");
  if (f.photo && t.empty())
    missing.push_back("Photo signalée, mais texte non exploitable automatiquement dans ce paquet.");
  if (f.functional.empty())
    missing.push_back(
        "Réalité fonctionnelle non renseignée : marche, actes du quotidien, transport ou aide humaine à préciser si "
        "utile.");
  if (f.signals.empty())
    missing.push_back("Aucun signal voix avec confiance : relire le texte transmis avant exploitation.");
  if (f.findings.empty())
    missing.push_back(
        "Aucune alerte de cohérence transmise par le mobile : une relecture humaine reste nécessaire.");
  return uniqueCapped(missing, kMissingKept);
}

std::vector<std::string> documentLines(const MobilePacket& p, const PacketFacts& f) {
  std::vector<std::string> lines;
  // The single document comes first, under the name factsOf settled; a nameless listed one gets a
  // fixed name instead.
  if (p.document) lines.push_back(documentLine(f.documentName, *p.document));
  for (const MobileDocumentPart& doc : p.documents)
    lines.push_back(documentLine(filled(doc.name) ? *doc.name : "Document mobile", doc));
  return lines;
}

// Each dictation's first filled text (cleaned, then text, then raw), then the
// voice extraction's cleaned text; blank ones are left out.
std::vector<std::string> dictationLines(const MobilePacket& p) {
  std::vector<std::string> lines;
  auto add = [&lines](const MobileDictationPart& x) {
    for (const auto* s : {&x.cleaned, &x.text, &x.raw})
      if (filled(*s)) {
        if (!isBlank(**s)) lines.push_back(**s);
        // Returning at the first filled text, blank or not, gives a dictation at most one line: a
        // blank cleaned text hides a usable raw one.
        return;
      }
  };
  if (p.dictation) add(*p.dictation);
  for (const MobileDictationPart& x : p.dictations) add(x);
  if (p.voiceExtraction && filled(p.voiceExtraction->cleanedText) && !isBlank(*p.voiceExtraction->cleanedText))
    lines.push_back(*p.voiceExtraction->cleanedText);
  return lines;
}

// The digest from the packet's readable text and rubrics, which the composed text
// needs too: a recognised text of a few hundred kilobytes is read once, not per use.
MobileImportDigest digestOf(const MobilePacket& p, const std::string& t,
                            const std::vector<MobileDossierRubric>& rubrics) {
  const PacketFacts f = factsOf(p);
  MobileImportDigest d;
  d.received = receivedLines(p, f, t, rubrics);
  d.missing = missingLines(f, t, rubrics);
  d.documents = documentLines(p, f);
  for (const MobileCoherenceFinding& finding : f.findings)
    d.alerts.push_back(finding.title + " - " + coherenceLevelLabel(finding.level));
  for (const MobileVoiceSignal& s : f.signals) d.voiceSignals.push_back(formatVoiceSignal(s));
  for (const MobileDossierRubric& r : rubrics) d.dossierFields.push_back(rubricLine(r));
  d.dictationLines = dictationLines(p);
  return d;
}

}  // namespace

MobileImportDigest mobileImportDigest(const MobilePacket& p) {
  // Both costly readings are done for this call. A caller that also wants the composed text should
  // use readMobilePacket, which does them once for both.
  return digestOf(p, mobileReadableText(p), mobileDossierRubrics(p));
}

std::string mobileImportSummaryText(const MobileImportDigest& d) {
  std::vector<std::string> lines{kSummaryHeading, ""};
  writeList(lines, kReceivedSection, d.received);
  lines.push_back("");
  writeList(lines, kMissingSection, d.missing);
  lines.push_back("");
  writeList(lines, kDocumentsSection, d.documents);
  lines.push_back("");
  writeList(lines, kDictationSection, d.dictationLines);
  lines.push_back("");
  writeList(lines, kSignalsSection, d.voiceSignals);
  lines.push_back("");
  writeList(lines, kRubricsSection, d.dossierFields);
  lines.push_back("");
  writeList(lines, kAlertsSection, d.alerts);
  return joined(lines, "\n");
}

MobilePacketReading readMobilePacket(const MobilePacket& p) {
  const std::string t = mobileReadableText(p);
  const auto rubrics = mobileDossierRubrics(p);
  MobilePacketReading reading;
  reading.digest = digestOf(p, t, rubrics);
  const bool dictationTransfer = isDictationTransfer(p);
  std::vector<std::string> blocks;
  // Where the source text goes depends on the kind of packet: a document's text opens the composed
  // text, while a dictation's comes after the summary, the rubrics and the tags.
  if (!dictationTransfer && !t.empty()) blocks.push_back(std::string(kDocumentSourceHeading) + "\n\n" + t);
  // This block has its headings even for an empty packet, which is why the composed text is not
  // empty.
  blocks.push_back(mobileImportSummaryText(reading.digest));
  blocks.push_back(dictationFieldsSection(rubrics));
  if (p.document && p.document->tags.isList && !p.document->tags.texts.empty())
    blocks.push_back(std::string(kDocumentTagsHeading) + "\n\n" + joined(p.document->tags.texts, ", "));
  if (dictationTransfer && !t.empty()) blocks.push_back(std::string(kDictationSourceHeading) + "\n\n" + t);
  // These calls give the same capped lists that factsOf read, so the text and the digest agree.
  blocks.push_back(functionalSection(mobileFunctionalLines(p), mobileVoiceSignals(p)));
  blocks.push_back(coherenceSection(mobileCoherenceFindings(p)));

  std::vector<std::string> kept;
  // Empty blocks are dropped before joining; kept, they would leave runs of blank lines.
  for (std::string& b : blocks)
    if (!b.empty()) kept.push_back(std::move(b));
  reading.composedText = joined(kept, "\n\n");
  return reading;
}

// The digest is built as well and thrown away, so this costs as much as the full reading.
std::string composeMobileText(const MobilePacket& p) { return readMobilePacket(p).composedText; }

MobileReviewNotes mobileReviewNotes(const MobilePacket& p) {
  MobileReviewNotes n;
  // The two tests are independent, and a group whose test fails stays empty. Both ask the capped
  // helpers, so the notes speak of the same lines and findings as the digest.
  if (!mobileFunctionalLines(p).empty()) {
    n.functionalNotes = {"Réalité fonctionnelle mobile importée : à relire avant export ou partage"};
    n.functionalActions = {"Relire les éléments fonctionnels mobiles avec la personne",
                           "Vérifier marche, courses, toilette/habillage, ménage et modes de déplacement réels"};
  }
  // The count is taken after the cap, so it is at most 6.
  if (std::size_t f = mobileCoherenceFindings(p).size(); f > 0) {
    n.coherenceNotes = {std::to_string(f) + " alerte(s) de cohérence mobile à relire",
                        "Alertes non bloquantes : corriger, justifier ou ignorer selon relecture humaine"};
    n.coherenceActions = {"Relire les alertes de cohérence transmises par le mobile",
                          "Comparer les points mobiles avec les pièces du coffre avant export"};
  }
  return n;
}

}  // namespace ombrivel
