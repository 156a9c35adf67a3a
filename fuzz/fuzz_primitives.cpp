// The primitives alone: header parsing, identifier text, time parsing and
// the code-page conversions, each on exactly sized inputs.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "primitives/asn1_object_id.h"
#include "primitives/asn1_string.h"
#include "primitives/asn1_time.h"
#include "primitives/codepage_convert.h"
#include "runtime/asn1_cursor.h"

// Octet 0 picks one of six cases and the rest is the input, so a one-octet run hands its case zero
// octets. Nothing is compared here: the case bodies discard what the calls return, and a run ends
// normally whatever the parsers made of the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const uint8_t selector = data[0];
  std::vector<uint8_t> input(data + 1, data + size);
  const int32_t n = static_cast<int32_t>(input.size());
  switch (selector % 6) {
    case 0: {
      velt::ParsedHeader header;
      (void)velt::Asn1Cursor(input.data(), n).peekHeader(&header);
      break;
    }
    case 1: {
      velt::Asn1ObjectId oid;
      std::string text(input.begin(), input.end());
      // The text goes in as a C string, so a zero octet ends it early: the octets 31 2E 00 32
      // arrive as "1.".
      oid.setText(text.c_str());
      (void)oid.dashedText();
      (void)oid.registryId();
      break;
    }
    case 2:
    case 3: {
      std::unique_ptr<velt::Asn1Time> value;
      // Remainder 2 takes the first type and 3 the second; octet 8, for one, gives 2.
      if (selector % 6 == 2)
        value = std::make_unique<velt::Asn1UtcTime>();
      else
        value = std::make_unique<velt::Asn1GeneralizedTime>();
      value->setContents(input.data(), n);
      // Both calls write to the same tm, so the second starts from whatever the first left in it.
      std::tm tm{};
      (void)value->toTm(&tm, false);
      (void)value->toTm(&tm, true);
      velt::ByteString text;
      value->render(text, 0);
      break;
    }
    case 4:
    case 5: {
      // The two strings that render through a code-page conversion.
      std::unique_ptr<velt::Asn1String> value;
      if (selector % 6 == 4)
        value = std::make_unique<velt::Asn1BMPString>();
      else
        value = std::make_unique<velt::Asn1UTF8String>();
      value->setContents(input.data(), n);
      velt::ByteString text;
      value->render(text, 0);
      break;
    }
  }
  return 0;
}
