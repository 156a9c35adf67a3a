#include "types/x509/ip_resources.h"

namespace velt {

IpAddressRange::IpAddressRange() { declareTable(*this); }

IpAddressChoice::IpAddressChoice() { declareTable(*this); }

IpAddressFamily::IpAddressFamily() { declareTable(*this); }

AsRange::AsRange() { declareTable(*this); }

AsIdentifierChoice::AsIdentifierChoice() { declareTable(*this); }

AsIdentifiers::AsIdentifiers() { declareTable(*this); }

}  // namespace velt
