// Decode, measure, encode and render of each top-level type on its own; the
// first octet picks the type.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/x509/certificate.h"
#include "types/x509/general_name.h"
#include "types/x509/name.h"
#include "types/cms/enveloped_data.h"
#include "types/crmf/cert_request.h"
#include "types/x400/or_address.h"

namespace {

// A refused input is a normal end of the run; only a value that decoded is held to the round trip,
// which aborts on a mismatch. Binary input needs no base64 codec, hence the null argument.
template <typename T>
void exercise(const uint8_t* data, int32_t length) {
  auto value = std::make_unique<T>();
  if (value->decode(data, length, nullptr, velt::kFormatBinary) != 0) return;
  fuzz::checkRoundTrip(*value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const uint8_t selector = data[0];
  std::vector<uint8_t> input(data + 1, data + size);  // exactly sized
  const uint8_t* p = input.data();
  const int32_t n = static_cast<int32_t>(input.size());
  // The modulus must equal the number of cases: with 9, octet 13 gives 4 and every octet value
  // reaches a type. Reordering the cases changes which type an already saved input exercises, so a
  // new type is best added at the end with the modulus raised.
  switch (selector % 9) {
    case 0: exercise<velt::Certificate>(p, n); break;
    case 1: exercise<velt::Name>(p, n); break;
    case 2: exercise<velt::GeneralName>(p, n); break;
    case 3: exercise<velt::AlgorithmIdentifier>(p, n); break;
    case 4: exercise<velt::KeyUsageBits>(p, n); break;
    case 5: exercise<velt::BasicConstraints>(p, n); break;
    case 6: exercise<velt::ORAddress>(p, n); break;
    case 7: exercise<velt::CertRequest>(p, n); break;
    case 8: exercise<velt::EnvelopedData>(p, n); break;
  }
  return 0;
}
