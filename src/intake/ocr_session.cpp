#include "intake/ocr_session.h"

#include <allheaders.h>
#include <tesseract/baseapi.h>

#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <vector>

// From libgomp, which Tesseract loads (omp.h is the compiler's own header; only this
// function is needed).
extern "C" void omp_set_max_active_levels(int);

namespace ombrivel {

namespace {

// Tesseract stores dimensions in 16-bit fields; beyond that it fails, and far below
// it a decoded page would eat gigabytes. An A4 page scanned at 600 dpi is ~35 MP.
constexpr std::int64_t kMaxDimension = 32000;
constexpr std::int64_t kMaxPixels = 80'000'000;

void silenceLeptonica() {
  static std::once_flag once;
  // Leptonica reports decoding problems on stderr; we turn them into French messages.
  std::call_once(once, [] { setMsgSeverity(L_SEVERITY_NONE); });
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// libpng reports a truncated file on stderr before Leptonica gives up; walking the
// chunk structure first turns the common case (an interrupted copy) into a clean refusal.
bool pngIsComplete(const std::string& bytes) {
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  if (bytes.compare(0, kSignature.size(), kSignature) != 0) return true;  // not a PNG
  std::size_t at = kSignature.size();
  while (at + 12 <= bytes.size()) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    const std::uint64_t length = (std::uint64_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    if (bytes.compare(at + 4, 4, "IEND") == 0) return true;
    at += 12 + length;
  }
  return false;
}

struct PixDeleter {
  void operator()(PIX* p) const { pixDestroy(&p); }
};

}  // namespace

std::string defaultTessdataPath() {
  if (const char* env = std::getenv("TESSDATA_PREFIX"); env && *env) return env;
  return "/usr/share/tesseract-ocr/5/tessdata";
}

OcrSession::OcrSession(std::string tessdataPath) : tessdataPath_(std::move(tessdataPath)) {
  silenceLeptonica();
}

OcrSession::~OcrSession() { release(); }

void OcrSession::release() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (api_) api_->End();
  api_.reset();
}

int OcrSession::modelLoads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return modelLoads_;
}

bool OcrSession::ensureLoaded(std::string& error) {
  if (api_) return true;
  if (!fileExists(tessdataPath_ + "/fra.traineddata")) {
    error = "OCR image indisponible : données de langue française introuvables.";
    return false;
  }
  auto api = std::make_unique<tesseract::TessBaseAPI>();
  // Tesseract's diagnostics ("Estimating resolution…") go nowhere instead of stderr.
  std::vector<std::string> names = {"debug_file"};
  std::vector<std::string> values = {"/dev/null"};
  if (api->Init(tessdataPath_.c_str(), "fra", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values,
                false) != 0) {
    error = "OCR image indisponible";
    return false;
  }
  // Letters mix address blocks, columns and tables: let Tesseract find the layout,
  // as its command does, rather than reading the page as one block.
  api->SetPageSegMode(tesseract::PSM_AUTO);
  api_ = std::move(api);
  ++modelLoads_;
  return true;
}

OcrOutcome OcrSession::recognize(const std::string& imageBytes) {
  OcrOutcome out;
  const auto* data = reinterpret_cast<const l_uint8*>(imageBytes.data());
  l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
  if (imageBytes.empty() ||
      pixReadHeaderMem(data, imageBytes.size(), &format, &w, &h, &bps, &spp, &cmap) != 0 || w <= 0 ||
      h <= 0) {
    out.error = "Image illisible : format non reconnu ou fichier endommagé.";
    return out;
  }
  if (!pngIsComplete(imageBytes)) {
    out.error = "Image incomplète : le fichier semble tronqué.";
    return out;
  }
  if (w > kMaxDimension || h > kMaxDimension || std::int64_t{w} * h > kMaxPixels) {
    out.error = "Image trop grande pour l'OCR locale (" + std::to_string(w) + " × " +
                std::to_string(h) + " pixels).";
    return out;
  }
  std::unique_ptr<PIX, PixDeleter> pix(pixReadMem(data, imageBytes.size()));
  if (!pix) {
    out.error = "Image illisible : format non reconnu ou fichier endommagé.";
    return out;
  }

  std::lock_guard<std::mutex> lock(mutex_);
  if (!ensureLoaded(out.error)) return out;
  // Tesseract's OpenMP threads spin on the cores the other readers of the batch already
  // use: on two cores they made one letter four times slower. Its loops ask for their
  // thread counts explicitly, so only "no active parallel level" keeps each reader on
  // its own thread (the setting is the process's; nothing else here uses OpenMP).
  omp_set_max_active_levels(0);
  api_->SetImage(pix.get());
  if (api_->Recognize(nullptr) != 0) {
    api_->Clear();
    out.error = "OCR image indisponible : la reconnaissance a échoué.";
    return out;
  }
  std::unique_ptr<char[]> text(api_->GetUTF8Text());
  // Clear drops this page's results but keeps the model for the next image.
  api_->Clear();
  out.ok = true;
  if (text) out.text = text.get();
  return out;
}

}  // namespace ombrivel
