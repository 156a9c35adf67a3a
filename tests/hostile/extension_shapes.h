// The tiniest element of every list an extension the inspection knows may
// hold, and of every GeneralName kind: the shapes in which a long list costs
// the most per input octet. Each known extension has a row (the tests that
// use them fail for one without), so an extension added to the inspection's
// table must come with its shape here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hostile/hostile_der.h"

namespace velt {
namespace hostile {

// An extension's value made of count repetitions of element inside
// before...after (the list's own wrapping); fixed values (not lists) have no
// element and are made once.
struct ExtensionShape {
  const char* name;
  const char* oid;
  Bytes element;      // one tiny element of the value's long list; empty: not a list
  Bytes fixed;        // the value, for an extension that holds no long list
  // Wraps the elements in the value's own layers.
  Bytes (*wrap)(const Bytes& elements);
};

inline Bytes asSequence(const Bytes& elements) { return tlv(0x30, elements); }
// NameConstraints { permittedSubtrees [0] GeneralSubtrees }
inline Bytes asPermittedSubtrees(const Bytes& elements) { return seq({tlv(0xA0, elements)}); }
// AuthorityKeyIdentifier { authorityCertIssuer [1] GeneralNames }
inline Bytes asAuthorityCertIssuer(const Bytes& elements) { return seq({tlv(0xA1, elements)}); }
// IPAddrBlocks { IPAddressFamily { addressFamily, addressesOrRanges } }: the
// addresses of one family are the longest list.
inline Bytes asAddressesOfOneFamily(const Bytes& elements) {
  return seq({seq({octetString(hex("00 01")), tlv(0x30, elements)})});
}
// ASIdentifiers { asnum [0] EXPLICIT asIdsOrRanges }
inline Bytes asAsNumbers(const Bytes& elements) { return seq({tlv(0xA0, tlv(0x30, elements))}); }
// SignedCertificateTimestampList: an OCTET STRING of a 16-bit vector of
// 16-bit vectors.
inline Bytes asTimestampList(const Bytes& elements) {
  const size_t n = elements.size();
  return octetString(cat({{static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)}, elements}));
}

// One SignedCertificateTimestamp in its 16-bit vector: v1, a log id, a
// time, no extensions, SHA-256 with ECDSA, an empty signature.
inline Bytes tinyTimestamp() {
  const Bytes sct = cat({{0x00}, Bytes(32, 0xAB), hex("00 00 01 8B CF E5 68 7B"), hex("00 00"),
                         hex("04 03"), hex("00 00")});
  return cat({{0x00, static_cast<uint8_t>(sct.size())}, sct});
}

// GeneralName kinds by their tag number 0 to 8, each as small as it decodes.
inline std::vector<Bytes> tinyGeneralNames() {
  return {
      hex("A0 07 06 01 2A A0 02 05 00"),  // otherName 1.2 with a NULL
      hex("81 00"),                       // rfc822Name ""
      hex("82 00"),                       // dNSName ""
      hex("A3 02 30 00"),                 // x400Address with empty standard attributes
      hex("A4 02 30 00"),                 // directoryName, no RDN
      hex("A5 04 A1 02 0C 00"),           // ediPartyName, partyName ""
      hex("86 00"),                       // uniformResourceIdentifier ""
      hex("87 04 0A 00 00 01"),           // iPAddress 10.0.0.1
      hex("88 01 2A"),                    // registeredID 1.2
  };
}

inline std::vector<ExtensionShape> extensionShapes() {
  return {
      {"subjectKeyIdentifier", "2.5.29.14", {}, octetString(hex("01 02")), nullptr},
      {"keyUsage", "2.5.29.15", {}, hex("03 02 05 A0"), nullptr},
      {"privateKeyUsagePeriod", "2.5.29.16", {},
       seq({tlv(0x80, bytes("99991231235959Z")), tlv(0x81, bytes("00000101000000Z"))}), nullptr},
      {"subjectAltName", "2.5.29.17", hex("82 00"), {}, asSequence},
      {"issuerAltName", "2.5.29.18", hex("81 00"), {}, asSequence},
      {"basicConstraints", "2.5.29.19", {}, hex("30 06 01 01 FF 02 01 03"), nullptr},
      {"nameConstraints", "2.5.29.30", hex("30 02 82 00"), {}, asPermittedSubtrees},
      {"cRLDistributionPoints", "2.5.29.31", hex("30 00"), {}, asSequence},
      {"certificatePolicies", "2.5.29.32", hex("30 03 06 01 2A"), {}, asSequence},
      {"policyMappings", "2.5.29.33", hex("30 06 06 01 2A 06 01 2A"), {}, asSequence},
      {"authorityKeyIdentifier", "2.5.29.35", hex("82 00"), {}, asAuthorityCertIssuer},
      {"policyConstraints", "2.5.29.36", {}, hex("30 06 80 01 00 81 01 00"), nullptr},
      {"extKeyUsage", "2.5.29.37", hex("06 01 2A"), {}, asSequence},
      {"freshestCRL", "2.5.29.46", hex("30 06 A0 04 A0 02 86 00"), {}, asSequence},
      {"inhibitAnyPolicy", "2.5.29.54", {}, hex("02 01 00"), nullptr},
      {"authorityInfoAccess", "1.3.6.1.5.5.7.1.1", hex("30 05 06 01 2A 86 00"), {}, asSequence},
      {"subjectInfoAccess", "1.3.6.1.5.5.7.1.11", hex("30 05 06 01 2A 81 00"), {},
       asSequence},
      {"tlsFeature", "1.3.6.1.5.5.7.1.24", hex("02 01 05"), {}, asSequence},
      {"signedCertificateTimestampList", "1.3.6.1.4.1.11129.2.4.2", tinyTimestamp(), {},
       asTimestampList},
      {"precertificatePoison", "1.3.6.1.4.1.11129.2.4.3", {}, hex("05 00"), nullptr},
      {"subjectDirectoryAttributes", "2.5.29.9", hex("30 05 06 01 2A 31 00"), {}, asSequence},
      {"qcStatements", "1.3.6.1.5.5.7.1.3", hex("30 03 06 01 2A"), {}, asSequence},
      {"ipAddrBlocks", "1.3.6.1.5.5.7.1.7", hex("03 01 00"), {}, asAddressesOfOneFamily},
      {"autonomousSysIds", "1.3.6.1.5.5.7.1.8", hex("02 01 01"), {}, asAsNumbers},
      {"ocspNoCheck", "1.3.6.1.5.5.7.48.1.5", {}, hex("05 00"), nullptr},
      {"smimeCapabilities", "1.2.840.113549.1.9.15", hex("30 03 06 01 2A"), {}, asSequence},
      {"netscapeCertType", "2.16.840.1.113730.1.1", {}, hex("03 02 07 80"), nullptr},
      {"netscapeComment", "2.16.840.1.113730.1.13", {}, hex("16 01 41"), nullptr},
      {"certificateTemplateName", "1.3.6.1.4.1.311.20.2", {}, hex("1E 02 00 41"), nullptr},
      {"certificateTemplate", "1.3.6.1.4.1.311.21.7", {}, hex("30 06 06 01 2A 02 01 01"), nullptr},
      {"torServiceDescriptor", "2.23.140.1.31", hex("30 0A 0C 00 30 03 06 01 2A 03 01 00"), {},
       asSequence},
  };
}

// A certificate whose one extension is value.
inline Bytes certificateWithExtension(const char* oid, const Bytes& value) {
  CertParts p;
  p.extensions = extensionsField(extension(oid, false, value));
  return p.build();
}

// The list's value with count elements (at most what a 16-bit vector holds
// for the timestamp list).
inline Bytes listValue(const ExtensionShape& shape, size_t count) {
  Bytes elements;
  elements.reserve(shape.element.size() * count);
  for (size_t i = 0; i < count; ++i) append(elements, shape.element);
  return shape.wrap(elements);
}

}  // namespace hostile
}  // namespace velt
