// What the page receives for each event: the drawing only when the event drew, so a
// field being typed in is never overwritten by a stale drawing.
#include <gtest/gtest.h>

#include "host/session.h"
#include "support/temp_dir.h"
#include "vault/settings_store.h"

namespace ombrivel {
namespace {

TEST(Session, SendsTheDrawingOnlyWhenTheEventDrew) {
  testing::TempDir dir;
  SettingsStore store(dir.file("settings.sqlite3"));
  Session session(store);
  struct Step {
    Json event;
    bool drawing;
  };
  const Step steps[] = {
      {Json{{"type", "start"}}, true},
      {Json{{"type", "input"}, {"field", "certificateDraftText"}, {"value", "Texte relu."}}, false},
      {Json{{"type", "action"}, {"action", "actionQuiNExistePas"}}, false},
      {Json{{"type", "section"}, {"section", "certificate"}}, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.event.dump());
    const Json reply = session.post(s.event);
    EXPECT_EQ(reply.contains("html"), s.drawing);
    EXPECT_TRUE(reply["done"].get<bool>());
  }
}

}  // namespace
}  // namespace ombrivel
