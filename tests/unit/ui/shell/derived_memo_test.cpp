// What screens derive from the vault is computed once per vault revision: redrawing an
// unchanged dossier computes nothing, and every change of its documents is seen at the
// next drawing (a stale screen is a fault).
#include "support/app_fixture.h"

namespace ombrivel {
namespace {
using testing::Launch;
using testing::TempDir;

Json fileMeta(const std::string& name, std::size_t size) {
  return Json{{"name", name}, {"type", "text/plain"}, {"size", static_cast<double>(size)}};
}

TEST(DerivedMemo, UnchangedVaultComputesNothingAndEveryChangeIsSeen) {
  TempDir dir;
  Launch l(dir.path());
  l.action("unlockOrCreate", Json{{"password", "correct horse"}});
  l.input("consent.localAnalysisAccepted", "true");
  const std::string note = "Note personnelle sans objet particulier.";
  l.ui.fileBytes = {note};
  l.action("importFiles", Json{{"files", Json::array({fileMeta("note.txt", note.size())})}});
  const AppState& s = l.app.state();

  l.section("dossier");
  const std::uint64_t computed = s.derived.computations();
  ASSERT_GT(computed, 0u);
  l.section("dossier");
  l.section("home");
  l.section("dossier");
  EXPECT_EQ(s.derived.computations(), computed) << "an unchanged vault was analysed again";
  EXPECT_FALSE(l.htmlHas("Refus de la prestation"));

  // The text review (an action that edits a document in place): the next drawing reads it.
  const std::string letter =
      "Notification MDPH. Refus de la prestation de compensation du handicap. Vous pouvez former un recours "
      "dans un délai de deux mois.";
  l.ui.promptAnswers = {letter};
  l.action("reviewDocument", Json{{"id", s.vault->documents.at(0).id}});
  EXPECT_GT(s.derived.computations(), computed);
  EXPECT_TRUE(l.htmlHas("Refus de la prestation")) << "the dossier screen still shows the text before review";

  // A document added by hand in the state, as any new code path would: without
  // documentsChanged the screen would be stale, with it the new letter is there.
  DossierDocument added;
  added.id = "ajout";
  added.name = "courrier-cpam.pdf";
  added.ocrText = "La CPAM vous informe de la fin de vos indemnités journalières.";
  l.app.state().vault->documents.insert(l.app.state().vault->documents.begin(), added);
  documentsChanged(l.app.state());
  l.section("dossier");
  EXPECT_TRUE(l.htmlHas("courrier-cpam.pdf"));
}

}  // namespace
}  // namespace ombrivel
