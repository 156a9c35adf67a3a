// Every certificate of the system's CA store and of the generated corpus
// decodes, and measuring and encoding the decoded tree gives back the input
// octets exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_files.h"
#include "types/x509/certificate.h"

namespace velt {
namespace {

using test::CorpusCertificate;

// A failed ASSERT returns from this function only, so the rest of this list goes unchecked but the
// caller still runs its next list. Differing octets are reported without leaving the loop.
void decodeAndRoundTrip(const std::vector<CorpusCertificate>& certificates) {
  for (const CorpusCertificate& c : certificates) {
    SCOPED_TRACE(c.origin);
    Certificate cert;
    ASSERT_EQ(cert.decode(c.der.data(), static_cast<int32_t>(c.der.size()), nullptr, kFormatBinary),
              0);
    // encode is given no buffer size, so the measured length has to be right before the buffer is
    // allocated from it.
    const int32_t length = cert.computeLength();
    ASSERT_EQ(length, static_cast<int32_t>(c.der.size()));
    std::vector<uint8_t> encoded(static_cast<size_t>(length));
    ASSERT_EQ(cert.encode(encoded.data(), kFormatBinary), 0);
    if (encoded != c.der) {
      // The search needs no bound: both vectors have the same size here and are known to differ,
      // so it stops at an octet inside them.
      size_t at = 0;
      while (encoded[at] == c.der[at]) ++at;
      ADD_FAILURE() << "encoding differs from octet " << at;
    }
  }
}

TEST(CorpusRoundTripTest, CaStoreAndGeneratedCorpus) {
  const std::vector<CorpusCertificate> store = test::caStoreCertificates(VELT_CA_STORE_DIR);
  const std::vector<CorpusCertificate> generated = test::generatedCertificates(VELT_CORPUS_DIR);
  // An empty list would pass the loop with nothing checked.
  ASSERT_FALSE(store.empty()) << "no certificates in " << VELT_CA_STORE_DIR;
  ASSERT_FALSE(generated.empty()) << "no certificates in " << VELT_CORPUS_DIR;
  {
    SCOPED_TRACE("CA store");
    decodeAndRoundTrip(store);
  }
  {
    SCOPED_TRACE("generated corpus");
    decodeAndRoundTrip(generated);
  }
}

}  // namespace
}  // namespace velt
