#include "primitives/asn1_object_id.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace

Asn1ObjectId::Asn1ObjectId() {
  setTagNumber(6);
  inlineBuffer_[0] = 0;
  setContentLength(1);
}

int32_t Asn1ObjectId::checkOctets(const uint8_t* p, int32_t n, int32_t* arcCount) {
  if (n <= 0) return kMalformed;
  // The full profile (runtime/decode_profile.h) takes a first subidentifier
  // of any value and arcs of any size; the texts of this class then show the
  // arcs only as far as 32 bits go, and the inspection writes its own.
  if (p[0] / 40 > 2 && !fullProfileActive()) return kBadObjectId;
  int32_t count = 2;
  int octets = 0;
  for (int32_t i = 1; i < n; ++i) {
    ++octets;
    if (octets > 4 && !fullProfileActive()) return kBadObjectId;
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
  int octets = 0;  // of the subidentifier in progress
  for (int32_t i = 1; i < n; ++i) {
    if (octets == 0 && p[i] == 0x80) return false;
    if (++octets > 4) return false;
    if (!(p[i] & 0x80)) octets = 0;
  }
  return octets == 0;
}

int32_t Asn1ObjectId::checkContents() {
  int32_t count = 0;
  const int32_t status = checkOctets(readCursor_, tag_.length, &count);
  if (status == 0) arcCount_ = count;
  return status;
}

int32_t Asn1ObjectId::decodeContents(Asn1Value* context) {
  const int32_t status = Asn1Primitive::decodeContents(context);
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

// The registry's entries by the content octets their texts encode, ordered
// by octets and then by id, made on first use. For an identifier in the
// shortest form, the first row with its octets is the first id with its
// text (primitives/object_id_key.h).
struct OctetRow {
  std::string octets;
  int32_t id;
};

const std::vector<OctetRow>& registryByOctets() {
  static const std::vector<OctetRow> rows = [] {
    const OidRegistry& registry = OidRegistry::instance();
    std::vector<OctetRow> out;
    for (int32_t id = 0; id < registry.idBound(); ++id) {
      const char* text = registry.text(id);
      if (text[0] == '\0') continue;
      const ObjectIdKey key(text);
      if (!key.hasOctets()) continue;
      out.push_back(OctetRow{
          std::string(reinterpret_cast<const char*>(key.octets()),
                      static_cast<size_t>(key.octetCount())),
          id});
    }
    std::sort(out.begin(), out.end(), [](const OctetRow& a, const OctetRow& b) {
      return a.octets != b.octets ? a.octets < b.octets : a.id < b.id;
    });
    return out;
  }();
  return rows;
}

}  // namespace

int32_t Asn1ObjectId::registryIdOfCanonical(const uint8_t* octets, int32_t n) {
  const std::vector<OctetRow>& rows = registryByOctets();
  const std::string_view key(reinterpret_cast<const char*>(octets),
                             static_cast<size_t>(n > 0 ? n : 0));
  auto row = std::lower_bound(rows.begin(), rows.end(), key,
                              [](const OctetRow& r, std::string_view k) { return r.octets < k; });
  return row != rows.end() && row->octets == key ? row->id : -1;
}

int32_t Asn1ObjectId::registryId() const {
  if (isCanonical()) return registryIdOfCanonical(contents(), tag_.length);
  return OidRegistry::instance().idForText(dashedText());
}

}  // namespace velt
