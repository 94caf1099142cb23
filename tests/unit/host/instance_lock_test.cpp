/*
 * Checks that a data directory has one holder at a time and that the desktop application
 * identifier depends on the directory meant, not on how its path is written. The lock tests
 * acquire temporary directories: success gives a handle that keeps the lock until it is reset,
 * failure gives an empty one and a French sentence in the error string. The identifier tests
 * compare several spellings of one directory, then check that unlike directories get valid
 * identifiers that differ.
 */
#include "host/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "support/temp_dir.h"

extern char** environ;

namespace ombrivel {
namespace {

using testing::TempDir;

// The path is quoted as the caller wrote it, so a second spelling of a held directory expects that
// spelling in the sentence.
std::string busyMessage(const std::string& dir) {
  return "Ce dossier Ombrivel est déjà ouvert dans une autre fenêtre (données : " + dir +
         "). Fermez-la avant d'en ouvrir une autre.";
}

// flock locks belong to the open file, so a second acquisition in this same process
// stands for a second instance.
TEST(InstanceLock, OneHolderPerDirectoryUntilReleased) {
  TempDir tmp;
  // None of the three levels exists yet, so acquire has to create the parents as well.
  const std::string dir = tmp.file("pas/encore/cree");
  std::string error;
  auto first = InstanceLock::acquire(dir, error);
  ASSERT_TRUE(first) << error;
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/instance.lock").c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permissions: read and
  // write for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  auto second = InstanceLock::acquire(dir, error);
  EXPECT_FALSE(second);
  EXPECT_EQ(error, busyMessage(dir));
  // The same directory through another spelling is still the same lock.
  error.clear();
  EXPECT_FALSE(InstanceLock::acquire(dir + "/./", error));
  EXPECT_EQ(error, busyMessage(dir + "/./"));

  first.reset();
  // The string still holds the last refusal, which would make the empty check below fail even if
  // the third acquisition succeeded.
  error.clear();
  auto third = InstanceLock::acquire(dir, error);
  EXPECT_TRUE(third) << error;
  EXPECT_EQ(error, "");
}

TEST(InstanceLock, DifferentDirectoriesDoNotCollide) {
  TempDir tmp;
  std::string error;
  auto a = InstanceLock::acquire(tmp.file("a"), error);
  auto b = InstanceLock::acquire(tmp.file("b"), error);
  // This directory lies inside one that is already held: a lock covers its own directory, not the
  // tree below it.
  auto nested = InstanceLock::acquire(tmp.file("a/b"), error);
  EXPECT_TRUE(a && b && nested) << error;
}

// A browser opened by `serve --open` outlives the server: it must not keep the
// directory locked once the server has ended.
TEST(InstanceLock, ProgramsStartedByTheHolderDoNotInheritIt) {
  TempDir tmp;
  std::string error;
  auto lock = InstanceLock::acquire(tmp.path(), error);
  ASSERT_TRUE(lock) << error;
  pid_t child = 0;
  const char* argv[] = {"sleep", "30", nullptr};
  // With no file actions given, the child receives every descriptor not marked close-on-exec. An
  // inherited lock descriptor would share the open file, and so its flock, for as long as the
  // child runs.
  ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  lock.reset();
  // This must come while the child is still alive, since killing it first would free an inherited
  // lock and hide the leak. The result is checked only after the child has been reaped, so a
  // failure leaves no process behind.
  auto again = InstanceLock::acquire(tmp.path(), error);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(again) << error;
}

TEST(InstanceLock, DirectoryThatCannotBeWrittenGivesAFrenchError) {
  TempDir tmp;
  // A plain file stands where a directory is needed, first as the parent of the requested path,
  // then as the path itself.
  std::ofstream(tmp.file("fichier")) << "pas un dossier";
  struct Case {
    std::string dir;
    std::string error;
  } cases[] = {
      {tmp.file("fichier/donnees"),
       "Le dossier des données Ombrivel ne peut pas être créé (données : " + tmp.file("fichier/donnees") + ")."},
      {tmp.file("fichier"), "Le dossier des données Ombrivel ne peut pas être créé (données : " +
                                tmp.file("fichier") + ")."},
      // The lock file itself replaced by a directory.
      {tmp.file("verrou"), "Le dossier des données Ombrivel ne peut pas être verrouillé (données : " +
                               tmp.file("verrou") + "). Vérifiez qu'il est accessible en écriture."},
  };
  // The data directory itself exists here, so acquire gets past creating it and fails at the lock
  // file, which gives the other sentence.
  std::filesystem::create_directories(tmp.file("verrou/instance.lock"));
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(InstanceLock::acquire(c.dir, error)) << c.dir;
    EXPECT_EQ(error, c.error);
  }
  // Read-only for its owner: only meaningful when permissions apply (not as root).
  if (::geteuid() != 0) {
    std::filesystem::create_directories(tmp.file("lecture"));
    ::chmod(tmp.file("lecture").c_str(), 0500);
    std::string error;
    EXPECT_FALSE(InstanceLock::acquire(tmp.file("lecture"), error));
    EXPECT_EQ(error, "Le dossier des données Ombrivel ne peut pas être verrouillé (données : " +
                         tmp.file("lecture") + "). Vérifiez qu'il est accessible en écriture.");
  }
}

// GApplication refuses an identifier outside these rules, and the window would not
// open at all.
bool isValidApplicationId(const std::string& id) {
  // An element may not be empty or begin with a digit, so a directory name such as 2024 cannot be
  // copied in as it is.
  static const std::regex element("[A-Za-z_-][A-Za-z0-9_-]*");
  if (id.size() > 255 || id.find('.') == std::string::npos) return false;
  size_t start = 0;
  for (;;) {
    size_t dot = id.find('.', start);
    // For the last element dot is npos, and substr stops at the end of the string. With "a.b" the
    // loop tests "a", then "b"; with "a." the second piece is empty and is refused.
    if (!std::regex_match(id.substr(start, dot - start), element)) return false;
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

TEST(DesktopApplicationId, OnePerDirectoryWhateverItsSpelling) {
  TempDir tmp;
  const std::string home = tmp.file("défaut");
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(tmp.file("autre"));
  std::filesystem::create_symlink(tmp.file("autre"), tmp.file("lien"));
  EXPECT_EQ(desktopApplicationId(home, home), "fr.tamsere.ombrivel.desktop");
  EXPECT_EQ(desktopApplicationId(home + "/", home), "fr.tamsere.ombrivel.desktop");
  EXPECT_EQ(desktopApplicationId(tmp.file("autre/../défaut"), home), "fr.tamsere.ombrivel.desktop");

  // Any directory but the default one gets a longer identifier, and the link, the trailing slash
  // and the relative path below must all lead to this same value.
  const std::string other = desktopApplicationId(tmp.file("autre"), home);
  EXPECT_NE(other, "fr.tamsere.ombrivel.desktop");
  EXPECT_EQ(desktopApplicationId(tmp.file("lien"), home), other);
  EXPECT_EQ(desktopApplicationId(tmp.file("autre/"), home), other);
  {
    // Relative to the working directory.
    auto cwd = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back right after the check;
    // EXPECT does not leave the test on failure, so that line is still reached.
    std::filesystem::current_path(tmp.path());
    EXPECT_EQ(desktopApplicationId("autre", home), other);
    std::filesystem::current_path(cwd);
  }

  // Paths full of what an identifier may not hold still give distinct, valid ones.
  const std::string dirs[] = {tmp.file("autre"), tmp.file("2024.données partagées"), tmp.file("a-b_c"),
                              tmp.file("a.b"), tmp.file("ab"), "/", tmp.file(std::string(300, 'x'))};
  std::set<std::string> ids;
  for (const auto& dir : dirs) {
    // Dropping forbidden characters would give "a.b" and "ab" the same identifier, and the name of
    // 300 letters would alone exceed the 255 allowed.
    std::string id = desktopApplicationId(dir, home);
    EXPECT_TRUE(isValidApplicationId(id)) << dir << " -> " << id;
    EXPECT_EQ(id.rfind("fr.tamsere.ombrivel.desktop.", 0), 0u) << id;
    ids.insert(id);
  }
  // A set keeps one copy of equal strings, so a smaller size means two directories shared an
  // identifier.
  EXPECT_EQ(ids.size(), std::size(dirs));
}

}  // namespace
}  // namespace ombrivel
