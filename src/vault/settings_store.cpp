#include "vault/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace ombrivel {

namespace {

// How long a call waits for another connection's lock before giving up.
constexpr int kBusyTimeoutMs = 5000;

// The reason part of an error sentence. For input/output failures the operating
// system's errno says more: SQLite folds "disk full" and "permission denied" into
// broader codes.
std::string reasonFor(sqlite3* db, int code) {
  int primary = code & 0xff;
  if (db && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
             primary == SQLITE_READONLY)) {
    switch (sqlite3_system_errno(db)) {
      case ENOSPC:
      case EDQUOT:
        return "le disque est plein";
      case EFBIG:
        return "la taille maximale de fichier autorisée est atteinte";
      case EROFS:
        return "le disque est en lecture seule";
      case EACCES:
      case EPERM:
        return "l'accès au fichier des réglages ou à son dossier est refusé";
      default:
        break;
    }
  }
  switch (primary) {
    case SQLITE_FULL:
      return "le disque est plein";
    case SQLITE_READONLY:
      return "le fichier des réglages est en lecture seule";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "le fichier des réglages est verrouillé par un autre programme";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "le fichier des réglages est corrompu";
    case SQLITE_CANTOPEN:
      return "le fichier des réglages ne peut pas être ouvert";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "l'accès au fichier des réglages est refusé";
    case SQLITE_IOERR:
      return "erreur de lecture ou d'écriture sur le disque";
    case SQLITE_NOMEM:
      return "mémoire insuffisante";
    case SQLITE_TOOBIG:
      return "la valeur est trop volumineuse";
    default:
      return "erreur inattendue de la base locale";
  }
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";

constexpr const char* kOpening = "Ouverture des réglages locaux impossible";
constexpr const char* kReading = "Lecture des réglages locaux impossible";
constexpr const char* kWriting = "Enregistrement local impossible";

// Resets a statement on every exit path so it never holds a read lock between calls.
struct StatementGuard {
  sqlite3_stmt* stmt;
  ~StatementGuard() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

}  // namespace

SettingsStore::SettingsStore(const std::string& path) : path_(path) {
  try {
    open();
  } catch (...) {
    close();
    throw;
  }
}

void SettingsStore::open() {
  std::filesystem::path p(path_);
  std::error_code ec;
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  if (ec) throw StoreError(std::string(kOpening) + " : le dossier des données ne peut pas être créé.");

  // An existing store is never empty: a new one is created under another name and
  // moved into place only once it holds its table. So an empty file is a damaged store
  // (a disk that filled, a copy cut short), which must be said, not taken for a first
  // launch that would offer to create a new vault over it.
  std::error_code sizeError;
  const bool exists = std::filesystem::exists(p, sizeError);
  if (exists && std::filesystem::is_regular_file(p, sizeError) && std::filesystem::file_size(p, sizeError) == 0)
    throw StoreError(std::string(kOpening) + " : le fichier des réglages est vide, il a été endommagé (" + path_ +
                     "). Il n'a pas été modifié. Remettez une copie de ce fichier, ou déplacez-le ailleurs pour "
                     "repartir d'un coffre neuf et importer une sauvegarde.");
  if (!exists) createEmptyStore();

  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) fail(kOpening, rc);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db_, 1);
  // A rollback journal writes the new value in place, once; WAL would write a large
  // envelope twice (log, then checkpoint). FULL syncs the journal before the database.
  const std::string setup = std::string("PRAGMA journal_mode=DELETE;PRAGMA synchronous=FULL;") + kCreateTable;
  rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) fail(kOpening, rc);
  prepare(&get_, "SELECT rowid FROM settings WHERE key = ?1", kOpening);
  prepare(&has_, "SELECT 1 FROM settings WHERE key = ?1", kOpening);
  prepare(&set_,
          "INSERT INTO settings (key, value) VALUES (?1, ?2) "
          "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
          kOpening);
  prepare(&remove_, "DELETE FROM settings WHERE key = ?1", kOpening);
}

// Builds a store holding only its table under a temporary name, then renames it into
// place, so that `path_` either does not exist or is a complete store.
void SettingsStore::createEmptyStore() {
  const std::string fresh = path_ + ".nouveau";
  // The store is private to its user; SQLite gives its journal the same mode.
  int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw StoreError(std::string(kOpening) + " : le fichier des réglages ne peut pas être créé.");
  ::close(fd);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  std::string reason = reasonFor(db, rc);
  sqlite3_close_v2(db);
  if (rc != SQLITE_OK || ::rename(fresh.c_str(), path_.c_str()) != 0) {
    ::unlink(fresh.c_str());
    throw StoreError(std::string(kOpening) + " : " +
                     (rc != SQLITE_OK ? reason : std::string("le fichier des réglages ne peut pas être créé")) + ".");
  }
}

SettingsStore::~SettingsStore() { close(); }

void SettingsStore::close() {
  sqlite3_finalize(get_);
  sqlite3_finalize(has_);
  sqlite3_finalize(set_);
  sqlite3_finalize(remove_);
  get_ = has_ = set_ = remove_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SettingsStore::prepare(sqlite3_stmt** stmt, const char* sql, const char* what) {
  int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
  if (rc != SQLITE_OK) fail(what, rc);
}

void SettingsStore::fail(const char* what, int code) {
  throw StoreError(std::string(what) + " : " + reasonFor(db_, code) + ".");
}

std::optional<std::string> SettingsStore::get(const std::string& key) {
  std::lock_guard<std::mutex> lock(mu_);
  StatementGuard guard{get_};
  sqlite3_bind_text64(get_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) fail(kReading, rc);
  // The value is read from its pages straight into the text returned: taken as a column,
  // SQLite would first gather it in a buffer of its own, and a large dossier's envelope
  // is tens of megabytes. The statement, still on its row, keeps the read transaction
  // open, so the value read is the one the row held.
  sqlite3_blob* blob = nullptr;
  rc = sqlite3_blob_open(db_, "main", "settings", "value", sqlite3_column_int64(get_, 0), 0, &blob);
  if (rc != SQLITE_OK) {
    sqlite3_blob_close(blob);
    fail(kReading, rc);
  }
  std::string value(static_cast<std::size_t>(sqlite3_blob_bytes(blob)), '\0');
  rc = sqlite3_blob_read(blob, value.data(), static_cast<int>(value.size()), 0);
  sqlite3_blob_close(blob);
  if (rc != SQLITE_OK) fail(kReading, rc);
  return value;
}

bool SettingsStore::has(const std::string& key) {
  std::lock_guard<std::mutex> lock(mu_);
  StatementGuard guard{has_};
  sqlite3_bind_text64(has_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  int rc = sqlite3_step(has_);
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) fail(kReading, rc);
  return true;
}

void SettingsStore::set(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mu_);
  StatementGuard guard{set_};
  sqlite3_bind_text64(set_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  int rc = sqlite3_bind_text64(set_, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc != SQLITE_OK) fail(kWriting, rc);
  rc = sqlite3_step(set_);
  if (rc != SQLITE_DONE) fail(kWriting, rc);
}

void SettingsStore::remove(const std::string& key) {
  std::lock_guard<std::mutex> lock(mu_);
  StatementGuard guard{remove_};
  sqlite3_bind_text64(remove_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  int rc = sqlite3_step(remove_);
  if (rc != SQLITE_DONE) fail(kWriting, rc);
}

}  // namespace ombrivel
