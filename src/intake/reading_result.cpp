#include "intake/reading_result.h"

namespace ombrivel {

ReadingResult failedReading(const std::string& error) {
  ReadingResult r;
  r.status = "failed";
  r.readingQuality = "metadata_only";
  r.error = error;
  return r;
}

Json toJson(const ReadingResult& r) {
  Json j = Json::object();
  j["text"] = r.text;
  j["status"] = r.status;
  j["readingQuality"] = r.readingQuality;
  j["extractedChars"] = r.extractedChars;
  if (r.pageCount) j["pageCount"] = *r.pageCount;
  if (r.error) j["error"] = *r.error;
  return j;
}

}  // namespace ombrivel
