#pragma once
// How pack texts reach the screen. The packs store many texts without accents, with
// "l " for "l'" and with snake_case keys, because the search matches on those forms;
// the person reads them restored. Nothing here changes what is stored or searched.
#include <string>

#include "knowledge/packs.h"

namespace ombrivel {

// A stored pack text as shown: underscores read as blanks, words accented (first
// letter's case kept), a lone "a" read as "à" unless the packs mean "has" there,
// fixed phrases restored, elisions joined by an apostrophe ("l aidant" → "l'aidant").
std::string packDisplayText(const std::string& stored);

// A relation kind as a French label; a kind outside the table reads as a neutral
// phrase, never as the code.
std::string packRelationLabel(const std::string& relation);

}  // namespace ombrivel
