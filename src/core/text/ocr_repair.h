#pragma once
// Repair of typical French OCR mis-readings ("rn" read for "m", "0" for "o", letter-
// spaced acronyms), the test that a reading looks damaged, the choice of the excerpt
// a person should compare with the repaired reading, and accent restoration of texts
// stored without accents.
#include <string>

#include "core/records.h"

namespace ombrivel {

// Applies the ordered repair table (every row global and case-insensitive), then
// restores "motif : " and "pièce à vérifier : ", then trims.
std::string repairOcrText(const std::string& text);

// Letter-spaced words ("M D P H"), known mis-read spellings, or folded "reiet"-like words.
bool looksOcrDamaged(const std::string& text);

// Up to 520 characters of the document's ocrText (else notes, else suggested actions)
// starting at the letter's header nearest before the first mis-read anchor word;
// cut before the section headings of phone-packet texts. May be empty.
std::string selectOcrExcerpt(const DossierDocument& document);

// Whole unaccented words ("decision", "a verifier") replaced by their accented lower-
// case forms, in table order, case-insensitively.
std::string restoreAccents(const std::string& text);

// Each whole ASCII word of the accent word table replaced by its accented form, its
// first letter kept in upper case when it was ("Premiere" → "Première"), so titles
// and sentence starts read right. A word touching an accented letter or a digit is
// not a whole word. Phrases ("a verifier") are left to the caller.
std::string restoreAccentsKeepingCase(const std::string& text);

}  // namespace ombrivel
