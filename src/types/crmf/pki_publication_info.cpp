/*
 * Turns publication integers into names and hands these lookups to the named integer components.
 */
#include "types/crmf/pki_publication_info.h"

#include <cstddef>

namespace velt {

namespace {

// The index is the INTEGER value, so order matters.
const char* const kActionNames[] = {"dontPublish", "pleasePublish"};
const char* const kMethodNames[] = {"dontCare", "x500", "web", "ldap"};

// N comes from the array, so an added name widens the range by itself.
template <size_t N>
const char* nameOf(const char* const (&names)[N], int32_t value) {
  // For actions N is 2: 1 gives pleasePublish, 2 and -1 give nullptr.
  if (value < 0 || static_cast<size_t>(value) >= N) return nullptr;
  return names[value];
}

}  // namespace

const char* publicationActionName(int32_t value) { return nameOf(kActionNames, value); }
const char* publicationMethodName(int32_t value) { return nameOf(kMethodNames, value); }

SinglePubInfo::SinglePubInfo() : pubMethod(publicationMethodName) { declareTable(*this); }

PKIPublicationInfo::PKIPublicationInfo() : action(publicationActionName) { declareTable(*this); }

}  // namespace velt
