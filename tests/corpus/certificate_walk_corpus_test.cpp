// The certificate walk on every certificate of the system's CA store and of
// the generated corpus: it vouches for exactly the certificates the tree
// decodes, and refuses the others as shapes the types do not take.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "runtime/walk_refusal.h"
#include "types/x509/certificate.h"
#include "types/x509/certificate_walk.h"

namespace velt {
namespace {

using test::CorpusCertificate;

// Whether the walk vouches for der, from a block of exactly its size.
bool walkVouches(const std::vector<uint8_t>& der, WalkRefusal* refusal) {
  const std::vector<uint8_t> exact(der);
  CertificateWalk walk;
  const bool vouched = walkCertificate(exact.data(), static_cast<int32_t>(exact.size()), &walk);
  *refusal = walk.refusal;
  return vouched;
}

// The shapes the walk reads in place that once went to the tree: RSASSA-PSS
// parameters (anywhere: signature, key, outer algorithm) and RDNs of more
// than one attribute.
bool usesPss(const Certificate& cert) {
  const char* pss = "1-2-840-113549-1-1-10";
  const TBSCertificate& tbs = cert.tbsCertificate;
  return tbs.signature.type().equalsText(pss) || cert.algorithm.type().equalsText(pss) ||
         tbs.subjectPublicKeyInfo.algorithm.type().equalsText(pss);
}

bool hasMultiValuedRdn(const Certificate& cert) {
  for (const Name* name : {&cert.tbsCertificate.issuer, &cert.tbsCertificate.subject})
    for (size_t r = 0; r < name->rdnSequence.count(); ++r)
      if (name->rdnSequence.at(r)->count() > 1) return true;
  return false;
}

// The generated corpus holds both shapes, and the walk vouches for every
// certificate of them.
TEST(CertificateWalkCorpusTest, PssAndMultiValuedRdnsAreReadInPlace) {
  const std::vector<CorpusCertificate> generated = test::generatedCertificates(VELT_CORPUS_DIR);
  bool sawPss = false;
  bool sawMultiValued = false;
  for (const CorpusCertificate& c : generated) {
    SCOPED_TRACE(c.origin);
    Certificate cert;
    if (cert.decode(c.der.data(), static_cast<int32_t>(c.der.size()), nullptr, kFormatBinary) != 0)
      continue;
    const bool pss = usesPss(cert);
    const bool multiValued = hasMultiValuedRdn(cert);
    if (!pss && !multiValued) continue;
    sawPss = sawPss || pss;
    sawMultiValued = sawMultiValued || multiValued;
    WalkRefusal refusal = WalkRefusal::kNone;
    EXPECT_TRUE(walkVouches(c.der, &refusal)) << walkRefusalText(refusal);
  }
  EXPECT_TRUE(sawPss) << "no RSASSA-PSS certificate in " << VELT_CORPUS_DIR;
  EXPECT_TRUE(sawMultiValued) << "no multi-valued RDN in " << VELT_CORPUS_DIR;
}

// Checks every certificate; returns how many the walk refused.
size_t checkCorpus(const std::vector<CorpusCertificate>& certificates) {
  size_t refused = 0;
  for (const CorpusCertificate& c : certificates) {
    SCOPED_TRACE(c.origin);
    WalkRefusal refusal = WalkRefusal::kNone;
    const bool vouched = walkVouches(c.der, &refusal);
    Certificate cert;
    const bool decodes =
        cert.decode(c.der.data(), static_cast<int32_t>(c.der.size()), nullptr, kFormatBinary) == 0;
    EXPECT_EQ(vouched, decodes) << walkRefusalText(refusal);
    if (vouched) continue;
    ++refused;
    EXPECT_EQ(refusal, WalkRefusal::kMalformed);
    std::printf("walk refuses %s: %s\n", c.origin.c_str(), walkRefusalText(refusal));
  }
  return refused;
}

TEST(CertificateWalkCorpusTest, CaStoreAndGeneratedCorpus) {
  const std::vector<CorpusCertificate> store = test::caStoreCertificates(VELT_CA_STORE_DIR);
  const std::vector<CorpusCertificate> generated = test::generatedCertificates(VELT_CORPUS_DIR);
  ASSERT_FALSE(store.empty()) << "no certificates in " << VELT_CA_STORE_DIR;
  ASSERT_FALSE(generated.empty()) << "no certificates in " << VELT_CORPUS_DIR;
  size_t refused = 0;
  {
    SCOPED_TRACE("CA store");
    refused = checkCorpus(store);
    std::printf("CA store: the walk vouched for %zu of %zu\n", store.size() - refused,
                store.size());
  }
  {
    SCOPED_TRACE("generated corpus");
    refused = checkCorpus(generated);
    std::printf("generated corpus: the walk vouched for %zu of %zu\n", generated.size() - refused,
                generated.size());
  }
}

}  // namespace
}  // namespace velt
