// The PKCS #10 certification request (RFC 2986): the subject and key a
// certificate is asked for, attributes about the request (the extensions
// asked for among them), signed with the key's private half.
#pragma once

#include "runtime/asn1_list.h"
#include "types/x509/certificate.h"
#include "types/x509/subject_directory_attributes.h"

namespace velt {

// The attribute that carries the extensions a request asks for: its one
// value is an Extensions (PKCS #9 extensionRequest).
constexpr char kOidExtensionRequest[] = "1-2-840-113549-1-9-14";

// Attributes ::= SET OF Attribute: each value kept as the element it is,
// as a directory attribute's is.
class RequestAttributes : public ListOf<DirectoryAttribute, Asn1SetOf> {};

// CertificationRequestInfo ::= SEQUENCE {
//   version       INTEGER { v1(0) },
//   subject       Name,
//   subjectPKInfo SubjectPublicKeyInfo,
//   attributes    [0] IMPLICIT Attributes }
// The version takes any INTEGER (the inspection gives it as it stands).
class CertificationRequestInfo : public Asn1Sequence {
 public:
  CertificationRequestInfo();
  Asn1Integer version;
  Name subject;
  SubjectPublicKeyInfo subjectPKInfo;
  RequestAttributes attributes;
};

template <>
struct ComponentTable<CertificationRequestInfo> {
  static constexpr auto kRows = std::make_tuple(
      Row<&CertificationRequestInfo::version>{"version"},
      Row<&CertificationRequestInfo::subject>{"subject"},
      Row<&CertificationRequestInfo::subjectPKInfo>{"subjectPKInfo"},
      Row<&CertificationRequestInfo::attributes>{"attributes", implicitTag(0)});
};

// CertificationRequest ::= SIGNED{CertificationRequestInfo}
class CertificationRequest : public SignedValue {
 public:
  CertificationRequest();
  CertificationRequestInfo certificationRequestInfo;
};

template <>
struct ComponentTable<CertificationRequest> {
  static constexpr auto kRows = std::make_tuple(
      Row<&CertificationRequest::certificationRequestInfo>{"certificationRequestInfo"},
      Row<&CertificationRequest::algorithm>{"signatureAlgorithm"},
      Row<&CertificationRequest::signature>{"signature"});
};

}  // namespace velt
