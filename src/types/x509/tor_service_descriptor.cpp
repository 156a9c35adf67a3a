/*
 * Ties each TorServiceDescriptorHash to its three component rows, none marked optional.
 */
#include "types/x509/tor_service_descriptor.h"

namespace velt {

TorServiceDescriptorHash::TorServiceDescriptorHash() { declareTable(*this); }

}  // namespace velt
