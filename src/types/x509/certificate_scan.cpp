// What the summary and the extension handle take from a certificate read in
// place. The structure, the tags, the presence and every rule are the types'
// own: the walk (runtime/layout_walk.h) reads them from the component tables
// of certificate.h and name.h and from the open types' factories; this file
// only says which components are noted, and where.
#include "types/x509/certificate_scan.h"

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
  // The using declaration above keeps the base's other overloads visible, which this one would
  // otherwise hide; elements with any other tag go to them and leave id alone.
  void at(TypeKeyTag, const WalkElement& e) { *id = e.contents; }
  OctetSpan* id;
};

// One attribute of a name, into its slot.
struct AttributeRecorder : RecordsNothing {
  explicit AttributeRecorder(ScannedAttribute* slot) : slot(slot) {}
  using RecordsNothing::at;
  void at(TypeKeyTag, const WalkElement& e) {
    slot->type = e.contents.data;
    slot->typeSize = e.contents.size;
  }
  void at(OpenValueTag, const WalkElement& e) {
    slot->valueIdentifier = e.identifier;
    slot->value = e.contents.data;
    slot->valueSize = e.contents.size;
  }
  ScannedAttribute* slot;
};

// The attributes of a name in name order, as far as they fit.
struct RdnRecorder : RecordsNothing {
  explicit RdnRecorder(NameAttributes* noted) : noted(noted) {}
  // Each set of a name gets its own RdnRecorder, but they share noted: a set of two attributes
  // followed by a set of one fills slots 0, 1 and 2, and the set boundaries are not kept. The
  // count rises before the slot is filled, so after a refused walk the last counted slot may be
  // incomplete.
  AttributeRecorder element() {
    if (noted->count < NameAttributes::kCapacity)
      return AttributeRecorder(&noted->items[noted->count++]);
    // A full list does not end the walk. The attribute still gets a recorder, and the cleared flag
    // tells a reader that the list falls short of the name.
    noted->complete = false;
    return AttributeRecorder(&past);
  }
  NameAttributes* noted;
  ScannedAttribute past;  // an attribute beyond the noted ones
};

struct NameRecorder : RecordsNothing {
  explicit NameRecorder(NameAttributes* noted) : noted(noted) {
    noted->count = 0;
    noted->complete = true;
  }
  using RecordsNothing::inside;
  // The returned copy shares noted and does not run the resetting constructor, so stepping into
  // the sequence keeps what was counted.
  NameRecorder inside(MemberTag<&Name::rdnSequence>) { return *this; }
  RdnRecorder element() { return RdnRecorder(noted); }
  NameAttributes* noted;
};

struct ValidityRecorder : RecordsNothing {
  explicit ValidityRecorder(CertificateScan* scan) : scan(scan) {}
  using RecordsNothing::at;
  void at(MemberTag<&Validity::notBefore>, const WalkElement& e) { note(e, &scan->notBefore); }
  void at(MemberTag<&Validity::notAfter>, const WalkElement& e) { note(e, &scan->notAfter); }
  // Time is a CHOICE, so the identifier is kept beside the contents to tell a UTCTime from a
  // GeneralizedTime.
  static void note(const WalkElement& e, ScannedTime* time) {
    time->identifier = e.identifier;
    time->contents = e.contents;
  }
  CertificateScan* scan;
};

struct KeyInfoRecorder : RecordsNothing {
  explicit KeyInfoRecorder(CertificateScan* scan) : scan(scan) {}
  using RecordsNothing::at;
  using RecordsNothing::inside;
  AlgorithmRecorder inside(MemberTag<&SubjectPublicKeyInfo::algorithm>) {
    return AlgorithmRecorder(&scan->keyAlgorithm);
  }
  void at(MemberTag<&SubjectPublicKeyInfo::subjectPublicKey>, const WalkElement& e) {
    scan->publicKey = e.contents;
  }
  CertificateScan* scan;
};

// One extension as the handle keeps it; an absent criticality is FALSE.
struct ExtensionRecorder : RecordsNothing {
  explicit ExtensionRecorder(ExtensionRecord* record) : record(record) { record->critical = false; }
  using RecordsNothing::at;
  void at(MemberTag<&Extension::extnID>, const WalkElement& e) {
    record->id = e.contents.data;
    record->idSize = e.contents.size;
    record->idArcs = e.note;  // the identifier's content rule counts its arcs
  }
  void at(MemberTag<&Extension::critical>, const WalkElement& e) {
    // Any non-zero octet reads as TRUE, 0x01 as well as 0xFF. Octet 0 is read without a length
    // test, which relies on the walk passing on only a BOOLEAN that has contents.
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
  explicit ExtensionsRecorder(CertificateScan* scan) : scan(scan) {}
  ExtensionRecorder element() {
    NotedExtensions& noted = scan->notedExtensions;
    // Unlike a name's count, this one goes on past the capacity, so it must not be used alone as a
    // bound for items. The index is the count before the increment: the last slot is kCapacity -
    // 1, and the next extension goes to past.
    const int32_t i = scan->extensionCount++;
    if (i < NotedExtensions::kCapacity) return ExtensionRecorder(&noted.items[i]);
    noted.complete = false;
    return ExtensionRecorder(&past);
  }
  CertificateScan* scan;
  ExtensionRecord past;  // an extension beyond the noted ones
};

struct TbsRecorder : RecordsNothing {
  explicit TbsRecorder(CertificateScan* scan) : scan(scan) {}
  using RecordsNothing::at;
  using RecordsNothing::inside;
  void at(MemberTag<&TBSCertificate::version>, const WalkElement& e) {
    // The version span is not cleared when the component is absent, so it belongs to this
    // certificate only if hasVersion is true.
    scan->hasVersion = true;
    scan->version = e.contents;
  }
  void at(MemberTag<&TBSCertificate::serialNumber>, const WalkElement& e) {
    scan->serialNumber = e.contents;
  }
  NameRecorder inside(MemberTag<&TBSCertificate::issuer>) {
    return NameRecorder(&scan->issuerAttributes);
  }
  void at(MemberTag<&TBSCertificate::issuer>, const WalkElement& e) { scan->issuer = e.contents; }
  ValidityRecorder inside(MemberTag<&TBSCertificate::validity>) { return ValidityRecorder(scan); }
  NameRecorder inside(MemberTag<&TBSCertificate::subject>) {
    return NameRecorder(&scan->subjectAttributes);
  }
  void at(MemberTag<&TBSCertificate::subject>, const WalkElement& e) {
    scan->subject = e.contents;
  }
  KeyInfoRecorder inside(MemberTag<&TBSCertificate::subjectPublicKeyInfo>) {
    return KeyInfoRecorder(scan);
  }
  ExtensionsRecorder inside(MemberTag<&TBSCertificate::extensions>) {
    return ExtensionsRecorder(scan);
  }
  void at(MemberTag<&TBSCertificate::extensions>, const WalkElement& e) {
    scan->hasExtensions = true;
    scan->extensions = e.contents;
  }
  CertificateScan* scan;
};

struct CertificateRecorder : RecordsNothing {
  explicit CertificateRecorder(CertificateScan* scan) : scan(scan) {}
  using RecordsNothing::inside;
  TbsRecorder inside(MemberTag<&Certificate::tbsCertificate>) { return TbsRecorder(scan); }
  // The algorithm member is declared in SignedValue, so &Certificate::algorithm in the component
  // table is the same member pointer as the one named here. The signature algorithm inside the
  // to-be-signed body has no overload in TbsRecorder and is not noted.
  AlgorithmRecorder inside(MemberTag<&SignedValue::algorithm>) {
    return AlgorithmRecorder(&scan->signatureAlgorithm);
  }
  CertificateScan* scan;
};

}  // namespace

bool scanCertificate(const uint8_t* data, int32_t length, CertificateScan* scan) {
  if (!scan) return false;
  if (!data || length < 2) {
    scan->refusal = WalkRefusal::kMalformed;  // no header fits
    return false;
  }
  // These fields need a reset when a scan object is used again: the recorders only set the flags,
  // only clear complete, and use extensionCount as the next slot index. The name lists are reset
  // by NameRecorder, while the spans keep old values until their component is met.
  scan->hasVersion = false;
  scan->hasExtensions = false;
  scan->extensionCount = 0;
  scan->notedExtensions.complete = true;
  LayoutWalk walk(kRecordProfile);
  Asn1Cursor cursor(data, length);
  CertificateRecorder recorder(scan);
  // Octets after the certificate are ignored, as decoding ignores them.
  const bool vouched = walkElement<Certificate>(walk, cursor, recorder);
  scan->identifiersShortest = !walk.metLongIdentifier();
  scan->refusal = walk.refusal();
  return vouched;
}

ScannedAttributes::ScannedAttributes(OctetSpan rdnSequence)
    : rdnCursor_(rdnSequence.data), rdnEnd_(rdnSequence.data + rdnSequence.size) {}

// False means either the end of the name or an element the walk refused; the outputs are written
// only on success. The cursors move only past elements that were read, so a call after a refusal
// meets the same element again.
bool ScannedAttributes::next(OctetSpan* type, uint8_t* valueIdentifier, OctetSpan* value) {
  LayoutWalk walk(kRecordProfile);
  // A loop rather than a single test, because a set with no contents would leave the two pointers
  // equal and the next set must then be read.
  while (cursor_ == end_) {
    if (rdnCursor_ == rdnEnd_) return false;
    Asn1Cursor rdns(rdnCursor_, rdnEnd_ - rdnCursor_);
    WalkElement set;
    if (!readElementOf<RelativeDistinguishedName>(walk, rdns, &set)) return false;
    rdnCursor_ = rdns.data();
    cursor_ = set.contents.data;
    end_ = set.contents.data + set.contents.size;
  }
  Asn1Cursor attributes(cursor_, end_ - cursor_);
  ScannedAttribute attribute{};
  AttributeRecorder recorder(&attribute);
  if (!walkElement<AttributeTypeAndValue>(walk, attributes, recorder)) return false;
  cursor_ = attributes.data();
  *type = OctetSpan{attribute.type, attribute.typeSize};
  *valueIdentifier = attribute.valueIdentifier;
  *value = OctetSpan{attribute.value, attribute.valueSize};
  return true;
}

bool ScannedExtensions::next(ExtensionRecord* extension) {
  if (cursor_ == end_) return false;
  Asn1Cursor list(cursor_, end_ - cursor_);
  LayoutWalk walk(kRecordProfile);
  // The recorder writes straight into the caller's record, so a refused extension can leave it
  // partly changed; at the end of the list it is untouched.
  ExtensionRecorder recorder(extension);
  if (!walkElement<Extension>(walk, list, recorder)) return false;
  cursor_ = list.data();
  return true;
}

}  // namespace velt
