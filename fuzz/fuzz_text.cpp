// The text input path: decode in formats 0, 2 and 3 through the harness's
// base64 codec, and the text output forms of what decoded.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "fuzz_support.h"
#include "types/x509/certificate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  // Remainder 0 selects auto, 1 armoured and 2 text, so an input starting with octet 7 is read as
  // armoured. Each of the three gets the base64 codec passed along.
  const int format = data[0] % 3 == 0 ? velt::kFormatAuto
                                      : (data[0] % 3 == 1 ? velt::kFormatArmoured
                                                          : velt::kFormatText);
  std::vector<uint8_t> text(data + 1, data + size);
  velt::Certificate cert;
  if (cert.decode(text.data(), static_cast<int32_t>(text.size()), fuzz::base64Decode, format) !=
      0)
    return 0;
  cert.computeLength();
  for (int form : {velt::kFormatArmoured, velt::kFormatText}) {
    const char* header = "-----BEGIN CERTIFICATE-----\n";
    const char* footer = "\n-----END CERTIFICATE-----\n";
    // 28 and 27 are the lengths of header and footer, line feeds included and the closing zero
    // not. They and the line width 64 must agree with the encode call below, since out gets
    // exactly this much room.
    const int32_t room = cert.encodedLength(form, 28, 27, 64);
    std::vector<uint8_t> out(static_cast<size_t>(room));
    (void)cert.encode(out.data(), form, fuzz::base64Encode, header, footer, 64);
  }
  return 0;
}
