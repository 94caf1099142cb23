// The desktop face: one GTK window holding a WebKitGTK web view. The page is served
// from the compiled-in files over the ombrivel:// scheme, and a script-message handler
// with replies carries the bridge. Page events run on the interface thread; the GTK
// main loop only carries messages, so the window never freezes during long work.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "core/embedded.h"
#include "core/secure_memory.h"
#include "host/given_file.h"
#include "host/host_commands.h"
#include "host/instance_lock.h"
#include "host/lock_signals.h"
#include "host/options.h"
#include "host/page_assets.h"
#include "host/session.h"
#include "host/update_install.h"
#include "host/update_service.h"
#include "vault/settings_store.h"

namespace ombrivel {
namespace {

struct Shell {
  GtkApplication* app = nullptr;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  Session* session = nullptr;
  bool hostAvailable = true;
  bool exitAfterFirstDraw = false;
  bool firstPageServed = false;  // the start-up's page, which carries the first drawing
  std::string printToFile;  // desktop tests only (with automation)
  std::chrono::steady_clock::time_point started;
  // Files opened with the program, waiting for the page to ask for them: the page
  // must run their event itself, since only it can show the questions that follow.
  std::deque<std::string> givenFiles;
  bool pageDrawn = false;  // the page has drawn once and can take events
};

Shell gShell;

void serveScheme(WebKitURISchemeRequest* request, gpointer) {
  const gchar* path = webkit_uri_scheme_request_get_path(request);
  const std::string wanted = path ? path : "/";
  // The page of the start-up carries the lock screen itself (the session is idle then, so
  // asking it here holds the window a few milliseconds only); its scripts still send their
  // own "start", which draws the same page again and brings the effects.
  std::optional<FirstDrawing> first;
  if (!gShell.firstPageServed && gShell.session && (wanted == "/" || wanted == "/index.html")) {
    gShell.firstPageServed = true;
    first = firstDrawingOf(gShell.session->post(Json{{"type", "start"}, {"pageHost", ""}, {"pagePort", 0}}));
  }
  auto asset = pageAsset(wanted, "", gShell.hostAvailable, first ? &*first : nullptr);
  if (!asset) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Fichier introuvable");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  gsize size = asset->body.size();
  GBytes* bytes = g_bytes_new(asset->body.data(), size);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  // WebKit wants the bare media type here; the charset is UTF-8 throughout.
  std::string type = asset->contentType.substr(0, asset->contentType.find(';'));
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", contentSecurityPolicy());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  // With explicit headers WebKit takes the media type from them, not from the response.
  soup_message_headers_append(headers, "Content-Type", asset->contentType.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void showError(const std::string& message) {
  GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(gShell.window), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_OK, "%s", message.c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

// Exports leave through a native save dialog, opened on the user's download folder.
void saveDownload(const Json& effect) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Enregistrer le fichier", GTK_WINDOW(gShell.window),
                                                  GTK_FILE_CHOOSER_ACTION_SAVE, "_Annuler", GTK_RESPONSE_CANCEL,
                                                  "_Enregistrer", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  gtk_file_chooser_set_current_folder(chooser, downloads ? downloads : g_get_home_dir());
  gtk_file_chooser_set_current_name(chooser, jsonText(effect, "fileName", "ombrivel.txt").c_str());
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    gchar* file = gtk_file_chooser_get_filename(chooser);
    std::string content = jsonText(effect, "content");
    GError* error = nullptr;
    if (file && !g_file_set_contents(file, content.data(), static_cast<gssize>(content.size()), &error)) {
      std::string detail = error ? error->message : "erreur inconnue";
      if (error) g_error_free(error);
      gtk_widget_destroy(dialog);
      g_free(file);
      showError("Enregistrement du fichier impossible. Détail : " + detail);
      return;
    }
    g_free(file);
  }
  gtk_widget_destroy(dialog);
}

struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  std::string text;
};

gboolean deliverReply(gpointer data) {
  std::unique_ptr<PendingReply> pending(static_cast<PendingReply*>(data));
  Json step = Json::parse(pending->text, nullptr, false);
  if (step.is_object() && step.contains("effects") && step["effects"].is_array()) {
    Json kept = Json::array();
    for (auto& effect : step["effects"]) {
      if (jsonText(effect, "type") == "download") saveDownload(effect);
      else kept.push_back(std::move(effect));
    }
    step["effects"] = std::move(kept);
    pending->text = step.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  JSCValue* value = jsc_value_new_string(pending->context, pending->text.c_str());
  webkit_script_message_reply_return_value(pending->reply, value);
  g_object_unref(value);
  webkit_script_message_reply_unref(pending->reply);
  g_object_unref(pending->context);
  return G_SOURCE_REMOVE;
}

// "Imprimer / enregistrer en PDF": WebKitGTK's print operation over the page as it
// stands, with the system print dialog, from which the person prints or saves a PDF.
// Under test automation with a file named, the PDF is written there without a dialog.
void printPage() {
  WebKitPrintOperation* operation = webkit_print_operation_new(gShell.view);
  if (gShell.printToFile.empty()) {
    webkit_print_operation_run_dialog(operation, GTK_WINDOW(gShell.window));
  } else {
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gchar* uri = g_filename_to_uri(gShell.printToFile.c_str(), nullptr, nullptr);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
    webkit_print_operation_print(operation);
  }
  g_object_unref(operation);
}

// Asks the page to post one "host" event, which the shell answers with the next file
// waiting. A page still loading has no hook yet: its first drawing asks again.
void askPageForGivenFile() {
  if (!gShell.pageDrawn || !gShell.view) return;
  webkit_web_view_evaluate_javascript(gShell.view, "window.ombrivelHostEvent && window.ombrivelHostEvent()", -1,
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

gboolean onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  char* raw = jsc_value_to_string(value);
  std::string text = raw ? raw : "";
  // The message may carry the master password: no copy of it outlives the parse.
  if (raw) explicit_bzero(raw, text.size());
  g_free(raw);
  Json message = parseUntrustedJson(text);
  wipeString(text);
  scrubStack();
  if (message.is_discarded() || !message.is_object()) {
    webkit_script_message_reply_return_error_message(reply, "Message invalide.");
    return TRUE;
  }
  const std::string type = jsonText(message, "type");
  if (type == "print") {
    printPage();
    JSCValue* nothing = jsc_value_new_null(jsc_value_get_context(value));
    webkit_script_message_reply_return_value(reply, nothing);
    g_object_unref(nothing);
    return TRUE;
  }
  if (type == "drawn") {
    gShell.pageDrawn = true;
    for (std::size_t i = 0; i < gShell.givenFiles.size(); ++i) askPageForGivenFile();
    if (gShell.exitAfterFirstDraw) {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                      gShell.started).count();
      std::cout << "first-draw-ms " << ms << std::endl;
      g_application_quit(G_APPLICATION(gShell.app));
    }
    JSCValue* nothing = jsc_value_new_null(jsc_value_get_context(value));
    webkit_script_message_reply_return_value(reply, nothing);
    g_object_unref(nothing);
    return TRUE;
  }
  auto* pending = new PendingReply{webkit_script_message_reply_ref(reply),
                                   JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))), ""};
  if (type == "invoke") {
    // Host commands are answered on the main thread, as the shell answers them.
    HostReply r = invokeHostCommand(jsonText(message, "command"), message.value("args", Json::object()));
    Json out = r.ok ? Json{{"ok", true}, {"value", r.value}} : Json{{"ok", false}, {"error", r.error}};
    pending->text = out.dump();
    deliverReply(pending);
    return TRUE;
  }
  if (type == "host") {
    if (gShell.givenFiles.empty()) {
      pending->text = R"({"done":true,"effects":[]})";
      deliverReply(pending);
      return TRUE;
    }
    std::string path = std::move(gShell.givenFiles.front());
    gShell.givenFiles.pop_front();
    // Read on the event's own thread: a large file does not hold the window.
    std::thread([path = std::move(path), pending] {
      pending->text =
          gShell.session->post(givenFileEvent(path)).dump(-1, ' ', false, Json::error_handler_t::replace);
      g_idle_add(deliverReply, pending);
    }).detach();
    return TRUE;
  }
  std::thread([message = std::move(message), pending]() mutable {
    pending->text =
        gShell.session->post(std::move(message)).dump(-1, ' ', false, Json::error_handler_t::replace);
    g_idle_add(deliverReply, pending);
  }).detach();
  return TRUE;
}

void setWindowIcon(GtkWindow* window) {
  auto png = readEmbeddedWeb("/ombrivel-logo.png");
  if (!png) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png->data()), png->size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader);
    if (icon) gtk_window_set_icon(window, icon);
  }
  g_object_unref(loader);
}

// External links open in the person's browser, never inside the application window.
// The page's alert, confirm and prompt. WebKitGTK draws its own inside the view, where
// the accessibility bus does not reach (a screen reader hears no question) and whose
// buttons and title (a script address) do not speak French; a GTK dialog of the
// window's own is read out, takes the focus, and answers with Enter or Escape.
struct PageQuestion {
  WebKitScriptDialog* dialog;
  GtkWidget* entry;  // prompts only
};

void onPageQuestionAnswered(GtkDialog* box, gint response, gpointer data) {
  std::unique_ptr<PageQuestion> question(static_cast<PageQuestion*>(data));
  const bool accepted = response == GTK_RESPONSE_OK;
  switch (webkit_script_dialog_get_dialog_type(question->dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(question->dialog, accepted);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      // Left unset, the page's prompt answers null, as a cancelled one does.
      if (accepted) webkit_script_dialog_prompt_set_text(question->dialog, gtk_entry_get_text(GTK_ENTRY(question->entry)));
      break;
    default:
      break;
  }
  webkit_script_dialog_close(question->dialog);
  webkit_script_dialog_unref(question->dialog);
  gtk_widget_destroy(GTK_WIDGET(box));
}

gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  const char* message = webkit_script_dialog_get_message(dialog);
  GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(gShell.window),
                                          GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                          type == WEBKIT_SCRIPT_DIALOG_ALERT ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION,
                                          GTK_BUTTONS_NONE, "%s", message ? message : "");
  gtk_window_set_title(GTK_WINDOW(box), "Ombrivel Desktop");
  if (type != WEBKIT_SCRIPT_DIALOG_ALERT) gtk_dialog_add_button(GTK_DIALOG(box), "_Annuler", GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(box), "_OK", GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  auto* question = new PageQuestion{webkit_script_dialog_ref(dialog), nullptr};
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
    question->entry = gtk_entry_new();
    const char* value = webkit_script_dialog_prompt_get_default_text(dialog);
    gtk_entry_set_text(GTK_ENTRY(question->entry), value ? value : "");
    gtk_entry_set_activates_default(GTK_ENTRY(question->entry), TRUE);
    // The field is named by the question it answers.
    atk_object_set_name(gtk_widget_get_accessible(question->entry), message ? message : "");
    gtk_box_pack_end(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box))), question->entry, FALSE,
                     FALSE, 0);
    gtk_widget_show(question->entry);
    gtk_widget_grab_focus(question->entry);
  }
  g_signal_connect(box, "response", G_CALLBACK(onPageQuestionAnswered), question);
  gtk_widget_show(box);
  return TRUE;
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri && g_str_has_prefix(uri, "ombrivel://")) return FALSE;
  if (uri && (g_str_has_prefix(uri, "blob:") || g_str_has_prefix(uri, "about:"))) return FALSE;
  // An official page the person clicked goes to their browser; nothing is run through
  // a shell, and only secure web addresses are handed over.
  if (uri && g_str_has_prefix(uri, "https://") && webkit_navigation_action_is_user_gesture(action)) {
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
      g_printerr("ombrivel: navigateur introuvable pour ouvrir le lien (%s)\n", error ? error->message : "?");
      g_clear_error(&error);
    }
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// A WebDriver client drives the one existing window; the driver asks for a view and
// gets that window's, which was created as controlled by automation.
WebKitWebView* onAutomationCreateView(WebKitAutomationSession*, gpointer) { return gShell.view; }

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "ombrivel");
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onAutomationCreateView), nullptr);
}

// What the window works on, held from the first activation until the program ends.
struct Desktop {
  explicit Desktop(const Options& o) : options(o) {}
  const Options& options;
  bool activated = false;
  int exitStatus = 0;
  std::unique_ptr<InstanceLock> lock;
  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<Session> session;
  std::unique_ptr<LockSignals> lockSignals;  // ended before the session it calls
};

void createWindow(const Options& options) {
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "ombrivel", serveScheme, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "ombrivel");

  if (options.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), nullptr);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-with-reply-received::ombrivel", G_CALLBACK(onMessage), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "ombrivel", nullptr);

  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, "is-controlled-by-automation", options.automation ? TRUE : FALSE,
                                            nullptr));
  gShell.view = WEBKIT_WEB_VIEW(view);
  WebKitSettings* settings = webkit_web_view_get_settings(gShell.view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // Page console messages go to standard output when debugging.
  if (g_getenv("OMBRIVEL_DEBUG")) webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
  // Under test automation the driver answers WebKit's own dialogs.
  if (!options.automation) g_signal_connect(view, "script-dialog", G_CALLBACK(onScriptDialog), nullptr);

  gShell.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(gShell.window), "Ombrivel Desktop");
  gtk_window_set_default_size(GTK_WINDOW(gShell.window), 1280, 820);
  setWindowIcon(GTK_WINDOW(gShell.window));
  gtk_container_add(GTK_CONTAINER(gShell.window), view);
  // The application runs while it has a window: closing this one ends the program.
  gtk_window_set_application(GTK_WINDOW(gShell.window), gShell.app);
  gtk_widget_show_all(gShell.window);
  webkit_web_view_load_uri(gShell.view, "ombrivel://app/index.html");
}

// The first activation opens the data directory and the window. Later ones come from
// launches on the same data directory, handed over by the session bus: they bring
// the window to the front instead of opening a second vault.
void onActivate(GtkApplication*, gpointer data) {
  Desktop& desktop = *static_cast<Desktop*>(data);
  if (desktop.activated) {
    if (gShell.window) gtk_window_present(GTK_WINDOW(gShell.window));
    return;
  }
  desktop.activated = true;
  // Without a session bus every launch gets here: the lock still keeps the second one
  // off the data directory.
  std::string error;
  desktop.lock = InstanceLock::acquire(desktop.options.dataDir, error);
  if (!desktop.lock) {
    std::cerr << error << "\n";
    showError(error);
    desktop.exitStatus = 1;
    return;
  }
  desktop.store = openSettingsStore(desktop.options, &error);
  if (!desktop.store) {
    // A damaged store must be seen by someone who started the window from a menu.
    showError(error);
    desktop.exitStatus = 1;
    return;
  }
  desktop.session = std::make_unique<Session>(
      *desktop.store, desktop.options.noHost ? HostInvoker() : HostInvoker(invokeHostCommandJson),
      autoLockOptions(desktop.options));
  gShell.session = desktop.session.get();
  gShell.hostAvailable = !desktop.options.noHost;
  // The signed update service belongs to the window, which can restart itself.
  enableUpdateService(!desktop.options.noHost);
  setRestartHandler([] {
    g_idle_add([](gpointer) -> gboolean {
      g_application_quit(G_APPLICATION(gShell.app));
      return G_SOURCE_REMOVE;
    }, nullptr);
    return true;
  });
  gShell.exitAfterFirstDraw = desktop.options.exitAfterFirstDraw;
  gShell.printToFile = desktop.options.automation ? desktop.options.printToFile : "";
  createWindow(desktop.options);
  // Only once the window's web context exists: its set-up registers GIO's socket types
  // from inside a class initialiser, and the bus connection of the listening thread
  // registering the same types at that moment left both threads waiting on each other.
  desktop.lockSignals =
      LockSignals::start([session = desktop.session.get()](const std::string& reason) { session->requestLock(reason); });
}

// A file opened with the program: on its own command line, or passed on by a later
// launch on the same data directory (the session bus carries it to this process).
void onOpen(GApplication* app, GFile** files, gint count, const gchar*, gpointer data) {
  onActivate(GTK_APPLICATION(app), data);
  if (!static_cast<Desktop*>(data)->session) return;  // the window could not open; it said why
  for (gint i = 0; i < count; ++i) {
    // A location that is not on this computer has no path: its address then fails to
    // open and the person is told the file could not be read.
    gchar* path = g_file_get_path(files[i]);
    gchar* where = path ? path : g_file_get_uri(files[i]);
    gShell.givenFiles.emplace_back(where ? where : "");
    g_free(where);
    askPageForGivenFile();
  }
}

// Without a session bus (no address, no socket in the runtime directory) and without
// dbus-launch to start one, GLib still tries to start one for each component that asks
// (GTK's accessibility, the application's registration, WebKit): each time a fork of
// this large process that can only fail. An empty address makes them give up at once;
// WebKit's processes inherit it.
void skipBusThatCannotStart() {
  const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return;
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec)) return;
  if (gchar* launcher = g_find_program_in_path("dbus-launch")) {
    g_free(launcher);
    return;
  }
  g_setenv("DBUS_SESSION_BUS_ADDRESS", "", TRUE);
}

}  // namespace

int runDesktop(const Options& options, int argc, char** argv) {
  gShell.started = std::chrono::steady_clock::now();
  skipBusThatCannotStart();
  // The window's class (WM_CLASS "ombrivel", "Ombrivel") is drawn from this name: fixed,
  // so that the menu entry's StartupWMClass matches however the program was started.
  g_set_prgname("ombrivel");
  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << "Aucun affichage graphique disponible. Utilisez : ombrivel serve\n";
    return 1;
  }
  // Created first so that the identifier is drawn from the directory's real path, the
  // same for this launch and every later one.
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  const std::string id = desktopApplicationId(options.dataDir, defaultDataDir());
  Desktop desktop(options);
  GtkApplication* app = gtk_application_new(id.c_str(), G_APPLICATION_HANDLES_OPEN);
  gShell.app = app;
  g_signal_connect(app, "activate", G_CALLBACK(onActivate), &desktop);
  g_signal_connect(app, "open", G_CALLBACK(onOpen), &desktop);
  // Our own options were read already and GTK's taken by gtk_init_check: GApplication
  // would refuse the rest as unknown. It is given the file to open only (an absolute
  // path, never taken for an option), which it opens here or passes to the window
  // already running on this data directory.
  std::string file = options.openFile;
  char* programAndFile[] = {argv[0], file.empty() ? nullptr : file.data(), nullptr};
  int status = g_application_run(G_APPLICATION(app), file.empty() ? 1 : 2, programAndFile);
  // A second launch handed to the first window returns here at once, with 0.
  desktop.lockSignals.reset();
  desktop.session.reset();
  g_object_unref(app);
  return desktop.exitStatus != 0 ? desktop.exitStatus : status;
}

}  // namespace ombrivel
