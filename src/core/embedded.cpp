#include "core/embedded.h"

#include <brotli/decode.h>

#include <vector>

namespace ombrivel {
namespace {

std::optional<std::string> decompress(const EmbeddedFile& f) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  std::string out;
  size_t availIn = f.size;
  const uint8_t* next = f.data;
  std::vector<uint8_t> buf(1 << 16);
  BrotliDecoderResult result;
  do {
    size_t availOut = buf.size();
    uint8_t* nextOut = buf.data();
    result = BrotliDecoderDecompressStream(state, &availIn, &next, &availOut, &nextOut, nullptr);
    out.append(reinterpret_cast<char*>(buf.data()), buf.size() - availOut);
  } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  BrotliDecoderDestroyInstance(state);
  if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> readEmbeddedFile(const EmbeddedFile* files, std::size_t count, const std::string& path) {
  for (std::size_t i = 0; i < count; ++i)
    if (path == files[i].path) return decompress(files[i]);
  return std::nullopt;
}

std::optional<std::string> readEmbeddedData(const std::string& path) {
  std::size_t n = 0;
  const EmbeddedFile* files = embeddedDataFiles(&n);
  return readEmbeddedFile(files, n, path);
}

}  // namespace ombrivel
