#include "primitives/asn1_time.h"

namespace velt {

Asn1Time::Asn1Time() { setContentLength(0); }
const char* Asn1Time::render(ByteString& text, int /*indent*/) { return text.c_str(); }
bool Asn1Time::toTm(std::tm*, bool) { return false; }
void Asn1Time::zone() { zoneKnown_ = 1; }

Asn1UtcTime::Asn1UtcTime() { setTagNumber(kTagUtcTime); }
void Asn1UtcTime::format(bool, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
bool Asn1UtcTime::parse(bool, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                        int32_t*) {
  return false;
}

Asn1GeneralizedTime::Asn1GeneralizedTime() { setTagNumber(kTagGeneralizedTime); }
void Asn1GeneralizedTime::format(bool, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                 int32_t) {}
bool Asn1GeneralizedTime::parse(bool, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                                int32_t*, int32_t*) {
  return false;
}

}  // namespace velt
