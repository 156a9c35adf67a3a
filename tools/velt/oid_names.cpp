/*
 * Turns object identifiers in dashed text, and key usage bit numbers, into display names held in
 * two constant tables. oidName walks its table from the start and compares whole texts, while
 * keyUsageName uses the bit as an index after a range check. Both give nullptr for what they do
 * not know, so a caller must test the result before using it as a string. The names are string
 * literals: the pointers stay valid for the whole run and must not be freed.
 */
#include "velt/oid_names.h"

#include <cstring>

namespace velt_tool {
namespace {

struct OidName {
  const char* dashedText;
  const char* name;
};

// clang-format off
constexpr OidName kNames[] = {
    // Extensions (RFC 5280 and common private ones).
    {"2-5-29-9",                 "subjectDirectoryAttributes"},
    {"2-5-29-14",                "subjectKeyIdentifier"},
    {"2-5-29-15",                "keyUsage"},
    {"2-5-29-16",                "privateKeyUsagePeriod"},
    {"2-5-29-17",                "subjectAltName"},
    {"2-5-29-18",                "issuerAltName"},
    {"2-5-29-19",                "basicConstraints"},
    {"2-5-29-30",                "nameConstraints"},
    {"2-5-29-31",                "cRLDistributionPoints"},
    {"2-5-29-32",                "certificatePolicies"},
    {"2-5-29-33",                "policyMappings"},
    {"2-5-29-35",                "authorityKeyIdentifier"},
    {"2-5-29-36",                "policyConstraints"},
    {"2-5-29-37",                "extKeyUsage"},
    {"2-5-29-46",                "freshestCRL"},
    {"2-5-29-54",                "inhibitAnyPolicy"},
    {"1-3-6-1-5-5-7-1-1",        "authorityInfoAccess"},
    {"1-3-6-1-5-5-7-1-11",       "subjectInfoAccess"},
    {"1-3-6-1-4-1-11129-2-4-2",  "signedCertificateTimestampList"},
    {"2-16-840-1-113730-1-1",    "nsCertType"},
    {"2-16-840-1-113730-1-13",   "nsComment"},
    // Public key algorithms.
    {"1-2-840-113549-1-1-1",     "rsaEncryption"},
    {"1-2-840-113549-1-1-10",    "RSASSA-PSS"},
    {"1-2-840-10045-2-1",        "id-ecPublicKey"},
    {"1-2-840-10040-4-1",        "dsa"},
    {"1-3-101-110",              "X25519"},
    {"1-3-101-111",              "X448"},
    {"1-3-101-112",              "Ed25519"},
    {"1-3-101-113",              "Ed448"},
    // Signature algorithms.
    {"1-2-840-113549-1-1-2",     "md2WithRSAEncryption"},
    {"1-2-840-113549-1-1-4",     "md5WithRSAEncryption"},
    {"1-2-840-113549-1-1-5",     "sha1WithRSAEncryption"},
    {"1-2-840-113549-1-1-11",    "sha256WithRSAEncryption"},
    {"1-2-840-113549-1-1-12",    "sha384WithRSAEncryption"},
    {"1-2-840-113549-1-1-13",    "sha512WithRSAEncryption"},
    {"1-2-840-113549-1-1-14",    "sha224WithRSAEncryption"},
    {"1-2-840-10045-4-1",        "ecdsa-with-SHA1"},
    {"1-2-840-10045-4-3-1",      "ecdsa-with-SHA224"},
    {"1-2-840-10045-4-3-2",      "ecdsa-with-SHA256"},
    {"1-2-840-10045-4-3-3",      "ecdsa-with-SHA384"},
    {"1-2-840-10045-4-3-4",      "ecdsa-with-SHA512"},
    {"1-2-840-10040-4-3",        "dsa-with-sha1"},
    {"1-2-156-10197-1-501",      "SM2-with-SM3"},
    {"1-3-14-3-2-26",            "sha1"},
    {"1-2-840-113549-2-5",       "md5"},
    // Named curves.
    {"1-2-840-10045-3-1-7",      "prime256v1"},
    {"1-3-132-0-34",             "secp384r1"},
    {"1-3-132-0-35",             "secp521r1"},
    {"1-3-132-0-10",             "secp256k1"},
    {"1-2-156-10197-1-301",      "sm2"},
};
// clang-format on

constexpr const char* kKeyUsageNames[kKeyUsageBits] = {
    "digitalSignature", "nonRepudiation", "keyEncipherment", "dataEncipherment", "keyAgreement",
    "keyCertSign",      "cRLSign",        "encipherOnly",    "decipherOnly",
};

}  // namespace

const char* oidName(const char* dashedText) {
  // strcmp must not be given a null pointer, so a missing identifier is treated like an unknown
  // one.
  if (!dashedText) return nullptr;
  // The first equal row wins and the rows need no sorting. Only the whole text counts: 2-5-29-1
  // does not match the row 2-5-29-15.
  for (const OidName& entry : kNames)
    if (std::strcmp(entry.dashedText, dashedText) == 0) return entry.name;
  return nullptr;
}

// Bit 0 gives digitalSignature and bit 8 gives decipherOnly; -1 and 9 both give nullptr. The order
// of kKeyUsageNames is therefore part of its meaning.
const char* keyUsageName(int bit) {
  return bit >= 0 && bit < kKeyUsageBits ? kKeyUsageNames[bit] : nullptr;
}

}  // namespace velt_tool
