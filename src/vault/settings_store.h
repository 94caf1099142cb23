#pragma once
// The interface's only persistence: a small key/value store kept in one SQLite file
// in the data directory. It holds the encrypted vault envelope and a few settings.
//
// Every write is one transaction with a rollback journal and synchronous=FULL, so a
// process killed (or a machine losing power) at any moment leaves either the old or
// the new value under a key, never a mix. Failures are never swallowed: every method
// throws StoreError whose what() is a French sentence the interface can show as is
// (disk full, read-only file, database busy, corrupt file...).
//
// One SettingsStore may be used from several threads; calls are serialised.
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace ombrivel {

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SettingsStore {
 public:
  // Opens (or creates) the store file at `path`, creating its parent directories.
  // Throws StoreError when the file cannot be opened or is not a settings store; an
  // existing empty file counts as a damaged store and is left as it is.
  explicit SettingsStore(const std::string& path);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The value stored under `key`, or nothing when the key is absent.
  std::optional<std::string> get(const std::string& key);
  // Whether a value is stored under `key`, without reading it (the vault's envelope
  // is many megabytes for a large dossier, and the page asks at every drawing).
  bool has(const std::string& key);
  // Replaces (or adds) the value under `key` in one durable transaction.
  void set(const std::string& key, const std::string& value);
  // Removes `key`; removing an absent key is not an error.
  void remove(const std::string& key);

  const std::string& path() const { return path_; }

 private:
  void open();
  void createEmptyStore();
  void close();
  void prepare(sqlite3_stmt** stmt, const char* sql, const char* what);
  [[noreturn]] void fail(const char* what, int code);

  std::string path_;
  std::mutex mu_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
};

}  // namespace ombrivel
