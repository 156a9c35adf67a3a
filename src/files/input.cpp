#include "files/input.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velt::files {
namespace {

constexpr size_t kChunk = 64 * 1024;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string sizeText(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Reads the stream to its end, refusing more than maxBytes.
bool readStream(std::FILE* f, size_t maxBytes, InputFile& result) {
  std::vector<uint8_t>& bytes = result.bytes;
  for (;;) {
    const size_t used = bytes.size();
    bytes.resize(used + kChunk);
    const size_t got = std::fread(bytes.data() + used, 1, kChunk, f);
    bytes.resize(used + got);
    if (bytes.size() > maxBytes) {
      result.error = "larger than " + sizeText(maxBytes) + ", not read";
      result.errorNumber = EFBIG;
      bytes.clear();
      return false;
    }
    if (got < kChunk) {
      if (std::ferror(f)) {
        result.errorNumber = errno ? errno : EIO;
        result.error = std::string("read error: ") + std::strerror(result.errorNumber);
        bytes.clear();
        return false;
      }
      return true;
    }
  }
}

#if defined(_WIN32)
bool acceptable(std::filesystem::file_type type, InputFile& result, bool) {
  using std::filesystem::file_type;
  if (type == file_type::regular) return true;
  result.error = type == file_type::directory ? "is a directory" : "not a regular file, not read";
  result.errorNumber = type == file_type::directory ? EISDIR : EINVAL;
  return false;
}
#else
// A FIFO or a character device is read as standard input is, when streams
// are let in.
bool isStream(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

// True for a regular file (and a stream, when streams are let in);
// otherwise the reason it is refused.
bool acceptable(mode_t mode, InputFile& result, bool streams) {
  if (S_ISREG(mode) || (streams && isStream(mode))) return true;
  if (S_ISDIR(mode)) {
    result.error = "is a directory";
    result.errorNumber = EISDIR;
    return false;
  }
  const char* kind = S_ISFIFO(mode)   ? " (a FIFO)"
                     : S_ISCHR(mode)  ? " (a character device)"
                     : S_ISBLK(mode)  ? " (a block device)"
                     : S_ISSOCK(mode) ? " (a socket)"
                                      : "";
  result.error = std::string("not a regular file") + kind + ", not read";
  result.errorNumber = EINVAL;
  return false;
}
#endif

}  // namespace

std::string displayName(const std::string& path) { return path == "-" ? "<stdin>" : path; }

InputFile readInput(const std::string& path, size_t maxBytes, Streams streams) {
  const bool streamsRead = streams == Streams::kRead;
  InputFile result;
  if (path == "-") {
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    result.ok = readStream(stdin, maxBytes, result);
    return result;
  }
#if defined(_WIN32)
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!ec && !acceptable(status.type(), result, streamsRead)) return result;
  if (!ec) {
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes) {
      result.error = "larger than " + sizeText(maxBytes) + ", not read";
      result.errorNumber = EFBIG;
      return result;
    }
  }
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
#else
  // What is not a regular file is refused before it is opened (opening a
  // FIFO for reading waits for a writer, and a device may never end), but
  // for a FIFO or a character device named as an input, which is read as
  // standard input is, within the same bound.
  struct stat before;
  const bool known = stat(path.c_str(), &before) == 0;
  if (known && !acceptable(before.st_mode, result, streamsRead)) return result;
  const bool stream = known && isStream(before.st_mode);
  // A file is opened without blocking and checked again through the
  // descriptor, so a FIFO put in its place after the check is refused too;
  // a stream is opened as it is, waiting for its writer.
  errno = 0;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (stream ? 0 : O_NONBLOCK));
  if (fd < 0) {
    result.errorNumber = errno ? errno : ENOENT;
    result.error = std::string("cannot open: ") + std::strerror(result.errorNumber);
    return result;
  }
  std::unique_ptr<std::FILE, FileCloser> f(fdopen(fd, "rb"));
  if (!f) {
    result.errorNumber = errno;
    result.error = std::string("cannot open: ") + std::strerror(errno);
    close(fd);
    return result;
  }
  struct stat opened;
  if (fstat(fd, &opened) != 0) {
    result.errorNumber = errno;
    result.error = std::string("cannot open: ") + std::strerror(errno);
    return result;
  }
  if (!acceptable(opened.st_mode, result, stream)) return result;
  if (isStream(opened.st_mode)) {
    result.ok = readStream(f.get(), maxBytes, result);
    return result;
  }
  if (static_cast<uint64_t>(opened.st_size) > maxBytes) {
    result.error = "larger than " + sizeText(maxBytes) + ", not read";
    result.errorNumber = EFBIG;
    return result;
  }
  // A regular file never blocks; reads go on in the ordinary mode.
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // Room for the whole file and the read that finds its end, so the buffer
  // does not grow past it by doubling.
  result.bytes.reserve(static_cast<size_t>(opened.st_size) + kChunk);
#endif
  if (!f) {
    result.errorNumber = errno ? errno : ENOENT;
    result.error = std::string("cannot open: ") + std::strerror(result.errorNumber);
    return result;
  }
  result.ok = readStream(f.get(), maxBytes, result);
  return result;
}

}  // namespace velt::files
