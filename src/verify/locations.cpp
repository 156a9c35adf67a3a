// The components ahead of the key follow one another in the signed part
// (issuer, validity, subject, subjectPublicKeyInfo): the subject ends where
// the key begins, the validity where the subject begins, and a time's
// element is its header and its characters. Each step is checked against
// the octets before it is taken further.
#include "locations.h"

#include <cstring>

namespace velt::verify {
namespace {

using velt::inspect::Bytes;
using velt::inspect::Time;

// Whether bytes stand at offset in der.
bool bears(const Bytes& der, int64_t offset, const Bytes& bytes) {
  return offset >= 0 && !bytes.empty() && static_cast<size_t>(offset) + bytes.size() <= der.size() &&
         std::memcmp(der.data() + offset, bytes.data(), bytes.size()) == 0;
}

int64_t subjectOffset(const Certificate& c) {
  if (c.subjectPublicKeyInfo.der.size == 0) return -1;
  const int64_t at = static_cast<int64_t>(c.subjectPublicKeyInfo.der.offset) -
                     static_cast<int64_t>(c.subject.der.size());
  return bears(c.der, at, c.subject.der) ? at : -1;
}

// The time whose element ends at end, in its short-length DER form.
int64_t timeOffset(const Certificate& c, const Time& time, int64_t end) {
  if (end < 0 || time.text.size() > 127) return -1;
  const int64_t at = end - 2 - static_cast<int64_t>(time.text.size());
  Bytes element{static_cast<uint8_t>(time.generalized ? 0x18 : 0x17),
                static_cast<uint8_t>(time.text.size())};
  element.insert(element.end(), time.text.begin(), time.text.end());
  return bears(c.der, at, element) ? at : -1;
}

int64_t notAfterOffset(const Certificate& c) { return timeOffset(c, c.notAfter, subjectOffset(c)); }
int64_t notBeforeOffset(const Certificate& c) {
  return timeOffset(c, c.notBefore, notAfterOffset(c));
}

int64_t issuerOffset(const Certificate& c) {
  const int64_t notBefore = notBeforeOffset(c);
  if (notBefore < 2) return -1;
  const int64_t at = notBefore - 2 - static_cast<int64_t>(c.issuer.der.size());  // validity's header
  return bears(c.der, at, c.issuer.der) && c.der[static_cast<size_t>(notBefore - 2)] == 0x30 ? at
                                                                                             : -1;
}

// The serial number ends where the inner signature AlgorithmIdentifier
// begins, whose octets are the outer one's when the model notes no
// difference.
int64_t serialOffset(const Certificate& c) {
  const int64_t issuer = issuerOffset(c);
  const size_t outer = static_cast<size_t>(c.tbs.offset) + c.tbs.size;
  if (issuer < 0 || c.innerSignatureAlgorithm || outer + 2 > c.der.size() || c.der[outer + 1] > 127 ||
      outer + 2 + c.der[outer + 1] > c.der.size())
    return -1;
  const Bytes algorithm(c.der.begin() + static_cast<std::ptrdiff_t>(outer),
                        c.der.begin() + static_cast<std::ptrdiff_t>(outer + 2 + c.der[outer + 1]));
  const int64_t inner = issuer - static_cast<int64_t>(algorithm.size());
  const size_t content = c.serialNumber.hex.size() / 2;
  const int64_t at = inner - 2 - static_cast<int64_t>(content);
  if (!bears(c.der, inner, algorithm) || content > 127 || at < 0) return -1;
  return c.der[static_cast<size_t>(at)] == 0x02 && c.der[static_cast<size_t>(at) + 1] == content
             ? at
             : -1;
}

// The BIT STRING that ends the certificate: its header, the unused-bits
// octet and the signature.
int64_t signatureValueOffset(const Certificate& c) {
  const size_t content = c.signatureValue.size() + 1;
  size_t header = 2;
  for (size_t n = content; content > 127 && n; n >>= 8) ++header;
  if (c.der.size() < header + content) return -1;
  const size_t at = c.der.size() - header - content;
  return c.der[at] == 0x03 && bears(c.der, static_cast<int64_t>(at + header + 1), c.signatureValue)
             ? static_cast<int64_t>(at)
             : -1;
}

}  // namespace

Location locate(const Certificate& c, Component component) {
  switch (component) {
    case Component::kCertificate: return {"", 0};
    case Component::kSerialNumber: return {"tbsCertificate.serialNumber", serialOffset(c)};
    case Component::kIssuer: return {"tbsCertificate.issuer", issuerOffset(c)};
    case Component::kNotBefore: return {"tbsCertificate.validity.notBefore", notBeforeOffset(c)};
    case Component::kNotAfter: return {"tbsCertificate.validity.notAfter", notAfterOffset(c)};
    case Component::kSubject: return {"tbsCertificate.subject", subjectOffset(c)};
    case Component::kSubjectPublicKeyInfo:
      return {"tbsCertificate.subjectPublicKeyInfo",
              c.subjectPublicKeyInfo.der.size ? int64_t{c.subjectPublicKeyInfo.der.offset} : -1};
    case Component::kSignatureAlgorithm:
      return {"signatureAlgorithm",
              c.tbs.size ? static_cast<int64_t>(c.tbs.offset) + c.tbs.size : -1};
    case Component::kSignatureValue: return {"signatureValue", signatureValueOffset(c)};
  }
  return {"", -1};
}

Location locateExtension(const Certificate& c, size_t index) {
  return {"tbsCertificate.extensions[" + std::to_string(index) + "]",
          index < c.extensions.size() ? int64_t{c.extensions[index].offset} : -1};
}

int extensionIndex(const Certificate& c, const char* oid) {
  for (size_t i = 0; i < c.extensions.size(); ++i)
    if (c.extensions[i].oid == oid) return static_cast<int>(i);
  return -1;
}

}  // namespace velt::verify
