/*
 * Serves the compiled-in page files by path and fills in the HTML page for the current run.
 * pageAsset looks the file up, then replaces exact pieces of index.html with the token, the host
 * flag and, when given, the drawing that firstDrawingOf took from a start answer. Other files go
 * out unchanged with a type chosen from their extension.
 */
#include "host/page_assets.h"

#include "core/embedded.h"

namespace ombrivel {
namespace {

// The match is case-sensitive, and an unlisted extension is sent as plain bytes.
std::string contentTypeFor(const std::string& path) {
  auto ends = [&](const char* ext) {
    std::string e = ext;
    return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  // ".mjs" needs its own test, since "x.mjs" does not end in ".js".
  if (ends(".js") || ends(".mjs")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".png")) return "image/png";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".json")) return "application/json";
  if (ends(".wav")) return "audio/wav";
  return "application/octet-stream";
}

// The search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, or the loop would never end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

}  // namespace

std::optional<std::string> readEmbeddedWeb(const std::string& path) {
  std::size_t n = 0;
  const EmbeddedFile* files = embeddedWebFiles(&n);
  return readEmbeddedFile(files, n, path);
}

std::optional<FirstDrawing> firstDrawingOf(const Json& startAnswer) {
  if (!startAnswer.is_object() || !startAnswer.contains("html") || !startAnswer["html"].is_string())
    return std::nullopt;
  // role-home stands when the answer has no "classes" effect.
  FirstDrawing first{startAnswer["html"].get<std::string>(), "role-home"};
  if (startAnswer.contains("effects") && startAnswer["effects"].is_array())
    for (const Json& effect : startAnswer["effects"]) {
      if (jsonText(effect, "type") != "classes") continue;
      // Assigned, not appended, so the last "classes" effect wins. Role "pro" with highContrast
      // gives "role-pro high-contrast".
      first.bodyClasses = jsonText(effect, "role") == "pro" ? "role-pro" : "role-home";
      if (effect.value("highContrast", false)) first.bodyClasses += " high-contrast";
      if (effect.value("cognitive", false)) first.bodyClasses += " cognitive";
    }
  return first;
}

std::optional<Asset> pageAsset(const std::string& rawPath, const std::string& token, bool hostAvailable,
                               const FirstDrawing* first) {
  // "/app.js?v=2" looks up "/app.js", and "?x" alone leaves an empty path, which means the page.
  std::string path = rawPath.substr(0, rawPath.find_first_of("?#"));
  if (path.empty() || path == "/") path = "/index.html";
  if (path.find("..") != std::string::npos) return std::nullopt;
  auto body = readEmbeddedWeb(path);
  if (!body) return std::nullopt;
  if (path == "/index.html") {
    // The token is random hex, so it needs no escaping inside the attribute.
    replaceAll(*body, "name=\"ombrivel-token\" content=\"\"", "name=\"ombrivel-token\" content=\"" + token + "\"");
    replaceAll(*body, "name=\"ombrivel-host\" content=\"\"",
               std::string("name=\"ombrivel-host\" content=\"") + (hostAvailable ? "1" : "0") + "\"");
    // The drawing is the application's own markup (every text escaped as it was drawn);
    // the classes are fixed words.
    if (first) {
      // These pieces must match index.html byte for byte: if the page's markup changes, the
      // replacement silently does nothing. The drawing goes in last, so its own text is never
      // searched for the earlier pieces.
      replaceAll(*body, "<body class=\"role-home\">", "<body class=\"" + first->bodyClasses + "\">");
      replaceAll(*body, "<div id=\"app\" aria-live=\"off\"><p class=\"loading\">Chargement d'Ombrivel…</p></div>",
                 "<div id=\"app\" aria-live=\"off\" data-drawn=\"\">" + first->html + "</div>");
    }
  }
  return Asset{contentTypeFor(path), std::move(*body)};
}

// Without 'unsafe-inline', inline scripts and style attributes are blocked, including in the
// drawing written into the page. form-action, frame-ancestors and base-uri do not fall back to
// default-src, so each is named.
const char* contentSecurityPolicy() {
  return "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data: blob:; "
         "connect-src 'self'; media-src 'self' data: blob:; font-src 'self'; form-action 'none'; "
         "frame-ancestors 'none'; base-uri 'none'";
}

}  // namespace ombrivel
