/*
 * Turns a PDF's bytes into one reading result: text layers are read first, on the calling thread,
 * then pages with too little text are drawn and recognised, and the page texts are joined in page
 * order. The recognising threads each have their own engine and share the document, the list of
 * pages and the progress count under one mutex. A page that fails ends the whole reading with a
 * reason. Without an OCR session no page is marked as a picture, so the text layers alone count.
 */
#include "intake/pdf_reader.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/unicode.h"
#include "intake/pdf_page_raster.h"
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
  // The empty rectangle asks Poppler for the whole page.
  const poppler::ustring text = page.text(poppler::rectf(), poppler::page::non_raw_non_physical_layout);
  return collapseUtf16WhiteSpace(std::u16string(text.begin(), text.end()));
}

// Only the plain space counts as blank, so the text must have had its white space collapsed first.
// The count is in UTF-16 units.
std::size_t nonBlankCount(const std::u16string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char16_t c) { return c != u' '; }));
}

// 595 points, the width of an A4 page, gives 21.
std::string centimetres(double points) {
  return std::to_string(static_cast<long long>(std::lround(points / 72.0 * 2.54)));
}

std::string pagesWord(int n) { return n == 1 ? "page" : "pages"; }

// One page as the text layer gave it, and what OCR made of it when it had to look.
struct PageReading {
  std::u16string text;
  bool needsOcr = false;
  // Filled in only when needsOcr is true.
  RasterPlan plan;
  std::optional<std::u16string> ocrText;
};

// When failure is set, doc may be null or may hold a locked or empty document, so failure must be
// looked at first.
struct OpenedPdf {
  std::unique_ptr<poppler::document> doc;
  std::optional<ReadingResult> failure;
};

OpenedPdf openPdf(const std::string& bytes) {
  silencePoppler();
  OpenedPdf opened;
  // Poppler takes the length as an int, and a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    opened.failure = failedReading("Lecture PDF impossible : fichier trop volumineux.");
    return opened;
  }
  // Poppler reads from this buffer without copying it, so the bytes must outlive the document.
  opened.doc.reset(poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!opened.doc)
    opened.failure = failedReading("Lecture PDF impossible : fichier endommagé, incomplet ou non PDF.");
  else if (opened.doc->is_locked())
    opened.failure = failedReading("Lecture PDF impossible : document protégé par un mot de passe.");
  else if (opened.doc->pages() <= 0)
    opened.failure = failedReading("Lecture PDF impossible : le document ne contient aucune page.");
  return opened;
}

// Reads the pages that need it, several at once when asked. Poppler's document may
// not be drawn from two threads, so pages are drawn one at a time under a lock and
// read in parallel (the reading is what takes seconds). Returns the first failure.
std::optional<std::string> readPicturePages(poppler::document& doc, std::vector<PageReading>& pages,
                                            OcrSession& ocr, const ReadingControl& control, int textPages) {
  std::vector<std::size_t> todo;
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i].needsOcr) todo.push_back(i);
  if (todo.empty()) return std::nullopt;

  // At least one worker even if pageWorkers is 0, and never more than there are pages to read: 4
  // allowed for 3 pages gives 3.
  const std::size_t workers = std::max<std::size_t>(1, std::min(control.pageWorkers, todo.size()));
  std::vector<std::unique_ptr<OcrSession>> ownEngines;
  // The calling thread uses the session it was given, so three workers need two more. A session
  // holds its lock during a recognition; sharing one would make the threads take turns.
  for (std::size_t w = 1; w < workers; ++w) ownEngines.push_back(std::make_unique<OcrSession>(ocr.tessdataPath()));

  std::mutex mutex;  // guards the document, the next page, the failure and the progress
  std::size_t next = 0;
  // Progress carries on from the typed pages: with 7 of 10 typed, the reports here are 8, 9 and 10
  // of 10.
  int read = textPages;
  const int toRead = static_cast<int>(pages.size());
  std::optional<std::pair<std::size_t, std::string>> failure;  // page index, reason
  std::atomic<bool> stop{false};
  const auto fail = [&](std::size_t page, std::string reason) {
    std::lock_guard<std::mutex> lock(mutex);
    // The earliest failing page is kept, whichever thread reports first. The mutex isn't
    // recursive, so fail must be called without holding it.
    if (!failure || page < failure->first) failure.emplace(page, std::move(reason));
    stop = true;
  };

  const auto work = [&](OcrSession& engine) {
    for (;;) {
      std::size_t page = 0;
      PixPtr pix;
      {
        std::lock_guard<std::mutex> lock(mutex);
        // A failure in another worker is noticed only here, so a page already being recognised
        // runs on. Cancelling also reaches into the recognition, through oc.cancel.
        if (stop || control.cancelled() || next >= todo.size()) return;
        page = todo[next++];
        // The page object is created and destroyed under the lock because it belongs to the shared
        // document; only the finished image leaves this block.
        std::unique_ptr<poppler::page> p(doc.create_page(static_cast<int>(page)));
        if (p) pix = renderPageForOcr(*p, pages[page].plan);
      }
      if (!pix) {
        fail(page, "Lecture PDF impossible : la page " + std::to_string(page + 1) +
                       " ne peut pas être dessinée pour l'OCR.");
        return;
      }
      OcrControl oc;
      oc.deadlineMs = control.msPerPage;
      oc.cancel = control.cancel;
      OcrOutcome outcome = engine.recognizePage(pix.get(), oc);
      // Frees the image, which can take some 25 MB, before waiting for the lock.
      pix.reset();
      if (outcome.cancelled) return;
      if (outcome.timedOut) {
        const int seconds = std::max(1, control.msPerPage / 1000);
        fail(page, "Lecture PDF interrompue : la page " + std::to_string(page + 1) + " demande plus de " +
                       std::to_string(seconds) + " s d'OCR. Aucun texte n'a été gardé.");
        return;
      }
      if (!outcome.ok) {
        fail(page, outcome.error.empty() ? "OCR indisponible" : outcome.error);
        return;
      }
      std::lock_guard<std::mutex> lock(mutex);
      pages[page].ocrText = collapseUtf16WhiteSpace(toUtf16(outcome.text));
      ++read;
      // Called with the mutex held, from whichever thread finished the page: reports can't overlap
      // or go backwards, but a slow callback holds up the other workers.
      if (control.pageRead) control.pageRead(read, toRead);
    }
  };

  // Nothing may escape a reading thread: a failure there fails the PDF, not the program.
  const auto guarded = [&](OcrSession& engine) {
    try {
      work(engine);
    } catch (const std::exception& e) {
      // This index is past the last page, so a failure tied to a real page takes precedence over
      // an exception.
      fail(pages.size(), std::string("Lecture PDF impossible : ") + e.what());
    } catch (...) {
      fail(pages.size(), "Lecture PDF impossible");
    }
  };
  std::vector<std::thread> threads;
  for (auto& engine : ownEngines) threads.emplace_back([&, e = engine.get()] { guarded(*e); });
  // The calling thread works too; with one worker no thread is started.
  guarded(ocr);
  // The threads use this function's locals by reference, so they must all end before it returns.
  // After that, failure can be read without the lock.
  for (std::thread& t : threads) t.join();
  if (failure) return failure->second;
  return std::nullopt;
}

ReadingResult readPdf(const std::string& bytes, OcrSession* ocr, const ReadingControl& control) {
  OpenedPdf opened = openPdf(bytes);
  if (opened.failure) return *opened.failure;
  poppler::document& doc = *opened.doc;
  const int pageLimit = std::max(1, control.pageLimit);

  const int pages = doc.pages();
  const int read = std::min(pages, pageLimit);
  std::vector<PageReading> readings(static_cast<std::size_t>(read));
  int textPages = 0;
  for (int i = 0; i < read; ++i) {
    std::unique_ptr<poppler::page> page(doc.create_page(i));
    if (!page) return failedReading("Lecture PDF impossible : page " + std::to_string(i + 1) + " illisible.");
    PageReading& r = readings[static_cast<std::size_t>(i)];
    r.text = pageText(*page);
    const poppler::rectf box = page->page_rect();
    r.needsOcr = ocr && pageNeedsOcr(nonBlankCount(r.text), box.width(), box.height());
    if (!r.needsOcr) {
      ++textPages;
      continue;
    }
    std::optional<RasterPlan> plan = planPageRaster(box.width(), box.height());
    // Giving up here, while the text layers are being read, spends no OCR time on a PDF that can't
    // be read whole.
    if (!plan)
      return failedReading("PDF scanné trop grand pour l'OCR : la page " + std::to_string(i + 1) + " mesure " +
                           centimetres(box.width()) + " × " + centimetres(box.height()) +
                           " cm. Aucun texte n'a été gardé.");
    r.plan = *plan;
  }
  // The typed pages are reported in one call; when there are none, the first report comes from the
  // first page read by OCR.
  if (control.pageRead && textPages > 0) control.pageRead(textPages, read);

  if (ocr) {
    if (control.cancelled()) return failedReading("Lecture annulée : aucun texte gardé pour ce PDF.");
    if (std::optional<std::string> failure = readPicturePages(doc, readings, *ocr, control, textPages))
      return failedReading(*failure);
    // Cancelled workers return without recording a failure, leaving pages without OCR text.
    // Without this second check the result would be built from whatever was done by then.
    if (control.cancelled()) return failedReading("Lecture annulée : aucun texte gardé pour ce PDF.");
  }

  // A page's OCR replaces its text layer only when it finds clearly more (twice the
  // characters): the stamp a scanning app writes on its pictures gives way, a short
  // typed page keeps its exact text.
  std::u16string whole;
  int ocrPages = 0, pictures = 0;
  for (const PageReading& r : readings) {
    const std::u16string* text = &r.text;
    if (r.needsOcr) ++pictures;
    // A layer of 40 characters gives way to 80 from OCR but not to 79. An empty layer gives way to
    // any OCR text, and the test for emptiness keeps a blank result from counting as an OCR page.
    if (r.ocrText && !r.ocrText->empty() && nonBlankCount(*r.ocrText) >= 2 * nonBlankCount(r.text)) {
      text = &*r.ocrText;
      ++ocrPages;
    }
    if (text->empty()) continue;
    if (!whole.empty()) whole += u"\n\n";
    whole += *text;
  }

  ReadingResult r;
  r.pageCount = pages;
  // Pictures are counted only when a session was given, so they tell an OCR that found nothing
  // from a PDF whose pages never went to OCR.
  if (whole.empty()) {
    if (pictures > 0) {
      r.status = OcrStatus::failed;
      r.readingQuality = ReadingQuality::metadata_only;
      r.error = "Aucun texte lisible détecté dans les pages scannées du PDF.";
      return r;
    }
    r.status = OcrStatus::unsupported;
    r.readingQuality = ReadingQuality::metadata_only;
    r.error =
        "PDF sans texte extractible : probablement un scan image. Importer une image lisible ou "
        "coller un extrait pour analyse prudente.";
    return r;
  }
  // Taken before the cut, so extractedChars says how much was found, not how much was kept. The
  // blank lines between pages are included.
  const std::size_t length = whole.size();
  const bool cut = pages > pageLimit || length > kPdfKeepLimit;
  if (length > kPdfKeepLimit) whole.resize(kPdfKeepLimit);
  r.text = toUtf8(whole);
  r.extractedChars = static_cast<std::int64_t>(length);
  // A cut outranks shortness: a 12-page PDF read up to a limit of 10 is partial even if those
  // pages hold few words. An uncertain reading also gets the partial status below, but no error
  // text.
  r.readingQuality = cut ? ReadingQuality::partial
                      : length < kShortTextThreshold ? ReadingQuality::uncertain
                                                     : ReadingQuality::complete;
  r.status = r.readingQuality == ReadingQuality::complete ? OcrStatus::success : OcrStatus::partial;
  if (cut)
    r.error = "Lecture limitée aux " + std::to_string(read) +
              " premières pages ou aux 20 000 premiers caractères.";
  // Compares with the pages read, not with the file's total. A picture page that kept its text
  // layer isn't counted, so one such page makes the PDF mixed, and if no OCR text was kept there
  // is no summary.
  if (ocrPages > 0 && ocrPages == read)
    r.summary = "PDF scanné lu par OCR · " + std::to_string(ocrPages) + " " + pagesWord(ocrPages);
  else if (ocrPages > 0)
    r.summary = "PDF mixte : " + std::to_string(ocrPages) + " " + pagesWord(ocrPages) + " lue" +
                (ocrPages == 1 ? "" : "s") + " par OCR sur " + std::to_string(read);
  return r;
}

ReadingResult readGuarded(const std::string& bytes, OcrSession* ocr, const ReadingControl& control) {
  try {
    return readPdf(bytes, ocr, control);
  } catch (const std::exception& e) {
    return failedReading(std::string("Lecture PDF impossible : ") + e.what());
  } catch (...) {
    return failedReading("Lecture PDF impossible");
  }
}

}  // namespace

// The null session means text layers only, with ReadingControl's default limits.
ReadingResult readPdfText(const std::string& bytes) { return readGuarded(bytes, nullptr, ReadingControl{}); }

ReadingResult readPdfText(const std::string& bytes, OcrSession& ocr, const ReadingControl& control) {
  return readGuarded(bytes, &ocr, control);
}

}  // namespace ombrivel
