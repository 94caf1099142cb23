#pragma once
// HTTPS reads for the updates (libcurl), the only network access of the program
// besides the local QR receiver. Every address, and every redirect target before it
// is followed, must lie on the maker's site; the whole request has a time limit; the
// body is capped and handed over in pieces, so nothing large is held in memory.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ombrivel {

inline constexpr const char* kUpdateUserAgent = "OmbrivelDesktopLab/0.1";
inline constexpr long kUpdateRequestTimeoutMs = 45000;
inline constexpr int kUpdateMaxRedirects = 5;

// Where updates come from and what they are checked against. The defaults are the
// build's; the test-only options (--update-site, --update-ca, --update-key) replace them.
struct UpdateSettings {
  std::string siteHost;
  std::string caFile;     // extra trust anchor for a test server; empty: the system's store
  std::string publicKey;  // 32 raw bytes
};
UpdateSettings& updateSettings();

struct HttpGetOptions {
  long timeoutMs = kUpdateRequestTimeoutMs;  // for the whole request, redirects included
  std::uint64_t maxBytes = 0;
};

struct HttpGetResult {
  enum class Failure { none, client, refusedRedirect, transport, status, body, tooLarge, stopped };
  Failure failure = Failure::none;
  std::string detail;  // curl's words, the refused address, or "404 Not Found"
  bool ok() const { return failure == Failure::none; }
};

// GET `url` (already checked by the caller). `onStart` is told the announced length
// of the final answer (when known) before its first byte; `sink` receives that
// answer's body and returns false to stop. Bodies of redirects and errors are dropped.
HttpGetResult httpGet(const std::string& url, const HttpGetOptions& options,
                      const std::function<void(std::optional<std::uint64_t>)>& onStart,
                      const std::function<bool(const char*, std::size_t)>& sink);

// A whole text answer of at most `maxBytes`, in the messages' words:
// "Lecture impossible de URL : ...", "Reponse illisible de URL : ...".
struct TextFetch {
  bool ok = false;
  std::string body;
  std::string error;
};
TextFetch fetchUpdateText(const std::string& url, const std::string& requestUrl, std::uint64_t maxBytes);

// The first manifest among `urls`, tried in order, each asked with the cache-buster
// `millis` and read up to kManifestByteLimit: an address off the update site is
// skipped as refused, a read that fails is remembered and the next address tried.
// Without an answer, `error` is the last failure, or `noAddress` for an empty list.
TextFetch fetchFirstManifest(const std::vector<std::string>& urls, std::int64_t millis,
                             const std::string& noAddress);

// "404 Not Found": the number and its standard reason phrase (the number alone when
// the code has none).
std::string httpStatusText(long code);

// Writes the `n` bytes of a downloaded chunk to `fd`, again after an interruption;
// 0, or the errno of the failed write.
int writeChunk(int fd, const char* data, std::size_t n);

}  // namespace ombrivel
