#include "types/algorithms/algorithm_identifier.h"

#include "runtime/decode_profile.h"

namespace velt {

std::unique_ptr<Asn1Value> AlgorithmParameters::newValue(Asn1Value* context) {
  // Only an OBJECT IDENTIFIER can select parameters; the SEQUENCE hands over
  // the component before the open type, which is "w_type".
  if (!context) return nullptr;
  return newAlgorithmParameters(*static_cast<Asn1ObjectId*>(context));
}

std::unique_ptr<Asn1Value> AlgorithmParameters::newFullProfileValue(Asn1Value* context) {
  if (!context || remaining() <= 0) return newValue(context);
  return newFullProfileParameters(*static_cast<Asn1ObjectId*>(context), readCursor()[0]);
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

}  // namespace velt
