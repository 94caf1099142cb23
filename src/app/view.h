#pragma once
// What a screen may read while drawing: the state, and the few facts of the local
// settings store that screens show (whether an encrypted vault is stored, whether the
// one a restore replaced is kept).
#include <memory>

#include "app/app_state.h"
#include "app/html.h"

namespace ombrivel {

struct DossierScore;

struct View {
  const AppState& state;
  bool storedVault = false;
  bool replacedVault = false;  // a restore's replaced envelope is kept (a way back exists)
  bool pro() const { return state.role == Role::pro; }
  // The open dossier's assessment, computed on first use and kept for the rest of the
  // drawing, so the home cards and the screen below them share one computation.
  const DossierScore& score() const;
  mutable std::shared_ptr<const DossierScore> scoreMemo;
};

// The whole content of the application root.
std::string drawPage(const View& view);
// The screen of one section (public or with a vault open).
Html drawSection(const View& view, const std::string& section);

}  // namespace ombrivel
