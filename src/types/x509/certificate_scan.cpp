// Every check below is the tree's own rule for the component at hand
// (runtime/asn1_value.cpp decodeChild, the SEQUENCE, SET
// OF, CHOICE and open-type decoders, and the types of certificate.h and
// name.h), restricted to the encodings the scan follows; anything else is
// refused and left to the tree.
#include "types/x509/certificate_scan.h"

#include <cstring>

#include "primitives/asn1_object_id.h"
#include "runtime/arena.h"
#include "runtime/asn1_cursor.h"
#include "runtime/asn1_tag.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/x509/attribute_value_factory.h"
#include "types/x509/certificate.h"

namespace velt {

namespace {

struct Element {
  uint8_t identifier = 0;
  OctetSpan contents;
  int32_t headerSize = 0;
  const uint8_t* next = nullptr;  // the octet after the element
};

// Whether the scan follows a header the cursor read: a one-octet
// identifier and a definite length of up to four octets, longer than
// needed or not, as the tree reads them. Long-form identifiers and
// indefinite or five-octet lengths are refused.
inline bool followed(const ParsedHeader& header) {
  return header.identifierSize == 1 && header.lengthOctet != 0x80 && header.lengthOctet <= 0x84;
}

inline OctetSpan spanOf(const Asn1Cursor& contents) {
  return OctetSpan{contents.data(), static_cast<int32_t>(contents.size())};
}

// The elements of one constructed value's contents, in order, read through
// the cursor.
class Reader {
 public:
  explicit Reader(OctetSpan contents) : cursor_(contents.data, contents.size) {}
  bool atEnd() const { return cursor_.empty(); }
  const uint8_t* position() const { return cursor_.data(); }
  bool nextIs(uint8_t identifier) const { return cursor_.nextIs(identifier); }
  VELT_CURSOR_INLINE bool readAny(Element* e) {
    ParsedHeader header;
    Asn1Cursor contents;
    if (!cursor_.readElement(&header, &contents) || !followed(header)) return false;
    e->identifier = header.identifier;
    e->contents = spanOf(contents);
    e->headerSize = header.headerSize;
    e->next = cursor_.data();
    return true;
  }
  // An element with this one-octet identifier.
  VELT_CURSOR_INLINE bool read(uint8_t identifier, OctetSpan* contents) {
    ParsedHeader header;
    Asn1Cursor inner;
    if (!cursor_.nextIs(identifier) || !cursor_.readElement(&header, &inner)) return false;
    *contents = spanOf(inner);
    return followed(header);
  }
  // The contents of an explicit wrapper: one element with this identifier
  // that fills them exactly, with the shortest header for its length (the
  // tree compares the wrapper's length with the minimal size of the element
  // it holds).
  bool readWrapped(uint8_t identifier, OctetSpan* contents) {
    Element e;
    if (!readAny(&e) || e.identifier != identifier || !atEnd()) return false;
    if (e.headerSize != 1 + lengthFieldSize(e.contents.size)) return false;
    *contents = e.contents;
    return true;
  }

 private:
  Asn1Cursor cursor_;
};

// The element at p, which must end by end.
inline bool readElement(const uint8_t* p, const uint8_t* end, Element* e) {
  Reader r(OctetSpan{p, static_cast<int32_t>(end - p)});
  return r.readAny(e);
}

// An OBJECT IDENTIFIER the tree accepts, in the shortest form, which the
// factories' and the registry's octet lookups need.
bool readCanonicalObjectId(Reader& r, OctetSpan* id) {
  return r.read(0x06, id) && Asn1ObjectId::isValidCanonicalOctets(id->data, id->size);
}

// AlgorithmIdentifier: the identifier, then parameters as the factory's
// value for it takes them (none at all is always accepted).
VELT_CURSOR_INLINE bool scanAlgorithm(Reader& r, OctetSpan* id) {
  const uint8_t* start = r.position();
  OctetSpan sequence;
  if (!r.read(0x30, &sequence)) return false;
  Reader a(sequence);
  if (!readCanonicalObjectId(a, id)) return false;
  if (a.atEnd()) return true;
  switch (algorithmParameterShape(id->data, id->size)) {
    case ParameterShape::kNull: {
      OctetSpan null;
      if (!a.read(0x05, &null) || null.size != 0) return false;
      break;
    }
    case ParameterShape::kAnyElement: {
      Element any;
      if (!a.readAny(&any)) return false;
      break;
    }
    case ParameterShape::kStructured:
      // A parameter type of its own (RSASSA-PSS, OAEP, PBES2 ...): what the
      // tree accepts there is not told by headers, so the tree's own
      // AlgorithmIdentifier decides on this one element.
      return algorithmElementDecodes(start, static_cast<int32_t>(r.position() - start));
    case ParameterShape::kRefused:
      return false;
  }
  return a.atEnd();
}

// The identifiers of DirectoryString's six alternatives: universal,
// primitive, exactly the alternative's tag.
bool isDirectoryStringIdentifier(uint8_t identifier) {
  switch (identifier) {
    case 0x0C:  // UTF8String
    case 0x13:  // PrintableString
    case 0x14:  // TeletexString
    case 0x16:  // IA5String
    case 0x1C:  // UniversalString
    case 0x1E:  // BMPString
      return true;
    default:
      return false;
  }
}

// Name: an RDNSequence of SETs (empty ones too) of attributes, each an
// identifier in the shortest form whose factory value is a DirectoryString,
// and one of its alternatives.
bool scanName(Reader& r, OctetSpan* rdnSequence, NameAttributes* noted) {
  noted->count = 0;
  noted->complete = true;
  if (!r.read(0x30, rdnSequence)) return false;
  Reader rdns(*rdnSequence);
  while (!rdns.atEnd()) {
    OctetSpan set;
    if (!rdns.read(0x31, &set)) return false;
    Reader attributes(set);
    while (!attributes.atEnd()) {
      OctetSpan attribute;
      if (!attributes.read(0x30, &attribute)) return false;
      Reader a(attribute);
      OctetSpan type;
      if (!readCanonicalObjectId(a, &type)) return false;
      if (!attributeTakesDirectoryString(type.data, type.size)) return false;
      Element value;
      if (!a.readAny(&value) || !isDirectoryStringIdentifier(value.identifier)) return false;
      if (!a.atEnd()) return false;
      if (noted->count < NameAttributes::kCapacity) {
        noted->items[noted->count++] = {type.data, type.size, value.identifier,
                                        value.contents.data, value.contents.size};
      } else {
        noted->complete = false;
      }
    }
  }
  return true;
}

bool scanTime(Reader& r, ScannedTime* time) {
  Element e;
  if (!r.readAny(&e) || (e.identifier != 0x17 && e.identifier != 0x18)) return false;
  time->identifier = e.identifier;
  time->contents = e.contents;
  return true;
}

// Extension: identifier, critical BOOLEAN (one octet) when present, value.
bool scanExtension(Reader& r, ExtensionRecord* extension) {
  OctetSpan sequence;
  if (!r.read(0x30, &sequence)) return false;
  Reader e(sequence);
  OctetSpan id;
  if (!e.read(0x06, &id)) return false;
  if (Asn1ObjectId::checkOctets(id.data, id.size, &extension->idArcs) != 0) return false;
  extension->id = id.data;
  extension->idSize = id.size;
  extension->critical = false;
  if (e.nextIs(0x01)) {
    OctetSpan flag;
    if (!e.read(0x01, &flag) || flag.size != 1) return false;
    extension->critical = flag.data[0] != 0;
  }
  OctetSpan value;
  if (!e.read(0x04, &value)) return false;
  extension->value = value.data;
  extension->valueSize = value.size;
  return e.atEnd();
}

// The readers of TBSCertificate's components, each at its element (inside
// the wrapper for an explicitly tagged one). Which component comes when,
// its tag and whether it may be absent are the tree's own: the walk below
// takes them from TBSCertificate's component table.
// The readers of explicitly tagged components read inside the wrapper: one
// element that fills it, with the shortest header for its length (the tree
// compares the wrapper's length with the minimal size of the element it
// holds).
VELT_CURSOR_INLINE bool readVersion(Reader& r, CertificateScan* scan) {
  scan->hasVersion = true;
  return r.readWrapped(0x02, &scan->version);
}

VELT_CURSOR_INLINE bool readSerialNumber(Reader& r, CertificateScan* scan) {
  return r.read(0x02, &scan->serialNumber);
}

VELT_CURSOR_INLINE bool readInnerSignature(Reader& r, CertificateScan* /*scan*/) {
  OctetSpan innerSignature;
  return scanAlgorithm(r, &innerSignature);
}

VELT_CURSOR_INLINE bool readIssuer(Reader& r, CertificateScan* scan) {
  return scanName(r, &scan->issuer, &scan->issuerAttributes);
}

VELT_CURSOR_INLINE bool readValidity(Reader& r, CertificateScan* scan) {
  OctetSpan validity;
  if (!r.read(0x30, &validity)) return false;
  Reader v(validity);
  return scanTime(v, &scan->notBefore) && scanTime(v, &scan->notAfter) && v.atEnd();
}

VELT_CURSOR_INLINE bool readSubject(Reader& r, CertificateScan* scan) {
  return scanName(r, &scan->subject, &scan->subjectAttributes);
}

VELT_CURSOR_INLINE bool readKeyInfo(Reader& r, CertificateScan* scan) {
  OctetSpan keyInfo;
  if (!r.read(0x30, &keyInfo)) return false;
  Reader k(keyInfo);
  return scanAlgorithm(k, &scan->keyAlgorithm) && k.read(0x03, &scan->publicKey) && k.atEnd();
}

// A unique identifier, taken as it stands (the tree keeps it and the
// summary shows nothing of it).
VELT_CURSOR_INLINE bool skipElement(Reader& r, CertificateScan* /*scan*/) {
  Element skipped;
  return r.readAny(&skipped);
}

VELT_CURSOR_INLINE bool readExtensions(Reader& r, CertificateScan* scan) {
  if (!r.readWrapped(0x30, &scan->extensions)) return false;
  Reader list(scan->extensions);
  ExtensionRecord past;  // an extension beyond the noted ones
  NotedExtensions& noted = scan->notedExtensions;
  noted.complete = true;
  while (!list.atEnd()) {
    const bool notes = scan->extensionCount < NotedExtensions::kCapacity;
    if (!scanExtension(list, notes ? &noted.items[scan->extensionCount] : &past)) return false;
    if (!notes) noted.complete = false;
    ++scan->extensionCount;
  }
  scan->hasExtensions = true;
  return true;
}

// The parts of TBSCertificate the scan has a reader for.
enum class TbsPart : uint8_t {
  kNone,
  kVersion,
  kSerialNumber,
  kInnerSignature,
  kIssuer,
  kValidity,
  kSubject,
  kKeyInfo,
  kUniqueId,
  kExtensions,
};

// One switch, so that the readers are inlined into the walk.
VELT_CURSOR_INLINE bool readPart(TbsPart part, Reader& r, CertificateScan* scan) {
  switch (part) {
    case TbsPart::kVersion: return readVersion(r, scan);
    case TbsPart::kSerialNumber: return readSerialNumber(r, scan);
    case TbsPart::kInnerSignature: return readInnerSignature(r, scan);
    case TbsPart::kIssuer: return readIssuer(r, scan);
    case TbsPart::kValidity: return readValidity(r, scan);
    case TbsPart::kSubject: return readSubject(r, scan);
    case TbsPart::kKeyInfo: return readKeyInfo(r, scan);
    case TbsPart::kUniqueId: return skipElement(r, scan);
    case TbsPart::kExtensions: return readExtensions(r, scan);
    case TbsPart::kNone: break;
  }
  return false;
}

// One component of TBSCertificate as the walk reads it: its name, the
// identifier octets the tree's value takes, its presence, and its reader.
struct TbsStep {
  const char* name;
  uint8_t wrapper;     // the explicit wrapper's identifier, or 0
  uint8_t identifier;  // the element's identifier; 0 for a CHOICE, whose
                       // reader tells its alternatives
  bool eitherForm;     // implicitly tagged: the constructed form as well
  bool optional;
  TbsPart part;
};

// The walk, unrolled at compile time. It is checked against the tree's own
// component table of TBSCertificate before the first scan
// (tbsLayoutMatchesTree): should the tree's table change (a component
// added, moved, retagged or made optional), the scan vouches for nothing
// and every certificate goes to the tree until this layout follows.
constexpr TbsStep kTbsLayout[] = {
    {"version", 0xA0, 0x02, false, true, TbsPart::kVersion},
    {"serialNumber", 0, 0x02, false, false, TbsPart::kSerialNumber},
    {"signature", 0, 0x30, false, false, TbsPart::kInnerSignature},
    {"issuer", 0, 0, false, false, TbsPart::kIssuer},
    {"validity", 0, 0x30, false, false, TbsPart::kValidity},
    {"subject", 0, 0, false, false, TbsPart::kSubject},
    {"subjectPublicKeyInfo", 0, 0x30, false, false, TbsPart::kKeyInfo},
    {"issuerUniqueID", 0, 0x81, true, true, TbsPart::kUniqueId},
    {"subjectUniqueID", 0, 0x82, true, true, TbsPart::kUniqueId},
    {"extensions", 0xA3, 0x30, false, true, TbsPart::kExtensions},
};
constexpr size_t kTbsSteps = sizeof kTbsLayout / sizeof kTbsLayout[0];

// The identifier octet of a header with these class-and-form bits and
// number, or 0 when it takes more than one octet.
uint8_t identifierOctet(uint8_t bits, int32_t number) {
  return number < 31 ? static_cast<uint8_t>(bits | number) : 0;
}

// Whether the layout is the tree's: the same components, by name, in the
// same order, with the identifiers and presence of the tree's values.
bool layoutMatches() {
  ArenaScope onTheHeap(nullptr);  // the table's value dies here
  const TBSCertificate tbs;
  const ComponentList& list = tbs.componentList();
  if (list.components.size() != kTbsSteps || list.names.size() != kTbsSteps) return false;
  for (size_t i = 0; i < kTbsSteps; ++i) {
    const Asn1Value& value = *list.components[i];
    const TbsStep& step = kTbsLayout[i];
    if (std::strcmp(step.name, list.names[i]) != 0) return false;
    if (step.optional != value.isOptional()) return false;
    const uint8_t wrapper =
        value.isExplicit() ? identifierOctet(value.outerTag().bits, value.outerTag().number) : 0;
    if (step.wrapper != wrapper || (value.isExplicit() && wrapper == 0)) return false;
    if (value.isHolder()) {
      // A CHOICE's presence would be told by its alternatives.
      if (step.identifier != 0 || value.isOptional() || value.isExplicit()) return false;
      continue;
    }
    const uint8_t identifier = identifierOctet(value.tag().bits, value.tag().number);
    if (identifier == 0 || step.identifier != identifier) return false;
    if (step.eitherForm != (value.isContextTagged() && !value.isExplicit())) return false;
  }
  return true;
}

// Whether the element at r may be the step's: an optional component whose
// tag is another is absent, as the tree's decodeChild rules it out.
VELT_CURSOR_INLINE bool mayBe(const Reader& r, const TbsStep& step) {
  if (step.wrapper) return r.nextIs(step.wrapper);
  return r.nextIs(step.identifier) ||
         (step.eitherForm && r.nextIs(static_cast<uint8_t>(step.identifier | kConstructed)));
}

template <size_t kStep>
VELT_CURSOR_INLINE bool walkTbs(Reader& r, CertificateScan* scan) {
  if constexpr (kStep == kTbsSteps) {
    return r.atEnd();
  } else {
    constexpr TbsStep step = kTbsLayout[kStep];
    if (!step.optional || mayBe(r, step)) {
      if constexpr (step.wrapper == 0) {
        if (!readPart(step.part, r, scan)) return false;
      } else {
        OctetSpan wrapped;
        if (!r.read(step.wrapper, &wrapped)) return false;
        Reader inner(wrapped);
        if (!readPart(step.part, inner, scan)) return false;
      }
    }
    return walkTbs<kStep + 1>(r, scan);
  }
}

bool scanTbsCertificate(OctetSpan contents, CertificateScan* scan) {
  if (!tbsLayoutMatchesTree()) return false;
  Reader r(contents);
  scan->hasVersion = false;
  scan->hasExtensions = false;
  scan->extensionCount = 0;
  return walkTbs<0>(r, scan);
}

}  // namespace

bool tbsLayoutMatchesTree() {
  static const bool matches = layoutMatches();
  return matches;
}

bool scanCertificate(const uint8_t* data, int32_t length, CertificateScan* scan) {
  if (!data || length < 2 || !scan) return false;
  Element certificate;
  if (!readElement(data, data + length, &certificate) || certificate.identifier != 0x30)
    return false;
  Reader c(certificate.contents);
  OctetSpan tbs;
  if (!c.read(0x30, &tbs) || !scanTbsCertificate(tbs, scan)) return false;
  if (!scanAlgorithm(c, &scan->signatureAlgorithm)) return false;
  OctetSpan signature;
  if (!c.read(0x03, &signature)) return false;
  return c.atEnd();
}

ScannedAttributes::ScannedAttributes(OctetSpan rdnSequence)
    : rdnCursor_(rdnSequence.data), rdnEnd_(rdnSequence.data + rdnSequence.size) {}

bool ScannedAttributes::next(OctetSpan* type, uint8_t* valueIdentifier, OctetSpan* value) {
  while (cursor_ == end_) {
    Element set;
    if (!readElement(rdnCursor_, rdnEnd_, &set)) return false;
    rdnCursor_ = set.next;
    cursor_ = set.contents.data;
    end_ = set.contents.data + set.contents.size;
  }
  Element attribute;
  if (!readElement(cursor_, end_, &attribute)) return false;
  cursor_ = attribute.next;
  Reader a(attribute.contents);
  Element element;
  if (!a.readAny(&element)) return false;
  *type = element.contents;
  if (!a.readAny(&element)) return false;
  *valueIdentifier = element.identifier;
  *value = element.contents;
  return true;
}

bool ScannedExtensions::next(ExtensionRecord* extension) {
  if (cursor_ == end_) return false;
  Reader r(OctetSpan{cursor_, static_cast<int32_t>(end_ - cursor_)});
  if (!scanExtension(r, extension)) return false;
  cursor_ = r.position();
  return true;
}

}  // namespace velt
