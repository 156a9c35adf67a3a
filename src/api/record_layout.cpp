// The records shared with callers have a fixed binary layout.
#include <cstddef>

#include "velt.h"

// Pins at compile time the size and field offsets of the structures callers pass in, so that a
// reordered, resized or repadded field stops the build instead of shifting what callers read.
static_assert(sizeof(NameRecord) == 4352, "NameRecord is 4352 bytes");
static_assert(offsetof(NameRecord, countryName) == 0, "slot 0");
static_assert(offsetof(NameRecord, organizationName) == 256, "slot 1");
static_assert(offsetof(NameRecord, organizationalUnitName) == 512, "slot 2");
static_assert(offsetof(NameRecord, stateOrProvinceName) == 768, "slot 3");
static_assert(offsetof(NameRecord, commonName) == 1024, "slot 4");
static_assert(offsetof(NameRecord, localityName) == 1280, "slot 5");
// Slots 6, 7, 9, 11 to 13 and 15 have no field checked here. NameRecordFiller finds a slot as
// offset / 256, so each offset must stay a multiple of 256.
static_assert(offsetof(NameRecord, givenName) == 2048, "slot 8");
static_assert(offsetof(NameRecord, emailAddress) == 2560, "slot 10");
static_assert(offsetof(NameRecord, telephoneNumber) == 3584, "slot 14");
static_assert(offsetof(NameRecord, aliasedEntryName) == 4096, "slot 16");

static_assert(sizeof(CertInfoRecord) == 10128, "CertInfoRecord is 10128 bytes");
static_assert(offsetof(CertInfoRecord, version) == 0, "version");
static_assert(offsetof(CertInfoRecord, serialNumber) == 4, "serialNumber");
static_assert(offsetof(CertInfoRecord, signatureAlgorithmKind) == 68, "signatureAlgorithmKind");
static_assert(offsetof(CertInfoRecord, signatureAlgorithm) == 72, "signatureAlgorithm");
static_assert(offsetof(CertInfoRecord, issuer) == 200, "issuer");
// 200 + 4352: the issuer's 17 slots end here. The next offset leaves 32 bytes, the size writeDate
// assumes.
static_assert(offsetof(CertInfoRecord, notBefore) == 4552, "notBefore");
static_assert(offsetof(CertInfoRecord, notAfter) == 4584, "notAfter");
static_assert(offsetof(CertInfoRecord, subject) == 4616, "subject");
static_assert(offsetof(CertInfoRecord, publicKeyLength) == 8968, "publicKeyLength");
static_assert(offsetof(CertInfoRecord, publicKey) == 8972, "publicKey");
static_assert(offsetof(CertInfoRecord, publicKeyAlgorithmKind) == 9996, "publicKeyAlgorithmKind");
static_assert(offsetof(CertInfoRecord, publicKeyAlgorithm) == 10000, "publicKeyAlgorithm");

// Packed: natural alignment would give 8 bytes, and basicConstraints, which copies sizeof the
// record, would overrun a caller's 5.
static_assert(sizeof(BasicConstraintsRecord) == 5, "BasicConstraintsRecord is 5 bytes");
static_assert(offsetof(BasicConstraintsRecord, cA) == 0, "cA");
static_assert(offsetof(BasicConstraintsRecord, pathLength) == 1, "pathLength, unaligned");
