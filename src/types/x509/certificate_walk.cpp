// What the summary and the extension handle take from a certificate read in
// place. The structure, the tags, the presence and every rule are the types'
// own: the walk (runtime/layout_walk.h) reads them from the component tables
// of certificate.h and name.h and from the open types' factories; this file
// only says which components are noted, and where.
#include "types/x509/certificate_walk.h"

#include "runtime/asn1_cursor.h"
#include "runtime/layout_walk.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/x509/certificate.h"
#include "types/x509/name.h"

namespace velt {

namespace {

// An algorithm's identifier contents.
struct AlgorithmRecorder : RecordsNothing {
  explicit AlgorithmRecorder(OctetSpan* id) : id(id) {}
  using RecordsNothing::at;
  // Only the span is stored, pointing at the octets the walk read, so that buffer must outlive the
  // result. Elements with other tags reach the base overloads brought in above.
  void at(TypeKeyTag, const WalkElement& e) { *id = e.contents; }
  OctetSpan* id;
};

// One attribute of a name, into its slot.
struct AttributeRecorder : RecordsNothing {
  explicit AttributeRecorder(WalkedAttribute* slot) : slot(slot) {}
  using RecordsNothing::at;
  void at(TypeKeyTag, const WalkElement& e) {
    slot->type = e.contents.data;
    slot->typeSize = e.contents.size;
  }
  // The value's contents do not say which string type they hold, so the identifier is stored with
  // them.
  void at(OpenValueTag, const WalkElement& e) {
    slot->valueIdentifier = e.identifier;
    slot->value = e.contents.data;
    slot->valueSize = e.contents.size;
  }
  WalkedAttribute* slot;
};

// The attributes of a name in name order, as far as they fit.
struct RdnRecorder : RecordsNothing {
  explicit RdnRecorder(NameAttributes* noted) : noted(noted) {}
  // A slot is claimed before its attribute is read, and count never exceeds kCapacity. With room
  // for one more, the next attribute takes the last slot; the one after it leaves count as it is
  // and clears complete.
  AttributeRecorder element() {
    if (noted->count < NameAttributes::kCapacity)
      return AttributeRecorder(&noted->items[noted->count++]);
    noted->complete = false;
    return AttributeRecorder(&past);
  }
  NameAttributes* noted;
  // Each surplus attribute of the set overwrites this one. Recorders point into this object, so
  // they must not be used after it is gone.
  WalkedAttribute past;  // an attribute beyond the noted ones
};

struct NameRecorder : RecordsNothing {
  // Building the recorder empties the list, so the issuer and the subject each start at slot 0 of
  // their own list, also when the result object is used again.
  explicit NameRecorder(NameAttributes* noted) : noted(noted) {
    noted->count = 0;
    noted->complete = true;
  }
  using RecordsNothing::inside;
  NameRecorder inside(MemberTag<&Name::rdnSequence>) { return *this; }
  RdnRecorder element() { return RdnRecorder(noted); }
  NameAttributes* noted;
};

struct ValidityRecorder : RecordsNothing {
  explicit ValidityRecorder(CertificateWalk* out) : out(out) {}
  using RecordsNothing::at;
  void at(MemberTag<&Validity::notBefore>, const WalkElement& e) { note(e, &out->notBefore); }
  void at(MemberTag<&Validity::notAfter>, const WalkElement& e) { note(e, &out->notAfter); }
  static void note(const WalkElement& e, WalkedTime* time) {
    time->identifier = e.identifier;
    time->contents = e.contents;
  }
  CertificateWalk* out;
};

struct KeyInfoRecorder : RecordsNothing {
  explicit KeyInfoRecorder(CertificateWalk* out) : out(out) {}
  using RecordsNothing::at;
  using RecordsNothing::inside;
  AlgorithmRecorder inside(MemberTag<&SubjectPublicKeyInfo::algorithm>) {
    return AlgorithmRecorder(&out->keyAlgorithm);
  }
  void at(MemberTag<&SubjectPublicKeyInfo::subjectPublicKey>, const WalkElement& e) {
    out->publicKey = e.contents;
  }
  CertificateWalk* out;
};

// One extension as the handle keeps it; an absent criticality is FALSE.
struct ExtensionRecorder : RecordsNothing {
  // Only critical is preset because it is the one optional component: when it is absent, no call
  // sets it. The identifier and the value are required, so an accepted extension has set both.
  explicit ExtensionRecorder(ExtensionRecord* record) : record(record) { record->critical = false; }
  using RecordsNothing::at;
  void at(MemberTag<&Extension::extnID>, const WalkElement& e) {
    record->id = e.contents.data;
    record->idSize = e.contents.size;
    record->idArcs = e.note;  // the identifier's content rule counts its arcs
  }
  void at(MemberTag<&Extension::critical>, const WalkElement& e) {
    record->critical = e.contents.data[0] != 0;
  }
  void at(MemberTag<&Extension::extnValue>, const WalkElement& e) {
    record->value = e.contents.data;
    record->valueSize = e.contents.size;
  }
  ExtensionRecord* record;
};

// The extensions in order, as far as they fit, and their count.
struct ExtensionsRecorder : RecordsNothing {
  explicit ExtensionsRecorder(CertificateWalk* out) : out(out) {}
  ExtensionRecorder element() {
    NotedExtensions& noted = out->notedExtensions;
    // Every extension is counted, also those that find no slot, so the number of filled items is
    // the smaller of extensionCount and kCapacity.
    const int32_t i = out->extensionCount++;
    if (i < NotedExtensions::kCapacity) return ExtensionRecorder(&noted.items[i]);
    noted.complete = false;
    return ExtensionRecorder(&past);
  }
  CertificateWalk* out;
  ExtensionRecord past;  // an extension beyond the noted ones
};

struct TbsRecorder : RecordsNothing {
  explicit TbsRecorder(CertificateWalk* out) : out(out) {}
  using RecordsNothing::at;
  using RecordsNothing::inside;
  void at(MemberTag<&TBSCertificate::version>, const WalkElement& e) {
    out->hasVersion = true;
    out->version = e.contents;
  }
  void at(MemberTag<&TBSCertificate::serialNumber>, const WalkElement& e) {
    out->serialNumber = e.contents;
  }
  NameRecorder inside(MemberTag<&TBSCertificate::issuer>) {
    return NameRecorder(&out->issuerAttributes);
  }
  // The issuer is noted in two forms: inside() lists its attributes up to the capacity, and this
  // keeps the contents whole, whatever their number.
  void at(MemberTag<&TBSCertificate::issuer>, const WalkElement& e) { out->issuer = e.contents; }
  ValidityRecorder inside(MemberTag<&TBSCertificate::validity>) { return ValidityRecorder(out); }
  NameRecorder inside(MemberTag<&TBSCertificate::subject>) {
    return NameRecorder(&out->subjectAttributes);
  }
  void at(MemberTag<&TBSCertificate::subject>, const WalkElement& e) {
    out->subject = e.contents;
  }
  KeyInfoRecorder inside(MemberTag<&TBSCertificate::subjectPublicKeyInfo>) {
    return KeyInfoRecorder(out);
  }
  ExtensionsRecorder inside(MemberTag<&TBSCertificate::extensions>) {
    return ExtensionsRecorder(out);
  }
  void at(MemberTag<&TBSCertificate::extensions>, const WalkElement& e) {
    // Tells an absent extension list from one that is present but empty; in both cases
    // extensionCount stays 0.
    out->hasExtensions = true;
    out->extensions = e.contents;
  }
  CertificateWalk* out;
};

struct CertificateRecorder : RecordsNothing {
  explicit CertificateRecorder(CertificateWalk* out) : out(out) {}
  using RecordsNothing::inside;
  TbsRecorder inside(MemberTag<&Certificate::tbsCertificate>) { return TbsRecorder(out); }
  AlgorithmRecorder inside(MemberTag<&SignedValue::algorithm>) {
    return AlgorithmRecorder(&out->signatureAlgorithm);
  }
  CertificateWalk* out;
};

}  // namespace

// Returns whether the walk accepted the certificate. A null out gives false with nowhere to put a
// reason; null or too short data sets only refusal and leaves the other fields as they were. After
// a refusal during the walk, out may hold the components noted up to that point, so the result
// must be checked before they are used.
bool walkCertificate(const uint8_t* data, int32_t length, CertificateWalk* out) {
  if (!out) return false;
  if (!data || length < 2) {
    out->refusal = WalkRefusal::kMalformed;  // no header fits
    return false;
  }
  out->hasVersion = false;
  out->hasExtensions = false;
  out->extensionCount = 0;
  // The extension recorder only ever clears this flag, so it has to start as true; a certificate
  // without extensions then counts as completely noted.
  out->notedExtensions.complete = true;
  LayoutWalk walk(kRecordProfile);
  Asn1Cursor cursor(data, length);
  CertificateRecorder recorder(out);
  // Octets after the certificate are ignored, as decoding ignores them.
  const bool vouched = walkElement<Certificate>(walk, cursor, recorder);
  // Read from the walk after it ends. If the certificate was refused, it covers only the
  // identifiers met before the refusal.
  out->identifiersShortest = !walk.metLongIdentifier();
  out->refusal = walk.refusal();
  return vouched;
}

// An empty span makes the two pointers equal, so the first next() returns false. cursor_ and end_
// are not set here, and next() needs them equal at the start to open the first set.
WalkedAttributes::WalkedAttributes(OctetSpan rdnSequence)
    : rdnCursor_(rdnSequence.data), rdnEnd_(rdnSequence.data + rdnSequence.size) {}

bool WalkedAttributes::next(OctetSpan* type, uint8_t* valueIdentifier, OctetSpan* value) {
  LayoutWalk walk(kRecordProfile);
  while (cursor_ == end_) {
    if (rdnCursor_ == rdnEnd_) return false;
    Asn1Cursor rdns(rdnCursor_, rdnEnd_ - rdnCursor_);
    WalkElement set;
    if (!readElementOf<RelativeDistinguishedName>(walk, rdns, &set)) return false;
    // Moves past the whole set at once, while cursor_ and end_ hold its contents. Later calls take
    // the remaining attributes from there and come back for another set only when cursor_ reaches
    // end_.
    rdnCursor_ = rdns.data();
    cursor_ = set.contents.data;
    end_ = set.contents.data + set.contents.size;
  }
  Asn1Cursor attributes(cursor_, end_ - cursor_);
  WalkedAttribute attribute{};
  AttributeRecorder recorder(&attribute);
  // On a refusal cursor_ stays put and the caller's outputs are untouched, since the attribute was
  // collected in a local slot.
  if (!walkElement<AttributeTypeAndValue>(walk, attributes, recorder)) return false;
  cursor_ = attributes.data();
  *type = OctetSpan{attribute.type, attribute.typeSize};
  *valueIdentifier = attribute.valueIdentifier;
  *value = OctetSpan{attribute.value, attribute.valueSize};
  return true;
}

// False stands for both the end of the list and a refused extension. cursor_ moves only on
// success, so a refused extension is met again by the next call and those behind it are not
// reached.
bool WalkedExtensions::next(ExtensionRecord* extension) {
  if (cursor_ == end_) return false;
  Asn1Cursor list(cursor_, end_ - cursor_);
  LayoutWalk walk(kRecordProfile);
  ExtensionRecorder recorder(extension);
  if (!walkElement<Extension>(walk, list, recorder)) return false;
  cursor_ = list.data();
  return true;
}

}  // namespace velt
