#pragma once
// What a screen may read while drawing: the state, and the few facts of the local
// settings store that screens show (whether an encrypted vault is stored, whether the
// one a restore replaced is kept).
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "ui/shell/app_state.h"
#include "ui/shell/html.h"

namespace ombrivel {

struct View {
  const AppState& state;
  bool storedVault = false;
  bool replacedVault = false;  // a restore's replaced envelope is kept (a way back exists)
  bool pro() const { return state.role == Role::pro; }
  // What `compute()` derives from the open vault (and the day), computed once per vault
  // revision: screens read it instead of running the engines at each drawing.
  template <class F, class T = std::decay_t<std::invoke_result_t<F&>>>
  const T& derived(const char* slot, F&& compute) const {
    return state.derived.get<T>(state.vaultRevision, today(), slot, std::forward<F>(compute));
  }
  // The current date (UTC, yyyy-mm-dd), read once per drawing.
  const std::string& today() const;
  mutable std::string day;
};

// The element that holds the section, which a printable report takes the place of.
inline constexpr const char* kSectionArea = "section-area";
// The title of the person's dossier cards, where a dossier just opened lands the focus.
inline constexpr const char* kOpenedDossierHeading = "opened-dossier";
Html drawSectionArea(const Html& inner);

// The polite live region that says what the last action did. Each message is a new
// element inside it: WebKitGTK tells the accessibility bus about a child added to a
// live region, not about a text changed in place, so a screen reader hears only that.
Html drawStatusLine(const std::string& message, const std::string& cssClass);

}  // namespace ombrivel
