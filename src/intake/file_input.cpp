/*
 * Describes a local file from its path, then fetches its contents in a separate, later step.
 * fileInputFromPath records the name, type and size only; loadFileBytes prefers bytes already in
 * memory and otherwise reads the path. It applies the import limit to the size it actually finds,
 * not to the one declared in FileInput.
 */
#include "intake/file_input.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

#include "core/records.h"
#include "core/unicode.h"

namespace ombrivel {

FileInput fileInputFromPath(const std::string& path, const std::string& mimeType) {
  FileInput f;
  f.path = path;
  f.mimeType = mimeType;
  std::size_t slash = path.find_last_of('/');
  f.name = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat st {};
  // Only a regular file gets a size; a directory keeps 0, which checkFile refuses as empty_file.
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) f.size = st.st_size;
  return f;
}

std::string fileExtension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return "";
  // "avis.2024.PDF" gives ".pdf": only the last dot counts.
  return lowerCase(name.substr(dot));
}

namespace {

std::string openFailure(int err) {
  switch (err) {
    case ENOENT: return "Fichier introuvable.";
    case EACCES: case EPERM: return "Accès au fichier refusé.";
    case EISDIR: return "Ce chemin désigne un dossier, pas un fichier.";
    default: return "Lecture du fichier impossible.";
  }
}

std::string tooLarge() {
  return "Fichier trop volumineux pour la lecture locale (limite " +
         formatByteSize(kMaxImportFileSize) + ").";
}

}  // namespace

bool loadFileBytes(const FileInput& file, std::string& out, std::string& error) {
  if (file.bytes) {
    if (static_cast<std::int64_t>(file.bytes->size()) > kMaxImportFileSize) {
      error = tooLarge();
      return false;
    }
    out = *file.bytes;
    return true;
  }
  struct stat st {};
  if (::stat(file.path.c_str(), &st) != 0) {
    error = openFailure(errno);
    return false;
  }
  // On Linux fopen can open a directory for reading and fail only at the first read, so
  // directories are caught here.
  if (S_ISDIR(st.st_mode)) {
    error = openFailure(EISDIR);
    return false;
  }
  if (st.st_size > kMaxImportFileSize) {
    error = tooLarge();
    return false;
  }
  // The file is closed on every return below; a null handle never reaches fclose.
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.path.c_str(), "rb"), &std::fclose);
  if (!in) {
    error = openFailure(errno);
    return false;
  }
  out.clear();
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  std::size_t n;
  // The limit is checked again while reading: the file may have grown since stat.
  while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
    out.append(buffer, n);
    // At most one buffer (65536 bytes) beyond the limit is held before giving up, and the caller
    // gets no partial contents.
    if (static_cast<std::int64_t>(out.size()) > kMaxImportFileSize) {
      out.clear();
      error = tooLarge();
      return false;
    }
  }
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(in.get())) {
    out.clear();
    error = openFailure(errno);
    return false;
  }
  return true;
}

}  // namespace ombrivel
