#pragma once
// What a screen may read while drawing: the state, and the few facts of the local
// settings store that screens show (whether an encrypted vault is stored, whether the
// one a restore replaced is kept).
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "app/app_state.h"
#include "app/html.h"

namespace ombrivel {

struct DossierScore;

struct View {
  const AppState& state;
  bool storedVault = false;
  bool replacedVault = false;  // a restore's replaced envelope is kept (a way back exists)
  bool pro() const { return state.role == Role::pro; }
  // The open dossier's assessment (kept in the state's memo like every result below).
  const DossierScore& score() const;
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

// The whole content of the application root.
std::string drawPage(const View& view);
// The screen of one section (public or with a vault open).
Html drawSection(const View& view, const std::string& section);

}  // namespace ombrivel
