/*
 * Turns one file into a dossier record: the text is read, the classifier judges it along with the
 * file's name, media type and size, and both results are merged into one document. A single test
 * of the reading's completeness drives the extra note, the extra action, the lowered confidence
 * and the review flag, so these four agree. A failed reading takes the same path as a good one.
 */
#include "intake/import_document.h"

#include <algorithm>
#include <cmath>

#include "core/clock.h"
#include "core/ids.h"
#include "core/text/extractors.h"
#include "intake/read_file_text.h"

namespace ombrivel {

bool isIncompleteReading(const ReadingResult& reading) {
  return reading.status != OcrStatus::success || reading.readingQuality != ReadingQuality::complete;
}

double lowerConfidenceForIncompleteReading(double confidence) {
  // 0.90 becomes 0.78, while an input of 0.30 or less comes out as 0.18.
  return std::max(0.18, std::round((confidence - 0.12) * 100) / 100);
}

DossierDocument buildImportedDocument(const FileInput& file, const ReadingResult& reading,
                                      const Classification& c) {
  const bool incomplete = isIncompleteReading(reading);
  DossierDocument d;
  d.id = randomUuid();
  d.name = file.name;
  d.type = c.type;
  d.size = file.size;
  d.addedAt = nowIso();
  d.organization = c.organization;
  // The name is searched along with the text, so a file whose reading gave no text can still get a
  // date.
  d.detectedDate = detectDocumentDate(file.name + "\n" + reading.text);
  d.urgency = c.urgency;
  d.notes = c.notes;
  if (reading.summary) d.notes.push_back(*reading.summary);
  if (incomplete) d.notes.push_back("Lecture documentaire à vérifier avant conclusion");
  if (reading.error) d.notes.push_back(*reading.error);
  d.suggestedActions = c.suggestedActions;
  if (incomplete)
    d.suggestedActions.push_back(
        "Relire ou compléter le texte reconnu si ce document est important pour le dossier");
  d.intents = c.intents;
  d.confidence = incomplete ? lowerConfidenceForIncompleteReading(c.confidence) : c.confidence;
  d.ocrStatus = reading.status;
  d.ocrText = reading.text;
  d.ocrError = reading.error;
  d.readingQuality = reading.readingQuality;
  d.extractedChars = reading.extractedChars;
  d.pageCount = reading.pageCount;
  d.needsReview = incomplete;
  return d;
}

DossierDocument readAndClassifyFile(const FileInput& file, OcrSession& ocr, const ReadingControl& control) {
  ReadingResult reading = readFileText(file, ocr, control);
  ClassifierInput input;
  input.name = file.name;
  input.mimeType = file.mimeType;
  input.size = file.size;
  input.textContent = reading.text;
  return buildImportedDocument(file, reading, classifyDocument(input));
}

}  // namespace ombrivel
