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
  std::unique_ptr<Asn1Value> newFullProfileValue(Asn1Value* context) override;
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
// for valid identifier content octets: in the shortest form (arcCount 0),
// found by their octets, or else found by the text of their arcCount arcs,
// as the factory finds a decoded identifier.
enum class ParameterShape {
  kAnyElement,  // not in the table: any one element (Asn1AnyValue)
  kNull,        // NULL, length 0
  kRefused,     // no value: present parameters do not decode
  kStructured,  // a parameter type of its own
};
ParameterShape algorithmParameterShape(const uint8_t* octets, int32_t n, int32_t arcCount);

// Walks the present parameters of a kStructured algorithm (its identifier's
// content octets and arcCount, as for algorithmParameterShape), which are
// exactly the octets
// parameters, by the component table of the factory's type for it, as the
// tree decodes them depth levels below the root, with the caller's walk's
// options: kNone, or why the walk refuses them. Nothing else of the
// caller's walk goes out to it, so that the common algorithms' walk keeps
// its state in registers.
[[nodiscard]] WalkRefusal walkStructuredParameters(OctetSpan parameters, OctetSpan algorithm,
                                                   int32_t arcCount, int32_t depth,
                                                   DecodeOptions options);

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
// always are): a NULL; any one element; a parameter type of its own
// (RSASSA-PSS, OAEP, PBES2 ...) by that type's component table. The factory
// gives no value for the DSA entries, so the tree refuses their present
// parameters.
template <>
struct OpenTypeLayout<AlgorithmIdentifier> {
  template <typename Rec>
  VELT_CURSOR_INLINE static bool walkValue(LayoutWalk& walk, Asn1Cursor& rest,
                                           const WalkElement& key, Rec& /*rec*/, int32_t depth) {
    WalkElement parameters;
    switch (algorithmParameterShape(key.contents.data, key.contents.size, key.note)) {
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
      case ParameterShape::kStructured: {
        const WalkRefusal refusal =
            walkStructuredParameters(OctetSpan{rest.data(), static_cast<int32_t>(rest.size())},
                                     key.contents, key.note, depth + 2, walk.options());
        return refusal == WalkRefusal::kNone || walk.refuse(refusal);
      }
      case ParameterShape::kRefused:
        return walk.refuse(WalkRefusal::kMalformed);
    }
    return rest.empty() || walk.refuse(WalkRefusal::kMalformed);
  }
};

}  // namespace velt
