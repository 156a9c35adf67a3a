#include "types/x509/netscape_extensions.h"

namespace velt {

const char* netscapeCertTypeBitName(int32_t bit) {
  static const char* const kNames[] = {"sslClient", "sslServer", "smime",   "objectSigning",
                                       "reserved",  "sslCA",     "smimeCA", "objectSigningCA"};
  return bit >= 0 && bit < 8 ? kNames[bit] : nullptr;
}

}  // namespace velt
