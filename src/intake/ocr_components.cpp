/*
 * Tests what an OCR reading depends on by using it: the engine is initialised with the French
 * model, the model file is measured on disk, and a PDF held in memory is parsed. Each status
 * starts as not ok and changes only once its test has passed. The checks share no state and run
 * one after the other whatever the results, so a missing model file shows up twice, as an engine
 * that can't load and as a file not found.
 */
#include "intake/ocr_components.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-version.h>
#include <tesseract/baseapi.h>

#include <filesystem>
#include <memory>

namespace ombrivel {
namespace {

OcrComponentStatus checkTesseract(const std::string& tessdataPath) {
  OcrComponentStatus s{std::string("Moteur OCR Tesseract ") + tesseract::TessBaseAPI::Version(), false, "", std::nullopt};
  auto api = std::make_unique<tesseract::TessBaseAPI>();
  std::vector<std::string> names = {"debug_file"};
  std::vector<std::string> values = {"/dev/null"};
  // The language and engine mode are those OcrSession loads for reading, so the check goes through
  // the same load.
  if (api->Init(tessdataPath.c_str(), "fra", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0) {
    s.reason = "modèle français non chargé";
  } else {
    s.ok = true;
    api->End();
  }
  return s;
}

OcrComponentStatus checkFrenchModel(const std::string& tessdataPath) {
  OcrComponentStatus s{"Langue française (fra.traineddata)", false, "", std::nullopt};
  std::error_code ec;
  // The error_code overload reports a missing file through ec instead of throwing, which would end
  // the other checks too.
  const auto size = std::filesystem::file_size(tessdataPath + "/fra.traineddata", ec);
  if (ec) {
    s.reason = "fichier introuvable dans " + tessdataPath;
  } else if (size == 0) {
    s.reason = "fichier vide";
  } else {
    s.ok = true;
    s.bytes = static_cast<std::int64_t>(size);
  }
  return s;
}

// The smallest complete PDF: one empty page, with its cross-reference table.
constexpr char kOnePagePdf[] =
    "%PDF-1.4\n"
    "1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
    "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
    "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
    "xref\n0 4\n0000000000 65535 f \n0000000009 00000 n \n0000000052 00000 n \n0000000101 00000 n \n"
    "trailer<</Size 4/Root 1 0 R>>\nstartxref\n164\n%%EOF\n";

OcrComponentStatus checkPoppler() {
  OcrComponentStatus s{"Lecture PDF Poppler " + poppler::version_string(), false, "", std::nullopt};
  // sizeof counts the string's closing zero byte, which isn't part of the PDF, hence the minus
  // one.
  poppler::byte_array bytes(kOnePagePdf, kOnePagePdf + sizeof kOnePagePdf - 1);
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_data(&bytes));
  if (!doc || doc->pages() != 1)
    s.reason = "document de contrôle illisible";
  else
    s.ok = true;
  return s;
}

}  // namespace

std::vector<OcrComponentStatus> checkOcrComponents(const std::string& tessdataPath) {
  return {checkTesseract(tessdataPath), checkFrenchModel(tessdataPath), checkPoppler()};
}

}  // namespace ombrivel
