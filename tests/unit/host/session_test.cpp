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

// The navigation log is stored after the answer rather than before it, and still
// stored: the next message (or the session's end) finds it in the settings store.
TEST(Session, StoresTheNavigationLogOnceTheAnswerIsOut) {
  testing::TempDir dir;
  {
    SettingsStore store(dir.file("settings.sqlite3"));
    Session session(store);
    session.post(Json{{"type", "start"}});
    const Json reply = session.post(Json{{"type", "section"}, {"section", "rights"}});
    ASSERT_TRUE(reply.contains("navLog"));
    const std::string last = reply["navLog"].back().get<std::string>();
    session.post(Json{{"type", "section"}, {"section", "help"}});  // runs after the first log's write
    const std::optional<std::string> stored = store.get("ombrivel.nav.debug");
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(stored->find(last), std::string::npos);
  }
  SettingsStore again(dir.file("settings.sqlite3"));
  const std::optional<std::string> kept = again.get("ombrivel.nav.debug");
  ASSERT_TRUE(kept.has_value());
  EXPECT_NE(kept->find("\"normalized\":\"help\""), std::string::npos) << "the last event's log, written before the end";
}

}  // namespace
}  // namespace ombrivel
