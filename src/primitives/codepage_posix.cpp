// Code-page services on platforms without the Windows conversions: UTF-8 and
// UTF-16 are handled here, every other code page through glibc iconv, with
// the GB code page (CP936, i.e. GBK) standing in for the active ANSI code
// page. The behaviour follows what the Windows calls give the rendering:
// '?' for characters the code page lacks, U+FFFD for invalid input,
// composition of a base character and its combining marks where the code
// page has the precomposed character, and failure instead of truncation.
#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "primitives/codepage.h"
#include "primitives/scratch_buffer.h"

namespace velt {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint8_t kDefaultChar = '?';

// A base character and a combining mark, and the precomposed character that
// replaces them. Only characters that the GB code page encodes are listed
// (the GB octets follow each entry): composing into a character the code page
// lacks would turn two readable characters into one '?'. Sorted by base,
// then mark; a precomposed result can be the base of a further pair
// (u + U+0308 + U+0304 gives ǖ).
struct Composition {
  uint32_t base;
  uint32_t mark;
  uint32_t composed;
};

constexpr Composition kCompositions[] = {
    {0x003C, 0x0338, 0x226E},  // ≮ (A1 DA) not less-than
    {0x003D, 0x0338, 0x2260},  // ≠ (A1 D9) not equal to
    {0x003E, 0x0338, 0x226F},  // ≯ (A1 DB) not greater-than
    {0x0061, 0x0300, 0x00E0},  // à (A8 A4) latin small letter a with grave
    {0x0061, 0x0301, 0x00E1},  // á (A8 A2) latin small letter a with acute
    {0x0061, 0x0304, 0x0101},  // ā (A8 A1) latin small letter a with macron
    {0x0061, 0x030C, 0x01CE},  // ǎ (A8 A3) latin small letter a with caron
    {0x0065, 0x0300, 0x00E8},  // è (A8 A8) latin small letter e with grave
    {0x0065, 0x0301, 0x00E9},  // é (A8 A6) latin small letter e with acute
    {0x0065, 0x0302, 0x00EA},  // ê (A8 BA) latin small letter e with circumflex
    {0x0065, 0x0304, 0x0113},  // ē (A8 A5) latin small letter e with macron
    {0x0065, 0x030C, 0x011B},  // ě (A8 A7) latin small letter e with caron
    {0x0069, 0x0300, 0x00EC},  // ì (A8 AC) latin small letter i with grave
    {0x0069, 0x0301, 0x00ED},  // í (A8 AA) latin small letter i with acute
    {0x0069, 0x0304, 0x012B},  // ī (A8 A9) latin small letter i with macron
    {0x0069, 0x030C, 0x01D0},  // ǐ (A8 AB) latin small letter i with caron
    {0x006E, 0x0301, 0x0144},  // ń (A8 BD) latin small letter n with acute
    {0x006E, 0x030C, 0x0148},  // ň (A8 BE) latin small letter n with caron
    {0x006F, 0x0300, 0x00F2},  // ò (A8 B0) latin small letter o with grave
    {0x006F, 0x0301, 0x00F3},  // ó (A8 AE) latin small letter o with acute
    {0x006F, 0x0304, 0x014D},  // ō (A8 AD) latin small letter o with macron
    {0x006F, 0x030C, 0x01D2},  // ǒ (A8 AF) latin small letter o with caron
    {0x0075, 0x0300, 0x00F9},  // ù (A8 B4) latin small letter u with grave
    {0x0075, 0x0301, 0x00FA},  // ú (A8 B2) latin small letter u with acute
    {0x0075, 0x0304, 0x016B},  // ū (A8 B1) latin small letter u with macron
    {0x0075, 0x0308, 0x00FC},  // ü (A8 B9) latin small letter u with diaeresis
    {0x0075, 0x030C, 0x01D4},  // ǔ (A8 B3) latin small letter u with caron
    {0x00FC, 0x0300, 0x01DC},  // ǜ (A8 B8) latin small letter u with diaeresis and grave
    {0x00FC, 0x0301, 0x01D8},  // ǘ (A8 B6) latin small letter u with diaeresis and acute
    {0x00FC, 0x0304, 0x01D6},  // ǖ (A8 B5) latin small letter u with diaeresis and macron
    {0x00FC, 0x030C, 0x01DA},  // ǚ (A8 B7) latin small letter u with diaeresis and caron
    {0x0415, 0x0308, 0x0401},  // Ё (A7 A7) cyrillic capital letter io
    {0x0418, 0x0306, 0x0419},  // Й (A7 AB) cyrillic capital letter short i
    {0x0435, 0x0308, 0x0451},  // ё (A7 D7) cyrillic small letter io
    {0x0438, 0x0306, 0x0439},  // й (A7 DB) cyrillic small letter short i
    {0x304B, 0x3099, 0x304C},  // が (A4 AC) hiragana letter ga
    {0x304D, 0x3099, 0x304E},  // ぎ (A4 AE) hiragana letter gi
    {0x304F, 0x3099, 0x3050},  // ぐ (A4 B0) hiragana letter gu
    {0x3051, 0x3099, 0x3052},  // げ (A4 B2) hiragana letter ge
    {0x3053, 0x3099, 0x3054},  // ご (A4 B4) hiragana letter go
    {0x3055, 0x3099, 0x3056},  // ざ (A4 B6) hiragana letter za
    {0x3057, 0x3099, 0x3058},  // じ (A4 B8) hiragana letter zi
    {0x3059, 0x3099, 0x305A},  // ず (A4 BA) hiragana letter zu
    {0x305B, 0x3099, 0x305C},  // ぜ (A4 BC) hiragana letter ze
    {0x305D, 0x3099, 0x305E},  // ぞ (A4 BE) hiragana letter zo
    {0x305F, 0x3099, 0x3060},  // だ (A4 C0) hiragana letter da
    {0x3061, 0x3099, 0x3062},  // ぢ (A4 C2) hiragana letter di
    {0x3064, 0x3099, 0x3065},  // づ (A4 C5) hiragana letter du
    {0x3066, 0x3099, 0x3067},  // で (A4 C7) hiragana letter de
    {0x3068, 0x3099, 0x3069},  // ど (A4 C9) hiragana letter do
    {0x306F, 0x3099, 0x3070},  // ば (A4 D0) hiragana letter ba
    {0x306F, 0x309A, 0x3071},  // ぱ (A4 D1) hiragana letter pa
    {0x3072, 0x3099, 0x3073},  // び (A4 D3) hiragana letter bi
    {0x3072, 0x309A, 0x3074},  // ぴ (A4 D4) hiragana letter pi
    {0x3075, 0x3099, 0x3076},  // ぶ (A4 D6) hiragana letter bu
    {0x3075, 0x309A, 0x3077},  // ぷ (A4 D7) hiragana letter pu
    {0x3078, 0x3099, 0x3079},  // べ (A4 D9) hiragana letter be
    {0x3078, 0x309A, 0x307A},  // ぺ (A4 DA) hiragana letter pe
    {0x307B, 0x3099, 0x307C},  // ぼ (A4 DC) hiragana letter bo
    {0x307B, 0x309A, 0x307D},  // ぽ (A4 DD) hiragana letter po
    {0x309D, 0x3099, 0x309E},  // ゞ (A9 67) hiragana voiced iteration mark
    {0x30A6, 0x3099, 0x30F4},  // ヴ (A5 F4) katakana letter vu
    {0x30AB, 0x3099, 0x30AC},  // ガ (A5 AC) katakana letter ga
    {0x30AD, 0x3099, 0x30AE},  // ギ (A5 AE) katakana letter gi
    {0x30AF, 0x3099, 0x30B0},  // グ (A5 B0) katakana letter gu
    {0x30B1, 0x3099, 0x30B2},  // ゲ (A5 B2) katakana letter ge
    {0x30B3, 0x3099, 0x30B4},  // ゴ (A5 B4) katakana letter go
    {0x30B5, 0x3099, 0x30B6},  // ザ (A5 B6) katakana letter za
    {0x30B7, 0x3099, 0x30B8},  // ジ (A5 B8) katakana letter zi
    {0x30B9, 0x3099, 0x30BA},  // ズ (A5 BA) katakana letter zu
    {0x30BB, 0x3099, 0x30BC},  // ゼ (A5 BC) katakana letter ze
    {0x30BD, 0x3099, 0x30BE},  // ゾ (A5 BE) katakana letter zo
    {0x30BF, 0x3099, 0x30C0},  // ダ (A5 C0) katakana letter da
    {0x30C1, 0x3099, 0x30C2},  // ヂ (A5 C2) katakana letter di
    {0x30C4, 0x3099, 0x30C5},  // ヅ (A5 C5) katakana letter du
    {0x30C6, 0x3099, 0x30C7},  // デ (A5 C7) katakana letter de
    {0x30C8, 0x3099, 0x30C9},  // ド (A5 C9) katakana letter do
    {0x30CF, 0x3099, 0x30D0},  // バ (A5 D0) katakana letter ba
    {0x30CF, 0x309A, 0x30D1},  // パ (A5 D1) katakana letter pa
    {0x30D2, 0x3099, 0x30D3},  // ビ (A5 D3) katakana letter bi
    {0x30D2, 0x309A, 0x30D4},  // ピ (A5 D4) katakana letter pi
    {0x30D5, 0x3099, 0x30D6},  // ブ (A5 D6) katakana letter bu
    {0x30D5, 0x309A, 0x30D7},  // プ (A5 D7) katakana letter pu
    {0x30D8, 0x3099, 0x30D9},  // ベ (A5 D9) katakana letter be
    {0x30D8, 0x309A, 0x30DA},  // ペ (A5 DA) katakana letter pe
    {0x30DB, 0x3099, 0x30DC},  // ボ (A5 DC) katakana letter bo
    {0x30DB, 0x309A, 0x30DD},  // ポ (A5 DD) katakana letter po
    {0x30FD, 0x3099, 0x30FE},  // ヾ (A9 64) katakana voiced iteration mark
};

// Whether a code point lies in a block of the marks the table composes: the
// combining diacritical marks and the kana voicing marks. Nearly every
// character of a name is no such mark, and is passed over without the
// table's binary search.
constexpr bool mayBeComposingMark(uint32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || cp == 0x3099 || cp == 0x309A;
}

constexpr bool everyMarkInItsBlock() {
  for (const Composition& c : kCompositions)
    if (!mayBeComposingMark(c.mark)) return false;
  return true;
}
static_assert(everyMarkInItsBlock(), "a composed mark outside the blocks looked at");

uint32_t compose(uint32_t base, uint32_t mark) {
  if (!mayBeComposingMark(mark)) return 0;
  size_t lo = 0;
  size_t hi = sizeof(kCompositions) / sizeof(kCompositions[0]);
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    const Composition& c = kCompositions[mid];
    if (c.base < base || (c.base == base && c.mark < mark)) {
      lo = mid + 1;
    } else if (c.base == base && c.mark == mark) {
      return c.composed;
    } else {
      hi = mid;
    }
  }
  return 0;
}

// UTF-16 little-endian octets to code points, written to points (room for
// units of them); an unpaired surrogate becomes U+FFFD. Returns the count.
size_t decodeUtf16(const uint8_t* octets, int32_t units, uint32_t* points) {
  size_t n = 0;
  auto unitAt = [octets](int32_t i) {
    return static_cast<uint32_t>(octets[2 * i]) | (static_cast<uint32_t>(octets[2 * i + 1]) << 8);
  };
  for (int32_t i = 0; i < units; ++i) {
    const uint32_t u = unitAt(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const uint32_t low = unitAt(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        points[n++] = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        ++i;
        continue;
      }
    }
    points[n++] = u >= 0xD800 && u <= 0xDFFF ? kReplacement : u;
  }
  return n;
}

// The code point of the UTF-8 sequence at s[*i] (count octets in all), *i
// moved past it. A maximal ill-formed subsequence gives U+FFFD (overlong
// forms, encoded surrogates and values above U+10FFFF are ill-formed);
// nothing past count octets is read.
inline uint32_t decodeUtf8At(const uint8_t* s, int32_t count, int32_t* i) {
  const uint8_t b = s[*i];
  if (b < 0x80) {
    ++*i;
    return b;
  }
  // The well-formed sequences of names (accented Latin letters, and CJK
  // characters of three octets whose lead octet puts no further bound on the
  // next one) read at once; every other lead octet goes the general way.
  const auto continues = [s](int32_t at) { return (s[at] & 0xC0) == 0x80; };
  if (b >= 0xC2 && b <= 0xDF && *i + 1 < count && continues(*i + 1)) {
    const uint32_t cp = (b & 0x1Fu) << 6 | (s[*i + 1] & 0x3Fu);
    *i += 2;
    return cp;
  }
  if (((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) && *i + 2 < count &&
      continues(*i + 1) && continues(*i + 2)) {
    const uint32_t cp = (b & 0x0Fu) << 12 | (s[*i + 1] & 0x3Fu) << 6 | (s[*i + 2] & 0x3Fu);
    *i += 3;
    return cp;
  }
  int need = 0;
  uint8_t lo = 0x80;
  uint8_t hi = 0xBF;
  uint32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    cp = b & 0x0F;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    cp = b & 0x07;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    ++*i;
    return kReplacement;
  }
  int32_t j = *i + 1;
  bool complete = true;
  for (int k = 0; k < need; ++k, ++j) {
    if (j >= count || s[j] < lo || s[j] > hi) {
      complete = false;
      break;
    }
    cp = (cp << 6) | (s[j] & 0x3F);
    lo = 0x80;
    hi = 0xBF;
  }
  *i = j;
  return complete ? cp : kReplacement;
}

// UTF-8 to code points, written to points (room for count of them).
// Returns the count.
size_t decodeUtf8(const uint8_t* s, int32_t count, uint32_t* points) {
  size_t n = 0;
  int32_t i = 0;
  while (i < count) points[n++] = decodeUtf8At(s, count, &i);
  return n;
}

// Appends one code point as UTF-8; false when it does not fit.
bool putUtf8(uint32_t cp, uint8_t* out, int32_t capacity, int32_t* n) {
  uint8_t buf[4];
  int len;
  if (cp < 0x80) {
    buf[0] = static_cast<uint8_t>(cp);
    len = 1;
  } else if (cp < 0x800) {
    buf[0] = static_cast<uint8_t>(0xC0 | (cp >> 6));
    buf[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    len = 2;
  } else if (cp < 0x10000) {
    buf[0] = static_cast<uint8_t>(0xE0 | (cp >> 12));
    buf[1] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
    buf[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    len = 3;
  } else {
    buf[0] = static_cast<uint8_t>(0xF0 | (cp >> 18));
    buf[1] = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
    buf[2] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
    buf[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    len = 4;
  }
  if (capacity - *n < len) return false;
  for (int k = 0; k < len; ++k) out[(*n)++] = buf[k];
  return true;
}

// Appends one code point as UTF-16 little-endian; false when it does not fit.
bool putUtf16(uint32_t cp, uint8_t* out, int32_t capacityUnits, int32_t* units) {
  uint32_t u[2];
  int len = 1;
  if (cp >= 0x10000) {
    u[0] = 0xD800 + ((cp - 0x10000) >> 10);
    u[1] = 0xDC00 + ((cp - 0x10000) & 0x3FF);
    len = 2;
  } else {
    u[0] = cp;
  }
  if (capacityUnits - *units < len) return false;
  for (int k = 0; k < len; ++k) {
    out[2 * *units] = static_cast<uint8_t>(u[k] & 0xFF);
    out[2 * *units + 1] = static_cast<uint8_t>(u[k] >> 8);
    ++*units;
  }
  return true;
}

// The iconv name of a code page other than UTF-8; the active code page is GB.
std::string iconvName(uint32_t codePage) {
  if (codePage == kCodePageActive || codePage == kCodePageGb) return "CP936";
  return "CP" + std::to_string(codePage);
}

iconv_t invalidDescriptor() { return reinterpret_cast<iconv_t>(-1); }

// iconv_open allocates; running out of memory there is memory exhaustion
// like any other, not a conversion the system lacks (which would quietly
// give an empty text).
iconv_t openDescriptor(const std::string& to, const std::string& from) {
  errno = 0;
  const iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == invalidDescriptor() && errno == ENOMEM) throw std::bad_alloc();
  return cd;
}

// The descriptor from UTF-32LE into codePage, or from codePage into UTF-16LE
// (toWide); invalid when the system has no such conversion.
iconv_t openConversion(uint32_t codePage, bool toWide) {
  const std::string name = iconvName(codePage);
  const std::string to = toWide ? "UTF-16LE" : name;
  const std::string from = toWide ? name : "UTF-32LE";
  iconv_t cd = openDescriptor(to, from);
  // Some iconv builds know the GB code page only by its other name.
  if (cd == invalidDescriptor() && to == "CP936") cd = openDescriptor("GBK", from);
  if (cd == invalidDescriptor() && from == "CP936") cd = openDescriptor(to, "GBK");
  return cd;
}

// The descriptors a thread has opened, kept until the thread ends: opening
// one (iconv_open finds and sets up the converter modules) costs far more
// than converting a name. A conversion the system lacks is not kept, so it
// is looked for again next time.
class ThreadConversions {
 public:
  ThreadConversions() = default;
  ThreadConversions(const ThreadConversions&) = delete;
  ThreadConversions& operator=(const ThreadConversions&) = delete;
  ~ThreadConversions() {
    for (size_t i = 0; i < count_; ++i) iconv_close(entries_[i].cd);
  }
  iconv_t find(uint32_t codePage, bool toWide) const {
    for (size_t i = 0; i < count_; ++i)
      if (entries_[i].codePage == codePage && entries_[i].toWide == toWide) return entries_[i].cd;
    return invalidDescriptor();
  }
  // False when there is no room; the caller then owns the descriptor.
  bool keep(uint32_t codePage, bool toWide, iconv_t cd) {
    if (count_ == kRoom) return false;
    entries_[count_++] = Entry{codePage, toWide, cd};
    return true;
  }

 private:
  struct Entry {
    uint32_t codePage;
    bool toWide;
    iconv_t cd;
  };
  static constexpr size_t kRoom = 8;
  Entry entries_[kRoom] = {};
  size_t count_ = 0;
};

thread_local ThreadConversions tConversions;

// The descriptor of one conversion, in its initial state: the thread's kept
// one, or a new one, kept for later when there is room and closed at the
// end of the conversion otherwise.
class Converter {
 public:
  Converter(uint32_t codePage, bool toWide) : cd_(tConversions.find(codePage, toWide)) {
    if (ok()) {
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
      return;
    }
    cd_ = openConversion(codePage, toWide);
    if (ok() && !tConversions.keep(codePage, toWide, cd_)) owned_ = true;
  }
  ~Converter() {
    if (owned_) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != invalidDescriptor(); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
  bool owned_ = false;
};

// Every character of the Basic Multilingual Plane in the GB code page, as
// glibc's converter gives it, asked once per process character by
// character: the code page is stateless, so a text converts to the
// concatenation of its characters' octets, and a name then converts in one
// pass over its characters instead of going through iconv, whose call
// costs far more than the table's lookups for a short name. One octet is held as its value, two as
// lead * 256 + trail (a lead octet is at least 0x81), a character the code
// page lacks as kLacking. 128 KB, filled on the first text that needs it.
class GbTable {
 public:
  static constexpr uint16_t kLacking = 0xFFFF;  // no GB sequence is FF FF

  // The table, or null when the system's converter does not give one or
  // two octets for every character it has.
  static const GbTable* get() {
    static const GbTable* const table = build();
    return table;
  }

  uint16_t code(uint32_t cp) const { return codes_[cp]; }

 private:
  static const GbTable* build() {
    static GbTable storage;
    Converter converter(kCodePageGb, false);
    if (!converter.ok()) return nullptr;
    for (uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
      storage.codes_[cp] = kLacking;
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // never reaches the table
      char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8), 0, 0};
      unsigned char out[8];
      char* inPtr = in;
      size_t inLeft = sizeof in;
      char* outPtr = reinterpret_cast<char*>(out);
      size_t outLeft = sizeof out;
      iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
      if (iconv(converter.get(), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        if (errno != EILSEQ) return nullptr;
        continue;  // lacking
      }
      const size_t n = sizeof out - outLeft;
      if (n == 1)
        storage.codes_[cp] = out[0];
      else if (n == 2 && out[0] >= 0x81)
        storage.codes_[cp] = static_cast<uint16_t>(out[0] << 8 | out[1]);
      else
        return nullptr;
    }
    return &storage;
  }

  uint16_t codes_[0x10000];
};

// The composed code points in the GB code page through the table: what the
// iconv loop below gives, without it. False when the table cannot say (no
// table, or a character beyond the Basic Multilingual Plane); *n is then
// meaningless.
bool encodeGb(const uint32_t* points, size_t count, uint8_t* out, int32_t capacity, int32_t* n,
              bool* fits) {
  const GbTable* table = GbTable::get();
  if (!table) return false;
  *n = 0;
  *fits = true;
  for (size_t k = 0; k < count; ++k) {
    if (points[k] > 0xFFFF) return false;
    const uint16_t code = table->code(points[k]);
    const int32_t room = capacity - *n;
    if (code == GbTable::kLacking || code < 0x100) {
      if (room < 1) *fits = false;
      if (!*fits) continue;
      out[(*n)++] = code == GbTable::kLacking ? kDefaultChar : static_cast<uint8_t>(code);
    } else {
      if (room < 2) *fits = false;
      if (!*fits) continue;
      out[(*n)++] = static_cast<uint8_t>(code >> 8);
      out[(*n)++] = static_cast<uint8_t>(code & 0xFF);
    }
  }
  return true;
}

// One character's octets in the GB code page through the table, as
// encodeGb writes them; false when they do not fit.
bool putGb(const GbTable& table, uint32_t cp, uint8_t* out, int32_t capacity, int32_t* n) {
  const uint16_t code = table.code(cp);
  if (code == GbTable::kLacking || code < 0x100) {
    if (capacity - *n < 1) return false;
    out[(*n)++] = code == GbTable::kLacking ? kDefaultChar : static_cast<uint8_t>(code);
    return true;
  }
  if (capacity - *n < 2) return false;
  out[(*n)++] = static_cast<uint8_t>(code >> 8);
  out[(*n)++] = static_cast<uint8_t>(code & 0xFF);
  return true;
}

// UTF-8 straight to the GB code page: decodeUtf8, the composition and
// encodeGb of encodePoints in one pass, without the array of code points
// between them (a name's text is read once instead of three times). A
// character waits for the next one, which may compose with it. False when
// the pass cannot say (no table, a character beyond the Basic Multilingual
// Plane, a text that does not fit); the caller then takes the long way,
// which gives the answer.
bool utf8ToGb(const uint8_t* s, int32_t count, uint8_t* out, int32_t capacity, int32_t* n) {
  const GbTable* table = GbTable::get();
  if (!table) return false;
  *n = 0;
  bool waiting = false;
  uint32_t pending = 0;
  for (int32_t i = 0; i < count;) {
    const uint32_t cp = decodeUtf8At(s, count, &i);
    if (waiting) {
      if (const uint32_t composed = compose(pending, cp)) {
        pending = composed;
        continue;
      }
      if (pending > 0xFFFF || !putGb(*table, pending, out, capacity, n)) return false;
    }
    pending = cp;
    waiting = true;
  }
  return !waiting || (pending <= 0xFFFF && putGb(*table, pending, out, capacity, n));
}

// Code points (room for count of them at points, which are changed) to
// codePage: composition, then the table for the GB code page, iconv for
// others. Returns the octets written, 0 when they do not fit.
int32_t encodePoints(uint32_t codePage, uint32_t* points, size_t count, uint8_t* out,
                     int32_t capacity) {
  int32_t n = 0;
  if (codePage == kCodePageUtf8) {
    for (size_t k = 0; k < count; ++k)
      if (!putUtf8(points[k], out, capacity, &n)) return 0;
    return n;
  }

  // Base characters and their marks composed, in place: the composed text
  // is never longer.
  size_t composedCount = 0;
  for (size_t k = 0; k < count; ++k) {
    const uint32_t cp = points[k];
    const uint32_t composed = composedCount == 0 ? 0 : compose(points[composedCount - 1], cp);
    if (composed)
      points[composedCount - 1] = composed;
    else
      points[composedCount++] = cp;
  }

  if (codePage == kCodePageActive || codePage == kCodePageGb) {
    bool fits = true;
    if (encodeGb(points, composedCount, out, capacity, &n, &fits)) return fits ? n : 0;
  }

  Converter converter(codePage, false);
  if (!converter.ok()) return 0;
  const size_t inputSize = composedCount * 4;
  ScratchBuffer<char, 1024> input(inputSize);
  for (size_t k = 0; k < composedCount; ++k) {
    for (int b = 0; b < 4; ++b)
      input.data()[4 * k + b] = static_cast<char>((points[k] >> (8 * b)) & 0xFF);
  }
  char* in = input.data();
  size_t inLeft = inputSize;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t outLeft = static_cast<size_t>(capacity);
  while (inLeft > 0) {
    if (iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno != EILSEQ) return 0;  // E2BIG: it does not fit
    // A character the code page lacks: its default character instead, once
    // per UTF-16 unit as the platform conversion gives it (a character above
    // U+FFFF, a surrogate pair, becomes two).
    uint32_t lacking = 0;
    for (int b = 3; b >= 0; --b) lacking = (lacking << 8) | static_cast<uint8_t>(in[b]);
    const size_t defaults = lacking >= 0x10000 ? 2 : 1;
    if (outLeft < defaults) return 0;
    for (size_t k = 0; k < defaults; ++k) *outPtr++ = static_cast<char>(kDefaultChar);
    outLeft -= defaults;
    in += 4;
    inLeft -= 4;
  }
  if (iconv(converter.get(), nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
    return 0;
  return static_cast<int32_t>(static_cast<size_t>(capacity) - outLeft);
}

}  // namespace

int32_t wideToMultiByte(uint32_t codePage, const uint8_t* utf16le, int32_t units, uint8_t* out,
                        int32_t capacity) {
  if (units <= 0 || capacity <= 0) return 0;
  ScratchBuffer<uint32_t, 256> decoded(static_cast<size_t>(units));
  const size_t count = decodeUtf16(utf16le, units, decoded.data());
  return encodePoints(codePage, decoded.data(), count, out, capacity);
}

int32_t utf8ToMultiByte(uint32_t codePage, const uint8_t* utf8, int32_t count, uint8_t* out,
                        int32_t capacity) {
  if (count <= 0 || capacity <= 0) return 0;
  int32_t written = 0;
  if ((codePage == kCodePageActive || codePage == kCodePageGb) &&
      utf8ToGb(utf8, count, out, capacity, &written))
    return written;
  ScratchBuffer<uint32_t, 256> decoded(static_cast<size_t>(count));
  const size_t n = decodeUtf8(utf8, count, decoded.data());
  return encodePoints(codePage, decoded.data(), n, out, capacity);
}

int32_t multiByteToWide(uint32_t codePage, const uint8_t* octets, int32_t count, uint8_t* out,
                        int32_t capacityUnits) {
  if (count <= 0 || capacityUnits <= 0) return 0;
  int32_t units = 0;
  if (codePage == kCodePageUtf8) {
    ScratchBuffer<uint32_t, 256> decoded(static_cast<size_t>(count));
    const size_t n = decodeUtf8(octets, count, decoded.data());
    for (size_t k = 0; k < n; ++k)
      if (!putUtf16(decoded.data()[k], out, capacityUnits, &units)) return 0;
    return units;
  }

  Converter converter(codePage, true);
  if (!converter.ok()) return 0;
  // iconv's input pointer is not const; it only reads through it.
  char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(octets));
  size_t inLeft = static_cast<size_t>(count);
  char* outPtr = reinterpret_cast<char*>(out);
  size_t outLeft = static_cast<size_t>(capacityUnits) * 2;
  while (inLeft > 0) {
    if (iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) return 0;  // E2BIG: it does not fit
    // An invalid or truncated sequence: one replacement per octet skipped.
    int32_t done = static_cast<int32_t>((static_cast<size_t>(capacityUnits) * 2 - outLeft) / 2);
    if (!putUtf16(kReplacement, out, capacityUnits, &done)) return 0;
    outPtr += 2;
    outLeft -= 2;
    ++in;
    --inLeft;
  }
  return static_cast<int32_t>((static_cast<size_t>(capacityUnits) * 2 - outLeft) / 2);
}

}  // namespace velt
