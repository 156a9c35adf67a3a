// Every check below is the tree's own rule for the component at hand
// (runtime/asn1_value.cpp decodeChild, the SEQUENCE, SET
// OF, CHOICE and open-type decoders, and the types of certificate.h and
// name.h), restricted to the encodings the scan follows; anything else is
// refused and left to the tree.
#include "types/x509/certificate_scan.h"

#include "primitives/asn1_object_id.h"
#include "runtime/asn1_cursor.h"
#include "runtime/asn1_tag.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/x509/attribute_value_factory.h"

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

bool scanTbsCertificate(OctetSpan contents, CertificateScan* scan) {
  Reader r(contents);
  scan->hasVersion = false;
  if (r.nextIs(0xA0)) {
    OctetSpan wrapper;
    if (!r.read(0xA0, &wrapper)) return false;
    Reader w(wrapper);
    if (!w.readWrapped(0x02, &scan->version)) return false;
    scan->hasVersion = true;
  }
  if (!r.read(0x02, &scan->serialNumber)) return false;
  OctetSpan innerSignature;
  if (!scanAlgorithm(r, &innerSignature)) return false;
  if (!scanName(r, &scan->issuer, &scan->issuerAttributes)) return false;
  OctetSpan validity;
  if (!r.read(0x30, &validity)) return false;
  Reader v(validity);
  if (!scanTime(v, &scan->notBefore) || !scanTime(v, &scan->notAfter) || !v.atEnd()) return false;
  if (!scanName(r, &scan->subject, &scan->subjectAttributes)) return false;
  OctetSpan keyInfo;
  if (!r.read(0x30, &keyInfo)) return false;
  Reader k(keyInfo);
  if (!scanAlgorithm(k, &scan->keyAlgorithm)) return false;
  if (!k.read(0x03, &scan->publicKey) || !k.atEnd()) return false;
  // The unique identifiers: [1] and [2] IMPLICIT BIT STRING, in either form.
  Element skipped;
  if ((r.nextIs(0x81) || r.nextIs(0xA1)) && !r.readAny(&skipped)) return false;
  if ((r.nextIs(0x82) || r.nextIs(0xA2)) && !r.readAny(&skipped)) return false;
  scan->hasExtensions = false;
  scan->extensionCount = 0;
  if (r.nextIs(0xA3)) {
    OctetSpan wrapper;
    if (!r.read(0xA3, &wrapper)) return false;
    Reader w(wrapper);
    if (!w.readWrapped(0x30, &scan->extensions)) return false;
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
  }
  return r.atEnd();
}

}  // namespace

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
