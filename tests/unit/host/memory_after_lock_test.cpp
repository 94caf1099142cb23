// After the vault is locked, neither the master password nor a document's text may be
// left anywhere in the process's writable memory (what a core dump or a swap file
// would show), whatever path they took: the page's message, the parsed event, the
// interface thread, the drawings, the caches of the analysis.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/records.h"
#include "core/secure_memory.h"
#include "host/session.h"
#include "support/temp_dir.h"
#include "vault/settings_store.h"
#include "vault/vault_crypto.h"
#include "ui/shell/settings_keys.h"

namespace ombrivel {
namespace {

// Counts the copies of `needle` in the process's writable mappings. The chunks are read
// into a mapping of their own, skipped by the scan, so reading leaves no copy behind.
// `where` collects the mapping and offset of each, to tell on failure which memory held it.
int copiesInMemory(const char* needle, std::string* where = nullptr) {
  const std::size_t chunk = 1 << 20, n = std::strlen(needle);
  int fd = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  void* mapped = mmap(nullptr, chunk + n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    close(fd);
    return -1;
  }
  auto* buffer = static_cast<char*>(mapped);
  const auto self = reinterpret_cast<std::uintptr_t>(mapped);
  std::ifstream maps("/proc/self/maps");
  int copies = 0;
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string range, perms;
    fields >> range >> perms;
    if (perms.size() < 2 || perms[1] != 'w') continue;
    std::uintptr_t begin = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
    std::uintptr_t end = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
    if (begin == self) continue;
    // Overlapping reads by n - 1 bytes so that a copy across two chunks is seen once.
    for (std::uintptr_t at = begin; at < end; at += chunk) {
      std::size_t want = std::min<std::uintptr_t>(chunk + n - 1, end - at);
      ssize_t got = pread(fd, buffer, want, static_cast<off_t>(at));
      if (got <= 0) break;
      for (char* p = buffer; (p = static_cast<char*>(memmem(p, buffer + got - p, needle, n))); ++p) {
        if (static_cast<std::size_t>(p - buffer) >= chunk) continue;
        ++copies;
        if (where) *where += line + " +" + std::to_string(at + (p - buffer) - begin) + "\n";
      }
    }
  }
  close(fd);
  explicit_bzero(buffer, chunk + n);
  munmap(mapped, chunk + n);
  return copies;
}

// What a transport does with a page message: parse, hand it over, wipe its own text.
void post(Session& session, std::string text) {
  session.post(parseUntrustedJson(text));
  explicit_bzero(text.data(), text.size());
  scrubStack();
}

// Literals live in read-only memory, which the scan skips; every other copy counts.
constexpr const char* kPassword = "Tr3s-Secret!";  // short enough to sit inside a string object
constexpr const char* kMarker = "ZORBLAX-MARQUEUR-7731";

// A stored vault holding one letter with the marker in its text.
__attribute__((noinline)) void storeVault(const std::string& path) {
  {
    SettingsStore store(path);
    Vault vault;
    vault.role = Role::home;
    DossierDocument doc;
    doc.id = "d1";
    doc.name = "notification-mdph.pdf";
    doc.type = "Notification MDPH";
    doc.ocrText = std::string("Madame, la commission a examiné votre demande. ") + kMarker +
                  ". Vous pouvez contester cette décision dans un délai de deux mois.";
    vault.documents.push_back(doc);
    store.set(keys::kVault, encryptVault(kPassword, vault));
  }
}

TEST(MemoryAfterLock, NoPasswordNorDocumentTextRemains) {
  testing::TempDir dir;
  storeVault(dir.file("settings.sqlite3"));
  scrubStack();  // the password's string object was on that call's frame
  SettingsStore store(dir.file("settings.sqlite3"));
  Session session(store);
  post(session, R"({"type":"start"})");
  post(session, std::string(R"({"type":"action","action":"unlockOrCreate","args":{"password":")") + kPassword +
                    R"("}})");
  post(session, R"({"type":"section","section":"dossier"})");
  ASSERT_GT(copiesInMemory(kMarker), 0) << "the document was never opened: the test proves nothing";
  post(session, R"({"type":"action","action":"lockVault","args":{}})");

  std::string where;
  EXPECT_EQ(copiesInMemory(kPassword, &where), 0) << where;
  // Nor what the analysis derived from it (the folded forms of the text).
  for (const char* form : {kMarker, "zorblax-marqueur-7731", "zorblax marqueur 7731"}) {
    where.clear();
    EXPECT_EQ(copiesInMemory(form, &where), 0) << form << where;
  }
}

}  // namespace
}  // namespace ombrivel
