// The pure parts of the updates: which addresses pass, what a manifest must hold,
// file names, signatures, version decisions and what a restart shows.
#include <gtest/gtest.h>

#include "core/version.h"
#include "support/update_fixture.h"
#include "updates/installer_name.h"
#include "updates/update_flow.h"
#include "updates/update_manifest.h"
#include "updates/update_signature.h"
#include "updates/update_url.h"

namespace ombrivel {
namespace {

// The expected site is passed as a bare host, and its www form passes too. The refused rows cover
// another scheme or letter case, a longer host name, a host hidden behind an @, a port, a missing
// path, and a space, backslash or line break in the path.
TEST(UpdateUrl, OnlyHttpsOnTheSiteByteForByte) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://tamsere.fr/ombrivel-desktop/lab/latest.json", true},
      {"https://www.tamsere.fr/a.exe", true},
      {"http://tamsere.fr/a.exe", false},
      {"https://Tamsere.fr/a.exe", false},
      {"https://tamsere.fr.evil.example/a.exe", false},
      {"https://tamsere.fr@evil.example/a.exe", false},
      {"https://tamsere.fr:443/a.exe", false},
      {"https://evil.example/https://tamsere.fr/", false},
      {"https://tamsere.fr", false},
      {"https://tamsere.fr/a b.exe", false},
      {"https://tamsere.fr/a\\..\\b", false},
      {"https://tamsere.fr/a\r\nHost: evil", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isAllowedUpdateUrl(c.url, "tamsere.fr"), c.allowed) << c.url;
  EXPECT_FALSE(isAllowedUpdateUrl("https:///a", ""));
  EXPECT_EQ(signedManifestUrls("tamsere.fr"),
            (std::vector<std::string>{"https://tamsere.fr/ombrivel-desktop/lab/latest.json",
                                      "https://www.tamsere.fr/ombrivel-desktop/lab/latest.json"}));
  // The stamp starts the query with "?" when the address has none, and joins an existing one with
  // "&".
  EXPECT_EQ(withCacheBuster("https://a/x.json", 12), "https://a/x.json?t=12");
  EXPECT_EQ(withCacheBuster("https://a/x.json?c=lab", 12), "https://a/x.json?c=lab&t=12");
}

// The given name wins once trimmed; if nothing is left of it, the last path segment of the address
// is used, without its query. Separators, reserved and control characters each become one dash, so
// the six between a and b give six dashes. A given ".." leads to the default name, not to the
// a.exe of the address.
TEST(InstallerName, AlwaysOnePlainFileName) {
  struct Case {
    const char* url;
    std::optional<std::string> given;
    const char* expected;
  } cases[] = {
      {"https://t/dl/setup.exe?x=1", std::nullopt, "setup.exe"},
      {"https://t/dl/", std::nullopt, kDefaultInstallerFileName},
      {"https://t/dl/a.exe", "mise:a jour?.exe", "mise-a jour-.exe"},
      {"https://t/dl/a.exe", "  \t ", "a.exe"},
      {"https://t/dl/a.exe", "../../.bashrc", "..-..-.bashrc"},
      {"https://t/dl/a.exe", "..", kDefaultInstallerFileName},
      {"https://t/dl/a.exe", "a\"*<>|\\b", "a------b"},
      {"https://t/dl/a.exe", std::string("a\nb\x01.exe"), "a-b-.exe"},
      {"https://t/dl/a.exe", " x.exe \n", "x.exe"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chooseInstallerFileName(c.url, c.given), c.expected) << c.url << " / " << c.given.value_or("-");
}

TEST(UpdateManifest, ShapeAndNotesLimit) {
  UpdateManifest m;
  std::string error;
  ASSERT_TRUE(parseUpdateManifest(R"({"latestVersion":"0.1.31-lab","build":31,"notes":null})", m, error)) << error;
  // Comparing the dumped text fixes the member order too. Fields absent from the input come out as
  // explicit nulls, and the unknown "build" is dropped.
  EXPECT_EQ(updateManifestJson(m).dump(),
            R"({"latestVersion":"0.1.31-lab","version":null,"installerUrl":null,"notesUrl":null,"message":null,"notes":null})");
  // The last row is a valid object whose known field has the wrong type: the whole manifest is
  // refused, not just that field.
  for (const char* bad : {"[]", "\"x\"", "{", R"({"installerUrl":42})"})
    EXPECT_FALSE(parseUpdateManifest(bad, m, error)) << bad;
  // Twelve thousand UTF-16 code units: an emoji counts two.
  std::string notes;
  // Each emoji is 4 bytes in UTF-8 and 2 units in UTF-16, so 7000 of them make 14000 units. The
  // limit of 12000 keeps 6000 emoji, or 24000 bytes.
  for (int i = 0; i < 7000; ++i) notes += "\xF0\x9F\x98\x80";
  EXPECT_EQ(cutReleaseNotes(notes).size(), 6000u * 4);
  EXPECT_EQ(cutReleaseNotes(std::string(20000, 'n')).size(), 12000u);
}

TEST(SignedRelease, EveryArtefactFieldIsRequired) {
  // Sixty-four bytes is the length of an Ed25519 signature. Repeated letters are enough here
  // because parsing checks only the form; no key is involved until verifyEd25519.
  const std::string sig = encodeBase64(std::string(64, 's'));
  // Wraps one entry for linux-x86_64 in an otherwise valid release, so that a refusal can only
  // come from the entry.
  auto body = [&](const std::string& entry) {
    return R"({"version":"0.1.160-lab","notes":"n","date":"2026-07-01","platforms":{"linux-x86_64":)" + entry + "}}";
  };
  SignedRelease r;
  std::string error;
  ASSERT_TRUE(parseSignedRelease(body(R"({"url":"https://t.fr/b","size":5,"signature":")" + sig + "\"}"),
                                 "linux-x86_64", "t.fr", r, error))
      << error;
  ASSERT_TRUE(r.artefact);
  EXPECT_EQ(r.artefact->size, 5u);
  // A release without an entry for the requested platform parses successfully with no artefact.
  // Since r still holds the artefact of the previous parse, this also shows that parsing clears
  // it.
  ASSERT_TRUE(parseSignedRelease(body("{}"), "linux-aarch64", "t.fr", r, error));
  EXPECT_FALSE(r.artefact) << "another platform's entry is not ours";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"not JSON", "{"},
      {"no version", R"({"platforms":{}})"},
      {"no platforms", R"({"version":"1"})"},
      {"address off the site", body(R"({"url":"https://evil.fr/b","size":5,"signature":")" + sig + "\"}")},
      {"plain http", body(R"({"url":"http://t.fr/b","size":5,"signature":")" + sig + "\"}")},
      {"zero size", body(R"({"url":"https://t.fr/b","size":0,"signature":")" + sig + "\"}")},
      {"negative size", body(R"({"url":"https://t.fr/b","size":-5,"signature":")" + sig + "\"}")},
      {"size over the cap", body(R"({"url":"https://t.fr/b","size":300000000,"signature":")" + sig + "\"}")},
      {"no signature", body(R"({"url":"https://t.fr/b","size":5})")},
      {"short signature", body(R"({"url":"https://t.fr/b","size":5,"signature":"c2hvcnQ="})")},
      {"signature not base64", body(R"({"url":"https://t.fr/b","size":5,"signature":"!!!!"})")},
  };
  // Only the return value counts here: r and error are reused from row to row and their contents
  // are not checked.
  for (const auto& c : cases) EXPECT_FALSE(parseSignedRelease(c.text, "linux-x86_64", "t.fr", r, error)) << c.what;
}

TEST(UpdateSignature, OnlyTheSignedBytesUnderTheKeyVerify) {
  testing::TestSigningKey key, other;
  const std::string data = "the new build";
  const std::string sig = key.sign(data);
  // The signature goes in as raw bytes; base64 belongs to the manifest and is decoded before this
  // step.
  auto verify = [](const std::string& pub, const std::string& d, const std::string& s) {
    return verifyEd25519(pub, reinterpret_cast<const unsigned char*>(d.data()), d.size(), s);
  };
  EXPECT_TRUE(verify(key.publicKey(), data, sig));
  EXPECT_FALSE(verify(key.publicKey(), data + " ", sig));
  EXPECT_FALSE(verify(other.publicKey(), data, sig));
  // A signature of 63 bytes, or a key of 31, must be refused by its length before anything reads
  // the full 64 or 32 bytes.
  EXPECT_FALSE(verify(key.publicKey(), data, sig.substr(0, 63)));
  EXPECT_FALSE(verify(key.publicKey().substr(1), data, sig));
  std::string flipped = sig;
  // XOR with 1 changes the byte whatever its value, so the flipped signature is sure to differ
  // from the real one.
  flipped[10] ^= 1;
  EXPECT_FALSE(verify(key.publicKey(), data, flipped));
  EXPECT_TRUE(verify(key.publicKey(), "", key.sign("")));
  EXPECT_EQ(decodeBase64(encodeBase64(sig)), sig);
  // The decoder is strict: a line break after valid base64 gives no value at all, so a key or
  // signature must be stored without one.
  EXPECT_FALSE(decodeBase64("QUJD\n"));
  // Asserted first because the next line dereferences the decoded value.
  ASSERT_TRUE(decodeBase64(builtInUpdatePublicKey()));
  EXPECT_EQ(decodeBase64(builtInUpdatePublicKey())->size(), 32u) << "the build's key must be a 32-byte Ed25519 key";
}

TEST(UpdateFlow, NoDowngradeAndChannel) {
  // The candidate comes first, the installed version second. Suffixes do not count, so equal
  // numbers are not newer even when only one side has "-lab".
  EXPECT_FALSE(isNewerVersion("0.1.159", "0.1.159-lab"));
  EXPECT_FALSE(isNewerVersion("0.1.158-lab", "0.1.159-lab"));
  EXPECT_TRUE(isNewerVersion("0.1.160-lab", "0.1.159-lab"));
  // The first differing part decides: 2 is above 1, so neither the missing third part nor the 999
  // matters.
  EXPECT_TRUE(isNewerVersion("0.2", "0.1.999"));
  EXPECT_EQ(updateChannel("0.1.159-lab"), "lab");
  EXPECT_EQ(updateChannel("0.1.159"), "stable");
}

TEST(UpdateFlow, RestoredOutcome) {
  const std::string now = "2026-07-01T10:00:00.000Z";
  struct Case {
    const char* what;
    std::optional<std::string> stored;
    const char* status;  // "" when nothing is shown
    bool remove;
  } cases[] = {
      {"nothing stored", std::nullopt, "", false},
      {"unreadable", "{oops", "", true},
      {"installed", updateOutcomeRecord("0.1.159", "n", "installed", now), "installed", true},
      {"pending reached", updateOutcomeRecord("0.1.159-lab", std::nullopt, "pending", now), "installed", true},
      {"failed is kept", updateOutcomeRecord("0.1.159-lab", std::nullopt, "failed", now), "error", false},
      {"pending not reached", updateOutcomeRecord("0.1.160-lab", std::nullopt, "pending", now), "", false},
      {"no target", R"({"status":"installed"})", "", false},
  };
  for (const auto& c : cases) {
    // The running version is 0.1.159-lab. A pending target of 0.1.159-lab is therefore reached,
    // shown as installed and its key removed, while 0.1.160-lab shows nothing and keeps its key. A
    // failed record stays stored and is shown as "error", even though its target equals the
    // running version.
    RestoredOutcome r = restoreUpdateOutcomeFrom(c.stored, "0.1.159-lab", "2026-07-02T00:00:00.000Z");
    EXPECT_EQ(r.removeKey, c.remove) << c.what;
    EXPECT_EQ(r.updateInfo ? jsonText(*r.updateInfo, "status") : "", c.status) << c.what;
  }
  // The stored target has no suffix, yet the message names the running version, 0.1.159-lab. The
  // "x" stands in for the present time and must not appear: checkedAt comes from the time in the
  // record.
  RestoredOutcome ok = restoreUpdateOutcomeFrom(updateOutcomeRecord("0.1.159", "n", "installed", now), "0.1.159-lab", "x");
  EXPECT_EQ(jsonText(*ok.updateInfo, "message"), "Ombrivel 0.1.159-lab est installé. Mise à jour finalisée après redémarrage.");
  EXPECT_EQ(jsonText(*ok.updateInfo, "checkedAt"), now);
  // Missing notes are left out of the record, unlike the manifest JSON, which writes them as null.
  EXPECT_EQ(updateOutcomeRecord("1", std::nullopt, "pending", now),
            R"({"targetVersion":"1","status":"pending","installedAt":"2026-07-01T10:00:00.000Z"})");
}

TEST(UpdateFlow, ProgressLineAndCheckFailure) {
  EXPECT_EQ(progressLine(Json{{"progressPercent", 42}, {"downloadedBytes", 3 << 20}, {"downloadTotalBytes", 7 << 20}}),
            "Progression : 42% (3 / 7 Mo)");
  EXPECT_EQ(progressLine(Json{{"progressPercent", 5}}), "Progression : 5%");
  // Without a percentage there is no line, even if some bytes are known; a percentage alone is
  // enough.
  EXPECT_EQ(progressLine(Json{{"downloadedBytes", 10}}), "");
  EXPECT_EQ(progressPercent(3, std::nullopt), std::nullopt);
  // A zero total is treated like an unknown one, which avoids a division by zero. Below, 11 of 10
  // is capped at 100, and 1 of 3 gives 33.
  EXPECT_EQ(progressPercent(3, 0), std::nullopt);
  EXPECT_EQ(progressPercent(11, 10), 100);
  EXPECT_EQ(progressPercent(1, 3), 33);
  EXPECT_EQ(checkFailureMessage("Lecture impossible de https://t/x : HTTP 404 Not Found"),
            "Vérification impossible pour le moment. Le logiciel reste utilisable. Détail : Lecture impossible de "
            "https://t/x : HTTP 404 Not Found");
  // This error gets its own French explanation, and the next check makes sure that the raw English
  // text does not reach the user.
  EXPECT_NE(checkFailureMessage("updater unavailable : x").find("application Ombrivel installée"), std::string::npos);
  EXPECT_EQ(checkFailureMessage("updater unavailable : x").find("unavailable"), std::string::npos);
  EXPECT_NE(checkFailureMessage("").find("Détail : erreur inconnue"), std::string::npos);
}

}  // namespace
}  // namespace ombrivel
