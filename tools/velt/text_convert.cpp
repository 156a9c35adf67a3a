// GB code page to UTF-8: glibc iconv on POSIX systems, the Windows code-page
// calls on Windows.
#include "velt/text_convert.h"

#include <cstdint>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace velt_tool {
namespace {

bool isAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

#if !defined(_WIN32)
constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";

// One descriptor per thread, opened on first use: opening is costly and a
// descriptor's shift state must not be shared between threads.
class GbToUtf8 {
 public:
  GbToUtf8() {
    cd_ = iconv_open("UTF-8", "CP936");
    if (cd_ == invalid()) cd_ = iconv_open("UTF-8", "GBK");
  }
  ~GbToUtf8() {
    if (cd_ != invalid()) iconv_close(cd_);
  }
  GbToUtf8(const GbToUtf8&) = delete;
  GbToUtf8& operator=(const GbToUtf8&) = delete;

  std::string convert(std::string_view text) {
    if (cd_ == invalid()) return sanitizeUtf8(text);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string result;
    std::vector<char> buffer(text.size() * 3 + 16);
    // iconv's input pointer is not const; it only reads through it.
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
      char* outPtr = buffer.data();
      size_t outLeft = buffer.size();
      const size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      result.append(buffer.data(), buffer.size() - outLeft);
      if (rc != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) continue;
      // An octet sequence the code page does not have (EILSEQ) is replaced
      // octet by octet; a sequence cut off at the end (EINVAL) as a whole.
      result.append(kReplacementUtf8);
      if (errno == EILSEQ) {
        ++in;
        --inLeft;
      } else {
        break;
      }
    }
    return result;
  }

 private:
  static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
  iconv_t cd_;
};
#endif

}  // namespace

std::string utf8Text(std::string_view libraryText) {
  if (isAscii(libraryText)) return std::string(libraryText);
#if defined(_WIN32)
  const int length = static_cast<int>(libraryText.size());
  const int units = MultiByteToWideChar(CP_ACP, 0, libraryText.data(), length, nullptr, 0);
  if (units <= 0) return sanitizeUtf8(libraryText);
  std::vector<wchar_t> wide(static_cast<size_t>(units));
  MultiByteToWideChar(CP_ACP, 0, libraryText.data(), length, wide.data(), units);
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return sanitizeUtf8(libraryText);
  std::string result(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, &result[0], bytes, nullptr, nullptr);
  return sanitizeUtf8(result);
#else
  thread_local GbToUtf8 converter;
  return converter.convert(libraryText);
#endif
}

std::string terminalText(std::string_view libraryText) {
#if defined(_WIN32)
  return std::string(libraryText);
#else
  return utf8Text(libraryText);
#endif
}

}  // namespace velt_tool
