/*
 * Builds a Vault entirely in memory: vaultOf fills each record from small fixed tables by index
 * and asks textOf for a body made of random phrases. The one generator is created in vaultOf and
 * passed by reference, so every body continues the same random sequence and the texts differ. For
 * equal text lengths, a dossier of 100 documents is therefore the beginning of one of 500.
 */
#pragma once
// A synthetic dossier for the benchmarks: ordinary letters (MDPH, CPAM, certificates,
// life project) cut to a given length, the same for every run (fixed seed), so the
// figures of several benchmarks describe the same dossier.
#include <random>
#include <string>
#include <vector>

#include "core/records.h"

namespace ombrivel::bench {

// Must never be empty: textOf draws indexes from 0 to size() - 1, which would wrap to a huge
// number.
inline const std::vector<std::string>& phrases() {
  static const std::vector<std::string> p = {
      "La MDPH demande des pièces complémentaires pour étudier le dossier.",
      "Certificat médical : marche limitée à environ 200 mètres, douleur 6/10, fatigue.",
      "Je marche peu, je fatigue vite et j'ai besoin d'aide pour les courses et la toilette.",
      "La CPAM vous informe de la fin de vos indemnités journalières au 12/05/2025.",
      "Décision de rejet de la PCH ; délai de recours de deux mois à compter de la notification.",
      "Justificatif de domicile et avis d'imposition à joindre avant la date limite.",
      "Le médecin conseil a examiné votre situation ; une pension d'invalidité peut être étudiée.",
      "Accusé de réception de votre dossier ; référence 2024-118-77 ; service prestations.",
      "Les douleurs neuropathiques limitent la préhension : difficultés pour tenir un objet.",
      "Projet de vie : sorties rares, habillage avec aide, quotidien organisé autour des soins.",
  };
  return p;
}

inline std::string textOf(std::mt19937& rng, std::size_t units) {
  std::uniform_int_distribution<std::size_t> pick(0, phrases().size() - 1);
  std::string out;
  while (out.size() < units) out += phrases()[pick(rng)] + " ";
  // units counts UTF-8 bytes. If the cut falls inside "é" (C3 A9), out[cut] is A9, so cut steps
  // back one and the whole letter is dropped.
  std::size_t cut = units;
  while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // keep characters whole
  return out.substr(0, cut);
}

// `count` documents of `units` characters each.
inline Vault vaultOf(std::size_t count, std::size_t units) {
  std::mt19937 rng(42);
  static const char* types[] = {"Courrier administratif", "Certificat médical", "Projet de vie", "Courrier CPAM"};
  static const char* orgs[] = {"MDPH", "Médecin", "Utilisateur", "CPAM", "À vérifier"};
  // Indexed with i % 4 like types, so the two tables must keep the same order; orgs turns over
  // five, so the pairings repeat every 20 documents.
  static const std::vector<std::string> intents[] = {
      {"MDPH_CASE", "MISSING_DOCUMENTS"}, {"MEDICAL_CERTIFICATE"}, {"LIFE_PROJECT"}, {"INVALIDITY_CPAM"}};
  Vault v;
  for (std::size_t i = 0; i < count; ++i) {
    DossierDocument d;
    d.id = std::to_string(i);
    d.name = "Document " + std::to_string(i) + " " + types[i % 4] + ".pdf";
    d.type = types[i % 4];
    d.organization = orgs[i % 5];
    d.addedAt = "2026-01-01T00:00:00.000Z";
    // Documents 0, 7, 14 and so on need attention.
    d.urgency = i % 7 == 0 ? Urgency::attention : Urgency::normal;
    d.notes = {"Document utile", "Vérifier la date et la lisibilité"};
    d.suggestedActions = {"Contrôler que les limitations fonctionnelles sont décrites clairement"};
    d.intents = intents[i % 4];
    d.ocrStatus = i % 11 == 0 ? OcrStatus::partial : OcrStatus::success;
    d.readingQuality = ReadingQuality::complete;
    d.ocrText = textOf(rng, units);
    v.documents.push_back(std::move(d));
  }
  return v;
}

}  // namespace ombrivel::bench
