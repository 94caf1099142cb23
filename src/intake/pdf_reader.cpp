#include "intake/pdf_reader.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>

#include "core/unicode.h"
#include "intake/white_space.h"

namespace ombrivel {

namespace {

void silencePoppler() {
  static std::once_flag once;
  // Poppler prints parser complaints on stderr; failures reach the user as French text.
  std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

// The page's words in reading order. Asking Poppler for the page text and collapsing
// its white space gives the same words as joining its per-word text boxes with spaces,
// at half the cost (no box geometry is built).
std::u16string pageText(const poppler::page& page) {
  const poppler::ustring text = page.text(poppler::rectf(), poppler::page::non_raw_non_physical_layout);
  return collapseUtf16WhiteSpace(std::u16string(text.begin(), text.end()));
}

}  // namespace

ReadingResult readPdfText(const std::string& bytes) {
  silencePoppler();
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    return failedReading("Lecture PDF impossible : fichier trop volumineux.");
  try {
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!doc) return failedReading("Lecture PDF impossible : fichier endommagé, incomplet ou non PDF.");
    if (doc->is_locked())
      return failedReading("Lecture PDF impossible : document protégé par un mot de passe.");

    const int pages = doc->pages();
    const int read = std::min(pages, kPdfPageLimit);
    std::u16string whole;
    for (int i = 0; i < read; ++i) {
      std::unique_ptr<poppler::page> page(doc->create_page(i));
      if (!page)
        return failedReading("Lecture PDF impossible : page " + std::to_string(i + 1) + " illisible.");
      std::u16string text = pageText(*page);
      if (text.empty()) continue;
      if (!whole.empty()) whole += u"\n\n";
      whole += text;
    }

    ReadingResult r;
    r.pageCount = pages;
    if (whole.empty()) {
      r.status = OcrStatus::unsupported;
      r.readingQuality = ReadingQuality::metadata_only;
      r.error =
          "PDF sans texte extractible : probablement un scan image. Importer une image lisible ou "
          "coller un extrait pour analyse prudente.";
      return r;
    }
    const std::size_t length = whole.size();
    const bool cut = pages > kPdfPageLimit || length > kPdfKeepLimit;
    if (length > kPdfKeepLimit) whole.resize(kPdfKeepLimit);
    r.text = toUtf8(whole);
    r.extractedChars = static_cast<std::int64_t>(length);
    r.readingQuality = cut ? ReadingQuality::partial
                        : length < kShortTextThreshold ? ReadingQuality::uncertain
                                                       : ReadingQuality::complete;
    r.status = r.readingQuality == ReadingQuality::complete ? OcrStatus::success : OcrStatus::partial;
    if (cut)
      r.error = "Lecture limitée aux " + std::to_string(read) +
                " premières pages ou aux 20 000 premiers caractères.";
    return r;
  } catch (const std::exception& e) {
    return failedReading(std::string("Lecture PDF impossible : ") + e.what());
  } catch (...) {
    return failedReading("Lecture PDF impossible");
  }
}

}  // namespace ombrivel
