/*
 * Turns a file's raw bytes into the answer message, repairing the text on the way.
 */
#include "host/file_answer.h"

#include "core/secure_memory.h"
#include "core/unicode.h"

namespace ombrivel {

std::string fileTextOfBytes(std::string bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  if (isValidUtf8(bytes)) return bytes;
  std::string text = toUtf8(toUtf16(bytes));
  wipeString(bytes);
  return text;
}

Json fileAnswerMessage(std::string bytes, const std::string& name, const std::string& type) {
  // Taken before the move below, and counting a byte-order mark: 3 + 5 bytes give size 8 with a
  // text of 5.
  const std::size_t size = bytes.size();
  return Json{{"type", "answer"},
              {"value", Json{{"name", name}, {"type", type}, {"size", size}, {"text", fileTextOfBytes(std::move(bytes))}}}};
}

}  // namespace ombrivel
