/*
 * Looks up forms in the constant catalogue, by id or by text. A search folds the query, widens it
 * if it is a family key, and tests the resulting terms against text folded in advance for each
 * form. Those texts are paired with the forms by index alone.
 */
#include "practitioner/cerfa.h"

#include <algorithm>

#include "core/text/fold.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(CerfaForm)

namespace {

// Each form's searched text, folded once: the catalogue never changes.
const std::vector<std::string>& foldedCatalogueTexts() {
  // Built on the first search that needs it, one entry per form without skipping any, so that
  // index i means the same form in both lists.
  static const std::vector<std::string> kTexts = [] {
    std::vector<std::string> texts;
    for (const CerfaForm& f : cerfaCatalogue()) {
      std::string text = f.name + " " + f.cerfa + " " + f.organization + " " + f.category + " " + f.description;
      for (const std::string& tag : f.tags) text += " " + tag;
      for (const std::string& field : f.difficultFields) text += " " + field;
      texts.push_back(foldText(text));
    }
    return texts;
  }();
  return kTexts;
}

std::vector<std::string> searchTerms(const std::string& folded) {
  std::vector<std::string> terms = {folded};
  for (const CerfaKeyExpansion& e : cerfaKeyExpansions()) {
    // The comparison is on the whole query: "mdph" is widened, while "dossier mdph" stays a single
    // term.
    if (e.key == folded) terms.insert(terms.end(), e.terms.begin(), e.terms.end());
  }
  return terms;
}

}  // namespace

const CerfaForm& findCerfaForm(const std::string& id) {
  const std::vector<CerfaForm>& forms = cerfaCatalogue();
  auto it = std::find_if(forms.begin(), forms.end(), [&](const CerfaForm& f) { return f.id == id; });
  // The fallback relies on the catalogue holding at least one form.
  return it != forms.end() ? *it : forms.front();
}

std::vector<CerfaForm> searchCerfaForms(const std::string& query) {
  const std::string folded = foldText(query);
  const std::vector<CerfaForm>& forms = cerfaCatalogue();
  if (folded.empty()) return forms;
  const std::vector<std::string> terms = searchTerms(folded);
  const std::vector<std::string>& texts = foldedCatalogueTexts();
  std::vector<CerfaForm> found;
  for (size_t i = 0; i < forms.size(); ++i) {
    const std::string& text = texts[i];
    // One matching term is enough, and a form is added once however many terms it contains.
    if (std::any_of(terms.begin(), terms.end(), [&](const std::string& t) { return text.find(t) != std::string::npos; }))
      found.push_back(forms[i]);
  }
  return found;
}

}  // namespace ombrivel
