/*
 * Loads a whole input, standard input or a file, into memory under a byte limit. readInput turns
 * away directories and oversized regular files before opening them, then passes the stream to
 * readStream, which applies the limit to what actually arrives. Failures are described in the
 * result's error.
 */
#include "velt/input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace velt_tool {
namespace {

constexpr size_t kChunk = 64 * 1024;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Rounds down, so 1.5 MiB reads as "1 MiB".
std::string sizeText(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Reads the stream to its end, refusing more than maxBytes.
bool readStream(std::FILE* f, size_t maxBytes, InputFile& result) {
  std::vector<uint8_t>& bytes = result.bytes;
  for (;;) {
    const size_t used = bytes.size();
    bytes.resize(used + kChunk);
    const size_t got = std::fread(bytes.data() + used, 1, kChunk, f);
    // Cuts off the unfilled tail before the limit is tested; the bytes held may pass maxBytes by
    // up to one chunk.
    bytes.resize(used + got);
    if (bytes.size() > maxBytes) {
      result.error = "larger than " + sizeText(maxBytes) + ", not read";
      bytes.clear();
      return false;
    }
    // A short count means the end or an error, and only ferror tells which.
    if (got < kChunk) {
      if (std::ferror(f)) {
        result.error = std::string("read error: ") + std::strerror(errno);
        bytes.clear();
        return false;
      }
      return true;
    }
  }
}

}  // namespace

std::string displayName(const std::string& path) { return path == "-" ? "<stdin>" : path; }

InputFile readInput(const std::string& path, size_t maxBytes) {
  InputFile result;
  if (path == "-") {
#if defined(_WIN32)
    // Text mode would alter line endings and so damage DER.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    result.ok = readStream(stdin, maxBytes, result);
    return result;
  }

  std::error_code ec;
  const std::filesystem::path p(path);
  if (std::filesystem::is_directory(p, ec)) {
    result.error = "is a directory";
    return result;
  }
  // A regular file's size is known: refuse a huge one without reading it.
  if (std::filesystem::is_regular_file(p, ec)) {
    const auto size = std::filesystem::file_size(p, ec);
    if (!ec && size > maxBytes) {
      result.error = "larger than " + sizeText(maxBytes) + ", not read";
      return result;
    }
  }

  // Cleared so that an older error is not reported as the reason fopen failed.
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    result.error = std::string("cannot open: ") + std::strerror(errno ? errno : ENOENT);
    return result;
  }
  result.ok = readStream(f.get(), maxBytes, result);
  return result;
}

}  // namespace velt_tool
