#include "files/pki_objects.h"

#include "runtime/asn1_cursor.h"

namespace velt::files {
namespace {

constexpr uint8_t kInteger = 0x02;
constexpr uint8_t kBitString = 0x03;
constexpr uint8_t kOctetString = 0x04;
constexpr uint8_t kOid = 0x06;
constexpr uint8_t kEnumerated = 0x0A;
constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kUtcTime = 0x17;
constexpr uint8_t kGeneralizedTime = 0x18;
constexpr uint8_t kContext0 = 0xA0;

// The first identifier octets of the elements inside contents, up to
// kMaxTags of them; stops at the first element that does not read.
constexpr size_t kMaxTags = 6;
struct Tags {
  uint8_t tag[kMaxTags] = {};
  size_t count = 0;
  bool more = false;  // elements beyond the ones noted
  const uint8_t* first = nullptr;  // the first element's contents
  int64_t firstSize = 0;
};

Tags tagsOf(Asn1Cursor contents) {
  Tags tags;
  while (!contents.empty()) {
    ParsedHeader header;
    Asn1Cursor inner;
    if (!contents.readElement(&header, &inner)) break;
    if (tags.count == kMaxTags) {
      tags.more = true;
      break;
    }
    if (tags.count == 0) {
      tags.first = inner.data();
      tags.firstSize = inner.size();
    }
    tags.tag[tags.count++] = header.identifier;
  }
  return tags;
}

bool isTime(uint8_t tag) { return tag == kUtcTime || tag == kGeneralizedTime; }

// The small INTEGER at the start of a version field, or -1.
int versionValue(const Tags& tags) {
  if (tags.count == 0 || tags.tag[0] != kInteger || tags.firstSize != 1) return -1;
  return tags.first[0];
}

// Inside a SEQUENCE whose first element is a SEQUENCE: a request's or a
// list's to-be-signed part, told from a certificate's by what follows.
PkiObject signedObject(const Tags& outer) {
  if (outer.count == 2 && outer.tag[1] == kOctetString) return PkiObject::kPrivateKey;  // encrypted
  if (outer.count == 2 && outer.tag[1] == kBitString) return PkiObject::kPublicKey;
  if (outer.count != 3 || outer.tag[1] != kSequence || outer.tag[2] != kBitString)
    return PkiObject::kNone;
  const Tags signedPart = tagsOf(Asn1Cursor(outer.first, outer.firstSize));
  const uint8_t* t = signedPart.tag;
  // version, subject, key, [0] attributes
  if (signedPart.count == 4 && !signedPart.more && t[0] == kInteger && t[1] == kSequence &&
      t[2] == kSequence && t[3] == kContext0)
    return PkiObject::kCertificateRequest;
  // [version,] signature, issuer, thisUpdate: where a certificate has its
  // validity SEQUENCE, a list has a time.
  if (signedPart.count >= 3 && t[0] == kSequence && t[1] == kSequence && isTime(t[2]))
    return PkiObject::kCrl;
  if (signedPart.count >= 4 && t[0] == kInteger && t[1] == kSequence && t[2] == kSequence &&
      isTime(t[3]))
    return PkiObject::kCrl;
  return PkiObject::kNone;
}

}  // namespace

const char* pkiObjectName(PkiObject object) {
  switch (object) {
    case PkiObject::kCertificateRequest: return "a certificate request";
    case PkiObject::kCrl: return "a CRL";
    case PkiObject::kPrivateKey: return "a private key";
    case PkiObject::kPublicKey: return "a public key";
    case PkiObject::kCms: return "a PKCS #7/CMS message";
    case PkiObject::kOcspResponse: return "an OCSP response";
    case PkiObject::kPkcs12: return "a PKCS #12 archive";
    case PkiObject::kNone: break;
  }
  return "";
}

const char* pkiObjectWord(PkiObject object) {
  const char* name = pkiObjectName(object);
  if (name[0] == 'a' && name[1] == ' ') return name + 2;
  if (name[0] == 'a' && name[1] == 'n' && name[2] == ' ') return name + 3;
  return name;
}

bool readsObject(PkiObject object) {
  switch (object) {
    case PkiObject::kCertificateRequest: return true;
    case PkiObject::kOcspResponse: return true;
    case PkiObject::kCrl: return true;
    default: return false;
  }
}

const char* objectKind(PkiObject object) {
  switch (object) {
    case PkiObject::kNone: return "certificate";
    case PkiObject::kCertificateRequest: return "csr";
    case PkiObject::kCrl: return "crl";
    case PkiObject::kOcspResponse: return "ocsp-response";
    default: return "";
  }
}

PkiObject objectOfLabel(std::string_view label) {
  if (label == "CERTIFICATE REQUEST" || label == "NEW CERTIFICATE REQUEST")
    return PkiObject::kCertificateRequest;
  if (label == "X509 CRL") return PkiObject::kCrl;
  constexpr std::string_view kPrivateKey = "PRIVATE KEY";
  if (label.size() >= kPrivateKey.size() &&
      label.substr(label.size() - kPrivateKey.size()) == kPrivateKey)
    return PkiObject::kPrivateKey;
  if (label == "PUBLIC KEY" || label == "RSA PUBLIC KEY") return PkiObject::kPublicKey;
  if (label == "PKCS7" || label == "CMS") return PkiObject::kCms;
  if (label == "OCSP RESPONSE") return PkiObject::kOcspResponse;
  return PkiObject::kNone;
}

PkiObject objectOfShape(const uint8_t* der, size_t length) {
  Asn1Cursor input(der, static_cast<int64_t>(length));
  Asn1Cursor contents;
  if (!input.readElement(kSequence, &contents)) return PkiObject::kNone;
  const Tags outer = tagsOf(contents);
  if (outer.count == 0) return PkiObject::kNone;
  switch (outer.tag[0]) {
    case kInteger: {
      // PKCS #12 is version 3; a key's version (0 or 1) comes before its
      // algorithm (PKCS #8), its modulus (RSA) or its octets (EC).
      const int version = versionValue(outer);
      if (version == 3 && outer.count >= 2 && outer.tag[1] == kSequence) return PkiObject::kPkcs12;
      if (outer.count >= 2 &&
          (outer.tag[1] == kInteger || outer.tag[1] == kSequence || outer.tag[1] == kOctetString))
        return PkiObject::kPrivateKey;
      return PkiObject::kNone;
    }
    case kOid:
      return outer.count == 2 && outer.tag[1] == kContext0 ? PkiObject::kCms : PkiObject::kNone;
    case kEnumerated: return PkiObject::kOcspResponse;
    case kSequence: return signedObject(outer);
    default: return PkiObject::kNone;
  }
}

}  // namespace velt::files
