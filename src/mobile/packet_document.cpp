/*
 * Converts a packet into a dossier document in one pass. The packet is parsed and its composed
 * text, digest and review notes are read; then name, media type and size are settled, because the
 * classifier receives them along with the text. Its answer fills what the phone left open, and
 * notes, actions and intents are gathered from the fixed lines, the digest, the review and the
 * classifier in turn. The text and digest are moved out last, after their final use.
 */
#include "mobile/packet_document.h"

#include <unicode/ustring.h>

#include <cmath>

#include "core/ids.h"
#include "core/text/extractors.h"
#include "core/text/fold.h"
#include "core/unicode.h"
#include "mobile/digest.h"
#include "mobile/mobile_text.h"
#include "mobile/packet.h"

namespace ombrivel {
namespace {

// Only an absent or empty value gives way to the fallback; a text of blanks is kept.
std::string textOr(const std::optional<std::string>& value, const std::string& fallback) {
  return value && !value->empty() ? *value : fallback;
}

// Full Unicode upper case, as the phone's JavaScript toUpperCase: "ß" becomes "SS".
std::u16string upperCase(const std::u16string& text) {
  if (text.empty()) return text;
  std::u16string out(text.size() * 3 + 1, u'\0');  // no character grows more than three-fold
  UErrorCode status = U_ZERO_ERROR;
  // The empty locale is ICU's root locale, so the result does not vary with the machine's
  // language: "i" gives "I" on a Turkish system too.
  int32_t length = u_strToUpper(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), "",
                                &status);
  // When ICU reports an error the input goes back unchanged, so tagIntent then sees its lower-case
  // letters as separators.
  if (U_FAILURE(status)) return text;
  out.resize(length);
  return out;
}

std::int64_t documentSize(const std::optional<MobileDocumentPart>& document, const std::string& text) {
  // Past 2^53 a double no longer counts bytes; such a size is not a real file's.
  if (document && document->size && *document->size > 0 && *document->size < 9007199254740992.0)
    return static_cast<std::int64_t>(std::llround(*document->size));
  // Counts bytes, not characters: in UTF-8 "é" adds 2.
  return static_cast<std::int64_t>(text.size());
}

// Searches anywhere in the folded name, so the word may stand among others.
bool classifierFoundNoBody(const std::string& organization) {
  return foldText(organization).find("verifier") != std::string::npos;
}

// The whole folded text must match; a longer type that merely contains "document" is not generic
// and is kept.
bool isGenericType(const std::string& type) {
  std::string folded = foldText(type);
  return folded == "pdf" || folded == "document" || folded == "image / scan";
}

void append(std::vector<std::string>& to, const std::vector<std::string>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

void appendTags(std::vector<std::string>& intents, const MobileTextList& tags) {
  // A tag member sent as a single text is left out here; only lists give intents.
  if (!tags.isList) return;
  for (const std::string& tag : tags.texts)
    if (!isBlank(tag)) intents.push_back(tagIntent(tag));
}

}  // namespace

std::string tagIntent(const std::string& tag) {
  std::string out = "TAG_";
  // Starts false, so a leading separator adds its own "_" after the prefix: "#ald" gives TAG__ALD.
  // A character outside the basic plane is two UTF-16 units but still yields one "_".
  bool inRun = false;
  for (char16_t c : upperCase(toUtf16(tag))) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
      out += static_cast<char>(c);
      inRun = false;
    } else if (!inRun) {
      out += '_';
      inRun = true;
    }
  }
  return out;
}

DossierDocument mobilePacketToDocument(const Json& json, const std::string& now, const MobileClassifier& classify,
                                       MobileImportDigest* digestOut) {
  MobilePacket packet = mobilePacketFromJson(json);
  const bool dictation = isDictationTransfer(packet);
  MobilePacketReading reading = readMobilePacket(packet);
  std::string& text = reading.composedText;  // moved into the document at the end
  const MobileImportDigest& digest = reading.digest;
  const MobileReviewNotes review = mobileReviewNotes(packet);
  const std::optional<MobileDocumentPart>& part = packet.document;
  const MobilePacketMetadata metadata = packet.metadata.value_or(MobilePacketMetadata{});
  const bool dictationFields = !digest.dossierFields.empty();

  DossierDocument d;
  d.id = randomUuid();
  d.name = textOr(part ? part->name : std::nullopt,
                  dictation ? "Dictée mobile - message utilisateur.txt" : "Capture mobile - document transmis.txt");
  const std::string mimeType = textOr(part ? part->mimeType : std::nullopt, "text/plain");
  d.size = documentSize(part, text);

  // `classify` must hold a callable; an empty std::function throws here.
  Classification c = classify({d.name, mimeType, d.size, text});

  d.organization = textOr(part ? part->organization : std::nullopt, "");
  if (d.organization.empty()) {
    std::string suspected = metadata.suspectedOrganism.value_or("");
    // The phone's guess is used only when the classifier's answer says the body is still to be
    // verified. If the classifier names a body, that name wins over suspected_organism.
    d.organization = classifierFoundNoBody(c.organization) && !suspected.empty() ? suspected : c.organization;
  }
  if (d.organization.empty()) d.organization = "À vérifier";

  d.type = textOr(part ? part->type : std::nullopt, "");
  if (d.type.empty()) {
    std::string suspected = metadata.suspectedDocumentType.value_or("");
    // A type sent with the document has already won; for a dictation neither the guessed type nor
    // the classifier's is looked at.
    if (dictation) d.type = "Dictée mobile";
    else if (isGenericType(c.type) && !suspected.empty()) d.type = suspected;
    else d.type = c.type;
  }

  d.urgency = enumFromText<Urgency>(metadata.urgency.value_or("")).value_or(c.urgency);
  d.addedAt = textOr(packet.createdAt, now);
  // The name comes first so that a date in it is searched too, and the newline keeps its end from
  // running into the text's first characters.
  d.detectedDate = detectDocumentDateInLongText(d.name + "\n" + text);

  d.notes = {"Import depuis passerelle Mobile vers Logiciel", "Texte a relire avant decision ou partage"};
  append(d.notes, digest.received);
  append(d.notes, digest.missing);
  if (dictationFields)
    d.notes.push_back(
        "Informations issues de la dictée mobile : récit utilisateur à confirmer par pièces, certificat ou "
        "professionnel");
  append(d.notes, review.functionalNotes);
  append(d.notes, review.coherenceNotes);
  append(d.notes, c.notes);

  d.suggestedActions = {"Verifier que le texte transmis depuis le telephone correspond bien au document original"};
  if (dictationFields)
    d.suggestedActions.push_back(
        "Relire les informations issues de la dictée mobile et les confirmer avec les pièces du dossier");
  append(d.suggestedActions, review.functionalActions);
  append(d.suggestedActions, review.coherenceActions);
  append(d.suggestedActions, c.suggestedActions);

  d.intents = {dictation ? "MOBILE_DICTATION_TO_DESKTOP" : "MOBILE_DOCUMENT_TRANSFER"};
  if (dictationFields) d.intents.push_back("MOBILE_VOICE_DOSSIER_FIELDS");
  if (!review.functionalNotes.empty()) d.intents.push_back("MOBILE_FUNCTIONAL_REALITY");
  if (!review.coherenceNotes.empty()) d.intents.push_back("MOBILE_COHERENCE_ALERTS");
  append(d.intents, c.intents);
  // Document tags and metadata tags are both added without comparison, so a tag present in both
  // gives its intent twice.
  if (part) appendTags(d.intents, part->tags);
  appendTags(d.intents, metadata.tags);

  d.confidence = c.confidence;
  d.ocrStatus = OcrStatus::success;
  d.readingQuality = ReadingQuality::complete;
  // Must be counted before the next line moves the text away.
  d.extractedChars = static_cast<std::int64_t>(utf16Units(text));
  d.ocrText = std::move(text);
  d.needsReview = false;
  // `digest` refers to this same object, so the move has to follow every use of it above.
  if (digestOut) *digestOut = std::move(reading.digest);
  return d;
}

}  // namespace ombrivel
