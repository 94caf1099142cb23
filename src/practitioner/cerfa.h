#pragma once
// The practitioner's library of official forms and procedures (MDPH, CPAM, CAF, APA,
// retirement, occupational medicine): constant data compiled in, searched by folded
// substring so a chip, a family button or free text find the same forms.
#include <optional>
#include <string>
#include <vector>

#include "core/record_fields.h"

namespace ombrivel {

struct CerfaForm {
  std::string id;           // kebab case, unique
  std::string category;     // one of cerfaFamilies()
  std::string name;
  std::string cerfa;        // the form's reference, or a phrase when there is no national form
  std::string organization;
  std::string versionDate;  // how current the version is
  std::string status;       // "à jour" or "à vérifier"
  std::string description;
  std::vector<std::string> tags;
  std::optional<std::string> url;  // the official page; only the two national MDPH forms have one
  std::vector<std::string> difficultFields;
  std::string aiHelp;
};
OMBRIVEL_RECORD(CerfaForm, id, category, name, cerfa, organization, versionDate, status, description, tags, url,
                difficultFields, aiHelp)

// The 19 forms in catalogue order.
const std::vector<CerfaForm>& cerfaCatalogue();

// The eight families, in display order; every form's category is one of them.
const std::vector<std::string>& cerfaFamilies();

// The queries offered as chips above the search box, in order.
const std::vector<std::string>& cerfaSearchChips();

// A folded query that widens to related words when it is exactly `key`.
struct CerfaKeyExpansion {
  std::string key;
  std::vector<std::string> terms;  // folded; the key itself first
};

// The six family keys (mdph, caf, cpam, retraite, recours, aidant) and their terms.
const std::vector<CerfaKeyExpansion>& cerfaKeyExpansions();

// The form with that id, else the first form of the catalogue, so a stale selection
// still shows a form.
const CerfaForm& findCerfaForm(const std::string& id);

// The forms whose folded text (name, cerfa, organization, category, description, tags,
// difficult fields, joined by blanks) contains the folded query as one string, or one
// of its key's terms when the folded query is exactly a family key. Catalogue order;
// an empty folded query gives the whole catalogue. Several words therefore match only
// where they stand side by side.
std::vector<CerfaForm> searchCerfaForms(const std::string& query);

}  // namespace ombrivel
