#pragma once
// What the import lets a reading know and do beyond the file itself: report each page
// read, stop when the person cancels, use more than one core, and the limits of an
// OCR reading of a PDF. The defaults read alone, without report or limit changes.
#include <atomic>
#include <cstddef>
#include <functional>

#include "intake/reading_result.h"

namespace ombrivel {

struct ReadingControl {
  // Called as each page of a PDF is read: pages done so far, pages to read. Calls are
  // never concurrent, but they may come from a reading thread.
  std::function<void(int pagesRead, int pagesToRead)> pageRead;
  // Raised by another thread to stop between pages (and inside a page's OCR).
  const std::atomic<bool>* cancel = nullptr;
  // OCR engines reading the pages of one PDF at once (1: the session given only).
  std::size_t pageWorkers = 1;
  // Pages of a PDF read at most.
  int pageLimit = kPdfPageLimit;
  // OCR time allowed to one page; beyond it the PDF is not read at all.
  int msPerPage = 120'000;

  bool cancelled() const { return cancel && cancel->load(); }
};

}  // namespace ombrivel
