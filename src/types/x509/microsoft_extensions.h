// The certificate template extensions of the Windows enrolment services:
// the template by identifier and version (1.3.6.1.4.1.311.21.7) and the
// older template by name (1.3.6.1.4.1.311.20.2).
#pragma once

#include "primitives/asn1_object_id.h"
#include "primitives/asn1_string.h"
#include "runtime/asn1_sequence.h"
#include "types/x509/extension_support.h"

namespace velt {

// TemplateVersion ::= INTEGER (0..4294967295)
class TemplateVersion : public BoundedInteger {
 public:
  TemplateVersion() : BoundedInteger(0, 4294967295) {}
};

// CertificateTemplate ::= SEQUENCE {
//   templateID           EncodedObjectID,   -- OBJECT IDENTIFIER
//   templateMajorVersion TemplateVersion,
//   templateMinorVersion TemplateVersion OPTIONAL }
class CertificateTemplate : public Asn1Sequence {
 public:
  CertificateTemplate();
  Asn1ObjectId templateID;
  TemplateVersion templateMajorVersion;
  TemplateVersion templateMinorVersion;
};

template <>
struct ComponentTable<CertificateTemplate> {
  static constexpr auto kRows = std::make_tuple(
      Row<&CertificateTemplate::templateID>{"templateID"},
      Row<&CertificateTemplate::templateMajorVersion>{"templateMajorVersion"},
      Row<&CertificateTemplate::templateMinorVersion>{"templateMinorVersion",
                                                      Presence::kOptional});
};

// CertificateTemplateName ::= BMPString
using CertificateTemplateName = Asn1BMPString;

}  // namespace velt
