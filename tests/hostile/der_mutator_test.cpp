// The fuzzers' structure-aware mutator (fuzz/der_mutator.h) without a
// fuzzing engine: the element tree reads and writes inputs back octet for
// octet, its long identifiers end like the keys they copy, and its edits
// stay within the room they are given.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "der_mutator.h"
#include "hostile/hostile_der.h"

namespace velt {
namespace hostile {
namespace {

using fuzz::DerMutator;
using fuzz::DerNode;
using fuzz::DerTree;

// A byte mutator that changes nothing, and one that counts its calls.
size_t keepBytes(uint8_t*, size_t size, size_t) { return size; }
int byteCalls = 0;
size_t countingBytes(uint8_t* data, size_t size, size_t maxSize) {
  ++byteCalls;
  if (size > 0) data[0] ^= 1;
  return size <= maxSize ? size : maxSize;
}

TEST(DerMutatorTest, WritesBackWhatItRead) {
  struct RoundTripRow {
    const char* name;
    Bytes input;
    size_t elements;  // top-level elements read
  };
  const RoundTripRow rows[] = {
      {"a real certificate", sampleCertificate(), 1},
      {"the builder's certificate", CertParts().build(), 1},
      {"length in long form, more octets than needed", hex("30 83 00 00 03 02 01 05"), 1},
      {"length in five octets", hex("04 85 00 00 00 00 02 41 42"), 1},
      {"indefinite length", hex("30 80 02 01 05 30 80 05 00 00 00 00 00"), 1},
      {"two-octet tag", hex("1F 81 00 01 41"), 1},
      {"extension value holding elements", hex("04 05 30 03 01 01 FF"), 1},
      {"BIT STRING holding elements", hex("03 06 00 30 03 02 01 07"), 1},
      {"OCTET STRING that only looks like elements", hex("04 03 30 05 41"), 1},
      {"trailing octets", hex("05 00 FF"), 1},
      {"two elements", hex("05 00 05 00"), 2},
  };
  for (const RoundTripRow& row : rows) {
    SCOPED_TRACE(row.name);
    DerTree tree;
    ASSERT_TRUE(fuzz::parseDer(row.input.data(), row.input.size(), &tree));
    EXPECT_EQ(tree.elements.size(), row.elements);
    EXPECT_EQ(fuzz::writeDer(tree), row.input);
  }
  DerTree tree;
  EXPECT_FALSE(fuzz::parseDer(hex("30 05 02").data(), 3, &tree));
  EXPECT_FALSE(fuzz::parseDer(hex("04 80 41 00 00").data(), 5, &tree));
}

TEST(DerMutatorTest, OpensTheCertificatesComponents) {
  const Bytes der = sampleCertificate();
  DerTree tree;
  ASSERT_TRUE(fuzz::parseDer(der.data(), der.size(), &tree));
  const DerNode& certificate = tree.elements[0];
  ASSERT_TRUE(certificate.hasChildren);
  ASSERT_EQ(certificate.children.size(), 3u);
  const DerNode& tbs = certificate.children[0];
  ASSERT_EQ(tbs.children.size(), 8u);
  // The key usage extension's value is opened down to its BIT STRING.
  const DerNode& extensions = tbs.children[7].children[0];
  const DerNode& keyUsage = extensions.children[2];
  EXPECT_EQ(keyUsage.children[0].contents, hex("55 1D 0F"));
  EXPECT_TRUE(keyUsage.children[2].hasChildren);
  EXPECT_EQ(keyUsage.children[2].children[0].firstIdentifierOctet(), 0x03);
}

TEST(DerMutatorTest, KnownIdentifiersHoldTheLookedUpKeys) {
  const auto& known = fuzz::knownIdentifiers();
  auto has = [&known](const char* dotted) {
    const Bytes octets = oidContents(dotted);
    for (const fuzz::KnownIdentifier& k : known)
      if (k.count == octets.size() && std::memcmp(k.octets, octets.data(), k.count) == 0)
        return true;
    return false;
  };
  // A name slot type, the decoders' extensions, an algorithm factory key
  // outside the registry, an attribute factory key.
  for (const char* dotted : {kCommonName, kKeyUsage, kBasicConstraints, "2.16.840.1.101.3.4.0.1.1",
                             kRegInfoCertReq, "1.2.840.10040.4.1"}) {
    SCOPED_TRACE(dotted);
    EXPECT_TRUE(has(dotted));
  }
}

TEST(DerMutatorTest, LongIdentifierEndsLikeItsKey) {
  const Bytes commonName = oidContents(kCommonName);
  const fuzz::KnownIdentifier key{commonName.size(),
                                  reinterpret_cast<const char*>(commonName.data())};
  for (size_t n : {size_t{4}, size_t{259}, size_t{3 + 0x10000}}) {
    SCOPED_TRACE(n);
    const Bytes id = fuzz::identifierEndingLike(key, 2, n);
    ASSERT_EQ(id.size(), n);
    EXPECT_EQ(id[0], 0x55);
    EXPECT_EQ(id[n - 2], 0x04);
    EXPECT_EQ(id[n - 1], 0x03);
    // Every arc ends: the identifier is well formed.
    for (size_t i = 1; i + 2 < n; ++i) EXPECT_EQ(id[i], 0x01);
  }
  EXPECT_EQ(fuzz::identifierEndingLike(key, 3, 5), hex("55 01 55 04 03"));
}

// Every edit of every component of a certificate stays within the room it
// has, and the mutator changes its input.
TEST(DerMutatorTest, MutationsFitTheirRoom) {
  const Bytes der = sampleCertificate();
  size_t changed = 0;
  size_t longIdentifiers = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    const size_t maxSize = seed % 2 ? der.size() + 64 : 4096;
    std::vector<uint8_t> data(maxSize, 0);
    std::memcpy(data.data(), der.data(), der.size());
    DerMutator mutator(seed, keepBytes);
    const size_t size = mutator.mutate(data.data(), der.size(), maxSize);
    ASSERT_LE(size, maxSize);
    if (size != der.size() || std::memcmp(data.data(), der.data(), size) != 0) ++changed;
    DerTree tree;
    if (!fuzz::parseDer(data.data(), size, &tree)) continue;
    // An identifier of 256 octets or more appears now and then.
    std::vector<const DerNode*> stack;
    for (const DerNode& e : tree.elements) stack.push_back(&e);
    while (!stack.empty()) {
      const DerNode* node = stack.back();
      stack.pop_back();
      if (node->firstIdentifierOctet() == 0x06 && node->contents.size() >= 256) ++longIdentifiers;
      for (const DerNode& c : node->children) stack.push_back(&c);
    }
  }
  EXPECT_GT(changed, 300u);
  EXPECT_GT(longIdentifiers, 0u);
}

TEST(DerMutatorTest, InputThatIsNoElementGoesToTheByteMutator) {
  byteCalls = 0;
  std::vector<uint8_t> data = {0x30, 0x05, 0x02};
  data.resize(16);
  DerMutator mutator(7, countingBytes);
  EXPECT_EQ(mutator.mutate(data.data(), 3, 16), 3u);
  EXPECT_EQ(byteCalls, 1);
  EXPECT_EQ(data[0], 0x31);
}

TEST(DerMutatorTest, CrossOverGraftsAnElement) {
  const Bytes a = CertParts().build();
  const Bytes b = sampleCertificate();
  std::vector<uint8_t> out(a.size() + b.size());
  size_t produced = 0;
  for (unsigned seed = 1; seed <= 50; ++seed) {
    DerMutator mutator(seed, keepBytes);
    const size_t n = mutator.crossOver(a.data(), a.size(), b.data(), b.size(), out.data(),
                                       out.size());
    ASSERT_LE(n, out.size());
    if (n) ++produced;
  }
  EXPECT_GT(produced, 25u);
  DerMutator mutator(1, keepBytes);
  const Bytes junk = hex("30 05");
  EXPECT_EQ(mutator.crossOver(junk.data(), junk.size(), junk.data(), junk.size(), out.data(),
                              out.size()),
            0u);
}

}  // namespace
}  // namespace hostile
}  // namespace velt
