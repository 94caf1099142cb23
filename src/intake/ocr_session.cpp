#include "intake/ocr_session.h"

#include <allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <vector>

#include "intake/exif_orientation.h"
#include "intake/page_straightening.h"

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

// Below this, orientation detection guesses: on a few short lines it may call an
// upright page upside down, and turning a readable page would lose it. Pages really
// turned score far above (20 and more on a letter).
constexpr float kOrientationConfidence = 6.0f;

bool cancelRequested(void* flag, int) {
  return flag && static_cast<const std::atomic<bool>*>(flag)->load(std::memory_order_relaxed);
}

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
  if (osd_) osd_->End();
  osd_.reset();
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

OcrOutcome OcrSession::recognize(const std::string& imageBytes, const OcrControl& control) {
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
  PixPtr pix(pixReadMem(data, imageBytes.size()));
  if (!pix) {
    out.error = "Image illisible : format non reconnu ou fichier endommagé.";
    return out;
  }
  // Leptonica's readers ignore the camera's orientation note: apply it first, so the
  // detection below starts from the picture as the person saw it.
  if (const int orientation = exifOrientation(imageBytes); orientation != 1) {
    PixPtr upright = applyExifOrientation(pix.get(), orientation);
    if (upright) pix = std::move(upright);
  }
  return recognizePage(pix.get(), control);
}

int OcrSession::detectClockwiseTurn(Pix* page) {
  if (osdMissing_) return 0;
  if (!osd_) {
    if (!fileExists(tessdataPath_ + "/osd.traineddata")) {
      osdMissing_ = true;  // reading still works, pages are taken as they come
      return 0;
    }
    auto osd = std::make_unique<tesseract::TessBaseAPI>();
    std::vector<std::string> names = {"debug_file"};
    std::vector<std::string> values = {"/dev/null"};
    // The orientation model exists only for the legacy engine.
    if (osd->Init(tessdataPath_.c_str(), "osd", tesseract::OEM_TESSERACT_ONLY, nullptr, 0, &names, &values,
                  false) != 0) {
      osdMissing_ = true;
      return 0;
    }
    osd->SetPageSegMode(tesseract::PSM_OSD_ONLY);
    osd_ = std::move(osd);
  }
  osd_->SetImage(page);
  int degrees = 0;
  float confidence = 0, scriptConfidence = 0;
  const char* script = nullptr;
  const bool found = osd_->DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence);
  osd_->Clear();
  if (!found || confidence < kOrientationConfidence) return 0;
  return degrees;
}

OcrOutcome OcrSession::recognizePage(Pix* page, const OcrControl& control) {
  OcrOutcome out;
  if (!page || pixGetWidth(page) <= 0 || pixGetHeight(page) <= 0) {
    out.error = "Image illisible : format non reconnu ou fichier endommagé.";
    return out;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!ensureLoaded(out.error)) return out;

  // The text is found turned by `turn` clockwise: turning the rest of the way round
  // puts it upright.
  PixPtr upright;
  if (const int turn = detectClockwiseTurn(page); turn != 0) {
    upright = turnClockwise(page, 360 - turn);
    if (upright) out.turnedDegrees = 360 - turn;
  }
  Deskewed straight = deskewPage(upright ? upright.get() : page);
  out.deskewedDegrees = straight.degrees;
  Pix* ready = straight.image ? straight.image.get() : upright ? upright.get() : page;

  // Tesseract's OpenMP threads spin on the cores the other readers of the batch already
  // use: on two cores they made one letter four times slower. Its loops ask for their
  // thread counts explicitly, so only "no active parallel level" keeps each reader on
  // its own thread (the setting is the process's; nothing else here uses OpenMP).
  omp_set_max_active_levels(0);
  api_->SetImage(ready);
  tesseract::ETEXT_DESC monitor;
  monitor.set_deadline_msecs(control.deadlineMs);
  if (control.cancel) {
    monitor.cancel = cancelRequested;
    monitor.cancel_this = const_cast<std::atomic<bool>*>(control.cancel);
  }
  const int status = api_->Recognize(&monitor);
  if (control.cancel && control.cancel->load()) {
    api_->Clear();
    out.cancelled = true;
    out.error = "Lecture annulée.";
    return out;
  }
  if (control.deadlineMs > 0 && monitor.deadline_exceeded()) {
    api_->Clear();
    out.timedOut = true;
    out.error = "OCR interrompue : la page demandait plus de " + std::to_string(control.deadlineMs / 1000) +
                " s de lecture.";
    return out;
  }
  if (status != 0) {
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
