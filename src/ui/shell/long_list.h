#pragma once
// Long lists and tables of a large dossier draw a first batch, with buttons for the next
// batch and for the whole list: a window takes longer than a frame to lay out a thousand
// rows, and the first ones are the ones read first. How much of each list is shown is
// kept in AppState (a redraw or a return to the screen keeps it; another vault starts
// again at the first batch).
#include <cstddef>
#include <string>

#include "ui/shell/action_table.h"
#include "ui/shell/app_state.h"
#include "ui/shell/html.h"

namespace ombrivel {

struct LongList {
  const char* id;         // its key in AppState::listItemsShown, and in the page's ids
  std::size_t batch;      // items drawn at first; each "next" button adds as many
  const char* items;      // what an item is, in the plural: "alertes"
  bool feminine;          // the agreement of `items`
};

// "Alertes IA": the deadlines and the assessment's alerts.
inline constexpr LongList kAlertsList{"alertes", 50, "alertes", true};
// "Lecture documentaire profonde" on the dossier screen (the vault screen's own table
// pages by a hundred).
inline constexpr LongList kDeepReadingList{"lecture-documents", 50, "documents", false};
// "Certificats et pièces médicales" on the certificate screen.
inline constexpr LongList kMedicalPiecesList{"pieces-medicales", 50, "pièces", true};

// How many of the list's `total` items are drawn now.
std::size_t listItemsShown(const AppState& state, const LongList& list, std::size_t total);

// The id of item `index` when it opens a further batch ("" otherwise): the "next" and
// "all" buttons give it the focus, so the keyboard and the screen reader go on from
// the first item they revealed. The item carries it with tabindex="-1".
std::string listItemAnchor(const LongList& list, std::size_t index);

// Under a list cut short: "50 alertes affichées sur 1581." and the two buttons; nothing
// once every item is shown.
Html drawListMore(const LongList& list, std::size_t shown, std::size_t total);

// "showMoreItems" and "showAllItems", with the list's id as argument.
void registerLongListActions(ActionTable& table);

}  // namespace ombrivel
