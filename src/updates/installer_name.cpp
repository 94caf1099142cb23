/*
 * Turns a suggested name or a download address into a file name for the installer.
 * `chooseInstallerFileName` prefers the suggestion and falls back to the address, and both routes
 * end in `cleanInstallerFileName`. A new source of names must end there too, since that is where
 * the rules are applied.
 */
#include "updates/installer_name.h"

#include <cstring>

namespace ombrivel {
namespace {

bool isBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isBlank(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && isBlank(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

}  // namespace

std::string cleanInstallerFileName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (std::strchr("\"*/:<>?\\|", c) && c != '\0') c = '-';
  // Trimming comes before control characters are replaced, so "setup.exe" followed by a line break
  // loses the break instead of ending in "-".
  out = trimmed(out);
  // Line breaks and other control bytes would make a name no file manager shows
  // faithfully; NUL would cut the path short.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '-';
  // Only the exact names need refusing here: "../a" has already become "..-a".
  if (out.empty() || out == "." || out == "..") return kDefaultInstallerFileName;
  return out;
}

std::string installerNameFromUrl(const std::string& url) {
  std::string last = url.substr(url.rfind('/') == std::string::npos ? 0 : url.rfind('/') + 1);
  // Without a "?", `find` returns npos and the whole segment is kept.
  last = last.substr(0, last.find('?'));
  return cleanInstallerFileName(last.empty() ? kDefaultInstallerFileName : last);
}

std::string chooseInstallerFileName(const std::string& url, const std::optional<std::string>& fileName) {
  if (fileName && !trimmed(*fileName).empty()) return cleanInstallerFileName(*fileName);
  return cleanInstallerFileName(installerNameFromUrl(url));
}

}  // namespace ombrivel
