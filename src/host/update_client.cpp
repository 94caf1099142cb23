/*
 * Downloads over HTTPS with libcurl, streaming the body to a caller's sink under a size limit and
 * one overall deadline. httpGet makes one request per hop and follows redirects itself; during
 * each request libcurl calls onBody, which leaves its verdict in a Transfer that httpGet then
 * turns into a failure kind. The text and manifest fetches are built on it, while the descriptor
 * writer stands apart. Site host, CA file and key come from one process-wide settings object, read
 * anew on each call.
 */
#include "host/update_client.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>

#include "updates/update_manifest.h"
#include "updates/update_signature.h"
#include "updates/update_url.h"

namespace ombrivel {

// Built on first use and returned by reference, so a change made through it applies to later
// calls. A key that does not decode becomes an empty string.
UpdateSettings& updateSettings() {
  static UpdateSettings settings{builtInUpdateSiteHost(), "", decodeBase64(builtInUpdatePublicKey()).value_or("")};
  return settings;
}

// A code outside the table yields its number alone: 404 gives "404 Not Found", 418 gives "418".
std::string httpStatusText(long code) {
  static const std::pair<long, const char*> kReasons[] = {
      {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {204, "No Content"}, {206, "Partial Content"},
      {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"},
      {304, "Not Modified"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"}, {400, "Bad Request"},
      {401, "Unauthorized"}, {403, "Forbidden"}, {404, "Not Found"}, {405, "Method Not Allowed"},
      {408, "Request Timeout"}, {410, "Gone"}, {429, "Too Many Requests"}, {500, "Internal Server Error"},
      {501, "Not Implemented"}, {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Timeout"}};
  for (const auto& [c, reason] : kReasons)
    if (c == code) return std::to_string(code) + " " + reason;
  return std::to_string(code);
}

namespace {

// State of a single hop, handed to libcurl as the callback's user pointer. Its pointers are
// borrowed from httpGet's frame and arguments.
struct Transfer {
  CURL* curl = nullptr;
  const HttpGetOptions* options = nullptr;
  const std::function<void(std::optional<std::uint64_t>)>* onStart = nullptr;
  const std::function<bool(const char*, std::size_t)>* sink = nullptr;
  long status = 0;
  bool started = false;
  bool tooLarge = false;
  bool stopped = false;
  std::uint64_t bytes = 0;
  std::uint64_t dropped = 0;
};

bool success(long status) { return status >= 200 && status <= 299; }

std::optional<std::uint64_t> announcedLength(CURL* curl) {
  curl_off_t length = -1;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
    return std::nullopt;
  return static_cast<std::uint64_t>(length);
}

// Called once the status line is known, before the answer's first byte.
bool begin(Transfer& t) {
  curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &t.status);
  // Not a failure: started stays false, so onBody drains this body without passing it to the sink.
  if (!success(t.status)) return true;
  std::optional<std::uint64_t> length = announcedLength(t.curl);
  // Refuses on the announced size alone, before onStart or the sink has been called.
  if (length && *length > t.options->maxBytes) {
    t.tooLarge = true;
    return false;
  }
  t.started = true;
  (*t.onStart)(length);
  return true;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  Transfer& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  // A zero status means begin has not run yet; testing started alone would run it again for each
  // chunk of an error page. Returning 0 makes libcurl abort the transfer.
  if (!t.started && t.status == 0 && !begin(t)) return 0;
  if (!success(t.status)) {
    // A redirect's or an error's page is never kept; a long one is cut off.
    t.dropped += n;
    return t.dropped > (64u << 10) ? 0 : n;
  }
  // Counted before delivery, so the sink never gets more than maxBytes. With a limit of 100,
  // chunks of 60 and 50 bytes deliver the first and refuse the second whole.
  t.bytes += n;
  if (t.bytes > t.options->maxBytes) {
    t.tooLarge = true;
    return 0;
  }
  if (!(*t.sink)(data, n)) {
    t.stopped = true;
    return 0;
  }
  return n;
}

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Only redirect targets are checked against the allowed addresses here; the starting url is the
// caller's to check.
HttpGetResult httpGet(const std::string& url, const HttpGetOptions& options,
                      const std::function<void(std::optional<std::uint64_t>)>& onStart,
                      const std::function<bool(const char*, std::size_t)>& sink) {
  using Clock = std::chrono::steady_clock;
  initCurlOnce();
  const UpdateSettings& settings = updateSettings();
  // Shared by all hops, so a chain of redirects cannot extend the total time.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
  std::string current = url;
  for (int hop = 0;; ++hop) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return {HttpGetResult::Failure::client, "initialisation de libcurl impossible"};
    long remaining = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    // Must return before the option is set: libcurl reads a timeout of 0 as no timeout.
    if (remaining <= 0) return {HttpGetResult::Failure::transport, "delai depasse"};
    Transfer t;
    t.curl = curl.get();
    t.options = &options;
    t.onStart = &onStart;
    t.sink = &sink;
    char errors[CURL_ERROR_SIZE] = "";
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, current.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // each redirect is checked here first
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUpdateUserAgent);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, remaining);
    // Keeps libcurl from using signals for timeouts, which is needed in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // Tested before rc, because both refusals reach libcurl as a plain write error and would lose
    // their cause.
    if (t.tooLarge)
      return {HttpGetResult::Failure::tooLarge,
              "reponse de plus de " + std::to_string(options.maxBytes) + " octets refusee"};
    if (t.stopped) return {HttpGetResult::Failure::stopped, "ecriture interrompue"};
    if (rc != CURLE_OK) {
      std::string detail = *errors ? errors : curl_easy_strerror(rc);
      // A body failure means onStart has run and the sink may already hold part of the data.
      return {t.started ? HttpGetResult::Failure::body : HttpGetResult::Failure::transport, detail};
    }
    if (status >= 300 && status <= 399) {
      char* location = nullptr;
      curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
      if (!location) return {HttpGetResult::Failure::status, httpStatusText(status)};
      // Copied because libcurl owns the string and the handle is freed at the end of this hop.
      std::string target = location;
      // Hop 0 is the first request, so a limit of 3 would follow three redirects and refuse the
      // fourth.
      if (hop >= kUpdateMaxRedirects)
        return {HttpGetResult::Failure::refusedRedirect, "plus de " + std::to_string(kUpdateMaxRedirects) +
                                                             " redirections"};
      if (!isAllowedUpdateUrl(target, settings.siteHost))
        return {HttpGetResult::Failure::refusedRedirect, "redirection refusee vers " + target};
      current = target;
      continue;
    }
    if (!success(status)) return {HttpGetResult::Failure::status, httpStatusText(status)};
    if (!t.started) onStart(announcedLength(c).value_or(0));  // an empty body calls no write
    return {};
  }
}

// Error messages name url, while requestUrl is what is fetched, so the cache-busting form stays
// out of them.
TextFetch fetchUpdateText(const std::string& url, const std::string& requestUrl, std::uint64_t maxBytes) {
  TextFetch out;
  HttpGetOptions options;
  options.maxBytes = maxBytes;
  HttpGetResult r = httpGet(
      requestUrl, options, [](std::optional<std::uint64_t>) {},
      [&](const char* data, std::size_t n) {
        out.body.append(data, n);
        return true;
      });
  using F = HttpGetResult::Failure;
  switch (r.failure) {
    case F::none: out.ok = true; break;
    case F::status: out.error = "Lecture impossible de " + url + " : HTTP " + r.detail; break;
    case F::body:
    case F::tooLarge: out.error = "Reponse illisible de " + url + " : " + r.detail; break;
    case F::client: out.error = "Client HTTP indisponible : " + r.detail; break;
    default: out.error = "Lecture impossible de " + url + " : " + r.detail; break;
  }
  // A failed transfer may have appended a partial body.
  if (!out.ok) out.body.clear();
  return out;
}

// Tries the addresses in order and returns the first that reads. Otherwise the last address's
// error remains; noAddress is reported only for an empty list.
TextFetch fetchFirstManifest(const std::vector<std::string>& urls, std::int64_t millis,
                             const std::string& noAddress) {
  TextFetch out;
  out.error = noAddress;
  for (const std::string& url : urls) {
    if (!isAllowedUpdateUrl(url, updateSettings().siteHost)) {
      out.error = kUpdateUrlRefused;
      continue;
    }
    TextFetch read = fetchUpdateText(url, withCacheBuster(url, millis), kManifestByteLimit);
    if (read.ok) return read;
    out.error = std::move(read.error);
  }
  return out;
}

// Returns 0 or the errno value. A short write is continued: 4 of 10 bytes written leaves 6 for the
// next pass. After an error, part of the chunk may already be written.
int writeChunk(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return errno;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return 0;
}

}  // namespace ombrivel
