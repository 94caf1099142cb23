#pragma once
// The French words a person reads for an intent code. Documents carry upper-case codes
// (`MDPH_CASE`, `PACK_12`, `TAG_DOULEUR`…) that the analyses test; a screen or a text
// meant for a person shows these labels instead, never the code.
#include <string>
#include <vector>

namespace ombrivel {

// "Dossier MDPH" for `MDPH_CASE`; a guidance rule's code gives its label, `PACK_12` the
// pack's number and title, `TAG_X` the phone's tag in lower case. A code nobody labelled
// (a newer phone, a pack type) gives "Situation à préciser", so no code reaches a screen.
std::string intentLabel(const std::string& code);

// The labels of `codes`, in order, each once.
std::vector<std::string> intentLabels(const std::vector<std::string>& codes);

struct IntentLabel {
  const char* code;
  const char* label;
};
// The fixed codes and their labels (the data table, kept apart from the lookup).
const std::vector<IntentLabel>& intentLabelTable();

}  // namespace ombrivel
