#include "types/x509/extension_support.h"

#include <limits>

#include "primitives/asn1_bit_string.h"
#include "runtime/asn1_cursor.h"
#include "runtime/decode_context.h"
#include "runtime/decode_diagnostics.h"

namespace velt {

int32_t decodeComplete(Asn1Value& value, const uint8_t* octets, size_t length,
                       DecodeOptions options, DiagnosticScope* diagnostics) {
  if (!octets || length == 0) return kMalformed;
  if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return kMalformed;
  // The element's own extent, from its header: decode reads one element and
  // would leave octets after it unread.
  ParsedHeader header;
  if (!Asn1Cursor(octets, static_cast<int64_t>(length)).peekHeader(&header)) return kMalformed;
  if (header.elementSize() < static_cast<int64_t>(length)) {
    if (diagnostics)
      diagnostics->noteFault(DecodeReason::kTrailingOctets, value, octets + header.elementSize());
    return kMalformed;
  }
  if (header.elementSize() != static_cast<int64_t>(length)) return kMalformed;
  DecodeContext dc = DecodeContext::ofScopes(options);
  dc.diagnostics = diagnostics;
  return value.decode(dc, octets, static_cast<int32_t>(length));
}

namespace {

// The two's-complement value of 1 to 8 content octets.
int64_t signedValue(const uint8_t* octets, int32_t n) {
  uint64_t v = (octets[0] & 0x80) ? ~uint64_t{0} : 0;
  for (int32_t i = 0; i < n; ++i) v = (v << 8) | octets[i];
  return static_cast<int64_t>(v);
}

}  // namespace

bool integerToInt64(const Asn1Integer& value, int64_t* out) {
  const int32_t n = value.contentLength();
  if (n <= 0 || n > 8) return false;
  *out = signedValue(value.contents(), n);
  return true;
}

int32_t BoundedInteger::checkContents(const DecodeContext& /*dc*/) {
  const int32_t n = tag_.length;
  if (n <= 0) return kMalformed;
  const uint8_t* p = readCursor_;
  // The shortest form: no leading 00 before a clear top bit, no leading FF
  // before a set one.
  if (n > 1 && ((p[0] == 0x00 && !(p[1] & 0x80)) || (p[0] == 0xFF && (p[1] & 0x80))))
    return kMalformed;
  if (n > 8) return kMalformed;  // beyond 64 bits, so beyond every range used here
  const int64_t v = signedValue(p, n);
  return v < minimum_ || v > maximum_ ? kMalformed : 0;
}

int64_t BoundedInteger::value() const {
  int64_t v = 0;
  return integerToInt64(*this, &v) ? v : 0;
}

std::unique_ptr<Asn1Value> UninterpretedValue::newValue(Asn1Value* /*context*/) {
  return std::make_unique<Asn1AnyValue>();
}

}  // namespace velt
