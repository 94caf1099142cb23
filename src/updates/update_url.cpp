/*
 * Builds the update addresses from a site host and tests a URL against them. The check and the
 * manifest list share one function for the prefixes, so a change there alters both.
 */
#include "updates/update_url.h"

#ifndef OMBRIVEL_UPDATE_SITE_HOST
#define OMBRIVEL_UPDATE_SITE_HOST "tamsere.fr"
#endif

namespace ombrivel {

const char* builtInUpdateSiteHost() { return OMBRIVEL_UPDATE_SITE_HOST; }

std::vector<std::string> allowedUpdatePrefixes(const std::string& siteHost) {
  return {"https://" + siteHost + "/", "https://www." + siteHost + "/"};
}

bool isAllowedUpdateUrl(const std::string& url, const std::string& siteHost) {
  if (siteHost.empty()) return false;
  // Read as unsigned, so that bytes from 0x80 up do not turn negative and count as control
  // characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f || c == '\\') return false;
  for (const std::string& prefix : allowedUpdatePrefixes(siteHost))
    if (url.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

std::vector<std::string> signedManifestUrls(const std::string& siteHost) {
  std::vector<std::string> urls;
  for (const std::string& prefix : allowedUpdatePrefixes(siteHost))
    urls.push_back(prefix + "ombrivel-desktop/lab/latest.json");
  return urls;
}

std::string withCacheBuster(const std::string& url, std::int64_t millisSinceEpoch) {
  return url + (url.find('?') == std::string::npos ? "?" : "&") + "t=" + std::to_string(millisSinceEpoch);
}

}  // namespace ombrivel
