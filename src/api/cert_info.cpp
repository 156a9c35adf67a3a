// VELT_GetCertInfo: the one-call summary of a certificate.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

#include "api/worker.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_object_id.h"
#include "primitives/asn1_string.h"
#include "primitives/asn1_time.h"
#include "primitives/codepage_convert.h"
#include "primitives/high_bits.h"
#include "primitives/object_id_key.h"
#include "primitives/scratch_buffer.h"
#include "registry/oid_registry.h"
#include "types/x509/name.h"
#include "types/x509/certificate_walk.h"
#include "velt.h"

namespace velt {

namespace {

constexpr size_t kSlotBytes = 256;
constexpr size_t kNameSlots = sizeof(NameRecord) / kSlotBytes;

// A record is zero-filled in one go and its values are then written over
// the zeros.

// Zero-fills n bytes by the C library's memset in pieces of just under 2 KB.
// A memset of a whole record (ten kilobytes) becomes a string instruction,
// whose progress costs more than vector stores, and so does a memset of a
// size the compiler knows; below 2 KB the C library stores with the widest
// vectors the processor has, twice or four times as wide as a loop of our
// own can assume. The piece's size is read at run time so that the
// compiler calls the library instead of expanding the memset in place.
void zeroBytes(void* p, size_t n) {
  static volatile size_t pieceBytes = 2016;
  const size_t piece = pieceBytes;
  unsigned char* q = static_cast<unsigned char*>(p);
  for (; n > piece; q += piece, n -= piece) std::memset(q, 0, piece);
  std::memset(q, 0, n);
}

// Copies text into a zero-filled field of size bytes; a text that does not
// fit is cut after size - 1 bytes, so the last byte stays zero. The text
// ends at its first zero byte.
void putText(char* field, size_t size, const char* text) {
  size_t n = std::strlen(text);
  if (n > size - 1) n = size - 1;
  std::memcpy(field, text, n);
}

// "YYYY-MM-DD" for the years 0 to 9999, written straight into the zero-
// filled field; anything else as printf writes it.
void putDate(char* field, size_t size, int year, int month, int day) {
  if (year >= 0 && year <= 9999 && month >= 0 && month <= 99 && day >= 0 && day <= 99) {
    static_assert(sizeof(CertInfoRecord::notBefore) > 10, "room for the date and its zero");
    // Not negative here: unsigned digits are the cheaper.
    const auto y = static_cast<unsigned>(year);
    const auto m = static_cast<unsigned>(month);
    const auto d = static_cast<unsigned>(day);
    field[0] = static_cast<char>('0' + y / 1000);
    field[1] = static_cast<char>('0' + y / 100 % 10);
    field[2] = static_cast<char>('0' + y / 10 % 10);
    field[3] = static_cast<char>('0' + y % 10);
    field[4] = '-';
    field[5] = static_cast<char>('0' + m / 10);
    field[6] = static_cast<char>('0' + m % 10);
    field[7] = '-';
    field[8] = static_cast<char>('0' + d / 10);
    field[9] = static_cast<char>('0' + d % 10);
    return;
  }
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
  putText(field, size, date);
}

// The attributes a NameRecord shows, by registry id, and their slots, in
// the order the slots are looked up.
struct NameSlot {
  int id;
  size_t slot;
};
constexpr NameSlot kNameSlotTable[] = {
    {kIdCountryName, offsetof(NameRecord, countryName) / kSlotBytes},
    {kIdOrganizationName, offsetof(NameRecord, organizationName) / kSlotBytes},
    {kIdOrganizationalUnitName, offsetof(NameRecord, organizationalUnitName) / kSlotBytes},
    {kIdCommonName, offsetof(NameRecord, commonName) / kSlotBytes},
    {kIdLocalityName, offsetof(NameRecord, localityName) / kSlotBytes},
    {kIdStateOrProvinceName, offsetof(NameRecord, stateOrProvinceName) / kSlotBytes},
    {kIdEmailAddress, offsetof(NameRecord, emailAddress) / kSlotBytes},
    {kIdGivenName, offsetof(NameRecord, givenName) / kSlotBytes},
    {kIdTelephoneNumber, offsetof(NameRecord, telephoneNumber) / kSlotBytes},
    {kIdAlias, offsetof(NameRecord, aliasedEntryName) / kSlotBytes},
};

// The slots' attribute types, from the registry, as keys made once, in
// kNameSlotTable's order.
const ObjectIdKey* nameSlotKeys() {
  static const std::vector<ObjectIdKey> keys = [] {
    const OidRegistry& registry = OidRegistry::instance();
    std::vector<ObjectIdKey> k;
    for (const NameSlot& slot : kNameSlotTable) k.emplace_back(registry.text(slot.id));
    return k;
  }();
  return keys.data();
}

constexpr size_t kSlotTypes = sizeof kNameSlotTable / sizeof kNameSlotTable[0];

// The slot type (index into kNameSlotTable) of an attribute type's content
// octets in the shortest form, or -1: findFirstCanonical over the slot keys.
// The types under 2.5.4 (55 04 xx), all slots but one, are looked up by
// their last octet.
int slotTypeOf(const uint8_t* octets, int32_t n) {
  struct Index {
    int8_t byLastOctet[128];
  };
  static const Index index = [] {
    Index built;
    std::memset(built.byLastOctet, -1, sizeof built.byLastOctet);
    const ObjectIdKey* keys = nameSlotKeys();
    for (size_t i = kSlotTypes; i-- > 0;) {  // backwards: the first key wins
      const ObjectIdKey& key = keys[i];
      const uint8_t* o = key.octets();
      if (key.hasOctets() && key.octetCount() == 3 && o[0] == 0x55 && o[1] == 0x04 && o[2] < 0x80)
        built.byLastOctet[o[2]] = static_cast<int8_t>(i);
    }
    return built;
  }();
  if (n == 3 && octets[0] == 0x55 && octets[1] == 0x04 && octets[2] < 0x80)
    return index.byLastOctet[octets[2]];
  return ObjectIdKey::findFirstCanonical(nameSlotKeys(), kSlotTypes, octets, n);
}

// One attribute of a walked name: its type's content octets, valid, as
// the walk notes them (compared by their text where they are not in the
// shortest form), and, for a DirectoryString value (the type of every
// attribute a NameRecord shows), its identifier octet and content octets,
// from which it is rendered. A value of another type is read in place and
// not noted: no slot shows such a type.
struct NameAttribute {
  const uint8_t* type = nullptr;
  int32_t typeSize = 0;
  uint8_t valueIdentifier = 0;  // a DirectoryString alternative's, or 0
  const uint8_t* value = nullptr;
  int32_t valueSize = 0;
};

// The attributes the walk noted for a name.
class NotedAttributeStream {
 public:
  explicit NotedAttributeStream(const NameAttributes& noted) : noted_(noted) {}
  bool next(NameAttribute* a) {
    if (i_ >= noted_.count) return false;
    const WalkedAttribute& s = noted_.items[i_++];
    a->type = s.type;
    a->typeSize = s.typeSize;
    a->valueIdentifier = s.valueIdentifier;
    a->value = s.value;
    a->valueSize = s.valueSize;
    return true;
  }

 private:
  const NameAttributes& noted_;
  int32_t i_ = 0;
};

// The attributes of a walked name read again, for a name longer than the
// walk notes.
class WalkedAttributeStream {
 public:
  explicit WalkedAttributeStream(OctetSpan rdnSequence) : attributes_(rdnSequence) {}
  bool next(NameAttribute* a) {
    OctetSpan type;
    OctetSpan value;
    uint8_t identifier = 0;
    if (!attributes_.next(&type, &identifier, &value)) return false;
    *a = NameAttribute{};
    a->type = type.data;
    a->typeSize = type.size;
    a->valueIdentifier = identifier;
    a->value = value.data;
    a->valueSize = value.size;
    return true;
  }

 private:
  WalkedAttributes attributes_;
};

// The attributes of another stream whose types may be longer than needed:
// such a type is handed on as the octets of the first slot key of the same
// text, which the filler then finds as ObjectIdKey::findFirst finds a
// decoded identifier's slot; a type of no slot's text stays as it is and
// finds none.
template <typename Stream>
class ShortestTypeStream {
 public:
  explicit ShortestTypeStream(Stream& attributes) : attributes_(attributes) {}
  bool next(NameAttribute* a) {
    if (!attributes_.next(a)) return false;
    int32_t arcs = 0;
    if (a->typeSize <= 0 || Asn1ObjectId::isCanonicalOctets(a->type, a->typeSize) ||
        Asn1ObjectId::checkOctets(a->type, a->typeSize, &arcs, kRecordProfile) != 0)
      return true;
    const ObjectIdKey* keys = nameSlotKeys();
    for (size_t i = 0; i < kSlotTypes; ++i) {
      if (keys[i].hasOctets() && keys[i].matchesOctets(a->type, a->typeSize, arcs)) {
        a->type = keys[i].octets();
        a->typeSize = keys[i].octetCount();
        break;
      }
    }
    return true;
  }

 private:
  Stream& attributes_;
};

// Fills one NameRecord from a stream of its name's attributes. Each slot holds the first attribute of its type in
// name order: one walk over the attributes finds them all. The first
// attribute of a type decides, even when it holds no value (the slot then
// stays empty). The record is zero-filled before: the reserved slots and
// the attributes the name lacks stay zero.
class NameRecordFiller : public Worker {
 public:
  explicit NameRecordFiller(NameRecord* record) : base_(reinterpret_cast<char*>(record)) {}

  template <typename Stream>
  void fill(Stream& attributes) {
    NameAttribute a;
    while (found_ < kSlotTypes && attributes.next(&a)) put(a);
  }

 private:
  void put(const NameAttribute& a) {
    char* slot = claim(slotTypeOf(a.type, a.typeSize));
    if (slot && a.valueIdentifier) putDirectoryString(slot, a.valueIdentifier, a.value, a.valueSize);
  }

  // The slot for an attribute whose type is slot type match (-1 for none),
  // or nullptr when that type was seen before or the attribute is not shown.
  char* claim(int match) {
    if (match < 0) return nullptr;
    const size_t slot = kNameSlotTable[match].slot;
    if (decided_[slot]) return nullptr;  // a later attribute of a type already found
    decided_[slot] = true;
    ++found_;
    return base_ + slot * kSlotBytes;
  }

  // Copies n octets that have no zero octet (and, with asciiOnly, no octet
  // above 0x7F) into out, eight at a time as they are checked; false, with
  // some of out's first n octets written, when an octet is of another kind.
  // The rendering of such a text is its octets: as they stand, and for
  // ASCII UTF-8 in a code page that keeps ASCII.
  static bool copyPlainText(uint8_t* out, const uint8_t* in, int32_t n, bool asciiOnly) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHigh = 0x8080808080808080u;
    const uint64_t refused = asciiOnly ? kHigh : 0;
    // A zero octet gives a high bit in (w - kOnes) & ~w; none does otherwise.
    auto plain = [refused](uint64_t w) {
      return (((w - kOnes) & ~w & kHigh) | (w & refused)) == 0;
    };
    uint64_t w = 0;
    if (n >= 8) {
      for (int32_t i = 0; i + 8 <= n; i += 8) {
        std::memcpy(&w, in + i, 8);
        if (!plain(w)) return false;
        std::memcpy(out + i, &w, 8);
      }
      // The last eight octets, overlapping the ones before.
      std::memcpy(&w, in + n - 8, 8);
      if (!plain(w)) return false;
      std::memcpy(out + n - 8, &w, 8);
      return true;
    }
    const uint8_t refusedOctet = asciiOnly ? 0x80 : 0;
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t c = in[i];
      if (c == 0 || (c & refusedOctet)) return false;
      out[i] = c;
    }
    return true;
  }

  // The text of a DirectoryString value in its zero-filled slot: the
  // rendering's first kSlotBytes - 1 octets, ending at its first zero octet.
  // A value of up to kSlotBytes - 1 octets goes straight into the slot (its
  // rendering takes at most n + 1 octets), with no copy and no strlen: plain
  // text is copied as it is checked; otherwise the renderer gives the
  // length, and only a zero octet inside the text is looked for.
  static void putDirectoryString(char* slot, uint8_t identifier, const uint8_t* octets,
                                 int32_t n) {
    if (n < 0) n = 0;
    if (n < static_cast<int32_t>(kSlotBytes)) {
      auto* out = reinterpret_cast<uint8_t*>(slot);
      // Most values are plain text that renders as its octets: copied and
      // checked in one pass. Any other goes to the renderer, over a slot
      // cleared again of what the pass copied.
      const bool utf8 = identifier == 0x0C;
      if (identifier != 0x1E && (!utf8 || activeCodePageKeepsAscii()) &&
          copyPlainText(out, octets, n, utf8))
        return;
      std::memset(out, 0, static_cast<size_t>(n));
      const int32_t m = renderDirectoryStringOctets(identifier, octets, n, out);
      if (m <= 0) return;
      if (void* zero = std::memchr(out, 0, static_cast<size_t>(m)))
        std::memset(zero, 0, static_cast<size_t>(out + m - static_cast<uint8_t*>(zero)));
      return;
    }
    // A longer value whose rendering is its octets (all of them ASCII for
    // a UTF8String) is cut to its first kSlotBytes - 1 octets before it is
    // copied, with no room for the whole: a long name takes no heap.
    if (identifier != 0x1E && (identifier != 0x0C ||
                               (activeCodePageKeepsAscii() && !anyHighBit(octets, n)))) {
      std::memcpy(slot, octets, kSlotBytes - 1);
      if (void* zero = std::memchr(slot, 0, kSlotBytes - 1))
        std::memset(zero, 0, static_cast<size_t>(slot + kSlotBytes - 1 - static_cast<char*>(zero)));
      return;
    }
    ScratchBuffer<uint8_t, kSlotBytes + 1> room(static_cast<size_t>(n) + 1);
    renderDirectoryStringOctets(identifier, octets, n, room.data());
    putText(slot, kSlotBytes, reinterpret_cast<const char*>(room.data()));
  }

  char* base_;
  bool decided_[kNameSlots] = {};  // the first attribute of the slot's type was seen
  size_t found_ = 0;
};

// Fills from a walked name's attributes, through ShortestTypeStream where
// the walk met identifiers longer than needed.
template <typename Stream>
void fillFrom(NameRecordFiller& filler, Stream& attributes, bool identifiersShortest) {
  if (identifiersShortest) {
    filler.fill(attributes);
  } else {
    ShortestTypeStream<Stream> shortest(attributes);
    filler.fill(shortest);
  }
}

// Fills one NameRecord from a walked name, exactly as the decoded name
// would fill it: from the attributes the walk noted, or by reading the name
// again when it has more.
void fillNameRecord(OctetSpan rdnSequence, const NameAttributes& noted, bool identifiersShortest,
                    NameRecord* record) {
  NameRecordFiller filler(record);
  if (noted.complete) {
    NotedAttributeStream attributes(noted);
    fillFrom(filler, attributes, identifiersShortest);
  } else {
    WalkedAttributeStream attributes(rdnSequence);
    fillFrom(filler, attributes, identifiersShortest);
  }
}

// The local calendar date of a validity time (its tag number and content
// octets); empty when it does not convert. The text is
// read in place: no time value is made for it.
void writeDate(const WalkedTime& time, char* field) {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  if (time.identifier != kTagUtcTime && time.identifier != kTagGeneralizedTime) return;
  if (!Asn1Time::localDateOfContents(time.identifier, time.contents.data, time.contents.size,
                                     &year, &month, &day))
    return;  // the field stays zero
  putDate(field, 32, year, month, day);
}

// What the summary shows of a certificate, read from its walk.
struct SummaryFacts {
  bool hasVersion = false;
  int32_t version = 0;
  OctetSpan serialNumber;
  int32_t signatureId = -1;
  WalkedTime notBefore;  // identifier 0: no time
  WalkedTime notAfter;
  OctetSpan publicKey;  // BIT STRING contents
  int32_t keyAlgorithmId = -1;
};

// Writes every field of the zero-filled record but the names from the facts:
// 0, or kBufferTooSmall when a field does not fit (that field stays zero).
int32_t writeSummary(const SummaryFacts& facts, CertInfoRecord* record) {
  int32_t result = 0;
  record->version = facts.hasVersion ? facts.version : 0;

  // The serial number's octets in hexadecimal, one space between them;
  // 21 octets take the whole field.
  const int32_t octets = facts.serialNumber.size;
  if (3 * static_cast<int64_t>(octets) <= static_cast<int64_t>(sizeof record->serialNumber))
    hexEncode(facts.serialNumber.data, octets, record->serialNumber, true, ' ');
  else
    result = kBufferTooSmall;

  const OidRegistry& registry = OidRegistry::instance();
  putText(record->signatureAlgorithm, sizeof record->signatureAlgorithm,
          registry.text(facts.signatureId));
  record->signatureAlgorithmKind =
      facts.signatureId == kIdSha1 ? 1 : (facts.signatureId == kIdMd5 ? 2 : 0);

  writeDate(facts.notBefore, record->notBefore);
  writeDate(facts.notAfter, record->notAfter);

  const int32_t keyLength = facts.publicKey.size - 1;
  if (keyLength > static_cast<int32_t>(sizeof record->publicKey)) {
    result = kBufferTooSmall;
  } else if (keyLength > 0) {
    record->publicKeyLength = keyLength;
    std::memcpy(record->publicKey, facts.publicKey.data + 1, static_cast<size_t>(keyLength));
  }

  putText(record->publicKeyAlgorithm, sizeof record->publicKeyAlgorithm,
          registry.text(facts.keyAlgorithmId));
  record->publicKeyAlgorithmKind = facts.keyAlgorithmId == kIdRsaEncryption ? 3 : 0;
  return result;
}

// The INTEGER value of content octets, as Asn1Integer::toInt gives it.
int32_t integerValue(OctetSpan contents) { return Asn1Integer::toIntOf(contents.data, contents.size); }

// The registry id of an identifier's valid content octets in either form,
// as the tree's value gives it (Asn1ObjectId::registryId): by the octets in
// the shortest form, else by the arcs' text.
int32_t registryIdOfAny(OctetSpan id) {
  int32_t arcs = 0;
  if (Asn1ObjectId::isCanonicalOctets(id.data, id.size) ||
      Asn1ObjectId::checkOctets(id.data, id.size, &arcs, kRecordProfile) != 0)
    return Asn1ObjectId::registryIdOfCanonical(id.data, id.size);
  ScratchBuffer<char, 256> text(Asn1ObjectId::textCapacityFor(arcs));
  Asn1ObjectId::formatOctets(id.data, id.size, arcs, text.data());
  return OidRegistry::instance().idForText(text.data());
}

// Fills the whole CertInfoRecord from a walked certificate.
int32_t fillFromWalk(const CertificateWalk& walk, CertInfoRecord* record) {
  SummaryFacts facts;
  facts.hasVersion = walk.hasVersion;
  facts.version = walk.hasVersion ? integerValue(walk.version) : 0;
  facts.serialNumber = walk.serialNumber;
  fillNameRecord(walk.issuer, walk.issuerAttributes, walk.identifiersShortest, &record->issuer);
  fillNameRecord(walk.subject, walk.subjectAttributes, walk.identifiersShortest, &record->subject);
  // Identifiers longer than needed are rare: only then is the form asked.
  const bool shortest = walk.identifiersShortest;
  facts.signatureId = shortest ? Asn1ObjectId::registryIdOfCanonical(walk.signatureAlgorithm.data,
                                                                     walk.signatureAlgorithm.size)
                               : registryIdOfAny(walk.signatureAlgorithm);
  facts.notBefore = walk.notBefore;
  facts.notAfter = walk.notAfter;
  facts.publicKey = walk.publicKey;
  facts.keyAlgorithmId =
      shortest ? Asn1ObjectId::registryIdOfCanonical(walk.keyAlgorithm.data, walk.keyAlgorithm.size)
               : registryIdOfAny(walk.keyAlgorithm);
  return writeSummary(facts, record);
}

int32_t getCertInfo(const unsigned char* data, int32_t dataLength, CertInfoRecord* record) {
  if (!record || !data) return kNullArgument;
  // Certificates are read in place, without a tree: the walk vouches for
  // exactly what the Certificate tree decodes, and refuses the rest.
  CertificateWalk walk;
  if (!walkCertificate(data, dataLength, &walk)) return kCertUndecodable;
  zeroBytes(record, sizeof *record);
  return fillFromWalk(walk, record);
}

}  // namespace
}  // namespace velt

extern "C" VELT_API int32_t VELT_CALL VELT_GetCertInfo(const unsigned char* data,
                                                       int32_t dataLength,
                                                       CertInfoRecord* record) {
  try {
    return velt::getCertInfo(data, dataLength, record);
  } catch (const std::bad_alloc&) {
    return velt::kOutOfMemory;
  } catch (...) {
    return velt::kCertUndecodable;
  }
}
