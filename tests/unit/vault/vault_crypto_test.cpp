/*
 * Checks the password-encrypted vault envelope from both ends: what encryptVault writes, and what
 * decryptVault, parseVaultEnvelope and checkVaultEnvelope accept or refuse. Most tests build an
 * envelope from sampleVault, bend its bytes or its JSON text, then read it back. Failures go
 * through errorOf, which turns an exception into text so that tables of cases can compare exact
 * French sentences. The cases follow the reading order: JSON syntax first, then the shape of iv
 * and payload, then the GCM tag, and last the decrypted text itself.
 */
#include "core/clock.h"
#include "vault/vault_crypto.h"

#include <gtest/gtest.h>

#include "vault_fixtures.h"

namespace ombrivel {
namespace {

using testing::sampleVault;

// Accents and an emoji make the password longer in bytes than in characters, so these tests also
// cover passwords outside ASCII.
const std::string kPassword = "correct horse été 🔐";
// One sentence serves both causes because a failed GCM tag check cannot tell a wrong key from
// changed data.
const char* kAuthFailed = "Déchiffrement impossible : mot de passe incorrect ou données chiffrées modifiées.";

// Runs f and gives its failure as text, or "aucune erreur" when nothing is thrown. Only a
// VaultCryptoError comes back as its bare message. Another std::exception gets a prefix, so a case
// expecting a vault sentence still fails if the same words arrive through a different type.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const VaultCryptoError& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("autre exception : ") + e.what();
  }
  return "aucune erreur";
}

TEST(VaultCrypto, RoundTripKeepsDocumentsTimelineAndConsents) {
  // Large enough that the payload list runs to hundreds of thousands of numbers.
  Vault vault = sampleVault(40, 12000);
  std::string envelope = encryptVault(kPassword, vault);
  Vault back = decryptVault(kPassword, envelope);
  // Comparing the JSON forms covers every field toJson writes, without needing an equality
  // operator on Vault. A field toJson left out would be missing on both sides and go unnoticed
  // here, which is why some members are also checked directly below.
  EXPECT_EQ(toJson(back), toJson(vault));
  ASSERT_EQ(back.documents.size(), 40u);
  EXPECT_EQ(back.documents[3].ocrText, vault.documents[3].ocrText);
  EXPECT_EQ(back.timeline.front().label, "Coffre local créé");
  // The fixture sets the consents to true, false, true, so mixing up the sensitive data flag with
  // either of the others shows.
  EXPECT_TRUE(back.consents.legalAccepted);
  EXPECT_FALSE(back.consents.sensitiveDataAccepted);
  EXPECT_TRUE(back.consents.localAnalysisAccepted);
}

TEST(VaultCrypto, EnvelopeHasTheStoredShape) {
  Vault vault = sampleVault(1);
  std::string plaintext = toJson(vault).dump();
  std::string text = encryptVault(kPassword, vault);
  Json j = Json::parse(text);
  ASSERT_TRUE(j.is_object());
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  // The whole list is compared, so an additional member fails the test just as a missing one does.
  EXPECT_EQ(keys, (std::vector<std::string>{"iv", "payload", "updatedAt"}));
  EXPECT_EQ(j["iv"].size(), 12u);
  // Ciphertext of the compact JSON text (same length under GCM) plus the 16-byte tag.
  EXPECT_EQ(j["payload"].size(), plaintext.size() + 16);
  TimePoint at;
  EXPECT_TRUE(parseIsoTime(j["updatedAt"].get<std::string>(), at));
  EXPECT_EQ(text, j.dump());  // compact, as JSON.stringify writes it
}

TEST(VaultCrypto, TwoSavesOfTheSameVaultDiffer) {
  Vault vault = sampleVault(2);
  VaultEnvelope a = parseVaultEnvelope(encryptVault(kPassword, vault));
  VaultEnvelope b = parseVaultEnvelope(encryptVault(kPassword, vault));
  // No iv is passed, so each call has to choose its own. Under GCM, using one iv twice with the
  // same key reveals how the two plaintexts relate, so equal ivs here would be a serious
  // regression even though both envelopes would still open.
  EXPECT_NE(a.iv, b.iv);
  EXPECT_NE(a.payload, b.payload);
}

TEST(VaultCrypto, FixedIvGivesTheSameBytes) {
  VaultIv iv{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  Vault vault = sampleVault(1);
  // With the iv given, password and vault settle every payload byte. Only iv and payload are
  // compared, since updatedAt is a time and may differ between the two calls.
  VaultEnvelope a = parseVaultEnvelope(encryptVault(kPassword, vault, iv));
  VaultEnvelope b = parseVaultEnvelope(encryptVault(kPassword, vault, iv));
  EXPECT_EQ(a.iv, std::vector<unsigned char>(iv.begin(), iv.end()));
  EXPECT_EQ(a.payload, b.payload);
}

TEST(VaultCrypto, AlteredDataOrWrongPasswordFails) {
  const std::string good = encryptVault(kPassword, sampleVault(1));
  const VaultEnvelope original = parseVaultEnvelope(good);
  // Each change leaves a well-formed envelope, so the refusal must come from the tag check and not
  // from the shape checks. Cutting one byte leaves the plaintext length plus 15, still at least
  // 16, but the last 16 bytes are then no longer the tag that was written.
  struct Case {
    const char* what;
    std::function<void(VaultEnvelope&)> alter;
  } cases[] = {
      {"first payload byte", [](VaultEnvelope& e) { e.payload[0] ^= 1; }},
      {"middle payload byte", [](VaultEnvelope& e) { e.payload[e.payload.size() / 2] ^= 0x80; }},
      {"last tag byte", [](VaultEnvelope& e) { e.payload.back() ^= 1; }},
      {"payload cut by one byte", [](VaultEnvelope& e) { e.payload.pop_back(); }},
      {"iv byte", [](VaultEnvelope& e) { e.iv[11] ^= 1; }},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps the changes from adding up, or from undoing each other as
    // two equal XORs would.
    VaultEnvelope e = original;
    c.alter(e);
    EXPECT_EQ(errorOf([&] { decryptVault(kPassword, writeVaultEnvelope(e)); }), kAuthFailed) << c.what;
  }
  // Near misses: the accent dropped, a space added at the end, and no password at all. The empty
  // one must give the same sentence as the others, not an error of its own.
  for (std::string wrong : {std::string("correct horse ete 🔐"), kPassword + " ", std::string()})
    EXPECT_EQ(errorOf([&] { decryptVault(wrong, good); }), kAuthFailed) << wrong;
}

TEST(VaultCrypto, MalformedEnvelopesAreRefusedInFrench) {
  const std::string iv12 = "[1,2,3,4,5,6,7,8,9,10,11,12]";
  // Sixteen bytes is the shortest payload that passes the length check, so in the cases using it
  // only the other fault can be the cause.
  const std::string tag16 = "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]";
  const std::string notJson = "Coffre chiffré illisible : le texte stocké n'est pas du JSON.";
  const std::string badIv =
      "Coffre chiffré incomplet : le vecteur d'initialisation (iv) est absent ou n'est pas une liste de 12 octets.";
  const std::string badPayload =
      "Coffre chiffré incomplet : le contenu chiffré (payload) est absent ou n'est pas une liste d'octets.";
  // Each text has one fault, and the sentence shows which check caught it. A byte list is judged
  // before its length: [1.5] has a single element yet is reported as not a list of bytes, while
  // [1,2,3] is valid bytes and so is too short. 2550 starts with the valid 255, so a reader
  // stopping after three digits would wrongly take it.
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", notJson},
      {"pas du json", notJson},
      {"{\"iv\":" + iv12 + ",\"payload\":[1,2,]}", notJson},
      {"{\"iv\":" + iv12 + ",\"payload\":[01,2]}", notJson},
      {"{\"iv\":" + iv12 + ",\"payload\":" + tag16 + "} trailing", notJson},
      {"[1,2,3]", "Coffre chiffré illisible : un objet JSON est attendu."},
      {"null", "Coffre chiffré illisible : un objet JSON est attendu."},
      {"{\"payload\":" + tag16 + "}", badIv},
      {"{\"iv\":[1,2,3],\"payload\":" + tag16 + "}", badIv},
      {"{\"iv\":[1,2,3,4,5,6,7,8,9,10,11,256],\"payload\":" + tag16 + "}", badIv},
      {"{\"iv\":[1,2,3,4,5,6,7,8,9,10,11,-1],\"payload\":" + tag16 + "}", badIv},
      {"{\"iv\":[1,2,3,4,5,6,7,8,9,10,11,\"12\"],\"payload\":" + tag16 + "}", badIv},
      {"{\"iv\":\"AQIDBAUGBwgJCgsM\",\"payload\":" + tag16 + "}", badIv},
      {"{\"iv\":" + iv12 + "}", badPayload},
      {"{\"iv\":" + iv12 + ",\"payload\":{\"0\":1}}", badPayload},
      {"{\"iv\":" + iv12 + ",\"payload\":[1.5]}", badPayload},
      {"{\"iv\":" + iv12 + ",\"payload\":[1,256,3,4,5,6,7,8,9,10,11,12,13,14,15,16]}", badPayload},
      {"{\"iv\":" + iv12 + ",\"payload\":[1,2550,3,4,5,6,7,8,9,10,11,12,13,14,15,16]}", badPayload},
      {"{\"iv\":" + iv12 + ",\"payload\":[1,00,3,4,5,6,7,8,9,10,11,12,13,14,15,16]}", notJson},
      {"{\"iv\":[1,2,3,4,5,6,7,8,9,10,11,12,13],\"payload\":" + tag16 + "}", badIv},
      {"{\"iv\":" + iv12 + ",\"payload\":[1,2,3]}", "Coffre chiffré incomplet : le contenu chiffré est trop court."},
      // A deeply nested extra member (a crafted backup) is refused, never a crash at each unlock.
      {"{\"iv\":" + iv12 + ",\"payload\":" + tag16 + ",\"x\":" + std::string(50000, '[') + std::string(50000, ']') +
           "}",
       notJson},
  };
  // The message is cut to 120 characters because the nested case alone holds 100000 brackets.
  for (const auto& c : cases)
    EXPECT_EQ(errorOf([&] { decryptVault(kPassword, c.text); }), c.error) << c.text.substr(0, 120);
}

TEST(VaultCrypto, AnyValidJsonFormOfTheEnvelopeReadsTheSame) {
  const std::vector<unsigned char> iv{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // The values sit where the number of digits changes (9 and 10, 99 and 100) and at both ends of a
  // byte, 0 and 255. There are exactly 16 of them, the least the reader accepts.
  const std::vector<unsigned char> payload{0, 9, 10, 99, 100, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
  const std::string pay = "[0,9,10,99,100,255,0,0,0,0,0,0,0,0,0,7]";
  const char* ivText = "[1,2,3,4,5,6,7,8,9,10,11,12]";
  // Numbers count by value and not by spelling, so 1.0 reads as 1 and 1.2e1 as 12. Members may
  // come in any order, unknown ones are ignored, and updatedAt may be absent or null.
  std::string forms[] = {
      std::string("{\"iv\":") + ivText + ",\"payload\":" + pay + ",\"updatedAt\":\"2026-06-12T08:30:00.000Z\"}",
      std::string(" {\n  \"payload\" : [ 0, 9 ,10,\t99,100,255,0,0,0,0,0,0,0,0,0,7 ] ,\r\n \"iv\": ") + ivText + " }\n",
      std::string("{\"iv\":[1.0,2,3,4,5,6,7,8,9,10,11,1.2e1],\"payload\":") + pay + "}",
      std::string("{\"updatedAt\":null,\"note\":{\"a\":[]},\"iv\":") + ivText + ",\"payload\":" + pay + "}",
      std::string("{\"iv\":[9],\"iv\":") + ivText + ",\"payload\":" + pay + "}",  // last member wins
      std::string("{\"iv\":") + ivText + ",\"payload\":" + pay + ",\"updatedAt\":\"\\u00e9t\\u00e9\"}",
  };
  for (const auto& text : forms) {
    VaultEnvelope e = parseVaultEnvelope(text);
    EXPECT_EQ(e.iv, iv) << text;
    EXPECT_EQ(e.payload, payload) << text;
  }
  // The last form spells its accents as JSON escapes, which must come out as UTF-8 text.
  EXPECT_EQ(parseVaultEnvelope(forms[5]).updatedAt, "été");
}

// A restore only checks the envelope it is about to store, counting each list through a
// small buffer instead of keeping its bytes: it must refuse exactly what reading it
// refuses, with the same sentence, whatever the lists' length.
TEST(VaultCrypto, CheckingAnEnvelopeGivesTheErrorOfReadingIt) {
  const std::string notJson = "Coffre chiffré illisible : le texte stocké n'est pas du JSON.";
  const std::string badIv =
      "Coffre chiffré incomplet : le vecteur d'initialisation (iv) est absent ou n'est pas une liste de 12 octets.";
  const std::string badPayload =
      "Coffre chiffré incomplet : le contenu chiffré (payload) est absent ou n'est pas une liste d'octets.";
  const std::string shortPayload = "Coffre chiffré incomplet : le contenu chiffré est trop court.";
  // A payload of `count` bytes, the one at `at` written as `odd`.
  auto envelope = [](std::size_t count, std::size_t at = SIZE_MAX, const std::string& odd = "",
                     const std::string& iv = "[1,2,3,4,5,6,7,8,9,10,11,12]") {
    std::string list;
    // As 37 is odd, i * 37 % 256 goes through all 256 byte values before repeating, which mixes
    // one, two and three digit numbers: i = 7 gives 259 % 256 = 3. The default SIZE_MAX for at is
    // never reached, so no element is replaced.
    for (std::size_t i = 0; i < count; ++i) list += (i ? "," : "") + (i == at ? odd : std::to_string(i * 37 % 256));
    return "{\"iv\":" + iv + ",\"payload\":[" + list + "],\"updatedAt\":\"2026-06-12T08:30:00.000Z\"}";
  };
  const std::string big = envelope(100000);
  // The good lengths start at the minimum of 16 and step across 4096. A 1 followed by 29 zeros is
  // still a valid JSON number, so it is refused as a byte, not as bad syntax. Dropping only the
  // final brace of the big text must be noticed too, although both lists are complete by then.
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {envelope(16), "aucune erreur"},
      {envelope(4095), "aucune erreur"},
      {envelope(4096), "aucune erreur"},
      {envelope(4097), "aucune erreur"},
      {big, "aucune erreur"},
      {envelope(15), shortPayload},
      {envelope(16, SIZE_MAX, "", "[1,2,3,4,5,6,7,8,9,10,11]"), badIv},
      {envelope(16, SIZE_MAX, "", "[1,2,3,4,5,6,7,8,9,10,11,12,13]"), badIv},
      {envelope(16, SIZE_MAX, "", "[1,2,3,4,5,6,7,8,9,10,11,256]"), badIv},
      // Past the first rounds of the buffer: out of range, not whole, nested, not a number.
      {envelope(100000, 99990, "256"), badPayload},
      {envelope(100000, 50000, "-1"), badPayload},
      {envelope(100000, 50000, "2550"), badPayload},
      {envelope(100000, 50000, "1.5"), badPayload},
      {envelope(100000, 50000, "[1]"), badPayload},
      {envelope(100000, 50000, "\"7\""), badPayload},
      {envelope(100000, 50000, "1" + std::string(29, '0')), badPayload},
      {envelope(100000, 50000, "1" + std::string(400, '0')), notJson},  // past any double
      {envelope(100000, 50000, "7.0"), "aucune erreur"},
      {envelope(100000, 50000, "1e400"), notJson},
      {envelope(100000, 50000, "007"), notJson},
      {big.substr(0, big.size() / 2), notJson},
      {big.substr(0, big.size() - 1), notJson},
  };
  for (const auto& c : cases) {
    // Both functions are held to a fixed sentence and not just to each other, so a mistake they
    // shared would fail as well.
    EXPECT_EQ(errorOf([&] { checkVaultEnvelope(c.text); }), c.error) << c.text.substr(0, 120);
    EXPECT_EQ(errorOf([&] { parseVaultEnvelope(c.text); }), c.error) << c.text.substr(0, 120);
  }
}

TEST(VaultCrypto, WriterMatchesCompactJson) {
  VaultEnvelope e;
  // The largest value is 11 * 23 = 253, so none wraps around. The payload below then holds each
  // byte value once.
  for (int i = 0; i < 12; ++i) e.iv.push_back(static_cast<unsigned char>(i * 23));
  for (int i = 0; i < 256; ++i) e.payload.push_back(static_cast<unsigned char>(i));
  e.updatedAt = "2026-06-12T08:30:00.000Z";
  Json expected = Json::object();
  expected["iv"] = e.iv;
  expected["payload"] = e.payload;
  expected["updatedAt"] = e.updatedAt;
  EXPECT_EQ(writeVaultEnvelope(e), expected.dump());

  // The writer does not check what it is given: empty lists are written as they are, though
  // reading this text back would fail on the iv.
  VaultEnvelope empty;
  EXPECT_EQ(writeVaultEnvelope(empty), "{\"iv\":[],\"payload\":[],\"updatedAt\":\"\"}");
}

TEST(VaultCrypto, DecryptedTextMustBeUtf8Json) {
  // encryptVaultText seals any text under a valid tag, so these cases get past authentication and
  // fail on the content. Bad UTF-8 has its own sentence, even inside otherwise sound JSON. The
  // empty text gives a payload of just the 16 tag bytes, which is long enough to decrypt but is
  // not JSON.
  struct Case {
    std::string plaintext;
    std::string error;
  } cases[] = {
      {"{\"version\":\"\xff\"}", "Coffre déchiffré illisible : le texte n'est pas en UTF-8."},
      {"\xed\xa0\x80", "Coffre déchiffré illisible : le texte n'est pas en UTF-8."},  // a lone surrogate
      {"ceci n'est pas du JSON", "Coffre déchiffré illisible : le contenu n'est pas du JSON valide."},
      {"", "Coffre déchiffré illisible : le contenu n'est pas du JSON valide."},
      {"{\"documents\":" + std::string(50000, '[') + std::string(50000, ']') + ",\"timeline\":[]}",
       "Coffre déchiffré illisible : le contenu n'est pas du JSON valide."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorOf([&] { decryptVault(kPassword, encryptVaultText(kPassword, c.plaintext)); }), c.error)
        << c.plaintext.substr(0, 80);
  // JSON that is not an object is not a vault.
  EXPECT_THROW(decryptVault(kPassword, encryptVaultText(kPassword, "[1,2]")), std::runtime_error);
}

}  // namespace
}  // namespace ombrivel
