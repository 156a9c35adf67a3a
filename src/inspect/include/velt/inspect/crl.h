// A certificate revocation list (RFC 5280, section 5) read whole into plain
// C++ values, with the same pieces a certificate's inspection gives for
// names, times, algorithms and extensions (velt/inspect/model.h), and its
// JSON object as `velt info --json` prints it. Only complete lists are read
// for what they mean; a delta list's indicator is given, not applied.
//
// The revoked entries are read one at a time as the list's decode hands
// them over: the decoded tree never holds more than one entry, and each is
// kept as a small record.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "velt/inspect/export.h"
#include "velt/inspect/model.h"

namespace velt::inspect {

// IssuingDistributionPoint: which certificates and reasons the list covers.
struct IssuingDistributionPoint {
  Rare<GeneralNames> fullName;
  Rare<Name> nameRelativeToCRLIssuer;
  bool onlyContainsUserCerts = false;
  bool onlyContainsCACerts = false;
  Rare<std::vector<std::string>> onlySomeReasons;  // ReasonFlags names
  bool indirectCRL = false;
  bool onlyContainsAttributeCerts = false;
};

// One revoked certificate. The entry extensions the list's profile names
// are decoded into their members; every extension, those included, is in
// extensions as a certificate's are (oid, name, critical, der; the
// authority key identifier and the other certificate extensions decoded
// into value).
struct RevokedEntry {
  Integer serialNumber;
  Time revocationDate;
  // CRLReason: -1 when absent (or its value did not decode: then the
  // extension's error says why).
  int32_t reasonCode = -1;
  Rare<Time> invalidityDate;
  Rare<GeneralNames> certificateIssuer;
  std::vector<Extension> extensions;
  // The entry's element's byte offset in the list's input.
  int64_t offset = 0;
};

struct Crl {
  int32_t version = 1;  // 1 (version absent) or 2
  Algorithm signatureAlgorithm;  // the outer one
  // The one inside the to-be-signed part, when its octets differ.
  std::optional<Algorithm> innerSignatureAlgorithm;
  Bytes signatureValue;  // the BIT STRING's octets after its unused-bits octet
  Name issuer;
  Time thisUpdate;
  std::optional<Time> nextUpdate;
  // Whether the revokedCertificates field was there at all (an empty one
  // is a departure RFC 5280 forbids, told apart from an absent one).
  bool revokedPresent = false;
  std::vector<RevokedEntry> revoked;
  std::vector<Extension> extensions;
  // The list extensions decoded into members (absent ones, or ones whose
  // value did not decode, are empty; the extension's error says why).
  std::optional<Integer> crlNumber;
  std::optional<Integer> deltaCrlIndicator;  // the base list's number
  std::optional<IssuingDistributionPoint> issuingDistributionPoint;
  std::vector<Deviation> deviations;
  Bytes der;  // the list's own octets (its outer element)
  OctetRange tbs;  // the TBSCertList element within der: what the signature signs
  Bytes octetsOf(const OctetRange& range) const {
    return Bytes(der.begin() + range.offset, der.begin() + range.offset + range.size);
  }
};

// The RFC 5280 name of a CRLReason value ("keyCompromise", ...), "" for
// one it does not name (7, beyond 10).
VELT_INSPECT_API const char* crlReasonText(int32_t reasonCode);

// Reads the list at der (octets after its element are noted as a
// trailing-data deviation). Throws DecodeError when it does not decode,
// std::bad_alloc when memory runs out.
VELT_INSPECT_API Crl inspectCrl(const unsigned char* der, std::size_t length);

// The same without exceptions: true and the list in out, or false and why
// in error (memory exhaustion with the code -4018).
VELT_INSPECT_API bool inspectCrl(const unsigned char* der, std::size_t length, Crl& out,
                                 DecodeError& error) noexcept;

// {"status": "parsed", "kind": "crl", version, signatureAlgorithm, ...,
// revoked, extensions, deviations, fingerprints (when given)}.
VELT_INSPECT_API std::string toJson(const Crl& crl);
VELT_INSPECT_API std::string toJson(const Crl& crl, const Fingerprints& fingerprints);

}  // namespace velt::inspect
