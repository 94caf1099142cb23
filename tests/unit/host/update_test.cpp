// The update path against a real local HTTPS server: what is refused before any
// connection, what a hostile or broken site can and cannot make the program keep,
// open or install.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "host/host_commands.h"
#include "host/update_client.h"
#include "host/update_install.h"
#include "host/update_installer.h"
#include "host/update_service.h"
#include "support/temp_dir.h"
#include "support/update_fixture.h"
#include "updates/update_signature.h"

namespace ombrivel {
namespace {

using testing::LocalUpdateSite;
using testing::readFile;
using testing::TempDir;
using testing::TestSigningKey;

// Points the update settings at the local site and a throw-away key for one test.
struct SiteSettings {
  // `saved` is filled by the member initializer, before the body writes over the shared settings
  // through the reference that updateSettings() returns. Copying them any later would save the
  // test's own values.
  SiteSettings(const LocalUpdateSite& site, const TestSigningKey& key) : saved(updateSettings()) {
    // Given by position: the allowed host, the certificate authority file the client trusts, and
    // the public key for signatures.
    updateSettings() = UpdateSettings{site.host(), site.caFile(), key.publicKey()};
  }
  // Runs on an early return from a failed ASSERT too, so one test's host and key do not reach the
  // next.
  ~SiteSettings() { updateSettings() = saved; }
  UpdateSettings saved;
};

// The raw strings close and reopen around the port. /redirect-away names localhost with the same
// port, so a client that wrongly followed it would reach this very server and show up in its
// request log.
std::string routes(const std::string& port) {
  const std::string self = "https://127.0.0.1:" + port;
  return R"({
    "/fail500": {"status": 500, "body": "boom"},
    "/redirect-away": {"status": 302, "location": "https://localhost:)" + port + R"(/away.json"},
    "/redirect-http": {"status": 302, "location": "http://127.0.0.1:)" + port + R"(/ok.json"},
    "/redirect-home": {"status": 301, "location": ")" + self + R"(/ok.json"},
    "/loop": {"status": 302, "location": ")" + self + R"(/loop"},
    "/notjson": {"body": "<html>pas du JSON</html>"},
    "/dl/": {"body": "slash-installer"}
  })";
}

// The server learns its port when it starts: the routes that name it are written after.
struct Site {
  Site() : site("{}") {
    // The routes file lies beside the served root, not in it, hence the step up.
    testing::writeFile(site.root() + "/../routes.json", routes(std::to_string(site.port())));
  }
  LocalUpdateSite site;
};

// Each case goes through the host command, as a call from the page would. The request log builds
// up over the whole table and is read afterwards, which proves what was never contacted; the order
// of the cases therefore matters.
TEST(UpdateManifestFetch, EdgeCasesAgainstALocalSite) {
  TestSigningKey key;
  Site s;
  LocalUpdateSite& site = s.site;
  SiteSettings settings(site, key);
  // Has both notes and a notesUrl: notes that are already there must win, so /never-read.md must
  // not appear in the log.
  site.put("/ok.json", R"({"latestVersion":"0.1.160-lab","installerUrl":"x","notes":"deja la","notesUrl":")" +
                           site.url("/never-read.md") + R"("})");
  // No notes here, so the client has to fetch them from notesUrl. Their 20000 characters exceed
  // what it keeps.
  site.put("/with-notes-url.json", R"({"version":"0.1.160-lab","notesUrl":")" + site.url("/long.md") + R"("})");
  site.put("/long.md", std::string(20000, 'n'));
  site.put("/number.json", R"({"version": 160})");
  // The same server under another name. If the domain check failed, the request would arrive and
  // be logged.
  const std::string foreign = "https://localhost:" + std::to_string(site.port()) + "/foreign.json";
  // Same host text as the settings allow: only the scheme can be the reason for refusing it.
  const std::string plainHttp = "http://" + site.host() + "/ok.json";

  struct Case {
    const char* what;
    // Tried in order. A refused domain moves on to the next address, and when none succeeds the
    // expected error is that of the last one tried. A document that is not JSON ends the list at
    // once.
    std::vector<std::string> urls;
    std::string error;    // expected error, or empty when a manifest comes back
    std::string version;  // expected latestVersion or version
  } cases[] = {
      {"empty list", {}, "Aucune URL fournie.", ""},
      {"wrong domain then ours", {foreign, site.url("/ok.json")}, "", "0.1.160-lab"},
      {"wrong domain then 500",
       {foreign, site.url("/fail500")},
       "Lecture impossible de " + site.url("/fail500") + " : HTTP 500 Internal Server Error", ""},
      {"plain http on our host", {plainHttp}, "URL de mise a jour refusee : domaine Tamsere attendu.", ""},
      {"redirect to another domain", {site.url("/redirect-away")}, "redirection refusee", ""},
      {"redirect to plain http", {site.url("/redirect-http")}, "redirection refusee", ""},
      {"redirect on the site", {site.url("/redirect-home")}, "", "0.1.160-lab"},
      {"redirect loop", {site.url("/loop")}, "plus de 5 redirections", ""},
      {"not JSON stops the list", {site.url("/notjson"), site.url("/ok.json")}, "Manifeste invalide : ", ""},
      {"member of the wrong type", {site.url("/number.json")}, "Manifeste invalide : le champ version", ""},
  };
  for (const auto& c : cases) {
    HostReply r = invokeHostCommand("fetch_update_manifest", Json{{"urls", c.urls}});
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
      // A key that is absent reads as null through this operator, so a manifest without
      // latestVersion is compared by its version.
      EXPECT_EQ(r.value["latestVersion"].is_string() ? r.value["latestVersion"] : r.value["version"], c.version)
          << c.what;
    } else {
      EXPECT_FALSE(r.ok) << c.what;
      // Only a part is compared, since several messages also contain the address or further
      // detail.
      EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
    }
  }
  const std::string log = site.requests();
  EXPECT_EQ(log.find("/foreign.json"), std::string::npos) << "a refused address was contacted";
  EXPECT_EQ(log.find("/away.json"), std::string::npos) << "a refused redirect was followed";
  EXPECT_EQ(log.find("/never-read.md"), std::string::npos) << "notes were read although present";
  EXPECT_NE(log.find("/ok.json?t="), std::string::npos) << "no cache-busting parameter";
  // Searches from the first /notjson entry onward. This holds only while no later case in the
  // table fetches /ok.json; add such cases before "not JSON stops the list".
  EXPECT_EQ(log.find("/ok.json?t=", log.find("/notjson")), std::string::npos) << "the list went on after bad JSON";

  HostReply notes = invokeHostCommand("fetch_update_manifest", Json{{"urls", {site.url("/with-notes-url.json")}}});
  ASSERT_TRUE(notes.ok) << notes.error;
  // 20000 one-byte characters come back cut to 12000.
  EXPECT_EQ(notes.value["notes"].get<std::string>().size(), 12000u);
  EXPECT_TRUE(notes.value["message"].is_null());
}

// Member order matters: `settings` reads the site's host and the key while it is built, so both
// are declared before it. Destruction runs the other way, putting the old settings back before the
// site goes.
struct Downloads {
  Downloads() : settings(s.site, key) {}
  TestSigningKey key;
  Site s;
  SiteSettings settings;
  TempDir desktop;
  std::string folder() const { return desktop.path() + "/Ombrivel Desktop Updates"; }
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    // With an error code, a folder that does not exist gives an empty list instead of an
    // exception. Refused downloads may leave no folder at all.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder(), ec)) out.push_back(e.path().filename());
    return out;
  }
  // `signedBytes` is separate from `bytes` so that a test can publish a well-formed signature that
  // belongs to other content. The signature is looked for at the installer's address plus ".sig".
  void publish(const std::string& path, const std::string& bytes, const std::string& signedBytes) {
    s.site.put(path, bytes);
    s.site.put(path + ".sig", encodeBase64(key.sign(signedBytes)) + "\n");
  }
};

TEST(UpdateInstallerDownload, KeepsOnlyCompleteSignedInstallers) {
  Downloads d;
  d.publish("/setup.exe", "MZ good installer", "MZ good installer");
  d.s.site.put("/unsigned.exe", "MZ unsigned");
  d.publish("/missigned.exe", "MZ evil installer", "MZ good installer");
  // The signature of zero bytes is correct here, so the refusal has to come from the emptiness and
  // not from the signature.
  d.publish("/empty.exe", "", "");
  std::filesystem::create_directories(d.s.site.root() + "/dl");
  // The body of /dl/ comes from the routes, its signature from this file, because "/dl/" plus
  // ".sig" is "/dl/.sig". It has no final newline, unlike those from publish(): both forms must be
  // accepted.
  testing::writeFile(d.s.site.root() + "/dl/.sig", encodeBase64(d.key.sign("slash-installer")));
  struct Case {
    const char* what;
    std::string url;
    // Without a name, the last part of the address is used: "/setup.exe?canal=lab" gives
    // "setup.exe". "/dl/" has an empty last part and gets the default name. In a given name, ':'
    // and '?' each become '-', while the space stays.
    std::optional<std::string> fileName;
    std::string error;     // part of the expected error, empty on success
    std::string fileKept;  // the name it is saved under on success
  } cases[] = {
      {"signed, name from the address before its query", d.s.site.url("/setup.exe?canal=lab"), std::nullopt, "",
       "setup.exe"},
      {"given name with a colon and a question mark", d.s.site.url("/setup.exe"), "mise:a jour?.exe", "",
       "mise-a jour-.exe"},
      {"address ending in a slash", d.s.site.url("/dl/"), std::nullopt, "", "ombrivel-desktop-update-setup.exe"},
      {"no signature", d.s.site.url("/unsigned.exe"), std::nullopt, "Signature de l'installateur introuvable", ""},
      {"signature of other bytes", d.s.site.url("/missigned.exe"), std::nullopt,
       "Signature de l'installateur invalide", ""},
      {"zero bytes", d.s.site.url("/empty.exe"), std::nullopt, "Installateur vide", ""},
      {"server error", d.s.site.url("/fail500"), std::nullopt,
       "Telechargement impossible : HTTP 500 Internal Server Error", ""},
      {"wrong domain", "https://localhost:" + std::to_string(d.s.site.port()) + "/setup.exe", std::nullopt,
       "URL de mise a jour refusee : domaine Tamsere attendu.", ""},
  };
  for (const auto& c : cases) {
    // Each case starts without the folder, so files() shows only what this download left.
    std::filesystem::remove_all(d.folder());
    auto r = downloadUpdateInstaller(c.url, c.fileName, d.desktop.path());
    if (c.error.empty()) {
      ASSERT_TRUE(r.value) << c.what << ": " << r.error;
      EXPECT_EQ(r.value->fileName, c.fileKept) << c.what;
      EXPECT_EQ(r.value->path, d.folder() + "/" + c.fileKept) << c.what;
      EXPECT_EQ(d.files(), std::vector<std::string>{c.fileKept}) << c.what << ": a temporary file was left";
    } else {
      EXPECT_FALSE(r.value) << c.what;
      EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
      // front() is safe to call on this line: the message is evaluated only when the expectation
      // fails, that is, when the list is not empty.
      EXPECT_TRUE(d.files().empty()) << c.what << ": something was left: " << d.files().front();
    }
  }
}

// One downloaded path is taken through three states, in this order: unchanged, overwritten,
// deleted. Only the first may reach the opener.
TEST(UpdateInstallerLaunch, OpensOnlyAVerifiedUnchangedDownloadAsOneArgument) {
  Downloads d;
  d.publish("/setup.exe", "MZ good installer", "MZ good installer");
  std::vector<std::string> opened;
  // Records the path instead of running it. The empty string it returns means no error.
  setInstallerOpenerForTesting([&](const std::string& path) {
    opened.push_back(path);
    return std::string();
  });
  // A name with spaces and a semicolon would fall apart if it passed through a shell. The opener
  // must receive the path whole, as a single string.
  auto got = downloadUpdateInstaller(d.s.site.url("/setup.exe"), "a b; rm -rf ~.exe", d.desktop.path());
  ASSERT_TRUE(got.value) << got.error;
  EXPECT_TRUE(invokeHostCommand("launch_update_installer", Json{{"path", got.value->path}}).ok);
  ASSERT_EQ(opened, std::vector<std::string>{got.value->path});

  // This file exists and is readable, so it is refused only because the program did not download
  // it.
  testing::writeFile(d.desktop.file("other.exe"), "MZ never downloaded");
  HostReply stranger = invokeHostCommand("launch_update_installer", Json{{"path", d.desktop.file("other.exe")}});
  EXPECT_NE(stranger.error.find("Lancement refuse"), std::string::npos) << stranger.error;

  // Same path, other bytes: having been verified at download is not enough, the content must still
  // match at launch.
  testing::writeFile(got.value->path, "MZ swapped after the check");
  HostReply changed = invokeHostCommand("launch_update_installer", Json{{"path", got.value->path}});
  EXPECT_NE(changed.error.find("a change depuis sa verification"), std::string::npos) << changed.error;

  std::filesystem::remove(got.value->path);
  EXPECT_EQ(invokeHostCommand("launch_update_installer", Json{{"path", got.value->path}}).error,
            "Installateur introuvable. Telechargez-le a nouveau.");
  // Still the single entry from the first launch; the three refusals added nothing.
  EXPECT_EQ(opened.size(), 1u);
  // The recording opener refers to the local `opened`, so it must not outlive this test.
  setInstallerOpenerForTesting(nullptr);
}

TEST(UpdateDesktopFolder, FirstExistingCandidate) {
  TempDir home;
  std::filesystem::create_directories(home.file("Desktop"));
  // "Bureau" comes first but was not created, so the search goes on to the second candidate.
  EXPECT_EQ(findDesktopFolder({home.file("Bureau"), home.file("Desktop")}), home.file("Desktop"));
  EXPECT_EQ(findDesktopFolder({home.file("Bureau"), home.file("Nope")}), std::nullopt);
}

// Follows one job of the signed service to its end.
Json runJob(const Json& started, std::vector<Json>* events = nullptr) {
  EXPECT_TRUE(started.contains("job")) << started.dump();
  // At most 600 pauses of 20 ms, about 12 seconds plus the polls themselves, before the job counts
  // as stuck.
  for (int i = 0; i < 600; ++i) {
    std::string error;
    Json poll = pollUpdateJob(started.value("job", ""), error);
    EXPECT_TRUE(error.empty()) << error;
    // Events are gathered across polls. A poll must hand over only new ones, or the chunk lengths
    // added up in the install test would exceed the build's size.
    if (events)
      for (const auto& e : poll["events"]) events->push_back(e);
    // A reply without "done" counts as finished, so a malformed one ends the loop at once.
    if (poll.value("done", true)) return poll;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ADD_FAILURE() << "job did not end";
  return Json();
}

// Sets up an installed program, its running version and a site to update from. The service switch,
// the version and the executable path are process-wide, so only one of these can be alive at a
// time.
struct SignedService {
  SignedService() : settings(s.site, key) {
    enableUpdateService(true);
    setRunningVersionForTesting("0.1.159-lab");
    std::filesystem::create_directories(app.file("bin"));
    // The old content is a marker: a refused update must leave exactly these bytes.
    testing::writeFile(exe(), "OLD BUILD");
    chmod(exe().c_str(), 0755);
    setInstalledExecutableForTesting(exe());
  }
  // This body runs before the members are destroyed, so the service is switched off while the site
  // and its settings still exist.
  ~SignedService() {
    enableUpdateService(false);
    setInstalledExecutableForTesting("");
  }
  std::string exe() const { return app.file("bin/ombrivel"); }
  // Publishes `bytes` as `version`, announced with `size` and a signature of `signedBytes`.
  void publish(const std::string& version, const std::string& bytes, const std::string& signedBytes,
               std::optional<std::uint64_t> size = std::nullopt) {
    // One fixed address for the build lets a test tell from the request log whether a download was
    // attempted.
    s.site.put("/build.bin", bytes);
    // The entry is filed under the platform this test runs on, the one the service will look up.
    // Without `size` the true length is announced.
    Json manifest{{"version", version},
                  {"notes", "Corrections."},
                  {"date", "2026-07-01"},
                  {"platforms",
                   {{currentUpdatePlatform(),
                     {{"url", s.site.url("/build.bin")},
                      {"size", size.value_or(bytes.size())},
                      {"signature", encodeBase64(key.sign(signedBytes))}}}}}};
    // startUpdateCheck() is given no address, so the manifest must lie at the path the service
    // itself asks for.
    std::filesystem::create_directories(s.site.root() + "/ombrivel-desktop/lab");
    s.site.put("/ombrivel-desktop/lab/latest.json", manifest.dump());
  }
  Json check() {
    std::string error;
    return runJob(startUpdateCheck(error));
  }
  Json install(const std::string& version, std::vector<Json>* events = nullptr) {
    std::string error;
    Json started = startUpdateInstall(version, error);
    // A refusal before any job exists is given the shape of a finished, failed job. Callers need
    // not know at which stage the update was refused.
    if (!error.empty()) return Json{{"done", true}, {"ok", false}, {"error", error}};
    return runJob(started, events);
  }
  std::vector<std::string> binFiles() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(app.file("bin"))) out.push_back(e.path().filename());
    return out;
  }
  TestSigningKey key;
  Site s;
  SiteSettings settings;
  TempDir app;
};

TEST(SignedUpdateService, InstallsOnlyANewerExactlySignedBuild) {
  SignedService svc;
  // 3 MiB, that is 3145728 bytes, to give the download some length to report progress on.
  const std::string build(3 << 20, 'N');
  svc.publish("0.1.160-lab", build, build);
  Json checked = svc.check();
  ASSERT_TRUE(checked.value("ok", false)) << checked.dump();
  EXPECT_EQ(checked["result"]["update"]["version"], "0.1.160-lab");
  EXPECT_EQ(checked["result"]["update"]["currentVersion"], "0.1.159-lab");
  EXPECT_EQ(checked["result"]["update"]["body"], "Corrections.");

  std::vector<Json> events;
  Json done = svc.install("0.1.160-lab", &events);
  ASSERT_TRUE(done.value("ok", false)) << done.dump();
  EXPECT_EQ(readFile(svc.exe()), build);
  // The replacement is in place and no temporary file is left beside it.
  EXPECT_EQ(svc.binFiles(), std::vector<std::string>{"ombrivel"});
  struct stat st;
  ASSERT_EQ(stat(svc.exe().c_str(), &st), 0);
  // The mask drops the file type bits. The new build must be executable like the old one, with
  // mode 0755.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  // At least Started, one Progress and Finished.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front()["event"], "Started");
  EXPECT_EQ(events.front()["contentLength"], build.size());
  EXPECT_EQ(events.back()["event"], "Finished");
  std::uint64_t sum = 0;
  for (const auto& e : events)
    if (e["event"] == "Progress") sum += e["chunkLength"].get<std::uint64_t>();
  // The chunk lengths must add up to the full 3145728 bytes, with no chunk lost or reported twice.
  EXPECT_EQ(sum, build.size());
}

// Each case breaks one rule and keeps the others. The two size cases are correctly signed: 11
// bytes announced as 10, and 4 announced as 10. "0.1.159" counts as equal to the running
// "0.1.159-lab", so dropping the suffix does not make a version newer.
TEST(SignedUpdateService, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    std::string version;
    std::string bytes, signedBytes;
    std::optional<std::uint64_t> size;
    bool readOnly;
    std::string error;
  } cases[] = {
      {"signature of other bytes", "0.1.160-lab", "EVIL BUILD", "GOOD BUILD", std::nullopt, false, "Signature"},
      {"more bytes than announced", "0.1.160-lab", "GOOD BUILD+", "GOOD BUILD+", 10, false, "octets refusee"},
      {"fewer bytes than announced", "0.1.160-lab", "GOOD", "GOOD", 10, false, "taille inattendue"},
      {"equal version", "0.1.159", "GOOD BUILD", "GOOD BUILD", std::nullopt, false, "identique ou plus ancienne"},
      {"older version", "0.1.158-lab", "GOOD BUILD", "GOOD BUILD", std::nullopt, false, "identique ou plus ancienne"},
      {"installed by the package manager", "0.1.160-lab", "GOOD BUILD", "GOOD BUILD", std::nullopt, true,
       "gestionnaire de paquets"},
  };
  for (const auto& c : cases) {
    // A fresh site for each case, so its request log holds this case's requests only.
    SignedService svc;
    svc.publish(c.version, c.bytes, c.signedBytes, c.size);
    // The check itself succeeds even for an older version or a read-only folder; the refusal is
    // expected from the install.
    ASSERT_TRUE(svc.check().value("ok", false)) << c.what;
    // Replacing a file needs write access to its folder, so the mode of bin counts here although
    // the program itself stays 0755.
    if (c.readOnly) chmod(svc.app.file("bin").c_str(), 0555);
    Json done = svc.install(c.version);
    // Given back at once, since the temporary folder cannot be emptied while bin is read-only.
    if (c.readOnly) chmod(svc.app.file("bin").c_str(), 0755);
    // The default is true, so a reply without "ok" fails the test instead of passing for a
    // refusal.
    EXPECT_FALSE(done.value("ok", true)) << c.what;
    EXPECT_NE(done.value("error", "").find(c.error), std::string::npos) << c.what << ": " << done.dump();
    EXPECT_EQ(readFile(svc.exe()), "OLD BUILD") << c.what;
    EXPECT_EQ(svc.binFiles(), std::vector<std::string>{"ombrivel"}) << c.what << ": a temporary file was left";
    // Version and write access can be judged before any transfer, so nothing may be fetched. The
    // other three cases concern the bytes themselves and may download them.
    if (c.readOnly || c.version != "0.1.160-lab") {
      EXPECT_EQ(svc.s.site.requests().find("/build.bin"), std::string::npos) << c.what << ": downloaded anyway";
    }
  }
}

// Installed by the package manager the program lives under /usr, which may even be
// writable (the person runs it as root): it must still leave itself to the package
// manager, and say so.
TEST(UpdateReplaceability, AnInstalledOrReadOnlyExecutableIsLeftToThePackageManager) {
  TempDir app;
  testing::writeFile(app.file("ombrivel"), "BUILD");
  chmod(app.file("ombrivel").c_str(), 0755);
  std::filesystem::create_directories(app.file("ro"));
  testing::writeFile(app.file("ro/ombrivel"), "BUILD");
  // The file in here keeps its own mode; it is the folder that forbids replacing it.
  // "lecture-seule" is the reverse, a read-only file in a writable folder, and both must be
  // refused.
  chmod(app.file("ro").c_str(), 0555);
  testing::writeFile(app.file("lecture-seule"), "BUILD");
  chmod(app.file("lecture-seule").c_str(), 0444);
  const std::string advice = "Mettez Ombrivel à jour avec le gestionnaire de paquets du système.";
  // Builds the full message, path included, because the cases compare the whole text and not a
  // part of it.
  auto refused = [&](const std::string& path) {
    return "L'application installée (" + path + ") n'est pas modifiable par cet utilisateur : aucun fichier n'a "
           "été changé. " + advice;
  };
  struct Case {
    std::string path;
    // Empty when the program may replace itself.
    std::string problem;
  };
  const Case cases[] = {
      {app.file("ombrivel"), ""},
      // Present on every system, and writable by root: only its place says who owns it.
      {"/usr/bin/env", refused("/usr/bin/env")},
      {"/usr/bin/ombrivel-absent", refused("/usr/bin/ombrivel-absent")},
      {app.file("ro/ombrivel"), refused(app.file("ro/ombrivel"))},
      {app.file("lecture-seule"), refused(app.file("lecture-seule"))},
      {"", "Emplacement de l'application introuvable. " + advice},
  };
  for (const auto& c : cases) EXPECT_EQ(replaceabilityProblem(c.path), c.problem) << c.path;
  chmod(app.file("ro").c_str(), 0755);
}

TEST(SignedUpdateService, AnInstalledProgramDownloadsNothingAndSaysWhy) {
  SignedService svc;
  svc.publish("0.1.160-lab", "GOOD BUILD", "GOOD BUILD");
  ASSERT_TRUE(svc.check().value("ok", false));
  // A place under /usr that does not exist: were the refusal lost, nothing could be
  // written there either.
  const std::string installed = "/usr/lib/ombrivel-test-absent/ombrivel";
  // Set after the check, in place of the fixture's writable copy, so the only thing standing
  // against a valid newer build is where the program lives.
  setInstalledExecutableForTesting(installed);
  Json done = svc.install("0.1.160-lab");
  EXPECT_FALSE(done.value("ok", true));
  EXPECT_NE(done.value("error", "").find("(" + installed + ") n'est pas modifiable"), std::string::npos) << done.dump();
  EXPECT_NE(done.value("error", "").find("gestionnaire de paquets"), std::string::npos) << done.dump();
  EXPECT_EQ(svc.s.site.requests().find("/build.bin"), std::string::npos) << "downloaded anyway";
}

TEST(SignedUpdateService, RefusedInTheBrowserFace) {
  // Set here explicitly, so the result does not depend on which tests ran before. No site is
  // prepared either: the refusal must come without one.
  enableUpdateService(false);
  HostReply r = invokeHostCommand("updater_check", Json::object());
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("updater unavailable"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace ombrivel
