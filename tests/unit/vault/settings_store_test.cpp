/*
 * Runs the settings store against real files and checks what survives reopening, damage, refused
 * or interrupted writes, a full disk and a lock held elsewhere. Each test has its own temporary
 * directory, and most open the file again to see what reached the disk. storeErrorOf turns a
 * StoreError into its text for comparison. Conditions that would spoil the test process, such as
 * fewer rights, a size limit or a private mount, are set up by inChild in a forked process. Its
 * body returns a string and the parent does the checking, because a failed expectation in the
 * child would not be counted.
 */
#include "vault/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <thread>

#include "vault_fixtures.h"

namespace ombrivel {
namespace {

using testing::TempDir;

// Runs `body` in a child process and returns the text it produced. As root, the child
// first becomes an ordinary user so that file permissions apply to it.
std::string inChild(const std::function<std::string()>& body, bool asOtherUser) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string out;
    // The group is changed first: once the user id is given up, the process no longer has the
    // right to change its group.
    if (asOtherUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      out = "setuid failed";
    } else {
      // An exception leaving this block would unwind into the child's copy of the test runner,
      // which would then carry on with the remaining tests a second time.
      try {
        out = body();
      } catch (const std::exception& e) {
        out = std::string("unexpected exception: ") + e.what();
      }
    }
    ssize_t ignored = write(fds[1], out.data(), out.size());
    (void)ignored;
    // _exit skips exit handlers and the flushing of stdio buffers inherited from the parent, which
    // could otherwise print the same output twice.
    _exit(0);
  }
  // The parent must close its own write end, or the read loop would never see the end of the pipe.
  close(fds[1]);
  std::string out;
  char buf[512];
  // Reading to the end comes before waitpid: a child blocked on a full pipe would never exit while
  // the parent waited for it.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "child died";
  return out;
}

// Only StoreError is turned into text. Another exception goes on to the test runner, or to
// inChild, which reports it as unexpected.
std::string storeErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const StoreError& e) {
    return e.what();
  }
  return "no error";
}

TEST(SettingsStore, KeepsValuesAcrossReopening) {
  TempDir dir;
  const std::string path = dir.file("deep/er/settings.sqlite");  // parents are created
  // 3 MiB is far more than SQLite's largest page of 64 KiB, so this value has to be split over
  // many pages and put together again.
  const std::string big(3 * 1024 * 1024, 'x');
  {
    // The inner scope closes this store before the second one opens, so the values below are read
    // from the file.
    SettingsStore store(path);
    EXPECT_EQ(store.get("absent"), std::nullopt);
    store.set("ombrivel.desktop.prototype.role.v1", "pro");
    store.set("ombrivel.desktop.prototype.role.v1", "home");  // replaces
    store.set("clé «accentuée»", "valeur été 🔐");
    store.set("empty", "");
    store.set("big", big);
    store.set("gone", "1");
    store.remove("gone");
    store.remove("never there");
  }
  SettingsStore store(path);
  EXPECT_EQ(store.get("ombrivel.desktop.prototype.role.v1"), "home");
  EXPECT_EQ(store.get("clé «accentuée»"), "valeur été 🔐");
  EXPECT_EQ(store.get("empty"), std::string());  // an empty value is not an absent one
  EXPECT_EQ(store.get("big"), big);
  EXPECT_EQ(store.get("gone"), std::nullopt);

  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask drops the file type bits; what remains must be read and write for the owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SettingsStore, CorruptFileIsReportedAtOpening) {
  TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  testing::writeText(path, std::string(8192, 'Z'));
  // SQLite does not read the file when it opens a connection, so the constructor has to access it
  // for the damage to show here and not at the first get.
  EXPECT_EQ(storeErrorOf([&] { SettingsStore store(path); }),
            "Ouverture des réglages locaux impossible : le fichier des réglages est corrompu.");
  // A data directory that is a file cannot hold the store.
  testing::writeText(dir.file("plain"), "x");
  // rfind with position 0 can only match at the start, so a result of 0 means "begins with". The
  // rest of the message is left open.
  EXPECT_EQ(storeErrorOf([&] { SettingsStore store(dir.file("plain/settings.sqlite")); }).rfind(
                "Ouverture des réglages locaux impossible : ", 0),
            0u);
}

TEST(SettingsStore, EmptyFileIsDamagedNotNew) {
  TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  testing::writeText(path, "");
  // SQLite takes a zero-length file for a new database. Without a check by the store, a settings
  // file cut to nothing would open as if no vault had ever been saved.
  const std::string error = storeErrorOf([&] { SettingsStore store(path); });
  EXPECT_EQ(error.rfind("Ouverture des réglages locaux impossible : le fichier des réglages est vide, il a été "
                        "endommagé (" + path + ").", 0),
            0u)
      << error;
  EXPECT_EQ(std::filesystem::file_size(path), 0u);  // left as found

  // A new store is never left empty on disk, even before its first value.
  const std::string fresh = dir.file("fresh/settings.sqlite");
  { SettingsStore store(fresh); }
  EXPECT_GT(std::filesystem::file_size(fresh), 0u);
  EXPECT_FALSE(std::filesystem::exists(fresh + ".nouveau"));
  SettingsStore again(fresh);
  EXPECT_EQ(again.get("x"), std::nullopt);
}

TEST(SettingsStore, WritesRefusedByTheSystemThrowAndKeepTheOldValue) {
  TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  {
    SettingsStore store(path);
    store.set("vault", "ancien");
  }
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);

  struct Case {
    const char* what;
    std::filesystem::perms dirPerms, filePerms;
  } cases[] = {
      {"read-only file", std::filesystem::perms(0755), std::filesystem::perms(0444)},
      // The file is writable but the rollback journal cannot be created beside it.
      {"read-only directory", std::filesystem::perms(0555), std::filesystem::perms(0666)},
  };
  for (const auto& c : cases) {
    std::filesystem::permissions(dir.path(), c.dirPerms);
    std::filesystem::permissions(path, c.filePerms);
    // Root ignores permission bits, hence the change of user. The text has three parts, the value
    // read, the error of set and the error of remove, so opening and reading must still work where
    // writing is refused.
    std::string out = inChild(
        [&] {
          SettingsStore store(path);
          std::string read = store.get("vault").value_or("?");
          return read + "|" + storeErrorOf([&] { store.set("vault", "nouveau"); }) + "|" +
                 storeErrorOf([&] { store.remove("vault"); });
        },
        true);
    EXPECT_EQ(out.rfind("ancien|Enregistrement local impossible : ", 0), 0u) << c.what << ": " << out;
    // Searching from just after the first bar finds the second one, which introduces the error of
    // remove.
    EXPECT_NE(out.find("|Enregistrement local impossible : ", out.find('|') + 1), std::string::npos)
        << c.what << ": " << out;
    // Write access to the directory is needed again, both to reopen the store normally and to
    // delete its files at the end of the test.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    std::filesystem::permissions(path, std::filesystem::perms(0600));
    EXPECT_EQ(SettingsStore(path).get("vault"), "ancien") << c.what;
  }
}

TEST(SettingsStore, WriteCutShortByTheFileSizeLimitKeepsTheOldValue) {
  TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  SettingsStore(path).set("vault", "ancien");
  std::string out = inChild(
      [&] {
        // The file may not grow past 64 KiB: the 1 MiB write runs out of room mid-way.
        std::signal(SIGXFSZ, SIG_IGN);
        // With the signal ignored, a write past the limit fails with an error that SQLite can
        // report; by default it would kill the child. The hard limit is lowered too, which is
        // another reason to do this in a child.
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        SettingsStore store(path);
        return storeErrorOf([&] { store.set("vault", std::string(1024 * 1024, 'n')); });
      },
      false);
  EXPECT_EQ(out.rfind("Enregistrement local impossible : ", 0), 0u) << out;
  SettingsStore store(path);
  EXPECT_EQ(store.get("vault"), "ancien");
  store.set("vault", std::string(1024 * 1024, 'n'));  // room again: the store still works
  EXPECT_EQ(store.get("vault")->size(), 1024u * 1024u);
}

TEST(SettingsStore, FullDiskIsNamed) {
  TempDir dir;
  const std::string mountPoint = dir.file("small");
  std::filesystem::create_directory(mountPoint);
  // A 256 KiB file system in a private mount namespace; needs the right to mount.
  std::string out = inChild(
      [&]() -> std::string {
        // The order matters: the new namespace comes first, then its mounts are made private, so
        // that the small file system does not spread to the rest of the machine. It disappears
        // with the child and needs no unmounting.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0)
          return "cannot mount";
        SettingsStore store(mountPoint + "/settings.sqlite");
        store.set("vault", "ancien");
        std::string error = storeErrorOf([&] { store.set("vault", std::string(1024 * 1024, 'n')); });
        // Read through the same store object, so the failed write must have been undone without
        // reopening.
        return error + "|" + store.get("vault").value_or("?");
      },
      false);
  if (out == "cannot mount") GTEST_SKIP() << "no right to mount a small file system here";
  EXPECT_EQ(out, "Enregistrement local impossible : le disque est plein.|ancien");
}

TEST(SettingsStore, WaitsForAnotherProgramsLockThenGivesUp) {
  TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  SettingsStore store(path);
  store.set("vault", "ancien");

  sqlite3* other = nullptr;
  // A second, plain SQLite connection plays the other program. BEGIN EXCLUSIVE takes the lock at
  // once, not at the first write.
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Released after a short while: the write waits for it and succeeds.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_NO_THROW(store.set("vault", "nouveau"));
  // Joined before the connection is used again here, and because destroying a thread that is still
  // joinable ends the program.
  release.join();
  EXPECT_EQ(store.get("vault"), "nouveau");

  // Held for good: the write gives up with a clear message instead of hanging.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(storeErrorOf([&] { store.set("vault", "encore"); }),
            "Enregistrement local impossible : le fichier des réglages est verrouillé par un autre programme.");
  // The lock has to go before the last read, since an exclusive lock in this journal mode keeps
  // readers out as well.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(store.get("vault"), "nouveau");
}

}  // namespace
}  // namespace ombrivel
