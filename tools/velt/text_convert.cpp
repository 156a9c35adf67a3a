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

constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";

bool isAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

#if !defined(_WIN32)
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

// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t utf8SequenceLength(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = at(i);
  if (b < 0x80) return 1;
  size_t need;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return 0;
    const unsigned char c = at(i + k);
    if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return 0;
  }
  return need + 1;
}

}  // namespace

std::string sanitizeUtf8(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t n = utf8SequenceLength(text, i);
    if (n == 0) {
      result.append(kReplacementUtf8);
      ++i;
    } else {
      result.append(text.substr(i, n));
      i += n;
    }
  }
  return result;
}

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
