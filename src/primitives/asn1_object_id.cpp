#include "primitives/asn1_object_id.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "primitives/decimal_text.h"
#include "primitives/high_bits.h"
#include "primitives/object_id_key.h"
#include "primitives/scratch_buffer.h"
#include "registry/oid_registry.h"
#include "runtime/decode_profile.h"

namespace velt {

namespace {

// "00" to "99": the digits of a number below 100 are copied as one pair.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// "-0" to "-127", the text of a separator and an arc below 128, each in
// four characters (padded with zeros) with its length.
struct SeparatedArcs {
  char text[128][4];
  uint8_t length[128];
};

constexpr SeparatedArcs makeSeparatedArcs() {
  SeparatedArcs arcs{};
  for (int v = 0; v < 128; ++v) {
    char* t = arcs.text[v];
    int n = 0;
    t[n++] = '-';
    if (v >= 100) t[n++] = static_cast<char>('0' + v / 100);
    if (v >= 10) t[n++] = static_cast<char>('0' + v / 10 % 10);
    t[n++] = static_cast<char>('0' + v % 10);
    arcs.length[v] = static_cast<uint8_t>(n);
  }
  return arcs;
}

constexpr SeparatedArcs kSeparatedArcs = makeSeparatedArcs();

// Writes "-" and v (below 128) at p and returns the position after them.
// Every such text has two characters at least; a longer one's last two are
// copied as a pair, which may write one padding zero past it where the
// next character or the terminating zero goes anyway.
inline char* writeSeparatedArc(char* p, uint32_t v) {
  const char* t = kSeparatedArcs.text[v];
  const int n = kSeparatedArcs.length[v];
  std::memcpy(p, t, 2);
  if (n > 2) std::memcpy(p + 2, t + 2, 2);
  return p + n;
}

// Writes v in decimal at p and returns the position after it.
inline char* writeDecimal(char* p, uint32_t v) {
  // Most arcs have one or two digits.
  if (v < 10) {
    *p = static_cast<char>('0' + v);
    return p + 1;
  }
  if (v < 100) {
    std::memcpy(p, kDigitPairs + 2 * v, 2);
    return p + 2;
  }
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  while (n) *p++ = digits[--n];
  return p;
}

// Whether no octet of n has its high bit set: then every subidentifier is one
// octet, none starts with 0x80, and there are n of them. Most identifiers a
// certificate holds (its name attributes' and extensions' types, under
// 2.5.4 and 2.5.29) are of this kind and skip the octet-by-octet reading.
bool allSingleOctetArcs(const uint8_t* p, int32_t n) { return !anyHighBit(p, n); }

constexpr uint64_t kHighBits = 0x8080808080808080u;

// The m octets (1 to 8) at q in one word, the first in the low octet and
// octets m and up zero; read within [q, q + m).
uint64_t loadShort(const uint8_t* q, int32_t m) {
  uint64_t w = 0;
  if (m >= 4) {
    uint32_t low = 0;
    uint32_t high = 0;
    std::memcpy(&low, q, 4);
    std::memcpy(&high, q + m - 4, 4);
    w = low | static_cast<uint64_t>(high) << (8 * (m - 4));  // the overlap holds the same octets
  } else {
    for (int32_t i = 0; i < m; ++i) w |= static_cast<uint64_t>(q[i]) << (8 * i);
  }
  return w;
}

// The high bits of subidentifier octets (loadShort) that end well: the last
// octet has none, and no four in a row have it (a subidentifier of five
// octets or more).
bool endsAndFitsFourOctets(uint64_t high, int32_t m) {
  return (high >> (8 * (m - 1))) == 0 && (high & high << 8 & high << 16 & high << 24) == 0;
}

// Subidentifier octets q[0..m), 1 <= m <= 8, checked all at once for
// isValidCanonicalOctets: they end well, and none that starts a
// subidentifier is 0x80.
bool validShortSubidentifiers(const uint8_t* q, int32_t m) {
  constexpr uint64_t kLow = 0x7F7F7F7F7F7F7F7Fu;
  const uint64_t w = loadShort(q, m);
  const uint64_t high = w & kHighBits;  // octets m and up are zero: no high bit
  if (!endsAndFitsFourOctets(high, m)) return false;
  const uint64_t x = w ^ kHighBits;                   // zero where an octet is 0x80
  const uint64_t is80 = ~(((x & kLow) + kLow) | x) & kHighBits;
  const uint64_t starts = ~(high << 8) & kHighBits;  // the previous octet ended a subidentifier
  return (is80 & starts) == 0;
}

// checkOctets for subidentifier octets q[0..m), 1 <= m <= 8, outside the
// full profile: the arcs are the first two and one for every octet without
// the high bit. False where checkOctets gives kBadObjectId.
bool countShortArcs(const uint8_t* q, int32_t m, int32_t* arcCount) {
  const uint64_t high = loadShort(q, m) & kHighBits;
  if (!endsAndFitsFourOctets(high, m)) return false;
  // The count of octets with the high bit: one bit an octet, summed into
  // the top octet by the multiplication.
  const auto continuing = static_cast<int32_t>(((high >> 7) * 0x0101010101010101u) >> 56);
  *arcCount = 2 + m - continuing;
  return true;
}

}  // namespace

Asn1ObjectId::Asn1ObjectId() {
  setTagNumber(6);
  inlineBuffer_[0] = 0;
  setContentLength(1);
}

int32_t Asn1ObjectId::checkOctets(const uint8_t* p, int32_t n, int32_t* arcCount,
                                  DecodeOptions options) {
  if (n <= 0) return kMalformed;
  // The last octet ends a subidentifier in every profile. The record
  // profile's first-octet bound refuses a lone continued first octet
  // anyway; the full profile, which takes a first subidentifier of any
  // size, would otherwise read one that never ends.
  if (p[n - 1] & 0x80) return kBadObjectId;
  // The full profile (runtime/decode_profile.h) takes a first subidentifier
  // of any value and arcs of any size; the texts of this class then show the
  // arcs only as far as 32 bits go, and the inspection writes its own.
  const bool full = options.fullProfile();
  if (p[0] / 40 > 2 && !full) return kBadObjectId;
  if (allSingleOctetArcs(p + 1, n - 1)) {
    *arcCount = n + 1;
    return 0;
  }
  if (n - 1 <= 8 && !full)
    return countShortArcs(p + 1, n - 1, arcCount) ? 0 : kBadObjectId;
  int32_t count = 2;
  int octets = 0;
  for (int32_t i = 1; i < n; ++i) {
    ++octets;
    if (octets > 4 && !full) return kBadObjectId;
    if (!(p[i] & 0x80)) {
      ++count;
      octets = 0;
    }
  }
  if (octets != 0) return kBadObjectId;
  *arcCount = count;
  return 0;
}

bool Asn1ObjectId::isValidCanonicalOctets(const uint8_t* p, int32_t n) {
  if (n <= 0 || p[0] / 40 > 2) return false;
  if (allSingleOctetArcs(p + 1, n - 1)) return true;
  // An algorithm's identifier has about eight octets after the first.
  if (n - 1 <= 8) return validShortSubidentifiers(p + 1, n - 1);
  int octets = 0;  // of the subidentifier in progress
  for (int32_t i = 1; i < n; ++i) {
    if (octets == 0 && p[i] == 0x80) return false;
    if (++octets > 4) return false;
    if (!(p[i] & 0x80)) octets = 0;
  }
  return octets == 0;
}

int32_t Asn1ObjectId::checkContents(const DecodeContext& dc) {
  int32_t count = 0;
  // The tree reads the profile of its scope.
  const int32_t status = checkOctets(readCursor_, tag_.length, &count, dc.options);
  if (status == 0) arcCount_ = count;
  return status;
}

int32_t Asn1ObjectId::decodeContents(DecodeContext& dc, Asn1Value* context) {
  const int32_t status = Asn1Primitive::decodeContents(dc, context);
  if (status == 0) {
    heldLength_ = tag_.length;
    invalidateText();
  } else {
    // The header just read has replaced the length; the former contents
    // stay, so their length comes back with them.
    setContentLength(heldLength_);
  }
  return status;
}

void Asn1ObjectId::setArcs(const uint32_t* arcs, int count) {
  const uint32_t a0 = count > 0 ? arcs[0] : 0;
  const uint32_t a1 = count > 1 ? arcs[1] : 0;
  const int total = count < 2 ? 2 : count;
  std::vector<uint8_t> encoding;
  encoding.reserve(static_cast<size_t>(1 + 5 * (total - 2)));
  encoding.push_back(static_cast<uint8_t>((a0 * 40 + a1) & 0xFF));
  for (int i = 2; i < count; ++i) {
    uint8_t groups[5];
    int g = 0;
    uint32_t v = arcs[i];
    do {
      groups[g++] = static_cast<uint8_t>(v & 0x7F);
      v >>= 7;
    } while (v);
    while (g) {
      --g;
      encoding.push_back(static_cast<uint8_t>(groups[g] | (g ? 0x80 : 0)));
    }
  }
  setContents(encoding.data(), static_cast<int32_t>(encoding.size()));
  heldLength_ = tag_.length;
  arcCount_ = total;
  invalidateText();
}

const char* Asn1ObjectId::setText(const char* text) {
  uint32_t arcs[kMaxTextArcs];
  int count = 0;
  const size_t length = text ? std::strlen(text) : 0;
  size_t pos = 0;
  while (pos < length && count < kMaxTextArcs) {
    uint32_t value = 0;
    while (pos < length && text[pos] != '-' && text[pos] != '.') {
      value = value * 10 + static_cast<uint32_t>(text[pos] - '0');
      ++pos;
    }
    arcs[count++] = value;
    ++pos;  // the separator
  }
  setArcs(arcs, count);
  return text;
}

int32_t Asn1ObjectId::arc(int n) const {
  if (tag_.length <= 0 || n < 0) return 0;
  if (n == 0) return contents()[0] / 40;
  if (n == 1) return contents()[0] % 40;
  int32_t i = 1;
  for (int skip = n - 2; skip > 0 && i < tag_.length; ++i)
    if (!(contents()[i] & 0x80)) --skip;
  uint32_t value = 0;
  for (; i < tag_.length; ++i) {
    value = value * 128 + (contents()[i] & 0x7F);
    if (!(contents()[i] & 0x80)) break;
  }
  return static_cast<int32_t>(value);
}

char* Asn1ObjectId::formatOctets(const uint8_t* octets, int32_t n, int32_t arcCount,
                                 char* buffer) {
  char* p = buffer;
  if (n <= 0) {
    *p = '\0';
    return buffer;
  }
  // The first octet's two arcs: octets[0] / 40 is one digit (at most 6).
  *p++ = static_cast<char>('0' + octets[0] / 40);
  p = writeSeparatedArc(p, octets[0] % 40u);
  uint32_t value = 0;
  int32_t arcs = 2;
  for (int32_t i = 1; i < n && arcs < arcCount; ++i) {
    const uint32_t octet = octets[i];
    if (value == 0 && octet < 0x80) {
      // A subidentifier of one octet (after any 0x80 octets, which add
      // nothing): most arcs.
      p = writeSeparatedArc(p, octet);
      ++arcs;
      continue;
    }
    value = value * 128 + (octet & 0x7F);
    if (!(octet & 0x80)) {
      *p++ = '-';
      p = writeDecimal(p, value);
      value = 0;
      ++arcs;
    }
  }
  *p = '\0';
  return buffer;
}

namespace {

// Writes v in decimal at p and returns the position after it: the digits
// two at a time from the right.
inline char* writeDecimal64(char* p, uint64_t v) {
  if (v < 10) {
    *p = static_cast<char>('0' + v);
    return p + 1;
  }
  char digits[20];
  char* first = digits + sizeof digits;
  while (v >= 100) {
    first -= 2;
    std::memcpy(first, kDigitPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    first -= 2;
    std::memcpy(first, kDigitPairs + 2 * v, 2);
  } else {
    *--first = static_cast<char>('0' + v);
  }
  while (first < digits + sizeof digits) *p++ = *first++;
  return p;
}

// Writes "." and v (below 128) at p and returns the position after them:
// the dashed form's text with its separator replaced.
inline char* writeDottedArc(char* p, uint32_t v) {
  char* const end = writeSeparatedArc(p, v);
  *p = '.';
  return end;
}

}  // namespace

std::string Asn1ObjectId::dottedText(const uint8_t* octets, size_t n) {
  if (n == 0 || (octets[n - 1] & 0x80)) return "";
  // The text is written into room on the stack and made a string once;
  // an identifier longer than the room, or an arc beyond 56 bits, goes
  // through out. An arc of up to eight octets takes at most 18 characters
  // with its dot, the first subidentifier's two arcs 20.
  constexpr size_t kRoom = 256;
  constexpr size_t kLongestShortArcs = 20;
  char room[kRoom];
  char* p = room;
  std::string out;
  const auto spill = [&] {
    out.append(room, static_cast<size_t>(p - room));
    p = room;
  };
  size_t i = 0;
  bool first = true;
  while (i < n) {
    if (static_cast<size_t>(room + kRoom - p) < kLongestShortArcs) spill();
    // Most subidentifiers are one octet.
    if (octets[i] < 0x80) {
      if (first) {
        // The first subidentifier's two arcs, as below.
        const uint32_t a = octets[i] < 40 ? 0 : octets[i] < 80 ? 1 : 2;
        *p++ = static_cast<char>('0' + a);
        p = writeDottedArc(p, octets[i] - 40 * a);
        first = false;
      } else {
        p = writeDottedArc(p, octets[i]);
      }
      ++i;
      continue;
    }
    size_t end = i;
    while (octets[end] & 0x80) ++end;
    const size_t count = end - i + 1;
    if (count <= 8) {
      // Arcs that fit 56 bits take the short road.
      uint64_t value = 0;
      for (size_t k = i; k <= end; ++k) value = value << 7 | (octets[k] & 0x7F);
      if (first) {
        // The first subidentifier is 40 * first arc + second arc; the
        // first arc is 0, 1 or 2, and only 2 takes second arcs of 40 and
        // more.
        const uint64_t a = value < 40 ? 0 : value < 80 ? 1 : 2;
        *p++ = static_cast<char>('0' + a);
        *p++ = '.';
        p = writeDecimal64(p, value - 40 * a);
      } else {
        *p++ = '.';
        p = writeDecimal64(p, value);
      }
    } else {
      spill();
      out += first ? "2." : ".";
      out += decimalOfDigits(octets + i, count, 7, first ? 80 : 0);
    }
    first = false;
    i = end + 1;
  }
  if (out.empty()) return std::string(room, static_cast<size_t>(p - room));
  spill();
  return out;
}

std::string Asn1ObjectId::dottedText() const {
  return dottedText(contents(), static_cast<size_t>(contentLength()));
}

char* Asn1ObjectId::formatText(char* buffer) const {
  return formatOctets(contents(), tag_.length, arcCount_, buffer);
}

const char* Asn1ObjectId::dashedText() const {
  if (text_) return text_;
  // The room formatText asks for is generous (eleven characters an arc);
  // identifiers of up to twenty arcs are formatted on the stack.
  ScratchBuffer<char, 256> room(textCapacity());
  char* buffer = room.data();
  formatText(buffer);
  const size_t length = std::strlen(buffer);
  text_ = new char[length + 1];  // may throw; the cache stays empty
  std::memcpy(text_, buffer, length + 1);
  return text_;
}

const char* Asn1ObjectId::text(ByteString& out, bool append) const {
  if (!append) out.clear();
  if (text_) {
    out.append(text_);
    return out.c_str();
  }
  // Formatted on the stack: rendering a tree makes no text cache.
  ScratchBuffer<char, 256> room(textCapacity());
  out.append(formatText(room.data()));
  return out.c_str();
}

const char* Asn1ObjectId::render(ByteString& text, int /*indent*/) {
  return this->text(text, true);
}

bool Asn1ObjectId::equalsText(const char* text) const {
  // Compared without making the text cache: by octets, as a key compares,
  // where the form allows; otherwise the text is formatted on the stack.
  if (!text) return false;
  if (text_) return std::strcmp(text_, text) == 0;
  if (tag_.length > 0 && isCanonical()) {
    // A key holds the octets of texts of up to its size; a longer text is
    // compared as text.
    const ObjectIdKey key(text);
    if (key.hasOctets()) return key.matches(*this);
  }
  ScratchBuffer<char, 256> room(textCapacity());
  formatText(room.data());
  return std::strcmp(room.data(), text) == 0;
}

bool Asn1ObjectId::isCanonicalOctets(const uint8_t* octets, int32_t n) {
  bool atStart = true;  // the octet begins a subidentifier
  for (int32_t i = 1; i < n; ++i) {
    if (atStart && octets[i] == 0x80) return false;
    atStart = !(octets[i] & 0x80);
  }
  return true;
}

bool Asn1ObjectId::isCanonical() const { return isCanonicalOctets(contents(), tag_.length); }

namespace {

// The registry's entries as keys, in increasing id order, with an index by
// their content octets, made on first use. For an identifier in the
// shortest form, the first key with its octets is the first id with its
// text (primitives/object_id_key.h). A summary looks up two identifiers; a
// binary search over the sorted octets cost some 400 instructions each in
// string comparisons, a probe of the index a few dozen.
struct RegistryKeys {
  RegistryKeys() {
    const OidRegistry& registry = OidRegistry::instance();
    for (int32_t id = 0; id < registry.idBound(); ++id) {
      const char* text = registry.text(id);
      if (text[0] == '\0') continue;
      ObjectIdKey key(text);
      if (!key.hasOctets()) continue;
      keys.push_back(key);
      ids.push_back(id);
    }
    index = ObjectIdKeyIndex(keys.data(), keys.size());
  }
  std::vector<ObjectIdKey> keys;
  std::vector<int32_t> ids;  // the registry id of each key
  ObjectIdKeyIndex index{nullptr, 0};  // over keys, once they are all in
};

}  // namespace

int32_t Asn1ObjectId::registryIdOfCanonical(const uint8_t* octets, int32_t n) {
  static const RegistryKeys registryKeys;
  const int k = registryKeys.index.findFirstCanonical(octets, n);
  return k < 0 ? -1 : registryKeys.ids[static_cast<size_t>(k)];
}

int32_t Asn1ObjectId::registryId() const {
  if (isCanonical()) return registryIdOfCanonical(contents(), tag_.length);
  return OidRegistry::instance().idForText(dashedText());
}

}  // namespace velt
