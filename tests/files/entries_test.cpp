// The entries of a file: DER certificates back to back, octets after a
// certificate, PEM faults located by line and column, and other kinds of
// objects named for what they are.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/certificates.h"
#include "files/pki_objects.h"
#include "runtime/asn1_errors.h"
#include "runtime/base64.h"

namespace velt::files {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes fromHex(const std::string& hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    if (hex[i] == ' ') {
      --i;
      continue;
    }
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

std::vector<uint8_t> copyOf(const Octets& octets) {
  return std::vector<uint8_t>(octets.begin(), octets.end());
}

Bytes readExample(const char* name) {
  std::ifstream f(std::string(VELT_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::string pemOf(const Bytes& der, const char* label = "CERTIFICATE") {
  return std::string("-----BEGIN ") + label + "-----\n" + base64Encode(der) + "\n-----END " +
         label + "-----\n";
}

TEST(DerEntries, CertificatesBackToBackAreEachAnEntry) {
  const Bytes rsa = readExample("rsa.der");
  const Bytes v1 = readExample("v1.der");
  ASSERT_FALSE(rsa.empty());
  ASSERT_FALSE(v1.empty());
  const FileCertificates found = extractCertificates(join({rsa, v1, rsa}));
  EXPECT_EQ(found.kind, ContentKind::kDer);
  ASSERT_EQ(found.items.size(), 3u);
  const size_t offsets[] = {0, rsa.size(), rsa.size() + v1.size()};
  const Bytes* ders[] = {&rsa, &v1, &rsa};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(found.items[i].index, static_cast<int>(i));
    EXPECT_EQ(found.items[i].status, 0);
    EXPECT_FALSE(found.items[i].fromPem);
    EXPECT_EQ(found.items[i].offset, offsets[i]);
    EXPECT_EQ(copyOf(found.items[i].der), *ders[i]);
  }
}

// What follows a complete certificate, in a DER file and inside one PEM
// block: another element, or a rejected entry that says why.
TEST(DerEntries, WhatFollowsACertificate) {
  const Bytes rsa = readExample("rsa.der");
  struct Row {
    const char* name;
    std::string tail;
    const char* reason;
    int64_t needed;  // -1: none
  };
  const Row rows[] = {
      {"octets that start no element", "00 74 72 61 69 6c", "trailing-octets", -1},
      {"a zero octet", "00", "trailing-octets", -1},
      {"a SEQUENCE whose length runs past the end", "30 82 01 00 02 01 05", "truncated", 260},
      {"a SEQUENCE of one octet cut", "30 03 02 01", "truncated", 5},
      {"a SEQUENCE header cut in its length", "30 82 01", "truncated", -1},
  };
  for (const Row& row : rows) {
    for (const bool pem : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (pem ? " in a PEM block" : " in a DER file"));
      const Bytes der = join({rsa, fromHex(row.tail)});
      const std::string text = "text before\n" + pemOf(der);
      const FileCertificates found = pem ? extractCertificates(bytesOf(text)) : extractCertificates(der);
      ASSERT_EQ(found.items.size(), 2u);
      EXPECT_EQ(found.items[0].status, 0);
      EXPECT_EQ(copyOf(found.items[0].der), rsa);
      const CertificateItem& rest = found.items[1];
      EXPECT_EQ(rest.index, 1);
      EXPECT_EQ(rest.status, kMalformed);
      EXPECT_EQ(rest.error->code, kMalformed);
      EXPECT_EQ(rest.error->reason, row.reason);
      // In the file, or in the block's DER; the entry itself lies at its
      // block's BEGIN line.
      EXPECT_EQ(rest.error->offset, static_cast<int64_t>(rsa.size()));
      EXPECT_EQ(rest.offset, pem ? text.find("-----BEGIN") : rsa.size());
      EXPECT_EQ(rest.error->needed.value_or(-1), row.needed);
    }
  }
}

TEST(DerEntries, TrustedCertificateKeepsItsSettings) {
  const Bytes rsa = readExample("rsa.der");
  const Bytes der = join({rsa, fromHex("30 03 06 01 2a")});
  const FileCertificates found = extractCertificates(bytesOf(pemOf(der, "TRUSTED CERTIFICATE")));
  ASSERT_EQ(found.items.size(), 1u);
  EXPECT_EQ(found.items[0].status, 0);
  EXPECT_EQ(copyOf(found.items[0].der), der);
}

TEST(PemFaults, LocatedByLineAndColumn) {
  struct Row {
    const char* name;
    std::string text;
    int32_t code;
    int64_t line, column;
  };
  const Row rows[] = {
      {"bad character", "x\n-----BEGIN CERTIFICATE-----\nMIIB\nMI*B\n-----END CERTIFICATE-----\n",
       kBase64BadCharacter, 4, 3},
      {"padding in the middle", "-----BEGIN CERTIFICATE-----\nMI==MIIB\n-----END CERTIFICATE-----\n",
       kBase64BadPadding, 2, 5},
      {"cut short", "-----BEGIN CERTIFICATE-----\nMIIBA\n-----END CERTIFICATE-----\n",
       kBase64BadPadding, 2, 5},
      {"no END line", "\n\n-----BEGIN CERTIFICATE-----\nMIIB\n", kArmourNotFound, 3, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const FileCertificates found = extractCertificates(bytesOf(row.text));
    ASSERT_EQ(found.items.size(), 1u);
    const CertificateItem& item = found.items[0];
    EXPECT_EQ(item.status, row.code);
    EXPECT_EQ(item.stage, Stage::kPem);
    EXPECT_EQ(item.error->reason, "bad-pem");
    EXPECT_EQ(item.error->line, row.line);
    EXPECT_EQ(item.error->column, row.column);
    EXPECT_EQ(item.error->offset, static_cast<int64_t>(row.text.find("-----BEGIN")));
  }
}

// Other objects of a public key infrastructure, by the shape of their DER
// and by their PEM label; a certificate is none of them.
TEST(OtherObjects, NamedByShapeAndLabel) {
  struct Row {
    const char* name;
    std::string hex;
    const char* label;
    PkiObject object;
  };
  const Row rows[] = {
      {"certificate request", "30 10 30 09 02 01 00 30 00 30 00 a0 00 30 00 03 01 00",
       "CERTIFICATE REQUEST", PkiObject::kCertificateRequest},
      {"CRL", "30 0d 30 06 30 00 30 00 17 00 30 00 03 01 00", "X509 CRL", PkiObject::kCrl},
      {"CRL of version 2", "30 10 30 09 02 01 01 30 00 30 00 17 00 30 00 03 01 00", "X509 CRL",
       PkiObject::kCrl},
      {"PKCS #8 key", "30 07 02 01 00 30 00 04 00", "PRIVATE KEY", PkiObject::kPrivateKey},
      {"RSA key", "30 06 02 01 00 02 01 05", "RSA PRIVATE KEY", PkiObject::kPrivateKey},
      {"EC key", "30 05 02 01 01 04 00", "EC PRIVATE KEY", PkiObject::kPrivateKey},
      {"encrypted key", "30 04 30 00 04 00", "ENCRYPTED PRIVATE KEY", PkiObject::kPrivateKey},
      {"public key", "30 05 30 00 03 01 00", "PUBLIC KEY", PkiObject::kPublicKey},
      {"CMS", "30 05 06 01 2a a0 00", "PKCS7", PkiObject::kCms},
      {"OCSP response", "30 03 0a 01 00", "OCSP RESPONSE", PkiObject::kOcspResponse},
      {"PKCS #12", "30 05 02 01 03 30 00", nullptr, PkiObject::kPkcs12},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes der = fromHex(row.hex);
    EXPECT_EQ(objectOfShape(der.data(), der.size()), row.object);
    if (row.label) {
      EXPECT_EQ(objectOfLabel(row.label), row.object);
    }
    const std::string message = std::string("this is ") + pkiObjectName(row.object) + ", not a certificate";
    const FileCertificates fromDer = extractCertificates(der);
    ASSERT_EQ(fromDer.items.size(), 1u);
    EXPECT_EQ(fromDer.other, row.object);
    EXPECT_EQ(fromDer.items[0].status, kUnexpectedTag);
    EXPECT_EQ(fromDer.items[0].error->reason, "not-a-certificate");
    EXPECT_EQ(fromDer.items[0].error->message, message);
    EXPECT_FALSE(worthReading(fromDer, nullptr));
    if (!row.label) continue;
    const FileCertificates fromPem = extractCertificates(bytesOf(pemOf(der, row.label)));
    ASSERT_EQ(fromPem.items.size(), 1u);
    EXPECT_EQ(fromPem.items[0].error->message, message);
    // A PKCS #7/CMS block is read for the certificates it may bundle.
    if (row.object == PkiObject::kCms) continue;
    EXPECT_EQ(fromPem.kind, ContentKind::kPemWithoutCertificates);
    EXPECT_FALSE(worthReading(fromPem, nullptr));
  }
  for (const char* name : {"rsa.der", "v1.der"}) {
    const Bytes der = readExample(name);
    EXPECT_EQ(objectOfShape(der.data(), der.size()), PkiObject::kNone) << name;
  }
  EXPECT_EQ(objectOfLabel("CERTIFICATE"), PkiObject::kNone);
  EXPECT_EQ(objectOfLabel("EC PARAMETERS"), PkiObject::kNone);
}

TEST(OtherObjects, WhatAFolderScanReads) {
  const Bytes rsa = readExample("rsa.der");
  struct Row {
    const char* name;
    Bytes data;
    const char* why;  // nullptr: read
  };
  const Row rows[] = {
      {"DER certificate", rsa, nullptr},
      {"PEM certificate", bytesOf(pemOf(rsa)), nullptr},
      {"a broken DER certificate", Bytes(rsa.begin(), rsa.begin() + 100), nullptr},
      {"a certificate then a key", join({rsa, fromHex("30 06 02 01 00 02 01 05")}), nullptr},
      {"empty", {}, "empty"},
      {"text", bytesOf("hello\n"), "no certificate shape"},
      {"PEM of another label", bytesOf(pemOf(rsa, "EC PARAMETERS")), "other PEM blocks"},
      {"PEM private key", bytesOf(pemOf(rsa, "PRIVATE KEY")), "private key"},
      {"DER request", fromHex("30 10 30 09 02 01 00 30 00 30 00 a0 00 30 00 03 01 00"),
       "certificate request"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const char* why = "unset";
    const bool read = worthReading(extractCertificates(row.data), &why);
    EXPECT_EQ(read, row.why == nullptr);
    if (row.why) {
      EXPECT_STREQ(why, row.why);
    }
  }
}

TEST(OtherObjects, TextWithoutACertificate) {
  const FileCertificates found = extractCertificates(bytesOf("just some notes\n"));
  EXPECT_EQ(found.kind, ContentKind::kUnknown);
  ASSERT_EQ(found.items.size(), 1u);
  EXPECT_EQ(found.items[0].status, kUnexpectedTag);
  EXPECT_EQ(found.items[0].error->reason, "not-a-certificate");
}

}  // namespace
}  // namespace velt::files
