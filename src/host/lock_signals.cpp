#include "host/lock_signals.h"

#include <gio/gio.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace ombrivel {

struct LockSignals::State {
  OnLock onLock;
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  std::thread thread;
  // Owned by the listener's thread.
  std::vector<std::pair<GDBusConnection*, guint>> subscriptions;
  GDBusConnection* session = nullptr;
  GDBusConnection* system = nullptr;
  GCancellable* cancel = nullptr;
};

namespace {

using State = LockSignals::State;

// ActiveChanged(true): the screen saver came on, which locks the session.
void onScreenSaver(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                   gpointer data) {
  gboolean active = FALSE;
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
  g_variant_get(parameters, "(b)", &active);
  if (active) static_cast<State*>(data)->onLock("screen");
}

// PrepareForSleep(true) comes before the sleep, PrepareForSleep(false) after the wake.
void onPrepareForSleep(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                       gpointer data) {
  gboolean sleeping = FALSE;
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
  g_variant_get(parameters, "(b)", &sleeping);
  if (sleeping) static_cast<State*>(data)->onLock("sleep");
}

void onSessionLock(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer data) {
  static_cast<State*>(data)->onLock("screen");
}

void subscribe(State& s, GDBusConnection* bus, const char* sender, const char* interface, const char* member,
               const char* path, GDBusSignalCallback callback) {
  guint id = g_dbus_connection_signal_subscribe(bus, sender, interface, member, path, nullptr,
                                                G_DBUS_SIGNAL_FLAGS_NONE, callback, &s, nullptr);
  s.subscriptions.emplace_back(bus, id);
}

// logind's Lock is sent to one session's object: this process's own.
void onOwnSession(GObject* source, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (!reply) {
    // Not in a logind session (a service, a container): sleep still locks.
    g_clear_error(&error);
    return;
  }
  auto& s = *static_cast<State*>(data);
  const gchar* path = nullptr;
  g_variant_get(reply, "(&o)", &path);
  subscribe(s, s.system, "org.freedesktop.login1", "org.freedesktop.login1.Session", "Lock", path, onSessionLock);
  g_variant_unref(reply);
}

// GLib would start a bus of its own (dbus-launch) for a process that has none; a bus
// nobody else is on tells nothing, so none is asked for then.
bool sessionBusExpected() {
  if (g_getenv("DBUS_SESSION_BUS_ADDRESS")) return true;
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime && std::filesystem::exists(std::string(runtime) + "/bus", ec);
}

void listen(State& s) {
  GError* error = nullptr;
  if (sessionBusExpected()) {
    s.session = g_bus_get_sync(G_BUS_TYPE_SESSION, s.cancel, &error);
    if (s.session) {
      // Any sender: a screen saver signals from its own connection, whatever name it owns;
      // the worst a stranger on the bus can do with it is lock the vault.
      for (const char* interface : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"})
        subscribe(s, s.session, nullptr, interface, "ActiveChanged", nullptr, onScreenSaver);
    }
    g_clear_error(&error);
  }
  // Only logind may own its name on the system bus: its signals are checked by sender.
  s.system = g_bus_get_sync(G_BUS_TYPE_SYSTEM, s.cancel, &error);
  g_clear_error(&error);
  if (s.system) {
    subscribe(s, s.system, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
              "/org/freedesktop/login1", onPrepareForSleep);
    g_dbus_connection_call(s.system, "org.freedesktop.login1", "/org/freedesktop/login1",
                           "org.freedesktop.login1.Manager", "GetSessionByPID",
                           g_variant_new("(u)", static_cast<guint32>(getpid())), G_VARIANT_TYPE("(o)"),
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, s.cancel, onOwnSession, &s);
  }
}

}  // namespace

LockSignals::LockSignals(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<LockSignals> LockSignals::start(OnLock onLock) {
  auto state = std::make_unique<State>();
  state->onLock = std::move(onLock);
  state->context = g_main_context_new();
  state->loop = g_main_loop_new(state->context, FALSE);
  state->cancel = g_cancellable_new();
  State* s = state.get();
  s->thread = std::thread([s] {
    g_main_context_push_thread_default(s->context);
    listen(*s);
    g_main_loop_run(s->loop);
    for (auto& [bus, id] : s->subscriptions) g_dbus_connection_signal_unsubscribe(bus, id);
    s->subscriptions.clear();
    // A call still in flight ends, cancelled, before the context goes.
    while (g_main_context_iteration(s->context, FALSE)) {
    }
    g_clear_object(&s->session);
    g_clear_object(&s->system);
    g_main_context_pop_thread_default(s->context);
  });
  return std::unique_ptr<LockSignals>(new LockSignals(std::move(state)));
}

LockSignals::~LockSignals() {
  g_cancellable_cancel(state_->cancel);
  g_main_context_invoke(state_->context, [](gpointer loop) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
  }, state_->loop);
  // Queued on the listener's context: a loop not running yet quits as soon as it runs.
  state_->thread.join();
  g_main_loop_unref(state_->loop);
  g_main_context_unref(state_->context);
  g_object_unref(state_->cancel);
}

}  // namespace ombrivel
