/*
 * Reads an update manifest, downloads an installer with its detached signature, and opens it on
 * request. Downloading and opening are tied together by a map kept for the life of the process:
 * downloadUpdateInstaller records the file's real path and hash once the signature has verified,
 * and launchUpdateInstaller refuses a path that is not recorded or whose bytes no longer match.
 * Results come back as an Outcome, holding either a value or a sentence for the user.
 */
#include "host/update_installer.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "core/clock.h"
#include "host/update_client.h"
#include "updates/installer_name.h"
#include "updates/update_signature.h"
#include "updates/update_url.h"

namespace ombrivel {

Json downloadedInstallerJson(const DownloadedInstaller& d) {
  Json out = Json::object();
  out["path"] = d.path;
  out["fileName"] = d.fileName;
  out["bytes"] = d.bytes;
  return out;
}

namespace {

// Installers downloaded and verified by this run: real path -> SHA-256 of the bytes.
std::mutex gVerifiedMu;
// Callers hold gVerifiedMu for as long as they use the map or an iterator into it.
std::map<std::string, std::string>& verifiedInstallers() {
  static std::map<std::string, std::string> verified;
  return verified;
}

// Empty unless a test sets it; openWithDefaultHandler goes to GIO when it is empty.
InstallerOpener& opener() {
  static InstallerOpener open;
  return open;
}

std::string errnoText(int e) { return std::strerror(e); }

// The signature's address: ".sig" added to the path, before any query.
std::string signatureUrl(const std::string& url) {
  // "setup.exe?v=2" becomes "setup.exe.sig?v=2"; without a query the suffix simply goes at the
  // end.
  std::size_t q = url.find('?');
  if (q == std::string::npos) return url + ".sig";
  return url.substr(0, q) + ".sig" + url.substr(q);
}

// Whether the `size` bytes of the open file `fd` carry `signature` under the build's key.
// The file is mapped rather than read, so a large installer is never copied into memory.
bool fileSignatureValid(int fd, std::uint64_t size, const std::string& signature) {
  // mmap refuses a length of zero, so an empty file is turned down before the call.
  if (size == 0) return false;
  // Mapping the descriptor rather than reopening a path means the signature is checked against the
  // very file that was just written.
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (map == MAP_FAILED) return false;
  madvise(map, size, MADV_SEQUENTIAL);
  bool ok = verifyEd25519(updateSettings().publicKey, static_cast<const unsigned char*>(map), size, signature);
  munmap(map, size);
  return ok;
}

// Hashes the file in 64 KiB pieces. O_NOFOLLOW makes the open fail if the last part of the path is
// a symbolic link; that and a read error both give nullopt, while an interrupted read is tried
// again.
std::optional<std::string> hashFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  Sha256 sha;
  char buf[1 << 16];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    sha.update(buf, static_cast<std::size_t>(n));
  }
  close(fd);
  return sha.hex();
}

std::string openWithDefaultHandler(const std::string& path) {
  if (opener()) return opener()(path);
  GFile* file = g_file_new_for_path(path.c_str());
  // GIO launches by URI, and this call escapes spaces and other special characters in the path.
  // The string belongs to the caller, hence the g_free below.
  char* uri = g_file_get_uri(file);
  GError* error = nullptr;
  gboolean ok = g_app_info_launch_default_for_uri(uri, nullptr, &error);
  // The message is copied into `detail` before g_clear_error frees it.
  std::string detail = ok ? "" : (error && error->message ? error->message : "erreur inconnue");
  g_clear_error(&error);
  g_free(uri);
  g_object_unref(file);
  return detail;
}

}  // namespace

void setInstallerOpenerForTesting(InstallerOpener open) { opener() = std::move(open); }

Outcome<UpdateManifest> fetchUpdateManifest(const std::vector<std::string>& urls) {
  // One timestamp serves as cache-buster for both the manifest and its notes.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
  const TextFetch read = fetchFirstManifest(urls, millis, "Aucune URL fournie.");
  if (!read.ok) return {std::nullopt, read.error};
  UpdateManifest manifest;
  std::string error;
  if (!parseUpdateManifest(read.body, manifest, error)) return {std::nullopt, "Manifeste invalide : " + error};
  // Notes written in the manifest win; the separate address is read only when there are none and
  // it lies on the update site.
  if (!manifest.notes && manifest.notesUrl && isAllowedUpdateUrl(*manifest.notesUrl, updateSettings().siteHost)) {
    // Notes are a courtesy: any failure leaves them out and is not reported.
    TextFetch notes =
        fetchUpdateText(*manifest.notesUrl, withCacheBuster(*manifest.notesUrl, millis), kManifestByteLimit);
    if (notes.ok) manifest.notes = cutReleaseNotes(notes.body);
  }
  return {std::move(manifest), ""};
}

std::vector<std::string> desktopFolderCandidates() {
  std::vector<std::string> out;
  if (const char* xdg = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP)) out.push_back(xdg);
  if (const char* home = g_get_home_dir()) out.push_back(std::string(home) + "/Desktop");
  return out;
}

std::optional<std::string> findDesktopFolder(const std::vector<std::string>& candidates) {
  for (const std::string& dir : candidates) {
    std::error_code ec;
    // The error_code overload makes an unreadable candidate count as absent instead of throwing,
    // so the next one is tried.
    if (!dir.empty() && std::filesystem::is_directory(dir, ec)) return dir;
  }
  return std::nullopt;
}

// Checks run from cheapest to dearest: address, folder, download, then signature. The installer
// gets its final name only after all have passed, and each earlier return leaves the temporary
// file to Cleanup.
Outcome<DownloadedInstaller> downloadUpdateInstaller(const std::string& url,
                                                     const std::optional<std::string>& fileName,
                                                     const std::string& desktop) {
  if (!isAllowedUpdateUrl(url, updateSettings().siteHost)) return {std::nullopt, kUpdateUrlRefused};
  const std::string name = chooseInstallerFileName(url, fileName);
  // A folder given by the caller is taken as it is; only an empty one starts the search for the
  // user's Desktop.
  std::optional<std::string> base = desktop.empty() ? findDesktopFolder(desktopFolderCandidates()) : desktop;
  if (!base) return {std::nullopt, "Bureau Windows introuvable pour enregistrer la mise a jour."};
  const std::string folder = *base + "/" + kUpdateDownloadFolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return {std::nullopt, "Creation du dossier de mise a jour impossible : " + ec.message()};

  // Received under a temporary name: an interrupted or refused download never leaves
  // a half-written installer under the name a person would open.
  std::string temp = folder + "/.telechargement-XXXXXX";
  // mkostemp replaces the XXXXXX inside `temp` itself, so from here on `temp` holds the real name.
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return {std::nullopt, "Creation de l'installateur impossible : " + errnoText(errno)};
  // Closes the descriptor on every way out, and deletes the temporary file unless `keep` was set
  // after the rename.
  struct Cleanup {
    int& fd;
    std::string& path;
    bool keep = false;
    ~Cleanup() {
      if (fd >= 0) close(fd);
      if (!keep) unlink(path.c_str());
    }
  } cleanup{fd, temp};

  Sha256 sha;
  std::uint64_t written = 0;
  int writeErrno = 0;
  HttpGetOptions options;
  options.maxBytes = kArtefactByteLimit;
  HttpGetResult got = httpGet(
      url, options, [](std::optional<std::uint64_t>) {},
      [&](const char* data, std::size_t n) {
        // Hashed as the pieces arrive, so recording the file later needs no second read.
        sha.update(data, n);
        writeErrno = writeChunk(fd, data, n);
        if (writeErrno != 0) return false;
        written += n;
        return true;
      });
  using F = HttpGetResult::Failure;
  switch (got.failure) {
    case F::none: break;
    case F::client: return {std::nullopt, "Client HTTP indisponible : " + got.detail};
    case F::status: return {std::nullopt, "Telechargement impossible : HTTP " + got.detail};
    // The sink returns false only after a failed write, so writeErrno holds the reason here.
    case F::stopped: return {std::nullopt, "Ecriture de l'installateur impossible : " + errnoText(writeErrno)};
    case F::body:
    case F::tooLarge: return {std::nullopt, "Installateur illisible : " + got.detail};
    default: return {std::nullopt, "Telechargement impossible : " + got.detail};
  }
  if (written == 0) return {std::nullopt, "Installateur vide refuse : rien n'a ete enregistre."};
  // Flushed before the rename, so that the final name is not given to data still waiting to be
  // written.
  if (fsync(fd) != 0) return {std::nullopt, "Ecriture de l'installateur impossible : " + errnoText(errno)};

  TextFetch sigText = fetchUpdateText(signatureUrl(url), signatureUrl(url), 4096);
  if (!sigText.ok)
    return {std::nullopt, "Signature de l'installateur introuvable : rien n'a ete enregistre. (" + sigText.error + ")"};
  // Text files often end with a newline; trailing line ends and spaces are removed before the
  // base64 is decoded.
  std::string sig = sigText.body;
  while (!sig.empty() && (sig.back() == '\n' || sig.back() == '\r' || sig.back() == ' ')) sig.pop_back();
  std::optional<std::string> signature = decodeBase64(sig);
  if (!signature || !fileSignatureValid(fd, written, *signature))
    return {std::nullopt, "Signature de l'installateur invalide : rien n'a ete enregistre."};

  const std::string path = folder + "/" + name;
  // rename replaces an earlier download of the same name in one step.
  if (rename(temp.c_str(), path.c_str()) != 0)
    return {std::nullopt, "Creation de l'installateur impossible : " + errnoText(errno)};
  cleanup.keep = true;
  // Resolving links and dots gives one key per file, however its path is spelled. If that fails
  // the plain path is the key, and launchUpdateInstaller falls back the same way.
  std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
  {
    std::lock_guard<std::mutex> lock(gVerifiedMu);
    verifiedInstallers()[ec ? path : real.string()] = sha.hex();
  }
  return {DownloadedInstaller{path, name, written}, ""};
}

Outcome<bool> launchUpdateInstaller(const std::string& path) {
  std::error_code ec;
  struct stat st;
  // lstat describes a link itself, not its target, so the S_ISREG test below turns down a link
  // even when it leads to a recorded installer.
  if (path.empty() || lstat(path.c_str(), &st) != 0)
    return {std::nullopt, "Installateur introuvable. Telechargez-le a nouveau."};
  std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
  std::string expected;
  {
    std::lock_guard<std::mutex> lock(gVerifiedMu);
    auto it = verifiedInstallers().find(ec ? path : real.string());
    if (it != verifiedInstallers().end()) expected = it->second;
  }
  // An empty hash means that the path was not in the map.
  if (expected.empty() || !S_ISREG(st.st_mode))
    return {std::nullopt,
            "Lancement refuse : seul un installateur telecharge et verifie pendant cette session peut etre ouvert."};
  // Hashed again because the file has been lying in a user folder since the download and may have
  // been edited or replaced.
  std::optional<std::string> hash = hashFile(path);
  if (!hash || *hash != expected)
    return {std::nullopt, "Lancement refuse : l'installateur a change depuis sa verification. Telechargez-le a nouveau."};
  std::string error = openWithDefaultHandler(path);
  if (!error.empty()) return {std::nullopt, "Lancement impossible : " + error};
  return {true, ""};
}

}  // namespace ombrivel
