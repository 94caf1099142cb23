// Browser mode: the same page and bridge over HTTP, on 127.0.0.1 only. Every request
// must name this server in Host (and Origin when sent), which defeats DNS rebinding and
// cross-site posts; the page and the bridge also require the random per-launch token.
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <iostream>
#include <memory>

#include "core/ids.h"
#include "host/host_commands.h"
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

void securityHeaders(httplib::Response& res) {
  res.set_header("Content-Security-Policy", contentSecurityPolicy());
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_header("Cache-Control", "no-store");
  res.set_header("Cross-Origin-Resource-Policy", "same-origin");
}

void refuse(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  securityHeaders(res);
  res.set_content(message + "\n", "text/plain; charset=utf-8");
}

void openInBrowser(const std::string& url) {
  pid_t pid;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  }
}

// The port bound on 127.0.0.1 (any free one when 0 is asked), or 0 after saying why
// none could be bound.
int bindLoopbackPort(httplib::Server& server, int requested) {
  int port = requested == 0 ? server.bind_to_any_port("127.0.0.1") : requested;
  if (requested != 0 && !server.bind_to_port("127.0.0.1", requested)) {
    std::cerr << "Impossible d'ecouter sur 127.0.0.1:" << requested << " (port deja utilise ?)\n";
    return 0;
  }
  if (port <= 0) {
    std::cerr << "Impossible d'ouvrir un port local.\n";
    return 0;
  }
  return port;
}

void refuseForeignHostOrOrigin(httplib::Server& server, const std::string& self, const std::string& selfName) {
  server.set_pre_routing_handler([&self, &selfName](const httplib::Request& req, httplib::Response& res) {
    std::string host = req.get_header_value("Host");
    if (host != self && host != selfName) {
      refuse(res, 403, "Hote refuse.");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.has_header("Origin")) {
      std::string origin = req.get_header_value("Origin");
      if (origin != "http://" + self && origin != "http://" + selfName) {
        refuse(res, 403, "Origine refusee.");
        return httplib::Server::HandlerResponse::Handled;
      }
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

bool hasToken(const httplib::Request& req, const std::string& token) {
  std::string given = req.has_header("X-Ombrivel-Token") ? req.get_header_value("X-Ombrivel-Token")
                                                         : req.get_param_value("token");
  return constantTimeEquals(given, token);
}

void servePageAndAssets(httplib::Server& server, const std::string& token, bool hostAvailable) {
  server.Get(R"(/.*)", [&token, hostAvailable](const httplib::Request& req, httplib::Response& res) {
    bool isPage = req.path == "/" || req.path == "/index.html";
    if (isPage && !hasToken(req, token)) {
      refuse(res, 403, "Lien incomplet : ouvrez l'adresse complete affichee au demarrage d'Ombrivel.");
      return;
    }
    auto asset = pageAsset(req.path, token, hostAvailable);
    if (!asset) {
      refuse(res, 404, "Introuvable.");
      return;
    }
    securityHeaders(res);
    res.set_content(asset->body, asset->contentType.c_str());
  });
}

void serveBridge(httplib::Server& server, Session& session, const std::string& token, bool hostAvailable) {
  server.Post("/bridge", [&session, &token, hostAvailable](const httplib::Request& req, httplib::Response& res) {
    if (!hasToken(req, token)) return refuse(res, 403, "Jeton manquant ou invalide.");
    Json message = parseUntrustedJson(req.body);
    if (message.is_discarded() || !message.is_object()) return refuse(res, 400, "Message invalide.");
    Json reply;
    if (jsonText(message, "type") == "invoke") {
      if (!hostAvailable) return refuse(res, 404, "Application hote absente.");
      HostReply r = invokeHostCommand(jsonText(message, "command"), message.value("args", Json::object()));
      reply = r.ok ? Json{{"ok", true}, {"value", r.value}} : Json{{"ok", false}, {"error", r.error}};
    } else {
      reply = session.post(message);
    }
    securityHeaders(res);
    res.set_content(reply.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
  });
}

}  // namespace

int runServe(const Options& options) {
  std::unique_ptr<SettingsStore> store = openSettingsStore(options);
  if (!store) return 1;
  Session session(*store);
  const std::string token = randomToken();
  const bool hostAvailable = !options.noHost;

  httplib::Server server;
  server.set_payload_max_length(64ull * 1024 * 1024);
  const int port = bindLoopbackPort(server, options.port);
  if (port == 0) return 1;
  const std::string self = "127.0.0.1:" + std::to_string(port);
  const std::string selfName = "localhost:" + std::to_string(port);

  // The handlers keep references to these locals, which outlive the server's loop.
  refuseForeignHostOrOrigin(server, self, selfName);
  servePageAndAssets(server, token, hostAvailable);
  serveBridge(server, session, token, hostAvailable);

  const std::string url = "http://" + self + "/?token=" + token;
  std::cout << "Ombrivel Desktop (navigateur) : " << url << std::endl;
  if (options.open) openInBrowser(url);
  bool ok = server.listen_after_bind();
  return ok ? 0 : 1;
}

}  // namespace ombrivel
