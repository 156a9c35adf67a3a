// The eight functions' outputs for certificates whose names hold attributes
// of the certificate request's types (values that are no DirectoryString:
// UTF8Strings, key infos and the request's structures), valid and not,
// against tests/golden/records/request_attributes.txt. The text holds every
// output byte for byte: each return code, the record's non-zero rows in hex,
// and each extension as the handle gives it. Local dates are those of UTC+8.
// With VELT_UPDATE_GOLDEN set, the text is written to the golden file
// instead, for review.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/api_test_support.h"
#include "support/hex.h"
#include "support/test_files.h"
#include "support/time_zone.h"
#include "velt.h"

namespace velt {
namespace testing {
namespace {

using der::hex;

// The type identifiers of the attributes under test. Those ending in 5.1.x are registration
// controls of the certificate request format and those in 5.2.x its registration info. Each
// encodes to nine content octets, 2B 06 01 05 05 07 05 and then the last two arcs, which the cases
// with a hand-written identifier rely on when they spell one out in hex.
constexpr const char* kRegToken = "1.3.6.1.5.5.7.5.1.1";
constexpr const char* kAuthenticator = "1.3.6.1.5.5.7.5.1.2";
constexpr const char* kPublicationInfo = "1.3.6.1.5.5.7.5.1.3";
constexpr const char* kArchiveOptions = "1.3.6.1.5.5.7.5.1.4";
constexpr const char* kOldCertId = "1.3.6.1.5.5.7.5.1.5";
constexpr const char* kProtocolEncrKey = "1.3.6.1.5.5.7.5.1.6";
constexpr const char* kUtf8Pairs = "1.3.6.1.5.5.7.5.2.1";
constexpr const char* kCertReq = "1.3.6.1.5.5.7.5.2.2";

struct Input {
  // Borrowed, not owned: it has to point at a string literal or other static storage, as the lists
  // are returned by value and read later. The text is also the case's heading in the golden file,
  // so rewording it changes the expected output.
  const char* what;
  // The whole certificate, ready to hand to the exported functions.
  Bytes der;
};

// One attribute as a whole SEQUENCE: the type's identifier, then the value
// octets as given.
Bytes attribute(const char* type, const Bytes& value) { return der::seq({der::oid(type), value}); }
// Takes the identifier as a finished element, header included, so a case can choose an encoding
// that is not the shortest. In 06 0A 2B 06 01 05 05 07 05 01 80 01 the last arc is still 1, but
// the leading 80 adds seven zero bits and makes ten content octets out of nine.
Bytes attributeOfType(const char* typeHex, const Bytes& value) {
  return der::seq({hex(typeHex), value});
}

// A name of the country and common name, then the given attributes, each in
// an RDN of its own, then an organization.
Bytes nameWith(std::initializer_list<Bytes> attributes) {
  // The two ordinary attributes come first and the organization last, so the attributes under test
  // stand in the middle. A reader that gives up at one of them has already passed the country and
  // common name but does not reach the organization, and the record tells these outcomes apart.
  Bytes contents = der::cat({der::rdn({der::attr("2.5.4.6", der::kPrintable, "CN")}),
                             der::rdn({der::attr("2.5.4.3", der::kUtf8, "request.example")})});
  // The attribute is already a whole SEQUENCE, possibly a malformed one, so it goes into the SET
  // as it stands. With one element in each SET, the DER order of SET members never comes into
  // play.
  for (const Bytes& a : attributes) der::append(contents, der::set({a}));
  der::append(contents, der::rdn({der::attr("2.5.4.10", der::kPrintable, "Velt Test")}));
  // The contents are already joined, so only the SEQUENCE header is put around them here.
  return der::tlv(0x30, contents);
}

// The default certificate with key usage and basic constraints, and the
// given subject or issuer.
Bytes certificate(const Bytes* subject, const Bytes* issuer) {
  // A null pointer leaves that name at the default of the parts. In the cases below exactly one of
  // the two names is replaced, so a change in the output comes from that name alone.
  der::CertificateParts parts;
  if (subject) parts.subject = *subject;
  if (issuer) parts.issuer = *issuer;
  // Both extensions are critical and hold known values, which the extension functions then report.
  // 03 02 05 A0 is a BIT STRING with five unused bits, leaving 101, that is bits 0 and 2: digital
  // signature and key encipherment. 30 06 01 01 FF 02 01 03 is a CA with a path length limit of 3.
  parts.extensions = der::extensions(
      {der::extension("2.5.29.15", der::boolean(true), hex("03 02 05 A0")),
       der::extension("2.5.29.19", der::boolean(true), hex("30 06 01 01 FF 02 01 03"))});
  return parts.build();
}
Bytes withSubject(std::initializer_list<Bytes> attributes) {
  // Held in a local because the certificate is built from a pointer to the name. The pointer is
  // used only during the call, so the name need not live longer.
  const Bytes name = nameWith(attributes);
  return certificate(&name, nullptr);
}
Bytes withIssuer(std::initializer_list<Bytes> attributes) {
  const Bytes name = nameWith(attributes);
  return certificate(nullptr, &name);
}

// The basic cases: each request type with a proper value, then variations that change one thing
// about it. No entry says whether it should be accepted; that is recorded only in the golden file.
// The order of the entries is the order of the blocks in that file.
std::vector<Input> inputs() {
  const Bytes utf8 = der::tlv(0x0C, der::bytes("token"));
  // A key info with the RSA algorithm identifier and its NULL parameters. The key is the BIT
  // STRING 03 02 00 AA, no unused bits and the one octet AA, so the structure is well formed
  // although the octet is no RSA key.
  const Bytes keyInfo = der::seq({der::algorithm("1.2.840.113549.1.1.1", der::null()),
                                  hex("03 02 00 AA")});
  const Bytes certId = hex("30 06 82 01 61 02 01 01");  // issuer dNSName "a", serial 1
  // Controls are a SEQUENCE of attributes, so even a single control needs this outer layer before
  // it can go into a request.
  const Bytes regTokenControl = der::seq({attribute(kRegToken, utf8)});
  // A request is its number, its template and its controls, in that order. The template may be
  // empty, as here, since its fields are all optional.
  const Bytes certRequest = der::seq({der::integer("01"), der::seq({}), regTokenControl});
  // Some values are spelled in hex to reach forms a builder would not give. 1F 0C 01 61 is a
  // UTF8String whose tag number 12 follows in an octet of its own, and 2C is the tag 0C with the
  // constructed bit 20 set. In 30 0C 02 01 01 30 07 30 05 02 01 00 82 00 the action is 1, followed
  // by a list of one location with method 0 and an empty dNSName.
  return {
      {"regToken", withSubject({attribute(kRegToken, utf8)})},
      {"regToken, the UTF8String's identifier in long form",
       withSubject({attribute(kRegToken, hex("1F 0C 01 61"))})},
      {"regToken, the type not in the shortest form",
       withSubject({attributeOfType("06 0A 2B 06 01 05 05 07 05 01 80 01", utf8)})},
      {"regToken a PrintableString", withSubject({attribute(kRegToken, hex("13 01 61"))})},
      {"regToken a constructed UTF8String",
       withSubject({attribute(kRegToken, hex("2C 03 0C 01 61"))})},
      {"regToken without a value", withSubject({der::seq({der::oid(kRegToken)})})},
      {"regToken with two values", withSubject({der::seq({der::oid(kRegToken), utf8, utf8})})},
      {"regToken in the issuer", withIssuer({attribute(kRegToken, utf8)})},
      {"authenticator, empty", withSubject({attribute(kAuthenticator, hex("0C 00"))})},
      {"utf8Pairs", withSubject({attribute(kUtf8Pairs, der::tlv(0x0C, der::bytes("a?b")))})},
      {"protocolEncrKey", withSubject({attribute(kProtocolEncrKey, keyInfo)})},
      {"protocolEncrKey, its NULL with contents",
       withSubject({attribute(kProtocolEncrKey,
                              der::seq({der::algorithm("1.2.840.113549.1.1.1", hex("05 01 00")),
                                        hex("03 02 00 AA")}))})},
      {"protocolEncrKey a UTF8String", withSubject({attribute(kProtocolEncrKey, utf8)})},
      {"pkiPublicationInfo", withSubject({attribute(kPublicationInfo, hex("30 03 02 01 00"))})},
      {"pkiPublicationInfo with a location",
       withSubject({attribute(kPublicationInfo, hex("30 0C 02 01 01 30 07 30 05 02 01 00 82 00"))})},
      {"pkiPublicationInfo without its action",
       withSubject({attribute(kPublicationInfo, hex("30 00"))})},
      {"pkiPublicationInfo, the type not in the shortest form",
       withIssuer({attributeOfType("06 0A 2B 06 01 05 05 07 05 01 80 03", hex("30 03 02 01 00"))})},
      {"pkiArchiveOptions", withSubject({attribute(kArchiveOptions, hex("A2 03 01 01 FF"))})},
      {"pkiArchiveOptions of no alternative",
       withSubject({attribute(kArchiveOptions, hex("A5 03 01 01 FF"))})},
      {"oldCertID", withSubject({attribute(kOldCertId, certId)})},
      {"oldCertID without its serial", withSubject({attribute(kOldCertId, hex("30 03 82 01 61"))})},
      {"certReq", withSubject({attribute(kCertReq, certRequest)})},
      {"certReq whose control is a PrintableString regToken",
       withSubject({attribute(kCertReq, der::seq({der::integer("01"), der::seq({}),
                                                   der::seq({attribute(kRegToken,
                                                                       hex("13 01 61"))})}))})},
      {"every request type in one name",
       withSubject({attribute(kRegToken, utf8), attribute(kAuthenticator, utf8),
                    attribute(kPublicationInfo, hex("30 03 02 01 00")),
                    attribute(kArchiveOptions, hex("A2 03 01 01 00")),
                    attribute(kOldCertId, certId), attribute(kProtocolEncrKey, keyInfo),
                    attribute(kUtf8Pairs, utf8), attribute(kCertReq, certRequest)})},
  };
}

// A certificate identifier whose issuer is the general name given.
Bytes certIdWith(const char* generalNameHex) {
  // The hex is the general name's whole element with its own tag, so wrong tags and forms can be
  // passed too. For 81 01 61 the result is 30 06 81 01 61 02 01 01. The serial number is always 1
  // here; cases that need none, or two, write the identifier out themselves.
  return der::seq({hex(generalNameHex), der::integer("01")});
}

// An ORAddress as x400Address ([3], implicit) of the standard attributes
// and the further parts given, as they stand.
Bytes x400Address(const Bytes& standardAttributes, const Bytes& rest = {}) {
  // A3 is context tag 3 in constructed form. Being implicit it replaces the address's own SEQUENCE
  // tag, so the parts follow directly, while the standard attributes bring a SEQUENCE header of
  // their own. With 30 00 and no further parts the result is A3 02 30 00.
  return der::tlv(0xA3, der::cat({standardAttributes, rest}));
}
// Its extension attributes: a SET of one attribute of that type and value.
Bytes x400Extension(const char* typeHex, const Bytes& value) {
  // The type is the content of an implicit [0], given in hex: 18 means type 24. The value has to
  // bring its [1] header, A1, along. Type 01 with A1 03 13 01 61 gives 31 0A 30 08 80 01 01 A1 03
  // 13 01 61.
  return der::set({der::seq({der::tlv(0x80, hex(typeHex)), value})});
}

// A certificate request of the template and controls given.
Bytes certRequestOf(const Bytes& templateContents, const Bytes& controls = {}) {
  // The template is passed as bare fields, since its SEQUENCE header is added here; the controls
  // must already be a whole SEQUENCE. Left empty, the controls add no octets at all, which is how
  // the optional part is omitted. With both empty the request is 30 05 02 01 01 30 00.
  return der::seq({der::integer("01"), der::tlv(0x30, templateContents), controls});
}

// A request whose only control is a request, nested levels deep.
Bytes nestedRequest(int levels) {
  // Built from the inside out: each turn wraps the request so far as the value of a certReq
  // attribute in a new request's controls. So levels counts the wrappings, and 0 gives a plain
  // request while 2 gives three requests in all. Each wrapping adds 22 octets as long as the
  // lengths fit in one octet.
  Bytes request = certRequestOf({});
  for (int i = 0; i < levels; ++i)
    request = certRequestOf({}, der::seq({attribute(kCertReq, request)}));
  return request;
}

// The request structures through every form their types take and refuse:
// tagged CHOICE alternatives, explicit tags around holders, each general
// name alternative, the X.400 address with its extension attributes, and
// nesting up to and past the bound.
std::vector<Input> structureInputs() {
  const Bytes algorithm = der::algorithm("1.2.3.4");
  const Bytes keyInfo = der::seq({der::algorithm("1.2.840.113549.1.1.1", der::null()),
                                  hex("03 02 00 AA")});
  // A key transport recipient as in CMS: version 0, an issuer and serial number made of an empty
  // name and 1, the key encryption algorithm, and the encrypted key.
  const Bytes recipient = der::seq({der::integer("00"), der::seq({der::seq({}), der::integer("01")}),
                                    der::algorithm("1.2.3.6"), der::octets(hex("CC"))});
  // The encrypted content is an implicit [0] in primitive form, 80 01 AA, so no OCTET STRING tag
  // appears inside it.
  const Bytes contentInfo = der::seq({der::oid("1.2.3.4"), der::algorithm("1.2.3.5"),
                                      der::tlv(0x80, hex("AA"))});
  // This one and the next differ only in the tag around the recipient, 31 against 30; CMS defines
  // the recipients as a SET. The contents must stay below 128 octets, because the case with
  // enveloped data in a long header cuts off exactly two octets of header.
  const Bytes envelopedBySet =
      der::seq({der::integer("00"), der::set({recipient}), contentInfo});
  const Bytes envelopedBySequence =
      der::seq({der::integer("00"), der::seq({recipient}), contentInfo});
  // All five optional parts, tagged 0 to 4, in rising order, and then the encrypted value itself,
  // a BIT STRING without a tag around it. The cases with a bare value keep only that last part.
  const Bytes encryptedValue = der::seq(
      {der::explicitTag(0, algorithm), der::explicitTag(1, algorithm),
       der::explicitTag(2, hex("03 02 00 AA")), der::explicitTag(3, algorithm),
       der::explicitTag(4, hex("04 01 AA")), hex("03 02 00 BB")});
  // Each time stands in an explicit tag, since a time is a CHOICE and an implicit tag would hide
  // which alternative was used. One is a UTCTime and the other a GeneralizedTime, so both
  // alternatives are read.
  const Bytes validity = der::seq({der::explicitTag(0, der::utcTime("250101000000Z")),
                                   der::explicitTag(1, der::generalizedTime("20300101000000Z"))});
  const Bytes extensions =
      der::seq({der::seq({der::oid("2.5.29.19"), der::octets(hex("30 00"))})});
  // The fields tagged 0 to 9, each present once and in rising order. They are joined without a
  // SEQUENCE header because certRequestOf adds it; wrapping them here as well would nest the
  // template in a second SEQUENCE.
  const Bytes fullTemplate = der::cat(
      {der::explicitTag(0, der::integer("02")), der::explicitTag(1, der::integer("05")),
       der::explicitTag(2, algorithm), der::explicitTag(3, hex("30 00")),
       der::explicitTag(4, validity), der::explicitTag(5, nameWith({})),
       der::explicitTag(6, keyInfo), der::explicitTag(7, hex("03 01 00")),
       der::explicitTag(8, hex("03 01 00")), der::explicitTag(9, extensions)});
  const Bytes utf8Control = der::seq({attribute(kRegToken, der::tlv(0x0C, der::bytes("t")))});
  // Neighbouring cases often differ in one detail. A long header spells a short length in two
  // octets: A0 04 30 02 03 00 becomes A0 05 30 81 02 03 00, and the outer length grows by one with
  // it. Enclosing lengths written by hand must be kept right, or a case tests a broken length
  // instead. An unfinished identifier ends in an octet with the top bit set, as 2A 80. The X.400
  // types 0 and 24 lie just outside the defined 1 to 23.
  std::vector<Input> list = {
      // General names, as the issuer of an old certificate's identifier.
      {"oldCertID, otherName", withSubject({attribute(kOldCertId,
           certIdWith("A0 0A 06 03 2A 03 04 A0 03 0C 01 61"))})},
      {"oldCertID, otherName's value in a long header",
       withSubject({attribute(kOldCertId, certIdWith("A0 0B 06 03 2A 03 04 A0 04 0C 81 01 61"))})},
      {"oldCertID, otherName without its value",
       withSubject({attribute(kOldCertId, certIdWith("A0 05 06 03 2A 03 04"))})},
      {"oldCertID, otherName's value empty",
       withSubject({attribute(kOldCertId, certIdWith("A0 07 06 03 2A 03 04 A0 00"))})},
      {"oldCertID, otherName's value of two elements",
       withSubject({attribute(kOldCertId,
                              certIdWith("A0 0E 06 03 2A 03 04 A0 06 0C 01 61 0C 01 62"))})},
      {"oldCertID, otherName in primitive form",
       withSubject({attribute(kOldCertId, certIdWith("80 05 06 03 2A 03 04"))})},
      {"oldCertID, otherName's identifier unfinished",
       withSubject({attribute(kOldCertId, certIdWith("A0 09 06 02 2A 80 A0 03 0C 01 61"))})},
      {"oldCertID, rfc822Name", withSubject({attribute(kOldCertId, certIdWith("81 01 61"))})},
      {"oldCertID, dNSName constructed",
       withSubject({attribute(kOldCertId, certIdWith("A2 03 16 01 61"))})},
      {"oldCertID, dNSName's identifier in long form",
       withSubject({attribute(kOldCertId, certIdWith("9F 02 01 61"))})},
      {"oldCertID, x400Address", withSubject({attribute(kOldCertId, certIdWith("A3 02 30 00"))})},
      {"oldCertID, x400Address in primitive form",
       withSubject({attribute(kOldCertId, certIdWith("83 02 30 00"))})},
      {"oldCertID, directoryName",
       withSubject({attribute(kOldCertId, certIdWith("A4 0F 30 0D 31 0B 30 09 06 03 55 04 03 "
                                                     "0C 02 61 62"))})},
      {"oldCertID, directoryName in primitive form",
       withSubject({attribute(kOldCertId, certIdWith("84 02 30 00"))})},
      {"oldCertID, directoryName's sequence in a long header",
       withSubject({attribute(kOldCertId, certIdWith("A4 03 30 81 00"))})},
      {"oldCertID, directoryName of two sequences",
       withSubject({attribute(kOldCertId, certIdWith("A4 04 30 00 30 00"))})},
      {"oldCertID, ediPartyName",
       withSubject({attribute(kOldCertId, certIdWith("A5 05 A1 03 13 01 61"))})},
      {"oldCertID, ediPartyName with its assigner",
       withSubject({attribute(kOldCertId, certIdWith("A5 0A A0 03 0C 01 62 A1 03 13 01 61"))})},
      {"oldCertID, ediPartyName's party in primitive form",
       withSubject({attribute(kOldCertId, certIdWith("A5 05 81 03 13 01 61"))})},
      {"oldCertID, ediPartyName without its party",
       withSubject({attribute(kOldCertId, certIdWith("A5 05 A0 03 13 01 61"))})},
      {"oldCertID, ediPartyName's party a constructed string",
       withSubject({attribute(kOldCertId, certIdWith("A5 05 A1 03 33 01 61"))})},
      {"oldCertID, uniformResourceIdentifier",
       withSubject({attribute(kOldCertId, certIdWith("86 01 61"))})},
      {"oldCertID, iPAddress", withSubject({attribute(kOldCertId, certIdWith("87 04 7F 00 00 01"))})},
      {"oldCertID, registeredID", withSubject({attribute(kOldCertId, certIdWith("88 03 2A 03 04"))})},
      {"oldCertID, registeredID constructed",
       withSubject({attribute(kOldCertId, certIdWith("A8 03 2A 03 04"))})},
      {"oldCertID, registeredID unfinished",
       withSubject({attribute(kOldCertId, certIdWith("88 01 80"))})},
      {"oldCertID, a tag past the alternatives",
       withSubject({attribute(kOldCertId, certIdWith("89 01 61"))})},
      {"oldCertID, a universal general name",
       withSubject({attribute(kOldCertId, certIdWith("16 01 61"))})},
      {"oldCertID with a second serial",
       withSubject({attribute(kOldCertId, hex("30 09 82 01 61 02 01 01 02 01 01"))})},
      {"oldCertID, the type not in the shortest form",
       withIssuer({attributeOfType("06 0A 2B 06 01 05 05 07 05 01 80 05", certIdWith("82 01 61"))})},
      // The X.400 address and its parts.
      {"x400Address with a country and a common name",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 04 13 02 55 53"),
                                                                x400Extension("01", hex("A1 03 13 01 61"))),
                                                    der::integer("01")}))})},
      {"x400Address, an extension attribute of type 0",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 00"),
                                                                x400Extension("00", hex("A1 03 13 01 61"))),
                                                    der::integer("01")}))})},
      {"x400Address, an extension attribute of type 24",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 00"),
                                                                x400Extension("18", hex("A1 03 13 01 61"))),
                                                    der::integer("01")}))})},
      {"x400Address, an extended network address",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 00"),
                                                                x400Extension("16", hex("A1 05 30 03 80 01 31"))),
                                                    der::integer("01")}))})},
      {"x400Address, a presentation address",
       withSubject({attribute(kOldCertId,
                              der::seq({x400Address(hex("30 00"),
                                                    x400Extension("16", hex("A1 0B A0 09 A0 03 04 01 AA "
                                                                            "A3 02 31 00"))),
                                        der::integer("01")}))})},
      {"x400Address, a common name in a long header",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 00"),
                                                                x400Extension("01", hex("A1 04 13 81 01 61"))),
                                                    der::integer("01")}))})},
      {"x400Address, a common name of the wrong string",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 00"),
                                                                x400Extension("01", hex("A1 03 0C 01 61"))),
                                                    der::integer("01")}))})},
      {"x400Address, a teletex personal name",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 00"),
                                                                x400Extension("04", hex("A1 05 31 03 80 01 61"))),
                                                    der::integer("01")}))})},
      {"x400Address, a terminal type",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 00"),
                                                                x400Extension("17", hex("A1 03 02 01 03"))),
                                                    der::integer("01")}))})},
      {"x400Address, an unformatted postal address",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 00"),
                                                                x400Extension("10", hex("A1 07 31 05 30 03 13 01 61"))),
                                                    der::integer("01")}))})},
      {"x400Address, a personal name",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 05 A5 03 80 01 61")),
                                                    der::integer("01")}))})},
      {"x400Address, a personal name without its surname",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 05 A5 03 81 01 61")),
                                                    der::integer("01")}))})},
      {"x400Address, a private domain name in either form",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 0A A2 03 13 01 61 "
                                                                    "83 03 13 01 61")),
                                                    der::integer("01")}))})},
      {"x400Address, a private domain name in primitive form",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 05 82 03 13 01 61")),
                                                    der::integer("01")}))})},
      {"x400Address, two countries",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 08 13 02 55 53 13 02 55 53")),
                                                    der::integer("01")}))})},
      {"x400Address, three countries",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 0C 13 02 55 53 13 02 55 53 "
                                                                    "13 02 55 53")),
                                                    der::integer("01")}))})},
      {"x400Address with domain-defined attributes",
       withSubject({attribute(kOldCertId,
                              der::seq({x400Address(hex("30 00"),
                                                    hex("30 08 30 06 13 01 61 13 01 62")),
                                        der::integer("01")}))})},
      {"x400Address, organizational units",
       withSubject({attribute(kOldCertId, der::seq({x400Address(hex("30 07 A6 05 13 01 61 13 00")),
                                                    der::integer("01")}))})},
      // Publication information.
      {"pkiPublicationInfo with two locations",
       withSubject({attribute(kPublicationInfo,
                              hex("30 12 02 01 01 30 0D 30 03 02 01 01 30 06 02 01 02 86 01 61"))})},
      {"pkiPublicationInfo, a location of no alternative",
       withSubject({attribute(kPublicationInfo, hex("30 0C 02 01 01 30 07 30 05 02 01 00 89 00"))})},
      {"pkiPublicationInfo, no locations",
       withSubject({attribute(kPublicationInfo, hex("30 05 02 01 01 30 00"))})},
      {"pkiPublicationInfo, a BOOLEAN action",
       withSubject({attribute(kPublicationInfo, hex("30 03 01 01 00"))})},
      {"pkiPublicationInfo, a directory location",
       withSubject({attribute(kPublicationInfo, hex("30 0B 02 01 01 30 06 30 04 02 01 00 A4 00"))})},
      // Archive options.
      {"pkiArchiveOptions, a bare encrypted value",
       withSubject({attribute(kArchiveOptions, hex("A0 04 30 02 03 00"))})},
      {"pkiArchiveOptions, an encrypted value of every part",
       withSubject({attribute(kArchiveOptions, der::explicitTag(0, encryptedValue))})},
      {"pkiArchiveOptions, an encrypted value in a long header",
       withSubject({attribute(kArchiveOptions, hex("A0 05 30 81 02 03 00"))})},
      {"pkiArchiveOptions, two encrypted values",
       withSubject({attribute(kArchiveOptions, hex("A0 08 30 02 03 00 30 02 03 00"))})},
      {"pkiArchiveOptions, an encrypted symmetric key in a long header",
       withSubject({attribute(kArchiveOptions,
                              hex("A0 0D 30 0B A2 05 03 81 02 00 AA 03 02 00 BB"))})},
      {"pkiArchiveOptions, enveloped data of a recipient set",
       withSubject({attribute(kArchiveOptions,
                              der::explicitTag(0, der::explicitTag(0, envelopedBySet)))})},
      {"pkiArchiveOptions, enveloped data of a recipient sequence",
       withSubject({attribute(kArchiveOptions,
                              der::explicitTag(0, der::explicitTag(0, envelopedBySequence)))})},
      {"pkiArchiveOptions, enveloped data in a long header",
       withSubject({attribute(kArchiveOptions,
                              der::explicitTag(0, der::tlv(0xA0, der::cat({hex("30 81"),
                                  Bytes{static_cast<uint8_t>(envelopedBySet.size() - 2)},
                                  Bytes(envelopedBySet.begin() + 2, envelopedBySet.end())}))))})},
      {"pkiArchiveOptions, key generation parameters",
       withSubject({attribute(kArchiveOptions, hex("A1 03 04 01 AA"))})},
      {"pkiArchiveOptions, key generation parameters in a long header",
       withSubject({attribute(kArchiveOptions, hex("A1 04 04 81 01 AA"))})},
      {"pkiArchiveOptions, a BOOLEAN of two octets",
       withSubject({attribute(kArchiveOptions, hex("A2 04 01 02 00 00"))})},
      {"pkiArchiveOptions, a primitive wrapper",
       withSubject({attribute(kArchiveOptions, hex("82 03 01 01 FF"))})},
      {"pkiArchiveOptions, the BOOLEAN in a long header",
       withSubject({attribute(kArchiveOptions, hex("A2 04 01 81 01 FF"))})},
      // Certificate requests.
      {"certReq with every template field",
       withSubject({attribute(kCertReq, certRequestOf(fullTemplate, utf8Control))})},
      {"certReq, the issuer's name in a long header",
       withSubject({attribute(kCertReq, certRequestOf(hex("A3 03 30 81 00")))})},
      {"certReq, the version in a long header",
       withSubject({attribute(kCertReq, certRequestOf(hex("A0 04 02 81 01 02")))})},
      {"certReq, the template's fields out of order",
       withSubject({attribute(kCertReq, certRequestOf(hex("A1 03 02 01 05 A0 03 02 01 02")))})},
      {"certReq, an empty validity",
       withSubject({attribute(kCertReq, certRequestOf(hex("A4 02 30 00")))})},
      {"certReq, a validity time in a long header",
       withSubject({attribute(kCertReq,
                              certRequestOf(der::explicitTag(4, der::seq({der::tlv(0xA0, der::cat({hex("17 81 0D"),
                                  der::bytes("250101000000Z")}))}))))})},
      {"certReq, a validity of a bare time",
       withSubject({attribute(kCertReq, certRequestOf(der::explicitTag(4, der::seq({der::utcTime("250101000000Z")}))))})},
      {"certReq, the signing algorithm's parameters",
       withSubject({attribute(kCertReq, certRequestOf(der::explicitTag(2, der::algorithm("1.2.840.113549.1.1.11", der::null()))))})},
      {"certReq, a control of a key info",
       withSubject({attribute(kCertReq, certRequestOf({}, der::seq({attribute(kProtocolEncrKey, keyInfo)})))})},
      {"certReq, a control of a bad archive option",
       withSubject({attribute(kCertReq, certRequestOf({}, der::seq({attribute(kArchiveOptions, hex("A5 03 01 01 FF"))})))})},
      {"certReq without its template", withSubject({attribute(kCertReq, der::seq({der::integer("01")}))})},
      {"certReq in the issuer", withIssuer({attribute(kCertReq, certRequestOf(fullTemplate))})},
  };
  // Requests nested through their controls, across the nesting bound.
  for (int levels = 8; levels <= 24; ++levels) {
    // Static because the inputs keep only a pointer to the label and outlive this function. The
    // row index is the level itself, so the upper bound of the loop must stay below 32. A second
    // call writes the same text into the same rows, which leaves earlier lists valid.
    static char names[32][48];
    std::snprintf(names[levels], sizeof names[levels], "certReq nested %d levels", levels);
    list.push_back({names[levels], withSubject({attribute(kCertReq, nestedRequest(levels))})});
  }
  return list;
}

void appendHex(std::string& text, const void* data, size_t n) {
  text += test::toHex(static_cast<const uint8_t*>(data), n);
}

// Dumps the record as raw memory, padding included, so the text depends on the struct's layout and
// on what the record held before the call. Moving or resizing a field shifts the offsets in the
// golden file. A record of zeros adds nothing.
void appendRecord(std::string& text, const CertInfoRecord& record) {
  constexpr size_t kRow = 32;
  const auto* octets = reinterpret_cast<const uint8_t*>(&record);
  for (size_t at = 0; at < sizeof record; at += kRow) {
    // The last row is cut at the end of the record: with 100 octets the rows start at 0, 32, 64
    // and 96, and the last has 4. The subtraction cannot wrap, as the loop keeps the offset below
    // the size.
    const size_t n = sizeof record - at < kRow ? sizeof record - at : kRow;
    bool zero = true;
    for (size_t i = 0; i < n && zero; ++i) zero = octets[at + i] == 0;
    // Zero rows are left out to keep the text short. Nothing is lost, since each row that is
    // printed starts with its decimal offset and a gap can only mean zeros.
    if (zero) continue;
    text += "  " + std::to_string(at) + ": ";
    appendHex(text, octets + at, n);
    text += "\n";
  }
}

void appendExtensions(std::string& text, CertExtHandle* handle, int32_t count) {
  // Runs one position past either end on purpose: with a count of 2 the indexes are -1, 0, 1 and
  // 2. The text so also fixes what the function returns and writes for an index out of range.
  for (int32_t i = -1; i <= count; ++i) {
    // The outputs are set afresh for each index to values that stand out, an empty name, 9 and -7.
    // If a call leaves one alone, the text shows that value and not something left from the index
    // before.
    char name[256] = {};
    unsigned char critical = 9;
    int32_t length = -7;
    const int32_t rc = VELT_GetExtAttr(handle, i, sizeof name, name, &critical, &length);
    text += "  [" + std::to_string(i) + "] " + std::to_string(rc) + " " + name + " critical " +
            std::to_string(critical) + " length " + std::to_string(length);
    // The reported length alone decides whether a value is fetched, not the return code. The
    // bounds keep the untouched -7, or a length of 65536 and more, from being used as the size of
    // the buffer.
    if (length > 0 && length < (1 << 16)) {
      // The buffer starts as zeros, so the text stays the same from run to run even when a call
      // fails without writing to it.
      std::vector<unsigned char> value(static_cast<size_t>(length));
      text += " value " + std::to_string(VELT_GetExtValue(handle, i, length, value.data())) + " ";
      appendHex(text, value.data(), value.size());
    }
    text += "\n";
  }
  // The call before its output is read: the operands of one expression
  // are evaluated in no set order.
  int32_t usage = -3;
  const int32_t usageCode = VELT_GetExtKeyUsage(handle, &usage);
  text += "  keyUsage " + std::to_string(usageCode) + " " + std::to_string(usage) + "\n";
  unsigned char raw[64] = {};
  // Goes in as the size of the buffer and is read afterwards as the length of the key usage. If
  // the function leaves it at 64, the whole buffer is printed.
  int32_t rawLength = sizeof raw;
  text += "  rawKeyUsage " + std::to_string(VELT_GetRawKeyUsage(handle, raw, &rawLength)) + " ";
  // The 64 has to match the size of the buffer above; a longer or negative length prints no
  // octets, and the return code before it still tells what happened.
  if (rawLength > 0 && rawLength <= 64) appendHex(text, raw, static_cast<size_t>(rawLength));
  text += "\n";
  BasicConstraintsRecord constraints;
  // Cleared with memset because the whole struct is dumped next, and padding octets must not hold
  // leftovers from the stack that would differ between runs.
  std::memset(&constraints, 0, sizeof constraints);
  text += "  basicConstraints " +
          std::to_string(VELT_GetExtBasicConstrainits(handle, &constraints)) + " ";
  appendHex(text, &constraints, sizeof constraints);
  text += "\n";
}

// Puts the same certificate through both ways in, the record call and the extension handle, and
// gives one block of text headed by the label. The two are independent: a refusal by the first
// does not keep the second from being tried.
std::string outputsOf(const Input& input) {
  std::string text = "== " + std::string(input.what) + "\n";
  auto record = newRecord(0);
  text += "info " + std::to_string(VELT_GetCertInfo(input.der.data(), size32(input.der),
                                                    record.get())) +
          "\n";
  // Written whatever the return code was, so the golden file also fixes what a refused certificate
  // leaves in the record.
  appendRecord(text, *record);
  ScopedHandle handle;
  // Starts at -1, which no real count can be, so that a failed open that leaves the count alone is
  // told from one that sets it to 0.
  int32_t count = -1;
  const int32_t rc = handle.open(input.der, &count);
  text += "extensions " + std::to_string(rc) + " count " + std::to_string(count) + "\n";
  // The extension functions are called only on a handle that was opened; for a refused certificate
  // the block ends with the line above.
  if (rc == VELT_OK) appendExtensions(text, handle.get(), count);
  return text;
}

TEST(RecordsGoldenTest, NameAttributesOfRequestTypes) {
  // Has to be in place before the first certificate is read, because the record holds local dates
  // and would otherwise change with the machine's time zone.
  test::ScopedTimeZone zone(test::kUtcPlus8);
  std::string text;
  for (const Input& input : inputs()) text += outputsOf(input);
  for (const Input& input : structureInputs()) text += outputsOf(input);
  const std::string golden =
      std::string(VELT_TEST_DATA_DIR) + "/../golden/records/request_attributes.txt";
  // Only the variable's presence counts, so setting it to 0 or to an empty value also rewrites the
  // file.
  if (std::getenv("VELT_UPDATE_GOLDEN")) {
    // Binary mode keeps the line ends as single newlines on Windows too. The old contents are
    // dropped at once, and the directory must already exist, or the open fails and the test stops
    // here.
    std::FILE* f = std::fopen(golden.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::string expected;
  // Runs after an update as well, so the file just written is read back and compared, and an
  // incomplete write fails the test. A missing golden file stops the test here with its path in
  // the message.
  ASSERT_TRUE(test::readTextFile(golden, &expected)) << golden;
  // One comparison for the whole text. When it fails, the nearest heading that begins with ==
  // names the case that changed.
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace testing
}  // namespace velt
