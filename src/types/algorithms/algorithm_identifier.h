// AlgorithmIdentifier and the open type that carries its parameters. The
// parameters factory picks the parameter type from the algorithm's dashed
// identifier text; parameter types hold AlgorithmIdentifiers of their own, so
// the factory is used recursively.
#pragma once

#include <memory>

#include "runtime/asn1_holder.h"
#include "primitives/asn1_scalar.h"
#include "runtime/layout_walk.h"
#include "runtime/type_and_value.h"

namespace velt {

// The parameters of an algorithm: an open type whose value the preceding
// OBJECT IDENTIFIER selects (ANY DEFINED BY algorithm).
class AlgorithmParameters : public Asn1OpenType {
 public:
  AlgorithmParameters() = default;
  // A new, empty parameter value for the identifier in context; none for an
  // algorithm that takes no parameters here (the DSA entries) or when there
  // is no context.
  std::unique_ptr<Asn1Value> newValue(Asn1Value* context) override;
};

// A new, empty parameter value for the algorithm with this dashed text, or
// none; exactly the factory of AlgorithmParameters.
std::unique_ptr<Asn1Value> newAlgorithmParameters(const char* dashedText);
// The same for a decoded identifier, compared without formatting its text
// where its encoding allows (primitives/object_id_key.h).
std::unique_ptr<Asn1Value> newAlgorithmParameters(const Asn1ObjectId& algorithm);

// The full profile's factory (runtime/decode_profile.h), for parameters
// whose first identifier octet is identifier: the factory's value where it
// may take the element; DSA parameters for id-dsa; any one element, its
// class and tag kept, where the factory refuses parameters or its type
// certainly does not take the element.
std::unique_ptr<Asn1Value> newFullProfileParameters(const Asn1ObjectId& algorithm,
                                                    uint8_t identifier);

// What the factory's value for an algorithm accepts as present parameters,
// for identifier content octets that are non-empty and in the shortest form.
enum class ParameterShape {
  kAnyElement,  // not in the table: any one element (Asn1AnyValue)
  kNull,        // NULL, length 0
  kRefused,     // no value: present parameters do not decode
  kStructured,  // a parameter type of its own
};
ParameterShape algorithmParameterShape(const uint8_t* octets, int32_t n);

// Whether an AlgorithmIdentifier decodes the element of size octets at
// element (its header included), as the component depth levels below the
// root of a tree would (the nesting bound counts from the root): for the
// in-place reads, where parameters of a type of their own are not told by
// their headers. Nothing of the decoded value is kept; the last few
// encodings accepted on the thread are remembered with their depth, since
// certificates repeat the same parameters (the signature algorithm twice in
// each).
[[nodiscard]] bool algorithmElementDecodes(const uint8_t* element, int32_t size, int32_t depth);

// The algorithm ("w_type") and its optional parameters ("w_parameters").
class AlgorithmIdentifier : public TypeAndValue {
 public:
  AlgorithmIdentifier();

  // Sets the algorithm from its dashed text and creates its (empty)
  // parameters through the factory. With a source, the parameters become a
  // copy of the whole source identifier (as for MGF1's hash function);
  // kNoFactoryValue when the algorithm takes no parameters.
  [[nodiscard]] int32_t presetAlgorithm(const char* dashedText,
                                        AlgorithmIdentifier* source = nullptr);

  Asn1ObjectId& algorithm() { return type_; }
  AlgorithmParameters& parameters() { return parameters_; }
  const AlgorithmParameters& parameters() const { return parameters_; }

 private:
  template <typename>
  friend struct ComponentTable;
  AlgorithmParameters parameters_;
};

// AlgorithmIdentifier ::= SEQUENCE {
//   algorithm OBJECT IDENTIFIER, parameters ANY DEFINED BY algorithm OPTIONAL }
template <>
struct ComponentTable<AlgorithmIdentifier> {
  static constexpr auto kRows =
      std::make_tuple(Row<&AlgorithmIdentifier::type_>{"w_type"},
                      Row<&AlgorithmIdentifier::parameters_>{"w_parameters", Presence::kOptional});
};

// An algorithm's present parameters are walked in place as the factory's
// value for the algorithm takes them (absent ones, as the table allows,
// always are): a NULL; any one
// element; a parameter type of its own (RSASSA-PSS, OAEP, PBES2 ...), where
// what the tree accepts is not told by headers, is decided by the tree's
// own AlgorithmIdentifier on this one element.
template <>
struct OpenTypeLayout<AlgorithmIdentifier> {
  template <int kDepth, typename Rec>
  static bool walkValue(LayoutWalk& walk, Asn1Cursor& rest, const WalkElement& key,
                        const WalkElement& whole, Rec& /*rec*/) {
    WalkElement parameters;
    switch (algorithmParameterShape(key.contents.data, key.contents.size)) {
      case ParameterShape::kNull:
        if (!layout::readElement(walk, rest, &parameters)) return false;
        if (parameters.identifier != Asn1Null::kIdentifier ||
            !Asn1Null::contentsAccepted(parameters.contents.data, parameters.contents.size,
                                        &parameters.note))
          return walk.refuse(WalkRefusal::kMalformed);
        break;
      case ParameterShape::kAnyElement:
        if (!layout::readElement(walk, rest, &parameters)) return false;
        break;
      case ParameterShape::kStructured:
        return algorithmElementDecodes(whole.start, whole.size(), kDepth) ||
               walk.refuse(WalkRefusal::kMalformed);
      case ParameterShape::kRefused:
        return walk.refuse(WalkRefusal::kOpenType);
    }
    return rest.empty() || walk.refuse(WalkRefusal::kMalformed);
  }
};

}  // namespace velt
