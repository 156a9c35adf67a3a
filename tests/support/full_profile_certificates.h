// Certificates that RFC 5280 allows and the exported functions refuse: the
// inspection's full decoding profile reads them (tests/unit/inspector_test),
// the exported functions keep refusing them with their codes unchanged
// (tests/api/full_profile_test). Each changes one part of the builder's
// small v3 certificate.
#pragma once

#include <string>
#include <vector>

#include "certificate_builder.h"

namespace velt {
namespace test {

struct FullProfileCase {
  const char* name;
  der::Bytes certificate;
};

inline std::vector<FullProfileCase> fullProfileCases() {
  using namespace der;
  std::vector<FullProfileCase> cases;
  auto add = [&cases](const char* name, const CertificateParts& parts) {
    cases.push_back({name, parts.build()});
  };
  {
    // 2.999.3: a first subidentifier of two octets (first octet 0x88).
    CertificateParts p;
    p.subject = tlv(0x30, tlv(0x31, seq({tlv(0x06, hex("88 37 03")), tlv(0x0C, bytes("x"))})));
    add("identifier whose first octet is 120 or more", p);
  }
  {
    // 2.25 and a 128-bit uuid as an extension's identifier.
    CertificateParts p;
    p.extensions = tlv(0xA3, seq({seq({tlv(0x06, hex("69 83 f0 9d a7 eb cf de e0 c7 a1 a7 b2 c0 94 "
                                                      "8c c8 f9 d7 76")),
                                       octets(hex("05 00"))})}));
    add("identifier arc of 128 bits", p);
  }
  {
    CertificateParts p;
    p.subjectPublicKeyInfo =
        seq({algorithm("1.2.840.10040.4.1", seq({integer("00 E3"), integer("71"), integer("05")})),
             tlv(0x03, cat({{0x00}, integer("01 23")}))});
    add("DSA key with parameters", p);
  }
  {
    CertificateParts p;
    p.subject = name({rdn({attr("2.5.4.5", 0x12, "12345")})});
    add("NumericString attribute", p);
  }
  {
    CertificateParts p;
    p.subject = name({rdn({attr("2.5.4.3", 0x1A, "visible")})});
    add("VisibleString attribute", p);
  }
  {
    CertificateParts p;
    p.subject = name({rdn({Attribute{"1.2.3.4", seq({integer("07")})}})});
    add("attribute value of no string type", p);
  }
  {
    CertificateParts p;
    p.signature = algorithm("1.2.840.113549.1.1.5", seq({}));
    p.outerAlgorithm = p.signature;
    add("NULL-taking algorithm with other parameters", p);
  }
  return cases;
}

}  // namespace test
}  // namespace velt
