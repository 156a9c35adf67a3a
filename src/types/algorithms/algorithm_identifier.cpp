#include "types/algorithms/algorithm_identifier.h"

#include <cstring>

#include "runtime/arena.h"
#include "runtime/decode_profile.h"

namespace velt {

std::unique_ptr<Asn1Value> AlgorithmParameters::newValue(Asn1Value* context) {
  // Only an OBJECT IDENTIFIER can select parameters; the SEQUENCE hands over
  // the component before the open type, which is "w_type".
  if (!context) return nullptr;
  const auto& algorithm = *static_cast<Asn1ObjectId*>(context);
  if (fullProfileActive() && remaining() > 0)
    return newFullProfileParameters(algorithm, readCursor()[0]);
  return newAlgorithmParameters(algorithm);
}

//   AlgorithmIdentifier ::= SEQUENCE {
//     algorithm   OBJECT IDENTIFIER,
//     parameters  ANY DEFINED BY algorithm OPTIONAL }
// A fresh value holds the identifier 0-0 and no parameters.
AlgorithmIdentifier::AlgorithmIdentifier() {
  attachTable(*this, &parameters_);
}

int32_t AlgorithmIdentifier::presetAlgorithm(const char* dashedText, AlgorithmIdentifier* source) {
  type_.setText(dashedText);
  parameters_.setPresent(false);
  Asn1Value* created = parameters_.makeInner(&type_);
  if (source) {
    if (!created) return kNoFactoryValue;
    // A copy through the source's content encoding; the source was built by
    // this same operation, so its decoding cannot fail in a way that matters.
    (void)created->copyFrom(source);
  }
  computeLength();
  return 0;
}

namespace {

// Algorithm elements the tree accepted, kept whole: a decode depends on
// nothing but the octets (and the profile, so the full profile neither
// reads nor fills the list).
struct AcceptedAlgorithms {
  static constexpr int kEntries = 4;
  static constexpr int32_t kMostOctets = 128;
  uint8_t octets[kEntries][kMostOctets];
  int32_t sizes[kEntries];
  int32_t depths[kEntries];
  int next;
};

thread_local AcceptedAlgorithms tAcceptedAlgorithms;

}  // namespace

bool algorithmElementDecodes(const uint8_t* element, int32_t size, int32_t depth) {
  AcceptedAlgorithms& accepted = tAcceptedAlgorithms;
  const bool remembered = !fullProfileActive();
  if (remembered) {
    for (int i = 0; i < AcceptedAlgorithms::kEntries; ++i)
      if (accepted.sizes[i] == size && accepted.depths[i] == depth &&
          std::memcmp(accepted.octets[i], element, size) == 0)
        return true;
  }
  bool decodes = false;
  {
    Arena arena;
    ArenaScope scope(&arena);
    AlgorithmIdentifier algorithm;
    decodes = algorithm.decodeAtDepth(element, size, depth) == 0;
  }
  if (decodes && remembered && size > 0 && size <= AcceptedAlgorithms::kMostOctets) {
    const int slot = accepted.next;
    std::memcpy(accepted.octets[slot], element, static_cast<size_t>(size));
    accepted.sizes[slot] = size;
    accepted.depths[slot] = depth;
    accepted.next = (slot + 1) % AcceptedAlgorithms::kEntries;
  }
  return decodes;
}

}  // namespace velt
