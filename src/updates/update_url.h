#pragma once
// Which network addresses an update may come from. Only HTTPS on the maker's site,
// bare or with "www.", compared byte for byte: letter case matters, and a look-alike
// such as "https://tamsere.fr.example/" never matches because the prefix ends with "/".
#include <cstdint>
#include <string>
#include <vector>

namespace ombrivel {

inline constexpr const char* kUpdateUrlRefused = "URL de mise a jour refusee : domaine Tamsere attendu.";

// The site host compiled in (a build setting); test runs may replace it (host/).
const char* builtInUpdateSiteHost();

// "https://HOST/" and "https://www.HOST/".
std::vector<std::string> allowedUpdatePrefixes(const std::string& siteHost);

// True when `url` starts with an allowed prefix and carries no white space, control
// character or backslash (which some clients rewrite into another address).
bool isAllowedUpdateUrl(const std::string& url, const std::string& siteHost);

// The signed manifest's two addresses, tried in this order: bare host, then "www.".
std::vector<std::string> signedManifestUrls(const std::string& siteHost);

// `url` with "?t=MILLIS" (or "&t=MILLIS" when it has a query already), so that no
// cache on the way answers with an older copy.
std::string withCacheBuster(const std::string& url, std::int64_t millisSinceEpoch);

}  // namespace ombrivel
