// Engine functions of the vault: encryption and opening of the stored envelope.
#include "core/engine_registry.h"
#include "vault/backup.h"
#include "vault/vault_crypto.h"

namespace ombrivel {

namespace {

// The password's copy taken from the arguments is wiped once the call is over.
struct PasswordArg {
  std::string text;
  explicit PasswordArg(const Json& args) : text(requireText(args, "password")) {}
  ~PasswordArg() { wipeBytes(text.data(), text.size()); }
};

std::optional<VaultIv> ivArg(const Json& args) {
  auto it = args.find("iv");
  // A missing or null iv is no error: the empty optional is passed on to encryptVault.
  if (it == args.end() || it->is_null()) return std::nullopt;
  const char* message = "argument iv : liste de 12 octets (0 à 255) attendue";
  if (!it->is_array() || it->size() != kVaultIvSize) throw EngineInputError(message);
  VaultIv iv{};
  for (std::size_t i = 0; i < kVaultIvSize; ++i) {
    const Json& b = (*it)[i];
    // Tested at full width before narrowing, so 256 or -1 is refused instead of becoming 0 or 255.
    // A fraction form such as 7.0 is refused too.
    if (!b.is_number_integer() || b.get<std::int64_t>() < 0 || b.get<std::int64_t>() > 255)
      throw EngineInputError(message);
    iv[i] = static_cast<unsigned char>(b.get<std::int64_t>());
  }
  return iv;
}

}  // namespace

void registerVaultEngines(EngineRegistry& r) {
  r.add("encryptVault", [](const Json& a) {
    // Taken first, so the copy is wiped even when a later argument is refused or the encryption
    // throws.
    PasswordArg password(a);
    const Json& vault = requireArg(a, "vault");
    if (!vault.is_object()) throw EngineInputError("argument objet attendu : vault");
    return Json(encryptVault(password.text, vaultFromJson(vault), ivArg(a)));
  });
  r.add("decryptVault", [](const Json& a) {
    PasswordArg password(a);
    // The JSON result is complete before the password's destructor runs.
    return toJson(decryptVault(password.text, requireText(a, "envelope")));
  });
  // Needs no password: the answer is the envelope text, still encrypted.
  r.add("parseBackup", [](const Json& a) { return Json(parseBackup(requireText(a, "text"))); });
}

}  // namespace ombrivel
