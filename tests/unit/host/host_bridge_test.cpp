// The bridge refuses malformed host-command arguments before any command runs.
#include <gtest/gtest.h>

#include "host/host_commands.h"

namespace ombrivel {
namespace {

TEST(HostBridge, RefusesMalformedArgumentsBeforeRunning) {
  const Json good{{"sessionId", "s"}, {"oneTimeToken", "t"}, {"ttlSeconds", 300}, {"payloadSizeLimitMb", 8}};
  struct Case {
    const char* what;
    const char* key;
    Json value;
    bool erase;
  } cases[] = {
      {"fractional", "ttlSeconds", 2.5, false},
      {"negative", "ttlSeconds", -1, false},
      {"text for a number", "payloadSizeLimitMb", "8", false},
      {"null", "sessionId", nullptr, false},
      {"number for a text", "oneTimeToken", 42, false},
      {"missing", "sessionId", nullptr, true},
  };
  for (const auto& c : cases) {
    Json args = good;
    if (c.erase) args.erase(c.key);
    else args[c.key] = c.value;
    HostReply r = invokeHostCommand("start_local_qr_receiver", args);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.error.rfind("Commande refusee", 0), 0u) << c.what << ": " << r.error;
  }
  EXPECT_EQ(invokeHostCommand("fetch_update_manifest", Json{{"urls", Json::array({"a", 1})}}).error.rfind(
                "Commande refusee", 0),
            0u);
  EXPECT_EQ(invokeHostCommand("rm_rf", Json::object()).error, "Commande inconnue : rm_rf.");
}

TEST(HostBridge, AcceptsWellFormedArgumentsAndOptionalFileName) {
  // Well-formed calls pass the bridge and reach the command (the update commands say
  // plainly that they are not available in this build; the receiver refuses the short
  // token with its own sentence).
  HostReply r = invokeHostCommand("download_update_installer", Json{{"url", "https://exemple.test/a.exe"}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.find("Commande refusee"), std::string::npos) << r.error;
  r = invokeHostCommand("start_local_qr_receiver",
                        Json{{"sessionId", "s"}, {"oneTimeToken", "t"}, {"ttlSeconds", 300.0}, {"payloadSizeLimitMb", 0}});
  EXPECT_EQ(r.error.find("Commande refusee"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace ombrivel
