#pragma once
// Small helpers shared by the vault tests: a throw-away directory, file text, and
// vaults whose content exercises the JSON text (accents, emoji, quotes, controls).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/records.h"
#include "support/temp_dir.h"

namespace ombrivel::testing {

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A vault of `count` documents, each carrying `textChars` characters of OCR text.
inline Vault sampleVault(int count = 3, std::size_t textChars = 200) {
  Vault v;
  v.version = "0.1.159-lab";
  v.createdAt = "2026-06-12T08:30:00.000Z";
  v.role = Role::pro;
  std::string text;
  const std::string phrase = "Notification de décision CDAPH « taux ≥ 80 % » — \"AAH\" accordée\n\t🔐 ";
  while (text.size() < textChars) text += phrase;
  text.resize(textChars);
  while ((static_cast<unsigned char>(text.back()) & 0xc0) == 0x80 || static_cast<unsigned char>(text.back()) >= 0xc0)
    text.pop_back();  // keep the cut on a character boundary
  for (int i = 0; i < count; ++i) {
    DossierDocument d;
    d.id = "doc-" + std::to_string(i);
    d.name = "Décision MDPH n°" + std::to_string(i) + ".pdf";
    d.type = "Décision MDPH";
    d.size = 120034 + i;
    d.addedAt = "2026-06-12T08:30:00.000Z";
    d.organization = "MDPH";
    d.detectedDate = "2026-05-02";
    d.urgency = i % 2 ? Urgency::urgent : Urgency::attention;
    d.notes = {"Délai de recours : 2 mois", std::string("contrôle\x01") + "caractère"};
    d.suggestedActions = {"Vérifier la date"};
    d.intents = {"MDPH_DECISION", "APPEAL_DEADLINE"};
    d.confidence = 0.85;
    d.ocrStatus = OcrStatus::success;
    d.ocrText = text;
    d.readingQuality = ReadingQuality::complete;
    d.extractedChars = static_cast<std::int64_t>(text.size());
    d.pageCount = 2;
    d.needsReview = false;
    v.documents.push_back(d);
  }
  v.timeline.push_back({"t-1", "Coffre local créé", "2026-06-12T08:30:00.000Z", AlertLevel::info});
  v.timeline.push_back({"t-2", "Recours à étudier", "2026-06-13T09:00:00.000Z", AlertLevel::warning});
  v.consents = {true, false, true};
  v.importReports.emplace();
  return v;
}

}  // namespace ombrivel::testing
