#include "intake/read_file_text.h"

#include "intake/image_reader.h"
#include "intake/pdf_reader.h"
#include "intake/text_reader.h"

namespace ombrivel {

namespace {

enum class Reader { Text, Image, Pdf, None };

// Images are chosen by media type only: a .png offered without one is kept by the
// import but not recognised, as a browser that could not type it would leave it.
Reader chooseReader(const FileInput& file) {
  const std::string ext = fileExtension(file.name);
  const std::string& mime = file.mimeType;
  if (mime.rfind("text/", 0) == 0 || ext == ".txt" || ext == ".md") return Reader::Text;
  if (mime.rfind("image/", 0) == 0 && mime.find("gif") == std::string::npos) return Reader::Image;
  if (ext == ".pdf" || mime == "application/pdf") return Reader::Pdf;
  return Reader::None;
}

}  // namespace

ReadingResult readFileText(const FileInput& file, OcrSession& ocr, const ReadingControl& control) {
  const Reader reader = chooseReader(file);
  if (reader == Reader::None) return ReadingResult{};  // not_needed, metadata_only

  std::string bytes, error;
  if (!loadFileBytes(file, bytes, error)) return failedReading(error);
  switch (reader) {
    case Reader::Text: return readPlainText(bytes);
    case Reader::Image: return readImageText(bytes, ocr);
    case Reader::Pdf: return readPdfText(bytes, ocr, control);
    case Reader::None: break;
  }
  return ReadingResult{};
}

ReadingResult readFileText(const FileInput& file) {
  OcrSession ocr;
  return readFileText(file, ocr);
}

}  // namespace ombrivel
