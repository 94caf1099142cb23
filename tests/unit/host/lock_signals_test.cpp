// logind's word reaches the lock: a bus of the test's own stands for the system bus,
// and the test plays logind on it (owns its name, answers GetSessionByPID, sends
// PrepareForSleep and this session's Lock). Strangers and other sessions are not heard.
#include "host/lock_signals.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace ombrivel {
namespace {

// The fake logind names this path for whatever process is asked about, so a Lock sent from it
// counts as this session's, while the one from "_32" further down belongs to another session.
constexpr const char* kOwnSession = "/org/freedesktop/login1/session/_31";

// GDBus checks calls and replies against these signatures, so the handler below must answer with
// exactly one object path, "(o)".
const char* kManagerXml =
    "<node><interface name='org.freedesktop.login1.Manager'>"
    "<method name='GetSessionByPID'><arg type='u' direction='in'/><arg type='o' direction='out'/></method>"
    "</interface></node>";

struct Heard {
  std::mutex mu;
  std::vector<std::string> reasons;
  // Returns a copy and leaves the list as it was: reasons pile up across calls until the test's
  // `forget` clears them.
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> lock(mu);
    return reasons;
  }
};

// A dbus-daemon of the test's own; skipped where none is installed.
struct PrivateBus {
  // Stays 0 when the spawn fails, which the destructor must check: kill(0, ...) would signal the
  // test's whole process group.
  GPid pid = 0;
  std::string address;
  PrivateBus() {
    // With --nofork the daemon keeps the pid that the spawn reports, and the address goes to
    // standard output, the one stream read back through a pipe.
    const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr};
    gint out = -1;
    if (!g_spawn_async_with_pipes(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                                  &pid, nullptr, &out, nullptr, nullptr))
      return;
    GIOChannel* channel = g_io_channel_unix_new(out);
    gchar* line = nullptr;
    // Blocks until the daemon prints its address. The line comes with its newline, hence the
    // strip, and is copied into the string before it is freed.
    if (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) == G_IO_STATUS_NORMAL && line)
      address = g_strstrip(line);
    g_free(line);
    g_io_channel_shutdown(channel, FALSE, nullptr);
    g_io_channel_unref(channel);
  }
  ~PrivateBus() {
    if (pid) kill(pid, SIGTERM);
    if (pid) g_spawn_close_pid(pid);
  }
};

// Gives null on failure. The message bus flag makes GDBus say Hello and get a unique name, without
// which the bus would route nothing for this connection. The caller owns the reference.
GDBusConnection* connect(const std::string& address) {
  return g_dbus_connection_new_for_address_sync(
      address.c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
}

// Broadcasts, as no destination is given. A floating `args` is consumed, so each call needs a new
// variant. The flush sends the signal out before the wait that follows.
void emit(GDBusConnection* from, const char* path, const char* interface, const char* member, GVariant* args) {
  g_dbus_connection_emit_signal(from, nullptr, path, interface, member, args, nullptr);
  g_dbus_connection_flush_sync(from, nullptr, nullptr);
}

// Runs the test's context (logind's answers) until `done` or five seconds.
template <class F>
bool until(GMainContext* context, F done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    // Never blocks: it drains what is ready and returns, so the time limit holds even when nothing
    // arrives.
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_usleep(20000);
  }
  // One last look, for a condition that came true during the final sleep.
  return done();
}

TEST(LockSignals, LogindsSleepAndThisSessionsLockLockTheVault) {
  PrivateBus bus;
  if (bus.address.empty()) GTEST_SKIP() << "no dbus-daemon here";
  setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address.c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ombrivel-test-bus", 1);

  GMainContext* context = g_main_context_new();
  // Must come before the object is registered: GDBus runs its handler in the context that is the
  // thread's default at that moment, and `until` iterates this one.
  g_main_context_push_thread_default(context);
  GDBusConnection* logind = connect(bus.address);
  GDBusConnection* stranger = connect(bus.address);
  ASSERT_TRUE(logind && stranger);
  // Owning the name is all that sets this connection apart from `stranger`, which later sends the
  // same signals.
  GVariant* owned = g_dbus_connection_call_sync(logind, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "RequestName",
                                                g_variant_new("(su)", "org.freedesktop.login1", 4u), nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  ASSERT_TRUE(owned);
  g_variant_unref(owned);
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kManagerXml, nullptr);
  static const GDBusInterfaceVTable vtable = {
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
         GDBusMethodInvocation* call, gpointer) {
        g_dbus_method_invocation_return_value(call, g_variant_new("(o)", kOwnSession));
      },
      nullptr, nullptr, {}};
  guint object = g_dbus_connection_register_object(logind, "/org/freedesktop/login1", node->interfaces[0], &vtable,
                                                   nullptr, nullptr, nullptr);
  ASSERT_NE(object, 0u);

  Heard heard;
  auto listener = LockSignals::start([&heard](const std::string& reason) {
    std::lock_guard<std::mutex> lock(heard.mu);
    heard.reasons.push_back(reason);
  });
  auto forget = [&] {
    std::lock_guard<std::mutex> lock(heard.mu);
    heard.reasons.clear();
  };
  // What one signal alone brings, once the listener is known to hear.
  auto after = [&](GDBusConnection* from, const char* path, const char* interface, const char* member, GVariant* args) {
    forget();
    emit(from, path, interface, member, args);
    // The condition is never true, so this waits the full 400 ms. That gives an unwanted or a
    // second reason time to show up.
    until(context, [] { return false; }, std::chrono::milliseconds(400));
    return heard.take();
  };
  const char* manager = "/org/freedesktop/login1";
  const char* managerInterface = "org.freedesktop.login1.Manager";
  const char* sessionInterface = "org.freedesktop.login1.Session";

  // Sent again until the listener has joined the bus and asked for its session.
  ASSERT_TRUE(until(context, [&] {
    // The signal is sent from inside the condition, so it is repeated about every 20 ms until a
    // first reason is heard.
    if (!heard.take().empty()) return true;
    emit(logind, manager, managerInterface, "PrepareForSleep", g_variant_new("(b)", TRUE));
    return false;
  }));
  EXPECT_EQ(heard.take()[0], "sleep");
  ASSERT_TRUE(until(context, [&] {
    // The "sleep" reasons from the loop above are still in the list, so "screen" is searched for
    // rather than expected first.
    const auto reasons = heard.take();
    if (std::find(reasons.begin(), reasons.end(), "screen") != reasons.end()) return true;
    emit(logind, kOwnSession, sessionInterface, "Lock", nullptr);
    return false;
  })) << "this session's Lock was never heard";

  using Reasons = std::vector<std::string>;
  EXPECT_EQ(after(logind, manager, managerInterface, "PrepareForSleep", g_variant_new("(b)", TRUE)), Reasons{"sleep"});
  EXPECT_EQ(after(logind, kOwnSession, sessionInterface, "Lock", nullptr), Reasons{"screen"});
  // Waking up locks nothing; nor does another session's Lock.
  EXPECT_EQ(after(logind, manager, managerInterface, "PrepareForSleep", g_variant_new("(b)", FALSE)), Reasons{});
  EXPECT_EQ(after(logind, "/org/freedesktop/login1/session/_32", sessionInterface, "Lock", nullptr), Reasons{});
  // Somebody else on the bus saying the same is not logind.
  EXPECT_EQ(after(stranger, manager, managerInterface, "PrepareForSleep", g_variant_new("(b)", TRUE)), Reasons{});
  EXPECT_EQ(after(stranger, kOwnSession, sessionInterface, "Lock", nullptr), Reasons{});

  // Goes first, while `heard`, which its callback writes to, and the fake logind still exist.
  listener.reset();
  g_dbus_connection_unregister_object(logind, object);
  g_dbus_node_info_unref(node);
  g_object_unref(stranger);
  g_object_unref(logind);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
}

TEST(LockSignals, WithoutAnyBusItStartsAndStopsQuietly) {
  setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/ombrivel-system-bus", 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ombrivel-test-bus", 1);
  int calls = 0;
  const auto started = std::chrono::steady_clock::now();
  auto listener = LockSignals::start([&calls](const std::string&) { ++calls; });
  // Leaves the listener time to try the missing sockets before it is stopped.
  g_usleep(200000);
  listener.reset();
  // The limit includes the 200 ms pause, so starting and stopping together have about 2.8 s.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace ombrivel
