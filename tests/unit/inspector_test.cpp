// The inspection of whole certificates: the samples of examples/ field by
// field, what the full profile reads that the record profile refuses, and
// where a certificate that does not decode failed.
#include "inspect/inspector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "inspect/certificate_json.h"
#include "inspect/value_text.h"
#include "runtime/asn1_errors.h"
#include "support/certificate_builder.h"
#include "support/full_profile_certificates.h"
#include "support/test_files.h"
#include "types/x509/certificate.h"

namespace velt::inspect {
namespace {

namespace der = velt::test::der;
using der::Bytes;

// Takes the certificate from a sample in either encoding. A first octet of 30, the identifier of a
// SEQUENCE, marks binary DER and the file is returned whole; otherwise the content is read as PEM
// text and its first certificate block is taken. The checks are not fatal: a file that cannot be
// read leaves data empty, goes through the PEM branch and comes back as empty Bytes with the
// failures recorded.
Bytes example(const std::string& file) {
  Bytes data;
  EXPECT_TRUE(velt::test::readFile(std::string(VELT_EXAMPLES_DIR) + "/" + file, &data)) << file;
  if (!data.empty() && data[0] == 0x30) return data;
  const std::vector<Bytes> blocks =
      velt::test::pemCertificates(std::string(data.begin(), data.end()));
  EXPECT_FALSE(blocks.empty()) << file;
  return blocks.empty() ? Bytes{} : blocks[0];
}

// Inspects the octets and expects success, printing the path and code of the error when that
// fails. The expectation does not stop the test, so a caller still gets whatever out holds after a
// failure. Some tests call this for the expectation alone and drop the result.
Certificate inspected(const Bytes& der) {
  Certificate out;
  DecodeError error;
  EXPECT_EQ(inspectCertificate(der.data(), der.size(), out, &error), 0)
      << error.path << " " << error.code;
  return out;
}

TEST(InspectCertificate, RsaSample) {
  const Bytes der = example("rsa.der");
  const Certificate c = inspected(der);
  EXPECT_EQ(c.version, 3);
  EXPECT_EQ(c.serialNumber.hex, "1001");
  // The decimal form is computed from the hex: 0x1001 is 4096 + 1.
  EXPECT_EQ(c.serialNumber.decimal(), "4097");
  EXPECT_EQ(c.signatureAlgorithm.oid, "1.2.840.113549.1.1.5");
  EXPECT_EQ(c.signatureAlgorithm.name, "sha1WithRSAEncryption");
  ASSERT_TRUE(std::holds_alternative<RawParameters>(c.signatureAlgorithm.parameters));
  // 05 00 is a DER NULL. Parameters that are present but carry nothing are kept as raw octets,
  // unlike the absent ones of the EC sample, which leave std::monostate.
  EXPECT_EQ(hexText(std::get<RawParameters>(c.signatureAlgorithm.parameters).der), "0500");
  // The inner algorithm is reported when it differs from the outer one, so an empty optional here
  // means that the two agree.
  EXPECT_FALSE(c.innerSignatureAlgorithm);
  // The RFC 4514 text lists the RDNs from last to first, so the country, which stands first in the
  // encoding, ends the string.
  EXPECT_EQ(c.issuer.rfc4514, "CN=Velt Sample CA,O=Velt Samples,C=CN");
  EXPECT_EQ(c.subject.rfc4514,
            "emailAddress=rsa@example.com,CN=rsa.example.com,OU=Engineering,O=Velt Samples,"
            "L=Haidian,ST=Beijing,C=CN");
  EXPECT_EQ(timeText(c.notBefore), "2025-01-01T12:00:00Z");
  EXPECT_EQ(timeText(c.notAfter), "2045-01-01T12:00:00Z");
  EXPECT_EQ(c.subjectPublicKeyInfo.algorithm.name, "rsaEncryption");
  EXPECT_EQ(c.subjectPublicKeyInfo.bits, 2048);
  EXPECT_EQ(c.subjectPublicKeyInfo.curve, "");
  // 270 octets are the RSAPublicKey element without the BIT STRING's unused-bits octet: 4 for the
  // SEQUENCE header, 4 + 257 for a 2048-bit modulus with its leading zero, and 5 for a three-octet
  // exponent.
  EXPECT_EQ(c.subjectPublicKeyInfo.publicKey.size(), 270u);
  EXPECT_EQ(c.signatureValue.size(), 256u);
  ASSERT_EQ(c.extensions.size(), 6u);
  // The result carries the certificate's octets exactly as given, which the offsets checked in
  // later tests index into.
  EXPECT_EQ(c.der, der);
  for (const Extension& e : c.extensions) EXPECT_FALSE(e.der.empty()) << e.oid;
}

TEST(InspectCertificate, EcSample) {
  const Certificate c = inspected(example("ec.pem"));
  EXPECT_EQ(c.signatureAlgorithm.name, "ecdsa-with-SHA256");
  // This algorithm is encoded without parameters, so the variant stays at its empty alternative
  // instead of holding raw octets.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(c.signatureAlgorithm.parameters));
  const auto* curve =
      std::get_if<NamedCurveParameters>(&c.subjectPublicKeyInfo.algorithm.parameters);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->curve.oid, "1.2.840.10045.3.1.7");
  EXPECT_EQ(c.subjectPublicKeyInfo.curve, "prime256v1");
  EXPECT_EQ(c.subjectPublicKeyInfo.bits, 256);
  // An uncompressed P-256 point takes 65 octets: the form octet 04 and two coordinates of 32
  // octets each.
  EXPECT_EQ(c.subjectPublicKeyInfo.publicKey.size(), 65u);
  EXPECT_EQ(c.extensions.size(), 4u);
}

// The two samples hold the same subject in different string types. The rendered name must be the
// same UTF-8 text for both, while the attribute still tells which type it was encoded in.
TEST(InspectCertificate, ChineseSamplesInUtf8AndBmp) {
  for (const char* file : {"cn-utf8.pem", "cn-bmp.pem"}) {
    SCOPED_TRACE(file);
    const Certificate c = inspected(example(file));
    EXPECT_EQ(c.subject.rfc4514,
              "CN=\xE6\xB5\x8B\xE8\xAF\x95\xE8\xAF\x81\xE4\xB9\xA6,"
              "O=\xE7\xA4\xBA\xE4\xBE\x8B\xE5\x8D\x95\xE4\xBD\x8D,ST=\xE5\x8C\x97\xE4\xBA\xAC,C=CN");
  }
  // rdns keeps the encoded order C, ST, O, CN, so index 3 is the common name although it comes
  // first in the RFC 4514 text. The second index picks the attribute within that RDN.
  EXPECT_EQ(inspected(example("cn-bmp.pem")).subject.rdns[3][0].type, "BMPString");
  EXPECT_EQ(inspected(example("cn-utf8.pem")).subject.rdns[3][0].type, "UTF8String");
}

TEST(InspectCertificate, ManyExtensionsAndAVersionOne) {
  const Certificate many = inspected(example("many-ext.pem"));
  // The hex form keeps the leading zero octet that makes the INTEGER positive. The nine octets
  // after it are 72 bits, so the decimal form on the next line cannot come from a 64-bit integer.
  EXPECT_EQ(many.serialNumber.hex, "00c0ffee0123456789ab");
  EXPECT_EQ(many.serialNumber.decimal(), "3560216540927362566571");
  EXPECT_EQ(many.subjectPublicKeyInfo.bits, 3072);
  EXPECT_EQ(timeText(many.notAfter), "2051-01-01T12:00:00Z");
  EXPECT_EQ(many.extensions.size(), 12u);
  const Certificate v1 = inspected(example("v1.der"));
  EXPECT_EQ(v1.version, 1);
  EXPECT_TRUE(v1.extensions.empty());
  EXPECT_EQ(v1.subjectPublicKeyInfo.bits, 1024);
}

// The end of the certificate follows from its own length octets, not from the size passed in.
// Three octets are appended, and the kept copy must still have the original size.
TEST(InspectCertificate, OctetsAfterTheCertificateAreIgnored) {
  Bytes der = example("rsa.der");
  const size_t size = der.size();
  der.insert(der.end(), {0x05, 0x00, 0xFF});
  const Certificate c = inspected(der);
  EXPECT_EQ(c.der.size(), size);
}

// Builds a certificate by hand to cover parts that the samples do not show: both unique
// identifiers, an inner algorithm unlike the outer one, an extension with an unknown identifier,
// and the same extension twice. It also checks that the reported offsets lead back to the encoded
// extensions.
TEST(InspectCertificate, BuiltPartsUniqueIdsInnerAlgorithmAndDuplicates) {
  der::CertificateParts p;
  // 81 is [1] in primitive form, an implicitly tagged BIT STRING. The first content octet counts
  // the unused bits and is no part of the value, so 00 AB CD is expected back as abcd, and 04 F0
  // below as f0.
  p.issuerUniqueID = der::tlv(0x81, der::hex("00 AB CD"));
  p.subjectUniqueID = der::tlv(0x82, der::hex("04 F0"));
  p.signature = der::algorithm("1.2.840.113549.1.1.5");  // no NULL inside
  const Bytes keyUsage = der::extension("2.5.29.15", der::boolean(true), der::hex("03 02 05 A0"));
  // The repeated element is deliberate: duplicates must be reported one by one in their encoded
  // order, neither merged nor refused. The empty second argument leaves out the critical flag,
  // which then reads as false.
  p.extensions = der::extensions({keyUsage, der::extension("1.2.3.4", {}, der::hex("05 00")),
                                  keyUsage});
  // Mixes the two time types. The fraction of a second must survive into the text form, and the
  // two-digit year 49 must come out as 2049.
  p.validity = der::seq({der::generalizedTime("20250101120000.5Z"), der::utcTime("491231235959Z")});
  const Certificate c = inspected(p.build());
  ASSERT_TRUE(c.issuerUniqueId);
  EXPECT_EQ(hexText(*c.issuerUniqueId), "abcd");
  ASSERT_TRUE(c.subjectUniqueId);
  EXPECT_EQ(hexText(*c.subjectUniqueId), "f0");
  ASSERT_TRUE(c.innerSignatureAlgorithm);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(c.innerSignatureAlgorithm->parameters));
  ASSERT_EQ(c.extensions.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<KeyUsage>(c.extensions[0].value));
  // An extension whose identifier has no known reading gets no value and no error; an error would
  // mean that a known kind failed to decode.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(c.extensions[1].value));
  EXPECT_FALSE(c.extensions[1].error);
  EXPECT_EQ(c.extensions[0].oid, "2.5.29.15");
  EXPECT_EQ(c.extensions[0].name, "keyUsage");
  EXPECT_TRUE(c.extensions[0].critical);
  EXPECT_EQ(hexText(c.extensions[0].der), "030205a0");
  EXPECT_EQ(c.extensions[1].name, "");
  EXPECT_FALSE(c.extensions[1].critical);
  EXPECT_EQ(c.extensions[2].oid, "2.5.29.15");
  EXPECT_EQ(timeText(c.notBefore), "2025-01-01T12:00:00.5Z");
  EXPECT_EQ(timeText(c.notAfter), "2049-12-31T23:59:59Z");
  EXPECT_EQ(c.notBefore.text, "20250101120000.5Z");
  EXPECT_EQ(c.notAfter.text, "491231235959Z");
  EXPECT_EQ(c.subjectPublicKeyInfo.bits, 1024);
  // Each extension's element where it stands in the input.
  for (const Extension& e : c.extensions) {
    // The sign is checked first because a negative offset cast to size_t would become a huge
    // index.
    ASSERT_GE(e.offset, 0);
    ASSERT_LT(static_cast<size_t>(e.offset), c.der.size());
    EXPECT_EQ(c.der[static_cast<size_t>(e.offset)], 0x30);
  }
  // The offset points at the identifier octet of the whole extension SEQUENCE, not at its value,
  // so a slice of keyUsage.size() octets from there must equal the built element.
  EXPECT_EQ(Bytes(c.der.begin() + c.extensions[0].offset,
                  c.der.begin() + c.extensions[0].offset + static_cast<long>(keyUsage.size())),
            keyUsage);
  // The elements lie back to back, so the distance from the first to the third is the sum of the
  // sizes of the first two. It also shows that the second copy of the duplicate gets its own
  // offset, not that of the first.
  EXPECT_EQ(c.extensions[2].offset - c.extensions[0].offset,
            static_cast<int64_t>(keyUsage.size() + der::extension("1.2.3.4", {}, der::hex("05 00")).size()));
}

// The encoded text of a time is kept beside the instant read from it. The first time has no
// seconds, and the second has a written offset: 23:59:59 at +0100 is one hour earlier in UTC,
// 22:59:59Z, while its text stays as encoded.
TEST(InspectCertificate, TimesKeepTheirTextAsEncoded) {
  der::CertificateParts p;
  p.validity = der::seq({der::utcTime("2501010000Z"), der::utcTime("251231235959+0100")});
  const Certificate c = inspected(p.build());
  EXPECT_EQ(c.notBefore.text, "2501010000Z");
  EXPECT_EQ(c.notAfter.text, "251231235959+0100");
  EXPECT_FALSE(c.notBefore.generalized);
  EXPECT_EQ(timeText(c.notAfter), "2025-12-31T22:59:59Z");
}

TEST(InspectCertificate, RsassaPssParametersWithTheirDefaults) {
  der::CertificateParts p;
  // hashAlgorithm sha256, maskGenAlgorithm mgf1 with sha256, saltLength 32;
  // the trailer field left at its default.
  const Bytes sha256 = der::algorithm("2.16.840.1.101.3.4.2.1", der::null());
  // Each field has its own explicit tag, so one that is left out is recognised by its missing tag.
  // der::integer takes hex octets: \"20\" is the salt length 32.
  const Bytes pss = der::seq({der::explicitTag(0, sha256),
                              der::explicitTag(1, der::algorithm("1.2.840.113549.1.1.8", sha256)),
                              der::explicitTag(2, der::integer("20"))});
  // Both places get the same algorithm because the checks below read the outer one,
  // c.signatureAlgorithm.
  p.signature = der::algorithm("1.2.840.113549.1.1.10", pss);
  p.outerAlgorithm = p.signature;
  const Certificate c = inspected(p.build());
  const auto* params = std::get_if<PssParameters>(&c.signatureAlgorithm.parameters);
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->hashAlgorithm.oid, "2.16.840.1.101.3.4.2.1");
  EXPECT_EQ(params->hashAlgorithm.name, "sha256");
  EXPECT_EQ(params->maskGenAlgorithm.oid, "1.2.840.113549.1.1.8");
  EXPECT_EQ(params->maskGenHashAlgorithm.oid, "2.16.840.1.101.3.4.2.1");
  EXPECT_EQ(params->saltLength, 32);
  EXPECT_EQ(params->trailerField, 1);

  // An empty SEQUENCE is present parameters with each field left out, so the result must still be
  // PssParameters, filled with the defaults: SHA-1 (1.3.14.3.2.26) for both hashes and a salt of
  // 20 octets.
  p.signature = der::algorithm("1.2.840.113549.1.1.10", der::seq({}));
  p.outerAlgorithm = p.signature;
  const Certificate defaults = inspected(p.build());
  const auto* d = std::get_if<PssParameters>(&defaults.signatureAlgorithm.parameters);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->hashAlgorithm.oid, "1.3.14.3.2.26");
  EXPECT_EQ(d->maskGenHashAlgorithm.oid, "1.3.14.3.2.26");
  EXPECT_EQ(d->saltLength, 20);
}

// For these algorithms the size comes from the identifier and not from the key's octets. Each key
// here is three octets long, 24 bits, and still reports the full size, such as 255 for X25519 or
// 456 for Ed448. The curve name is filled in as well although no curve parameters are encoded.
TEST(InspectCertificate, KeySizesTheAlgorithmFixes) {
  struct Row {
    const char* oid;
    int32_t bits;
  };
  for (const Row& row : {Row{"1.3.101.112", 256}, Row{"1.3.101.113", 456},
                         Row{"1.3.101.110", 255}, Row{"1.3.101.111", 448}}) {
    SCOPED_TRACE(row.oid);
    der::CertificateParts p;
    p.subjectPublicKeyInfo =
        der::seq({der::algorithm(row.oid), der::tlv(0x03, der::hex("00 01 02 03"))});
    const Certificate c = inspected(p.build());
    EXPECT_EQ(c.subjectPublicKeyInfo.bits, row.bits);
    EXPECT_FALSE(c.subjectPublicKeyInfo.curve.empty());
  }
}

TEST(InspectCertificate, KeysAsTheirKindHasThem) {
  // The two numbers are expected in different shapes. The modulus 00 C1 02 03 loses its sign octet
  // and reads c10203, while the exponent 01 00 01 is a plain integer, 65537.
  const Bytes rsaKey = der::seq({der::integer("00 C1 02 03"), der::integer("01 00 01")});
  const Bytes dsaParameters = der::seq({der::integer("00 F1"), der::integer("0B"), der::integer("02")});
  // One key and what must be read from it. A null pointer says that the matching optional must be
  // empty; type is expected in each row, even where the key's own octets do not read.
  struct Row {
    const char* name;
    Bytes spki;
    const char* type;
    const char* modulus;  // nullptr: no rsa
    int64_t exponent;
    const char* point;  // nullptr: no ec
    const char* curve;
    const char* y;  // nullptr: no dsa
    bool dsaParameters;
  };
  // A key that does not fit its kind is no failure of the inspection: the type is still named and
  // only the details are missing. For RSA that is an octet after the key, a non-zero count of
  // unused bits, or an exponent such as 01 00 00 00 00 00 00 00 01, which needs 65 bits. EC points
  // are taken as they stand, compressed or not, with an empty curve name for explicit parameters.
  // An algorithm without a name gives its dotted identifier as the type.
  const Row rows[] = {
      {"RSA", der::seq({der::algorithm("1.2.840.113549.1.1.1", der::null()), der::tlv(0x03, der::cat({{0}, rsaKey}))}),
       "RSA", "c10203", 65537, nullptr, "", nullptr, false},
      {"RSA-PSS key", der::seq({der::algorithm("1.2.840.113549.1.1.10"), der::tlv(0x03, der::cat({{0}, rsaKey}))}),
       "RSA-PSS", "c10203", 65537, nullptr, "", nullptr, false},
      {"RSA with an octet after the key",
       der::seq({der::algorithm("1.2.840.113549.1.1.1", der::null()), der::tlv(0x03, der::cat({{0}, rsaKey, {0}}))}),
       "RSA", nullptr, 0, nullptr, "", nullptr, false},
      {"RSA with unused bits",
       der::seq({der::algorithm("1.2.840.113549.1.1.1", der::null()), der::tlv(0x03, der::cat({{1}, rsaKey}))}),
       "RSA", nullptr, 0, nullptr, "", nullptr, false},
      {"RSA exponent beyond 64 bits",
       der::seq({der::algorithm("1.2.840.113549.1.1.1", der::null()),
                 der::tlv(0x03, der::cat({{0}, der::seq({der::integer("00 C1"), der::integer("01 00 00 00 00 00 00 00 01")})}))}),
       "RSA", nullptr, 0, nullptr, "", nullptr, false},
      {"EC, compressed point",
       der::seq({der::algorithm("1.2.840.10045.2.1", der::oid("1.2.840.10045.3.1.7")), der::tlv(0x03, der::hex("00 02 AA BB"))}),
       "EC", nullptr, 0, "02aabb", "prime256v1", nullptr, false},
      {"EC, explicit parameters",
       der::seq({der::algorithm("1.2.840.10045.2.1", der::seq({der::integer("01")})), der::tlv(0x03, der::hex("00 04 01 02"))}),
       "EC", nullptr, 0, "040102", "", nullptr, false},
      {"DSA with parameters",
       der::seq({der::algorithm("1.2.840.10040.4.1", dsaParameters), der::tlv(0x03, der::cat({{0}, der::integer("00 E5")}))}),
       "DSA", nullptr, 0, nullptr, "", "00e5", true},
      {"DSA inheriting its parameters",
       der::seq({der::algorithm("1.2.840.10040.4.1"), der::tlv(0x03, der::cat({{0}, der::integer("05")}))}),
       "DSA", nullptr, 0, nullptr, "", "05", false},
      {"DSA key that is no INTEGER",
       der::seq({der::algorithm("1.2.840.10040.4.1", dsaParameters), der::tlv(0x03, der::hex("00 04 01 05"))}),
       "DSA", nullptr, 0, nullptr, "", nullptr, false},
      {"X448", der::seq({der::algorithm("1.3.101.111"), der::tlv(0x03, der::hex("00 01"))}),
       "X448", nullptr, 0, nullptr, "", nullptr, false},
      {"an algorithm without a name", der::seq({der::algorithm("1.2.3.4"), der::tlv(0x03, der::hex("00 01"))}),
       "1.2.3.4", nullptr, 0, nullptr, "", nullptr, false},
      {"a long-form length, kept for the pin",
       der::cat({der::hex("30 81"), {static_cast<uint8_t>(der::algorithm("1.3.101.112").size() + 4)},
                 der::algorithm("1.3.101.112"), der::tlv(0x03, der::hex("00 01"))}),
       "Ed25519", nullptr, 0, nullptr, "", nullptr, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    der::CertificateParts p;
    p.subjectPublicKeyInfo = row.spki;
    const Certificate c = inspected(p.build());
    const PublicKeyInfo& key = c.subjectPublicKeyInfo;
    EXPECT_EQ(key.type, row.type);
    // Presence is asserted before the values are compared, since a details object without an
    // expected string would otherwise be compared with a null pointer.
    ASSERT_EQ(key.rsa.has_value(), row.modulus != nullptr);
    if (key.rsa) {
      EXPECT_EQ(hexText(key.rsa->modulus), row.modulus);
      EXPECT_EQ(key.rsa->exponent, row.exponent);
    }
    ASSERT_EQ(key.ec.has_value(), row.point != nullptr);
    if (key.ec) {
      EXPECT_EQ(hexText(key.ec->point), row.point);
      EXPECT_EQ(key.ec->curve, row.curve);
    }
    ASSERT_EQ(key.dsa.has_value(), row.y != nullptr);
    if (key.dsa) {
      // Unlike the RSA modulus, y keeps its sign octet: 00 E5 reads 00e5.
      EXPECT_EQ(key.dsa->y.hex, row.y);
      EXPECT_EQ(key.dsa->parameters.has_value(), row.dsaParameters);
    }
    // The pin's octets: the element as it stood.
    ASSERT_LE(size_t{key.der.offset} + key.der.size, c.der.size());
    // key.der is a range within c.der, and it must give back the input's octets. The row with the
    // long-form length shows why: its header is 30 81 0B, which a re-encoding would shorten to 30
    // 0B, and a pin computed over that would differ.
    EXPECT_EQ(Bytes(c.der.begin() + key.der.offset, c.der.begin() + key.der.offset + key.der.size),
              row.spki);
  }
}

// ---- what the full profile reads --------------------------------------

TEST(FullProfile, ReadsWhatTheRecordProfileRefuses) {
  // Each case is checked from both sides: the record profile must refuse the certificate and the
  // inspection must accept it. Without the first half, a case that both profiles read would pass
  // without showing anything about the full one.
  for (const velt::test::FullProfileCase& row : velt::test::fullProfileCases()) {
    SCOPED_TRACE(row.name);
    // The tree as the exported functions decode it refuses the certificate.
    velt::Certificate tree;
    // velt::Certificate is the decoding tree; the unqualified Certificate in this namespace is the
    // inspection's result type.
    EXPECT_NE(tree.decode(row.certificate.data(), static_cast<int32_t>(row.certificate.size()),
                          nullptr, kFormatBinary),
              0);
    inspected(row.certificate);
  }
}

TEST(FullProfile, TheValuesItReads) {
  const std::vector<velt::test::FullProfileCase> cases = velt::test::fullProfileCases();
  // Looks a case up by its name and inspects it afresh on each call. An unknown name is recorded
  // as a failure and gives an empty Certificate.
  auto find = [&cases](const std::string& name) {
    for (const auto& c : cases)
      if (c.name == name) return inspected(c.certificate);
    ADD_FAILURE() << name;
    return Certificate{};
  };
  // The first two arcs share one subidentifier, 2 * 40 + 999 = 1079, encoded as 88 37, so the
  // first octet is 136. An attribute type without a short name is written in dotted form.
  EXPECT_EQ(find("identifier whose first octet is 120 or more").subject.rfc4514, "2.999.3=x");
  // The last arc is wider than any built-in integer, so its decimal digits have to be worked out
  // from the octets without loss.
  EXPECT_EQ(find("identifier arc of 128 bits").extensions[0].oid,
            "2.25.329800735698586629295641978511506172918");
  const Certificate dsa = find("DSA key with parameters");
  const auto* params = std::get_if<DsaParameters>(&dsa.subjectPublicKeyInfo.algorithm.parameters);
  ASSERT_NE(params, nullptr);
  // The hex keeps the sign octet in front of E3, whose top bit is set. The size checked below is
  // still 8, because it counts the significant bits of p, 227, and not its two octets.
  EXPECT_EQ(params->p.hex, "00e3");
  EXPECT_EQ(params->p.decimal(), "227");
  EXPECT_EQ(params->q.decimal(), "113");
  EXPECT_EQ(params->g.decimal(), "5");
  EXPECT_EQ(dsa.subjectPublicKeyInfo.bits, 8);
  // The attribute is copied out, because the Certificate that find returns is gone at the end of
  // this statement.
  const Attribute numeric = find("NumericString attribute").subject.rdns[0][0];
  EXPECT_EQ(numeric.type, "NumericString");
  EXPECT_EQ(numeric.value, std::string("12345"));
  EXPECT_EQ(find("VisibleString attribute").subject.rdns[0][0].type, "VisibleString");
  const Certificate opaque = find("attribute value of no string type");
  EXPECT_EQ(opaque.subject.rdns[0][0].type, "SEQUENCE");
  // A value of no string type has no text, so the optional is empty. The RFC 4514 form then falls
  // back to # and the hex of the whole element, 30 03 02 01 07, header included.
  EXPECT_FALSE(opaque.subject.rdns[0][0].value);
  EXPECT_EQ(opaque.subject.rfc4514, "1.2.3.4=#3003020107");
  const Certificate nullTaking = find("NULL-taking algorithm with other parameters");
  const auto* raw = std::get_if<RawParameters>(&nullTaking.signatureAlgorithm.parameters);
  ASSERT_NE(raw, nullptr);
  // 30 00 is an empty SEQUENCE where this algorithm normally has a NULL. The octets are kept as
  // found instead of being replaced by the usual ones.
  EXPECT_EQ(hexText(raw->der), "3000");
}

// The full profile takes identifiers of any size, but never one whose last
// octet leaves a subidentifier unfinished: its text would be empty.
TEST(FullProfile, RefusesAnIdentifierWithAnUnfinishedSubidentifier) {
  // The top bit of an identifier octet says that another one follows, and in each of these
  // contents it is set on the last octet. The row 2B FF shows that a complete first subidentifier
  // does not make up for an unfinished second one.
  for (const char* contents : {"FF", "81", "2B FF", "FF FF"}) {
    SCOPED_TRACE(contents);
    const Bytes extnId = der::tlv(0x06, der::hex(contents));
    der::CertificateParts p;
    p.extensions =
        der::extensions({der::seq({extnId, der::tlv(0x04, der::hex("30 03 80 01 02"))})});
    const Bytes certificate = p.build();
    Certificate out;
    DecodeError error;
    EXPECT_NE(inspectCertificate(certificate.data(), certificate.size(), out, &error), 0);
    // The path names the identifier itself and not just the extension, which shows that the
    // refusal came from there and not from the value behind it.
    EXPECT_EQ(error.path, "tbsCertificate.extensions[0].extnID");
  }
}

TEST(FullProfile, ParametersKeepTheirClassAndTag) {
  der::CertificateParts p;
  // 80 is [0] in primitive form. The identifier octets must come back unchanged: 80 02 01 02 here,
  // and 5F 21 00 for the outer algorithm, where 5F announces a tag number in the next octet and
  // 0x21 is 33.
  p.signature = der::algorithm("1.2.3.4", der::tlv(0x80, der::hex("01 02")));
  p.outerAlgorithm = der::algorithm("1.2.3.4", der::hex("5f 21 00"));  // [APPLICATION 33]
  const Certificate c = inspected(p.build());
  ASSERT_TRUE(c.innerSignatureAlgorithm);
  ASSERT_TRUE(std::holds_alternative<RawParameters>(c.innerSignatureAlgorithm->parameters));
  ASSERT_TRUE(std::holds_alternative<RawParameters>(c.signatureAlgorithm.parameters));
  EXPECT_EQ(hexText(std::get<RawParameters>(c.innerSignatureAlgorithm->parameters).der),
            "80020102");
  EXPECT_EQ(hexText(std::get<RawParameters>(c.signatureAlgorithm.parameters).der), "5f2100");
}

// An element whose length takes the long form where the short one would
// do (81 05 for 5): BER, which the tree reads and which a re-encoding would
// write shorter.
Bytes longLength(uint8_t identifier, const Bytes& contents) {
  // 81 is followed by a single length octet, so contents can be at most 255 octets long; a longer
  // one would be cut by the cast.
  return der::cat({Bytes{identifier, 0x81, static_cast<uint8_t>(contents.size())}, contents});
}

// Lengths in the long form are put at several depths of a name, an algorithm and two extensions.
// Each field that reports octets must return them as they stood, since an encoder working from the
// decoded values would write 13 04 where the input has 13 81 04.
TEST(InputOctets, OctetFieldsAreTheInputsOwnWhereTheLengthIsNotMinimal) {
  const Bytes printable = longLength(0x13, der::bytes("Velt"));
  const Bytes integer = longLength(0x02, der::hex("05"));
  const Bytes subject = longLength(
      0x30, der::cat({der::set({der::seq({der::oid("2.5.4.3"), printable})}),
                      der::set({der::seq({der::oid("1.2.3.4"), integer})})}));
  const Bytes parameters = der::hex("05 81 00");
  const Bytes otherValue = longLength(0x0C, der::bytes("u@x"));
  // The other name wraps its value twice: [0] for the kind of name and an explicit [0] around the
  // value. Only the innermost element, otherValue, is expected back, with its own long-form
  // length.
  const Bytes otherName = der::tlv(
      0xA0, der::cat({der::oid("1.3.6.1.4.1.311.20.2.3"), longLength(0xA0, otherValue)}));
  // The address is tagged implicitly, so A3 stands in place of the identifier of its own SEQUENCE.
  // The 30 inside is the address's first component, not the address itself.
  const Bytes x400 = longLength(
      0xA3, longLength(0x30, der::cat({der::tlv(0x13, der::bytes("CN")),
                                       der::tlv(0x83, der::bytes("Org"))})));
  const Bytes qualifier = longLength(0x04, der::hex("AA"));
  const Bytes policies = der::seq({der::seq(
      {der::oid("1.2.3.5"), der::seq({der::seq({der::oid("1.2.3.6"), qualifier})})})});
  der::CertificateParts p;
  p.subject = subject;
  p.signature = der::algorithm("1.2.840.113549.1.1.5", parameters);
  p.outerAlgorithm = der::algorithm("1.2.840.113549.1.1.5", der::null());
  p.extensions = der::extensions({der::extension("2.5.29.17", {}, der::seq({otherName, x400})),
                                  der::extension("2.5.29.32", {}, policies)});
  const Certificate c = inspected(p.build());

  EXPECT_EQ(c.subject.der, subject);
  ASSERT_EQ(c.subject.rdns.size(), 2u);
  // An attribute's der is a place within the name and not a copy, so it is resolved through the
  // subject that owns the octets.
  EXPECT_EQ(c.subject.octetsOf(c.subject.rdns[0][0].der), printable);
  EXPECT_EQ(c.subject.rdns[0][0].value, std::string("Velt"));
  EXPECT_EQ(c.subject.octetsOf(c.subject.rdns[1][0].der), integer);
  EXPECT_EQ(c.subject.rdns[1][0].type, "INTEGER");
  // The INTEGER has no text form and is written as the hex of its element, here with the input's
  // length octets 81 01. This makes the rendered name depend on how the value was encoded.
  EXPECT_EQ(c.subject.rfc4514, "1.2.3.4=#02810105,CN=Velt");
  // The inner algorithm differs from the outer one by its NULL's length
  // octets alone.
  ASSERT_TRUE(c.innerSignatureAlgorithm);
  ASSERT_TRUE(std::holds_alternative<RawParameters>(c.innerSignatureAlgorithm->parameters));
  EXPECT_EQ(std::get<RawParameters>(c.innerSignatureAlgorithm->parameters).der, parameters);
  EXPECT_EQ(hexText(std::get<RawParameters>(c.signatureAlgorithm.parameters).der), "0500");

  ASSERT_EQ(c.extensions.size(), 2u);
  const auto* names = std::get_if<AltNames>(&c.extensions[0].value);
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->names.size(), 2u);
  EXPECT_EQ(names->names[0].kind, GeneralName::Kind::kOtherName);
  EXPECT_EQ(names->names[0].der(), otherValue);
  // The address's own SEQUENCE: the input's length octets after 30.
  EXPECT_EQ(names->names[1].kind, GeneralName::Kind::kX400Address);
  // Only the identifier octet is replaced, A3 by 30; the length octets after it stay in their long
  // form.
  Bytes address = x400;
  address[0] = 0x30;
  EXPECT_EQ(names->names[1].der(), address);
  const auto* policy = std::get_if<CertificatePolicies>(&c.extensions[1].value);
  ASSERT_NE(policy, nullptr);
  ASSERT_EQ(policy->policies.size(), 1u);
  ASSERT_EQ(policy->policies[0].qualifiers.size(), 1u);
  ASSERT_TRUE(policy->policies[0].qualifiers[0].der);
  EXPECT_EQ(*policy->policies[0].qualifiers[0].der, qualifier);
}

TEST(InputOctets, AnX400AddressUnderALongFormIdentifier) {
  // [3] written with a long-form identifier (BF 03): the address's SEQUENCE
  // takes the one identifier octet 30 in its place.
  const Bytes standard = der::seq({der::tlv(0x13, der::bytes("CN"))});
  // Tag number 3 would fit into the single octet A3, but here BF announces it and 03 follows. The
  // six octets of standard thus stand behind a header of three, BF 03 06, and are expected behind
  // one of two, 30 06.
  const Bytes x400 = der::cat({der::hex("BF 03"), der::lengthOctets(standard.size()), standard});
  der::CertificateParts p;
  p.extensions = der::extensions({der::extension("2.5.29.17", {}, der::seq({x400}))});
  const Certificate c = inspected(p.build());
  ASSERT_EQ(c.extensions.size(), 1u);
  const auto* names = std::get_if<AltNames>(&c.extensions[0].value);
  ASSERT_NE(names, nullptr) << c.extensions[0].error.value_or("");
  ASSERT_EQ(names->names.size(), 1u);
  EXPECT_EQ(names->names[0].der(), der::seq({standard}));
}

// The same octets are decoded by the record profile before and after an inspection. Equal non-zero
// codes show that the wider reading does not stay in force for later decodes. A second tree is
// used so that nothing left in the first can decide the outcome.
TEST(FullProfile, TheRecordProfileIsBackAfterAnInspection) {
  const Bytes der = velt::test::fullProfileCases()[0].certificate;
  velt::Certificate before;
  const int32_t code =
      before.decode(der.data(), static_cast<int32_t>(der.size()), nullptr, kFormatBinary);
  EXPECT_NE(code, 0);
  inspected(der);
  velt::Certificate after;
  EXPECT_EQ(after.decode(der.data(), static_cast<int32_t>(der.size()), nullptr, kFormatBinary),
            code);
}

// ---- failures explained ------------------------------------------------

size_t offsetOf(const Bytes& haystack, const Bytes& needle) {
  // Gives the first place where needle occurs, so an element used for an expected offset must not
  // occur earlier in the certificate by chance. A missing needle is recorded as a failure and
  // gives the size of haystack.
  const auto at = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
  EXPECT_NE(at, haystack.end());
  return static_cast<size_t>(at - haystack.begin());
}

// Each row breaks a single thing in an otherwise whole certificate and expects the code, the path
// and the offset of the element at fault. Indexes in the paths count from zero, so
// subject.rdnSequence[1][1] is the second attribute of the second RDN.
TEST(DecodeDiagnostics, PathOffsetAndCode) {
  struct Row {
    const char* name;
    Bytes certificate;
    int32_t code;
    const char* path;
    Bytes element;  // found in the certificate for the offset; empty: offset 0
  };
  std::vector<Row> rows;
  {
    der::CertificateParts p;
    p.serialNumber = der::boolean(true);
    rows.push_back({"serial number of another type", p.build(), kUnexpectedTag,
                    "tbsCertificate.serialNumber", p.serialNumber});
  }
  {
    der::CertificateParts p;
    const Bytes badType = der::tlv(0x06, der::hex("55 04 83"));  // unterminated
    p.subject = der::tlv(0x30, der::cat({der::rdn({der::attr("2.5.4.6", der::kPrintable, "CN")}),
                                         der::tlv(0x31, der::cat({der::seq({der::oid("2.5.4.10"), der::tlv(0x0C, der::bytes("a"))}),
                                                                  der::seq({badType, der::tlv(0x0C, der::bytes("b"))})}))}));
    rows.push_back({"attribute type that is no identifier", p.build(), kBadObjectId,
                    "tbsCertificate.subject.rdnSequence[1][1].type", badType});
  }
  {
    der::CertificateParts p;
    // The value is an OCTET STRING inside [2]. The error is placed at the [2] wrapper and not at
    // the element inside it, so the wrapper is the one searched for.
    const Bytes salt = der::explicitTag(2, der::octets(der::hex("14")));
    p.signature = der::algorithm("1.2.840.113549.1.1.10", der::seq({salt}));
    rows.push_back({"PSS salt length of another type", p.build(), kUnexpectedTag,
                    "tbsCertificate.signature.parameters.saltLength", salt});
  }
  {
    der::CertificateParts p;
    // The value stands directly as an INTEGER where an OCTET STRING belongs. The intact extension
    // before it shows that the index in the path counts the entries.
    const Bytes bad = der::seq({der::oid("2.5.29.19"), der::integer("01")});
    p.extensions = der::extensions({der::extension("2.5.29.15", {}, der::hex("03 02 05 A0")), bad});
    rows.push_back({"extension value of another type", p.build(), kUnexpectedTag,
                    "tbsCertificate.extensions[1].extnValue", der::integer("01")});
  }
  {
    der::CertificateParts p;
    // Month 13. The element has the right type and fails only when its text is read, so the path
    // goes one step further and names the chosen alternative, utcTime.
    const Bytes notAfter = der::utcTime("491301000000Z");
    p.validity = der::seq({der::utcTime("250101000000Z"), notAfter});
    rows.push_back({"time that does not read", p.build(), kMalformed,
                    "tbsCertificate.validity.notAfter.utcTime", notAfter});
  }
  {
    der::CertificateParts p;
    p.version = der::explicitTag(0, der::integer("05"));
    rows.push_back({"version beyond v3", p.build(), kMalformed, "tbsCertificate.version",
                    p.version});
  }
  {
    der::CertificateParts p;
    p.subjectPublicKeyInfo =
        der::seq({der::algorithm("1.2.840.113549.1.1.1", der::null()), der::integer("01")});
    rows.push_back({"public key of another type", p.build(), kUnexpectedTag,
                    "tbsCertificate.subjectPublicKeyInfo.subjectPublicKey", der::integer("01")});
  }
  {
    // The input ends in the signature: the innermost element it ends in
    // is named.
    der::CertificateParts p;
    const Bytes whole = p.build();
    // The outer SEQUENCE is cut short as well, yet the path must name the signature, which is the
    // last element. Its start is counted back from the uncut size, because the cut certificate no
    // longer holds the complete element to search for.
    rows.push_back({"certificate cut short", Bytes(whole.begin(), whole.end() - 3), kMalformed,
                    "signature", p.signatureValue});
  }
  {
    der::CertificateParts p;
    const Bytes tbs = p.tbs();
    // Wrapping the two parts anew gives the outer SEQUENCE a length that agrees with its contents.
    // The fault is then a missing component and not a truncated input, and its place is the end of
    // the input.
    const Bytes twoParts = der::seq({tbs, p.outerAlgorithm});
    Row row{"signature missing", twoParts, kMalformed, "signature", {}};
    rows.push_back(row);
  }
  {
    der::CertificateParts p;
    // The NULL itself has no name in the structure, so the error is placed at the element that
    // holds it, the to-be-signed part.
    p.subjectUniqueID = der::null();  // after the key, where nothing but [1] [2] [3] may stand
    rows.push_back({"element left over in the to-be-signed part", p.build(), kMalformed,
                    "tbsCertificate", p.tbs()});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Certificate out;
    DecodeError error;
    EXPECT_EQ(inspectCertificate(row.certificate.data(), row.certificate.size(), out, &error),
              row.code);
    EXPECT_EQ(error.code, row.code);
    EXPECT_EQ(error.path, row.path);
    EXPECT_FALSE(error.reason.empty());
    // The message must be derivable from the other fields of the error, so a caller can rebuild it
    // from them.
    EXPECT_EQ(error.message, reasonMessage(error));
    if (std::string(row.name) == "signature missing")
      EXPECT_EQ(error.offset, static_cast<int64_t>(row.certificate.size()));
    else if (std::string(row.name) == "certificate cut short")
      EXPECT_EQ(error.offset, static_cast<int64_t>(row.certificate.size() + 3 - row.element.size()));
    else if (row.element.empty())
      EXPECT_EQ(error.offset, 0);
    else
      EXPECT_EQ(error.offset, static_cast<int64_t>(offsetOf(row.certificate, row.element)));
  }
}

// Why a certificate did not decode, with the detail each reason carries.
// The vectors are certificates' starts in hex where a few octets show the
// fault; the rest are built whole. offset -1: that of element.
TEST(DecodeDiagnostics, EveryReasonWithItsDetail) {
  // The code and the reason are expected separately because they do not map one to one: most
  // faults share kMalformed, and a time of another type has that code with the reason
  // unexpected-tag. The defaults let a row name just the details its reason carries.
  struct Row {
    const char* name;
    Bytes certificate;
    int32_t code;
    const char* reason;
    const char* path;
    int64_t offset;
    Bytes element = {};
    int64_t needed = 0;
    const char* component = "";
    const char* expected = "";
    const char* found = "";
  };
  // needed is the size of the whole element from its offset, as far as it is known. In the first
  // row the serial number at 6 declares one content octet, so it needs 3 and would end at 9, past
  // the 8 octets given. A lone identifier octet needs at least 2, and a bare header 30 82 01 00
  // needs 4 + 256 = 260. An element that outgrows its parent is a different reason, since more
  // input would not help.
  std::vector<Row> rows = {
      {"cut inside the serial number", der::hex("30 82 01 00 30 03 02 01"), kMalformed,
       "truncated", "tbsCertificate.serialNumber", 6, {}, 3},
      {"cut inside a header", der::hex("30 82 01 00 30"), kMalformed, "truncated",
       "tbsCertificate", 4, {}, 2},
      {"cut after the first header", der::hex("30 82 01 00"), kMalformed, "truncated", "", 0,
       {}, 260},
      {"to-be-signed part longer than the certificate", der::hex("30 04 30 05 02 01 01 00"),
       kMalformed, "length-exceeds-container", "tbsCertificate", 2},
      {"a length beyond 31 bits", der::hex("30 08 30 84 FF 00 00 00 02 01"), kMalformed,
       "length-exceeds-container", "tbsCertificate", 2},
      {"nothing in the certificate", der::hex("30 00"), kMalformed, "missing-component",
       "tbsCertificate", 2, {}, 0, "tbsCertificate"},
      {"a SET for the certificate", der::hex("31 00"), kUnexpectedTag, "unexpected-tag", "", 0,
       {}, 0, "", "SEQUENCE", "SET"},
      {"an INTEGER for the to-be-signed part", der::hex("30 03 02 01 01"), kUnexpectedTag,
       "unexpected-tag", "tbsCertificate", 2, {}, 0, "", "SEQUENCE", "INTEGER"},
      {"a SEQUENCE in primitive form", der::hex("30 02 10 00"), kUnexpectedTag,
       "unexpected-tag", "tbsCertificate", 2, {}, 0, "", "SEQUENCE", "SEQUENCE (primitive)"},
  };
  {
    der::CertificateParts p;
    // The wrapper declares four content octets and the INTEGER takes three of them, 02 01 02,
    // which leaves one 00 over.
    p.version = der::hex("A0 04 02 01 02 00");
    rows.push_back({"version wrapper holding more than its value", p.build(), kMalformed,
                    "content-left-over", "tbsCertificate.version", -1, p.version});
  }
  {
    der::CertificateParts p;
    p.subjectUniqueID = der::null();
    rows.push_back({"element left over in the to-be-signed part", p.build(), kMalformed,
                    "content-left-over", "tbsCertificate", -1, p.tbs()});
  }
  {
    der::CertificateParts p;
    // There is no element to point at, so the offset is where the missing one would have begun,
    // and component names it.
    const Bytes twoParts = der::seq({p.tbs(), p.outerAlgorithm});
    rows.push_back({"signature missing", twoParts, kMalformed, "missing-component", "signature",
                    static_cast<int64_t>(twoParts.size()), {}, 0, "signature"});
  }
  {
    der::CertificateParts p;
    // Neither alternative of the time was chosen, so the path ends at notBefore and expected lists
    // both types.
    const Bytes notBefore = der::integer("01");
    p.validity = der::seq({notBefore, der::utcTime("450101000000Z")});
    rows.push_back({"time of another type", p.build(), kMalformed, "unexpected-tag",
                    "tbsCertificate.validity.notBefore", -1, notBefore, 0, "",
                    "UTCTime or GeneralizedTime", "INTEGER"});
  }
  {
    der::CertificateParts p;
    const Bytes notAfter = der::utcTime("491301000000Z");
    p.validity = der::seq({der::utcTime("250101000000Z"), notAfter});
    rows.push_back({"time that does not read", p.build(), kMalformed, "bad-value",
                    "tbsCertificate.validity.notAfter.utcTime", -1, notAfter});
  }
  {
    der::CertificateParts p;
    const Bytes badType = der::tlv(0x06, der::hex("55 04 83"));  // unterminated
    p.subject = der::name({der::tlv(0x31, der::seq({badType, der::tlv(0x0C, der::bytes("a"))}))});
    rows.push_back({"attribute type that is no identifier", p.build(), kBadObjectId, "bad-value",
                    "tbsCertificate.subject.rdnSequence[0][0].type", -1, badType});
  }
  {
    // RSASSA-PSS parameters nested through the mask generation's algorithm.
    Bytes algorithm = der::algorithm("2.16.840.1.101.3.4.2.1");
    // Each round adds one more RSASSA-PSS algorithm whose mask generation carries the previous one
    // as its parameters. The test does not fix the depth at which reading stops: for this row it
    // asks for the start of the path and for an offset inside the nested element.
    for (int i = 0; i < 40; ++i)
      algorithm = der::algorithm(
          "1.2.840.113549.1.1.10",
          der::seq({der::explicitTag(1, der::algorithm("1.2.840.113549.1.1.8", algorithm))}));
    der::CertificateParts p;
    p.signature = algorithm;
    rows.push_back({"parameters nested too deep", p.build(), kMalformed, "too-deep",
                    "tbsCertificate.signature.parameters", -1, algorithm});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Certificate out;
    DecodeError error;
    EXPECT_EQ(inspectCertificate(row.certificate.data(), row.certificate.size(), out, &error),
              row.code);
    EXPECT_EQ(error.code, row.code);
    EXPECT_EQ(error.reason, row.reason);
    if (std::string(row.reason) == "too-deep")
      EXPECT_EQ(error.path.compare(0, std::strlen(row.path), row.path), 0) << error.path;
    else
      EXPECT_EQ(error.path, row.path);
    // The 0 for an empty element is a filler; the rows that state their own offset do not use it.
    const int64_t elementAt =
        row.element.empty() ? 0 : static_cast<int64_t>(offsetOf(row.certificate, row.element));
    if (row.offset >= 0) {
      EXPECT_EQ(error.offset, row.offset);
    } else if (std::string(row.reason) == "too-deep") {
      // An element deep inside the nested parameters.
      EXPECT_GT(error.offset, elementAt);
      EXPECT_LT(error.offset, elementAt + static_cast<int64_t>(row.element.size()));
    } else {
      EXPECT_EQ(error.offset, elementAt);
    }
    // An absent needed and a needed of 0 count as the same here, so a row that leaves the field
    // out expects no useful number.
    EXPECT_EQ(error.needed.value_or(0), row.needed);
    EXPECT_EQ(error.component, row.component);
    EXPECT_EQ(error.expected, row.expected);
    EXPECT_EQ(error.found, row.found);
    EXPECT_EQ(error.message, reasonMessage(error));
    // Line and column stay unset for a fault found in binary input; the offset is its place.
    EXPECT_FALSE(error.line || error.column);
  }
}

TEST(DecodeDiagnostics, EveryCodeHasAMeaning) {
  for (int32_t code : {kExtensionAbsent, kCertUndecodable, kNullArgument, kBufferTooSmall,
                       kOutOfMemory, kNoTextDecoder, kNotFound, kBadObjectId, kMalformed,
                       kUnexpectedTag, kEmptyHolderCopy, kNoValueForCopy})
    EXPECT_STRNE(codeMeaning(code), "unknown code") << code;
  // This also shows that the comparison above can fail: a code outside the list does get the
  // fallback text.
  EXPECT_STREQ(codeMeaning(-1), "unknown code");
}

// Cuts a valid certificate at each length from 0 to one octet less than the whole. Whatever the
// cut hits, a header, a value or the gap between two elements, the answer must be a truncation
// with a usable place.
TEST(DecodeDiagnostics, EveryTruncationFailsWithAPlaceInsideTheInput) {
  const Bytes der = example("rsa.der");
  for (size_t n = 0; n < der.size(); ++n) {
    Certificate out;
    DecodeError error;
    ASSERT_EQ(inspectCertificate(der.data(), n, out, &error), kMalformed) << n;
    EXPECT_GE(error.offset, 0) << n;
    // The offset may equal n: when the cut falls between two elements, the one that is missing
    // would begin exactly at the end.
    EXPECT_LE(error.offset, static_cast<int64_t>(n)) << n;
    // The element named is one the input ends in.
    EXPECT_EQ(error.reason, "truncated") << n;
    ASSERT_TRUE(error.needed) << n;
    // The named element has to run past the end of the input, so offset + needed tells a caller
    // how many octets to have before trying again. The assertion before it keeps an empty needed
    // from being read.
    EXPECT_GT(error.offset + *error.needed, static_cast<int64_t>(n)) << n;
  }
}

}  // namespace
}  // namespace velt::inspect
