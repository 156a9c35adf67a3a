// The certificate scan on every certificate of the system's CA store and of
// the generated corpus: where it vouches, the tree agrees field by field;
// and it vouches for every certificate whose shape it follows, so that a
// refusal, as the walk tells it, is always one of the kinds it leaves to the
// tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scan_agreement.h"
#include "support/test_files.h"
#include "runtime/walk_refusal.h"
#include "types/x509/certificate.h"

namespace velt {
namespace {

using test::CorpusCertificate;

// Whether the walk's reason for leaving a certificate the tree decodes is
// the kind it leaves to the tree by design: an open type whose value it
// does not follow. Any other reason on a decodable certificate is a shape
// the walk should follow.
bool leftToTheTree(WalkRefusal refusal) { return refusal == WalkRefusal::kOpenType; }

// The shapes the scan reads in place that once went to the tree: RSASSA-PSS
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

// The generated corpus holds both shapes, and the scan vouches for every
// certificate of them.
TEST(CertificateScanCorpusTest, PssAndMultiValuedRdnsAreReadInPlace) {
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
    const test::ScanAgreement a =
        test::checkScanAgainstTree(c.der.data(), static_cast<int32_t>(c.der.size()));
    EXPECT_TRUE(a.vouched) << walkRefusalText(a.refusal);
    EXPECT_EQ(a.disagreement, "");
  }
  EXPECT_TRUE(sawPss) << "no RSASSA-PSS certificate in " << VELT_CORPUS_DIR;
  EXPECT_TRUE(sawMultiValued) << "no multi-valued RDN in " << VELT_CORPUS_DIR;
}

// Checks every certificate; returns how many the scan refused.
size_t checkCorpus(const std::vector<CorpusCertificate>& certificates) {
  size_t refused = 0;
  for (const CorpusCertificate& c : certificates) {
    SCOPED_TRACE(c.origin);
    const test::ScanAgreement a =
        test::checkScanAgainstTree(c.der.data(), static_cast<int32_t>(c.der.size()));
    EXPECT_EQ(a.disagreement, "");
    if (a.vouched) continue;
    ++refused;
    Certificate cert;
    if (cert.decode(c.der.data(), static_cast<int32_t>(c.der.size()), nullptr, kFormatBinary) != 0)
      continue;  // the round trip test reports it
    EXPECT_TRUE(leftToTheTree(a.refusal))
        << "the scan refuses a certificate of a shape it follows: " << walkRefusalText(a.refusal);
    std::printf("scan refuses %s: %s\n", c.origin.c_str(), walkRefusalText(a.refusal));
  }
  return refused;
}

TEST(CertificateScanCorpusTest, CaStoreAndGeneratedCorpus) {
  const std::vector<CorpusCertificate> store = test::caStoreCertificates(VELT_CA_STORE_DIR);
  const std::vector<CorpusCertificate> generated = test::generatedCertificates(VELT_CORPUS_DIR);
  ASSERT_FALSE(store.empty()) << "no certificates in " << VELT_CA_STORE_DIR;
  ASSERT_FALSE(generated.empty()) << "no certificates in " << VELT_CORPUS_DIR;
  size_t refused = 0;
  {
    SCOPED_TRACE("CA store");
    refused = checkCorpus(store);
    std::printf("CA store: the scan vouched for %zu of %zu\n", store.size() - refused,
                store.size());
  }
  {
    SCOPED_TRACE("generated corpus");
    refused = checkCorpus(generated);
    std::printf("generated corpus: the scan vouched for %zu of %zu\n", generated.size() - refused,
                generated.size());
  }
}

}  // namespace
}  // namespace velt
