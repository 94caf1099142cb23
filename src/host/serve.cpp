// Browser mode: the same page and bridge over HTTP, on 127.0.0.1 only. Every request
// must name this server in Host (and Origin when sent), which defeats DNS rebinding and
// cross-site posts; the page and the bridge also require the random per-launch token.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <iostream>
#include <memory>
#include <thread>

#include "core/ids.h"
#include "core/secure_memory.h"
#include "host/file_answer.h"
#include "host/host_commands.h"
#include "host/http_server.h"
#include "host/lock_signals.h"
#include "host/options.h"
#include "host/page_assets.h"
#include "host/session.h"
#include "vault/settings_store.h"

extern char** environ;

namespace ombrivel {
namespace {

std::string randomToken() {
  std::string a = randomUuid(), b = randomUuid(), out;
  for (char c : a + b)
    if (c != '-') out.push_back(c);
  return out;
}

bool constantTimeEquals(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

HttpResponse withSecurityHeaders(HttpResponse res) {
  res.headers = {
      {"Content-Security-Policy", contentSecurityPolicy()},
      {"X-Content-Type-Options", "nosniff"},
      {"Referrer-Policy", "no-referrer"},
      {"Cache-Control", "no-store"},
      {"Cross-Origin-Resource-Policy", "same-origin"},
  };
  return res;
}

HttpResponse refusal(int status, const std::string& message) {
  return withSecurityHeaders(HttpResponse{status, "text/plain; charset=utf-8", message + "\n", {}});
}

void openInBrowser(const std::string& url) {
  pid_t pid;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  }
}

// Each held connection is a descriptor: the server holds hundreds, more than the usual
// soft limit of 1024 leaves room for once the vault and the libraries have theirs.
void raiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

bool hasToken(const HttpRequest& req, const std::string& token) {
  std::string given = req.header("X-Ombrivel-Token").value_or(req.query("token").value_or(""));
  return constantTimeEquals(given, token);
}

// Checked as soon as the headers are in, before any body is read: a bridge message
// without the token is refused before the server holds any of it.
HttpServer::Gate refuseForeignRequests(int port, const std::string& token) {
  const std::string self = "127.0.0.1:" + std::to_string(port);
  const std::string selfName = "localhost:" + std::to_string(port);
  return [self, selfName, token](const HttpRequest& req) -> std::optional<HttpResponse> {
    std::string host = req.header("Host").value_or("");
    if (host != self && host != selfName) return refusal(403, "Hote refuse.");
    if (std::optional<std::string> origin = req.header("Origin")) {
      if (*origin != "http://" + self && *origin != "http://" + selfName) return refusal(403, "Origine refusee.");
    }
    if (req.method == "POST" && req.path == "/bridge" && !hasToken(req, token))
      return refusal(403, "Jeton manquant ou invalide.");
    return std::nullopt;
  };
}

void servePageAndAssets(HttpServer& server, const std::string& token, bool hostAvailable) {
  server.route("GET", "/*", HttpServer::Runs::onServerThread, [token, hostAvailable](HttpRequest& req) {
    bool isPage = req.path == "/" || req.path == "/index.html";
    if (isPage && !hasToken(req, token))
      return refusal(403, "Lien incomplet : ouvrez l'adresse complete affichee au demarrage d'Ombrivel.");
    auto asset = pageAsset(req.path, token, hostAvailable);
    if (!asset) return refusal(404, "Introuvable.");
    return withSecurityHeaders(HttpResponse{200, asset->contentType, std::move(asset->body), {}});
  });
}

__attribute__((noinline)) HttpResponse answerBridge(Session& session, bool hostAvailable, HttpRequest& req) {
  // A chosen file comes as its own bytes (see host/file_answer.h), its name and type in
  // the query: POST /bridge?answer=file&name=…&type=….
  if (req.query("answer") == "file") {
    Json message = fileAnswerMessage(std::move(req.body), req.query("name").value_or(""), req.query("type").value_or(""));
    req.wipeBody();
    Json reply = session.post(std::move(message));
    return withSecurityHeaders(
        HttpResponse{200, "application/json", reply.dump(-1, ' ', false, Json::error_handler_t::replace), {}});
  }
  Json message = parseUntrustedJson(req.body);
  // The body may hold the master password: no copy of it outlives the parse.
  req.wipeBody();
  if (message.is_discarded() || !message.is_object()) return refusal(400, "Message invalide.");
  Json reply;
  if (jsonText(message, "type") == "invoke") {
    if (!hostAvailable) return refusal(404, "Application hote absente.");
    HostReply r = invokeHostCommand(jsonText(message, "command"), message.value("args", Json::object()));
    reply = r.ok ? Json{{"ok", true}, {"value", r.value}} : Json{{"ok", false}, {"error", r.error}};
  } else {
    reply = session.post(std::move(message));
  }
  return withSecurityHeaders(
      HttpResponse{200, "application/json", reply.dump(-1, ' ', false, Json::error_handler_t::replace), {}});
}

// On a thread of its own: the session may wait for the person to answer a dialog, and a
// host command may wait for the network. The gate has checked the token.
void serveBridge(HttpServer& server, Session& session, bool hostAvailable) {
  server.route("POST", "/bridge", HttpServer::Runs::onOwnThread, [&session, hostAvailable](HttpRequest& req) {
    HttpResponse response = answerBridge(session, hostAvailable, req);
    // Threads are reused with their stacks: the parse's frames go with this message.
    scrubStack();
    return response;
  });
}

}  // namespace

int runServe(const Options& options) {
  std::unique_ptr<SettingsStore> store = openSettingsStore(options);
  if (!store) return 1;
  Session session(*store, options.noHost ? HostInvoker() : HostInvoker(invokeHostCommandJson),
                  autoLockOptions(options));
  // The person's session locking locks the vault here too (ended before the session).
  std::unique_ptr<LockSignals> lockSignals =
      LockSignals::start([&session](const std::string& reason) { session.requestLock(reason); });
  const std::string token = randomToken();
  const bool hostAvailable = !options.noHost;
  raiseDescriptorLimit();

  HttpServer server;
  std::string error;
  if (!server.bind(options.port, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  server.setGate(refuseForeignRequests(server.port(), token));
  server.setNotFound(refusal(404, "Introuvable."));
  server.setTooLarge(refusal(413, "Message trop volumineux."));
  servePageAndAssets(server, token, hostAvailable);
  serveBridge(server, session, hostAvailable);
  if (!server.start(error)) {
    std::cerr << error << "\n";
    return 1;
  }

  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/?token=" + token;
  std::cout << "Ombrivel Desktop (navigateur) : " << url << std::endl;
  if (options.open) openInBrowser(url);
  server.wait();  // serves until the process is ended
  return 0;
}

}  // namespace ombrivel
