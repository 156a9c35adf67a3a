// The OCSP response of RFC 6960: the status envelope, and the basic
// response its octets carry when the responder answered.
#pragma once

#include <memory>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_enumerated.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_object_id.h"
#include "primitives/asn1_scalar.h"
#include "primitives/asn1_time.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/x509/certificate.h"
#include "types/x509/crl.h"
#include "types/x509/name.h"

namespace velt {

// The response type whose octets are a BasicOCSPResponse.
constexpr char kOidOcspBasic[] = "1-3-6-1-5-5-7-48-1-1";

// The name of an OCSPResponseStatus value ("successful", ...), nullptr for
// a number the enumeration has none for.
const char* ocspResponseStatusName(int32_t value);

// ResponseBytes ::= SEQUENCE {
//   responseType OBJECT IDENTIFIER, response OCTET STRING }
class ResponseBytes : public Asn1Sequence {
 public:
  ResponseBytes();
  Asn1ObjectId responseType;
  Asn1OctetString response;
};

template <>
struct ComponentTable<ResponseBytes> {
  static constexpr auto kRows = std::make_tuple(Row<&ResponseBytes::responseType>{"responseType"},
                                                Row<&ResponseBytes::response>{"response"});
};

// OCSPResponse ::= SEQUENCE {
//   responseStatus OCSPResponseStatus,
//   responseBytes [0] EXPLICIT ResponseBytes OPTIONAL }
// OCSPResponseStatus ::= ENUMERATED { successful (0), malformedRequest (1),
//   internalError (2), tryLater (3), sigRequired (5), unauthorized (6) }
class OcspResponse : public Asn1Sequence {
 public:
  OcspResponse();
  Asn1Enumerated responseStatus;
  ResponseBytes responseBytes;
};

template <>
struct ComponentTable<OcspResponse> {
  static constexpr auto kRows = std::make_tuple(
      Row<&OcspResponse::responseStatus>{"responseStatus"},
      Row<&OcspResponse::responseBytes>{"responseBytes", explicitTag(0), Presence::kOptional});
};

// CertID ::= SEQUENCE {
//   hashAlgorithm AlgorithmIdentifier, issuerNameHash OCTET STRING,
//   issuerKeyHash OCTET STRING, serialNumber CertificateSerialNumber }
class OcspCertId : public Asn1Sequence {
 public:
  OcspCertId();
  AlgorithmIdentifier hashAlgorithm;
  Asn1OctetString issuerNameHash;
  Asn1OctetString issuerKeyHash;
  Asn1Integer serialNumber;
};

template <>
struct ComponentTable<OcspCertId> {
  static constexpr auto kRows =
      std::make_tuple(Row<&OcspCertId::hashAlgorithm>{"hashAlgorithm"},
                      Row<&OcspCertId::issuerNameHash>{"issuerNameHash"},
                      Row<&OcspCertId::issuerKeyHash>{"issuerKeyHash"},
                      Row<&OcspCertId::serialNumber>{"serialNumber"});
};

// RevokedInfo ::= SEQUENCE {
//   revocationTime GeneralizedTime,
//   revocationReason [0] EXPLICIT CRLReason OPTIONAL }
class RevokedInfo : public Asn1Sequence {
 public:
  RevokedInfo();
  Asn1GeneralizedTime revocationTime;
  Asn1Enumerated revocationReason;
};

template <>
struct ComponentTable<RevokedInfo> {
  static constexpr auto kRows = std::make_tuple(
      Row<&RevokedInfo::revocationTime>{"revocationTime"},
      Row<&RevokedInfo::revocationReason>{"revocationReason", explicitTag(0), Presence::kOptional});
};

// CertStatus ::= CHOICE {
//   good [0] IMPLICIT NULL, revoked [1] IMPLICIT RevokedInfo,
//   unknown [2] IMPLICIT UnknownInfo }
// UnknownInfo ::= NULL
class CertStatus : public Asn1Choice {
 public:
  enum Alternative : int { kGood = 0, kRevoked = 1, kUnknown = 2 };
  CertStatus();
  Asn1Null good;
  RevokedInfo revoked;
  Asn1Null unknown;
};

template <>
struct ComponentTable<CertStatus> {
  static constexpr auto kRows =
      std::make_tuple(Row<&CertStatus::good>{"good", implicitTag(0)},
                      Row<&CertStatus::revoked>{"revoked", implicitTag(1)},
                      Row<&CertStatus::unknown>{"unknown", implicitTag(2)});
};

// SingleResponse ::= SEQUENCE {
//   certID CertID, certStatus CertStatus, thisUpdate GeneralizedTime,
//   nextUpdate [0] EXPLICIT GeneralizedTime OPTIONAL,
//   singleExtensions [1] EXPLICIT Extensions OPTIONAL }
class SingleResponse : public Asn1Sequence {
 public:
  SingleResponse();
  OcspCertId certID;
  CertStatus certStatus;
  Asn1GeneralizedTime thisUpdate;
  Asn1GeneralizedTime nextUpdate;
  Extensions singleExtensions;
};

template <>
struct ComponentTable<SingleResponse> {
  static constexpr auto kRows = std::make_tuple(
      Row<&SingleResponse::certID>{"certID"}, Row<&SingleResponse::certStatus>{"certStatus"},
      Row<&SingleResponse::thisUpdate>{"thisUpdate"},
      Row<&SingleResponse::nextUpdate>{"nextUpdate", explicitTag(0), Presence::kOptional},
      Row<&SingleResponse::singleExtensions>{"singleExtensions", explicitTag(1),
                                             Presence::kOptional});
};

// ResponderID ::= CHOICE { byName [1] Name, byKey [2] KeyHash }
// KeyHash ::= OCTET STRING -- SHA-1 of the responder's key
// (explicit tags: the module's default)
class ResponderId : public Asn1Choice {
 public:
  enum Alternative : int { kByName = 0, kByKey = 1 };
  ResponderId();
  Name byName;
  Asn1OctetString byKey;
};

template <>
struct ComponentTable<ResponderId> {
  static constexpr auto kRows =
      std::make_tuple(Row<&ResponderId::byName>{"byName", explicitTag(1)},
                      Row<&ResponderId::byKey>{"byKey", explicitTag(2)});
};

// ResponseData ::= SEQUENCE {
//   version [0] EXPLICIT Version DEFAULT v1, responderID ResponderID,
//   producedAt GeneralizedTime, responses SEQUENCE OF SingleResponse,
//   responseExtensions [1] EXPLICIT Extensions OPTIONAL }
class ResponseData : public Asn1Sequence {
 public:
  ResponseData();
  Asn1Integer version;
  ResponderId responderID;
  Asn1GeneralizedTime producedAt;
  ListOf<SingleResponse> responses;
  Extensions responseExtensions;
};

template <>
struct ComponentTable<ResponseData> {
  static constexpr auto kRows = std::make_tuple(
      Row<&ResponseData::version>{"version", explicitTag(0), Presence::kOptional},
      Row<&ResponseData::responderID>{"responderID"},
      Row<&ResponseData::producedAt>{"producedAt"}, Row<&ResponseData::responses>{"responses"},
      Row<&ResponseData::responseExtensions>{"responseExtensions", explicitTag(1),
                                             Presence::kOptional});
};

// One Certificate of the responder's list, held as an open type's inner
// value: the inspection reads each from where it stood in the input, which
// is noted for the inner values of holders (runtime/element_spans.h).
class CarriedCertificate : public Asn1OpenType {
 public:
  std::unique_ptr<Asn1Value> newValue(Asn1Value* context) override;
  Certificate* certificate() const { return static_cast<Certificate*>(inner()); }
};

// BasicOCSPResponse ::= SEQUENCE {
//   tbsResponseData ResponseData, signatureAlgorithm AlgorithmIdentifier,
//   signature BIT STRING, certs [0] EXPLICIT SEQUENCE OF Certificate OPTIONAL }
// The signed wrapper with the responder's certificates after it.
class BasicOcspResponse : public SignedValue {
 public:
  BasicOcspResponse();
  ResponseData tbsResponseData;
  ListOf<CarriedCertificate> certs;
};

template <>
struct ComponentTable<BasicOcspResponse> {
  static constexpr auto kRows = std::make_tuple(
      Row<&BasicOcspResponse::tbsResponseData>{"tbsResponseData"},
      Row<&BasicOcspResponse::algorithm>{"signatureAlgorithm"},
      Row<&BasicOcspResponse::signature>{"signature"},
      Row<&BasicOcspResponse::certs>{"certs", explicitTag(0), Presence::kOptional});
};

}  // namespace velt
