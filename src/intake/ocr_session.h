#pragma once
// A French OCR engine kept loaded for one import batch. Loading the French LSTM
// model costs far more than recognising a letter, so a batch of images pays it once:
// the model is loaded at the first image and released when the session ends.
//
// One session serves one batch; its calls are serialised by a lock, so it may be
// handed to the worker thread that reads the batch. Create a new session per batch
// rather than keeping one for the life of the program (the model holds ~100 MB).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace tesseract {
class TessBaseAPI;
}
struct Pix;

namespace ombrivel {

struct OcrOutcome {
  bool ok = false;
  std::string text;   // UTF-8 as recognised (untrimmed); empty when nothing was found
  std::string error;  // French reason when !ok
  bool timedOut = false;   // stopped at the control's deadline
  bool cancelled = false;  // stopped because the control's flag was raised
  int turnedDegrees = 0;   // clockwise turn applied to put the text upright
  double deskewedDegrees = 0;  // small rotation applied to straighten the lines
};

// What may stop a recognition before its end: a deadline (0: none) and a flag another
// thread raises. Tesseract looks at both between words.
struct OcrControl {
  int deadlineMs = 0;
  const std::atomic<bool>* cancel = nullptr;
};

// $TESSDATA_PREFIX when set, else the distribution's tessdata folder.
std::string defaultTessdataPath();

class OcrSession {
 public:
  explicit OcrSession(std::string tessdataPath = defaultTessdataPath());
  ~OcrSession();
  OcrSession(const OcrSession&) = delete;
  OcrSession& operator=(const OcrSession&) = delete;

  // Recognises one encoded image (PNG, JPEG, WebP, BMP, TIFF…) with the French data,
  // LSTM engine only, automatic page layout, after turning it as its EXIF data says.
  // Never throws: undecodable, oversized images and a missing model give !ok with a
  // French reason.
  OcrOutcome recognize(const std::string& imageBytes, const OcrControl& control = {});

  // Recognises one decoded page (a rendered PDF page): its orientation is detected
  // (Tesseract's orientation detection, when its data is installed) and corrected,
  // small skew undone, then the page is read as above. `page` is left untouched.
  OcrOutcome recognizePage(Pix* page, const OcrControl& control = {});

  const std::string& tessdataPath() const { return tessdataPath_; }

  // Frees the model now; a later image loads it again.
  void release();

  // How many times the model was loaded in this session (one per batch is the aim).
  int modelLoads() const;

 private:
  bool ensureLoaded(std::string& error);
  int detectClockwiseTurn(Pix* page);  // degrees the text is turned by; 0 when unsure

  mutable std::mutex mutex_;
  std::string tessdataPath_;
  std::unique_ptr<tesseract::TessBaseAPI> api_;
  std::unique_ptr<tesseract::TessBaseAPI> osd_;  // orientation only (small legacy model)
  bool osdMissing_ = false;
  int modelLoads_ = 0;
};

}  // namespace ombrivel
