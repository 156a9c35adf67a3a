// The entries of objects other than a lone certificate: requests by reading,
// the certificate and CRL sets of PKCS #7 bundles, and the certificates of
// a log's get-entries response (made by scripts/make-object-fixtures.sh).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/certificates.h"
#include "files/log_entries.h"
#include "files/pki_objects.h"
#include "runtime/asn1_errors.h"
#include "runtime/base64.h"

namespace velt::files {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes readObject(const char* name) {
  std::ifstream f(std::string(VELT_TEST_DATA_DIR) + "/objects/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(ObjectEntries, RequestsByReading) {
  for (const char* name : {"csr-rsa.pem", "csr-ec.der"}) {
    SCOPED_TRACE(name);
    const Bytes data = readObject(name);
    const FileCertificates objects = extractCertificates(data, Reading::kObjects);
    ASSERT_EQ(objects.items.size(), 1u);
    EXPECT_EQ(objects.items[0].status, 0);
    EXPECT_EQ(objects.items[0].object, PkiObject::kCertificateRequest);
    EXPECT_FALSE(objects.items[0].der.empty());
    EXPECT_TRUE(worthReading(objects, nullptr));
    // The commands that judge certificates get it rejected, named.
    const FileCertificates certificates = extractCertificates(data);
    ASSERT_EQ(certificates.items.size(), 1u);
    EXPECT_EQ(certificates.items[0].status, kUnexpectedTag);
    EXPECT_EQ(certificates.items[0].error->message, "this is a certificate request, not a certificate");
  }
}

// Both forms of one bundle: the two certificates, then the CRL, each where
// it lies; the CRL rejected while no reader of CRLs is wired in.
TEST(ObjectEntries, BundleSetsAreEntries) {
  for (const char* name : {"bundle.p7b", "bundle-pem.p7b"}) {
    SCOPED_TRACE(name);
    const Bytes data = readObject(name);
    const bool pem = name[6] == '-';
    for (const Reading reading : {Reading::kCertificates, Reading::kObjects}) {
      const FileCertificates found = extractCertificates(data, reading);
      EXPECT_EQ(found.kind, pem ? ContentKind::kPem : ContentKind::kDer);
      ASSERT_EQ(found.items.size(), 3u);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(found.items[static_cast<size_t>(i)].index, i);
      EXPECT_EQ(found.items[0].object, PkiObject::kNone);
      EXPECT_EQ(found.items[1].object, PkiObject::kNone);
      EXPECT_EQ(found.items[2].object, PkiObject::kCrl);
      for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(found.items[i].status, 0);
        ASSERT_FALSE(found.items[i].der.empty());
        EXPECT_EQ(found.items[i].der.data()[0], 0x30);
        // A DER file's entry is placed where its certificate lies in the file.
        if (!pem) {
          EXPECT_EQ(Bytes(found.items[i].der.begin(), found.items[i].der.end()),
                    Bytes(data.begin() + static_cast<long>(found.items[i].offset),
                          data.begin() + static_cast<long>(found.items[i].offset +
                                                           found.items[i].der.size())));
        }
      }
      if (readsObject(PkiObject::kCrl)) continue;
      EXPECT_EQ(found.items[2].status, kUnexpectedTag);
      EXPECT_EQ(found.items[2].error->message, "this is a CRL, not a certificate");
    }
  }
}

TEST(ObjectEntries, MessagesThatAreNoBundle) {
  const Bytes empty = readObject("empty.p7b");
  const FileCertificates found = extractCertificates(empty);
  ASSERT_EQ(found.items.size(), 1u);
  EXPECT_EQ(found.items[0].error->reason, "not-a-certificate");
  EXPECT_EQ(found.items[0].error->message,
            "this is a PKCS #7/CMS bundle with no certificate or CRL in it");
  // Enveloped data (1.2.840.113549.1.7.3): named as a CMS message.
  const Bytes enveloped = {0x30, 0x0f, 0x06, 0x09, 0x2a, 0x86, 0x48, 0x86, 0xf7,
                           0x0d, 0x01, 0x07, 0x03, 0xa0, 0x02, 0x30, 0x00};
  const FileCertificates other = extractCertificates(enveloped);
  ASSERT_EQ(other.items.size(), 1u);
  EXPECT_EQ(other.items[0].error->message, "this is a PKCS #7/CMS message, not a certificate");
  EXPECT_EQ(other.other, PkiObject::kCms);
}

TEST(ObjectEntries, LogEntries) {
  const Bytes data = readObject("ct-entries.json");
  const FileCertificates found = extractCertificates(data, Reading::kObjects);
  EXPECT_EQ(found.kind, ContentKind::kLogEntries);
  ASSERT_EQ(found.items.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const CertificateItem& item = found.items[i];
    EXPECT_EQ(item.status, 0);
    ASSERT_TRUE(item.logEntry);
    EXPECT_EQ(item.logEntry->index, static_cast<int64_t>(i));
    EXPECT_EQ(item.logEntry->precert, i == 1);
    EXPECT_EQ(item.der.data()[0], 0x30);
  }
  EXPECT_EQ(found.items[0].logEntry->timestamp, 1735689600123u);
  EXPECT_TRUE(worthReading(found, nullptr));
}

// leaf_input of an entry of this type: the header, before (a precert
// entry's issuer key hash), the octets cert with their length, the empty
// extensions unless left out.
std::string leafOf(const Bytes& cert, uint16_t type = 0, bool extensions = true,
                   const Bytes& before = {}) {
  Bytes leaf = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, static_cast<uint8_t>(type >> 8),
                static_cast<uint8_t>(type)};
  leaf.insert(leaf.end(), before.begin(), before.end());
  leaf.push_back(0);
  leaf.push_back(static_cast<uint8_t>(cert.size() >> 8));
  leaf.push_back(static_cast<uint8_t>(cert.size()));
  leaf.insert(leaf.end(), cert.begin(), cert.end());
  if (extensions) leaf.insert(leaf.end(), {0, 0});
  return base64Encode(leaf);
}

TEST(ObjectEntries, ResponsesAndEntriesThatDoNotRead) {
  const Bytes cert = {0x30, 0x00};
  const std::string good = leafOf(cert);
  struct Row {
    const char* name;
    std::string text;
    size_t entries;        // entries given (rejected or not)
    bool whole;            // the response read to its end
    const char* fault;     // of the first entry or the response
  };
  std::string deep = "{\"x\":";
  for (int i = 0; i < 100; ++i) deep += "[";
  const Row rows[] = {
      {"one entry, other members passed over",
       "{\"x\":[1,{\"a\":true},null],\"entries\":[{\"leaf_input\":\"" + good +
           "\",\"extra_data\":\"\",\"more\":{\"y\":-1.5e3}}]}",
       1, true, ""},
      {"escaped solidus in base64", "{\"entries\":[{\"leaf_input\":\"" + good + "\",\"extra_data\":\"\\/\\/\\/\\/\"}]}", 1, true, ""},
      {"no entries member", "{\"other\":1}", 0, false, "no entries member"},
      {"nested beyond the bound", deep, 0, false, "nested too deep"},
      {"cut inside a string", "{\"entries\":[{\"leaf_input\":\"AAAA", 0, false,
       "a string without its closing quote"},
      {"text after the object", "{\"entries\":[]} x", 0, false, "text after the response's object"},
      {"an entry without extra_data", "{\"entries\":[{\"leaf_input\":\"" + good + "\"}]}", 1, true,
       "the entry has no leaf_input or no extra_data"},
      {"an entry of another type",
       "{\"entries\":[{\"leaf_input\":\"" + leafOf(cert, 7) + "\",\"extra_data\":\"\"}]}", 1, true,
       "the entry type 7 is neither x509_entry nor precert_entry"},
      {"a leaf cut short",
       "{\"entries\":[{\"leaf_input\":\"" + leafOf(cert, 0, false) + "\",\"extra_data\":\"\"}]}", 1,
       true, "the leaf_input's entry is cut short or followed by other octets"},
      {"a precert entry without its precertificate",
       "{\"entries\":[{\"leaf_input\":\"" + leafOf(cert, 1, true, Bytes(32, 0)) + "\",\"extra_data\":\"\"}]}",
       1, true, "the extra_data holds no precertificate"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<LogCertificate> seen;
    size_t at = 0;
    const std::string fault = forEachLogEntry(
        row.text,
        [&seen](const LogCertificate& entry) {
          seen.push_back(entry);
          seen.back().der = {};
        },
        &at);
    EXPECT_EQ(seen.size(), row.entries);
    if (row.whole) {
      EXPECT_EQ(fault, "");
      if (!seen.empty()) {
        EXPECT_EQ(seen[0].fault, row.fault);
      }
    } else {
      EXPECT_EQ(fault, row.fault);
      EXPECT_LE(at, row.text.size());
    }
    // Through the files layer: an entry each, and one more for a response
    // that does not read.
    const FileCertificates found = extractCertificates(bytesOf(row.text), Reading::kObjects);
    EXPECT_EQ(found.items.size(), row.entries + (row.whole ? 0 : 1));
    // Other JSON found in a folder is passed over.
    EXPECT_EQ(worthReading(found, nullptr), row.entries != 0);
  }
}

}  // namespace
}  // namespace velt::files
