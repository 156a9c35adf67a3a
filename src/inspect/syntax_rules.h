// The rules of the certificate syntax that the encoding check applies
// beside DER's (inspect/encoding_check.h): components encoded with their
// DEFAULT value, lists that must hold an element and are empty, components
// the certificate's version does not have, and a second extension of a
// type. Each rule names the type it is about; the walk hands every
// component it passes over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/encoding_check.h"

namespace velt {
class Asn1Sequence;
class Asn1SequenceOf;
class Asn1Value;
}  // namespace velt

namespace velt::inspect {

// Where a component's element lies: the whole element (its explicit
// wrapper included) and the value's own element inside it.
struct ElementPlace {
  const uint8_t* at = nullptr;
  int64_t size = 0;
  const uint8_t* own = nullptr;
  int64_t ownSize = 0;
};

// Where the walk notes what a rule finds: at the component the walk stands
// on (its path).
class DeviationNotes {
 public:
  virtual void note(std::string_view code, const uint8_t* at, std::string message) = 0;
  // note at the element-th element of the list the walk stands on.
  virtual void noteAtElement(std::string_view code, size_t element, const uint8_t* at,
                             std::string message) = 0;
  virtual int64_t offsetOf(const uint8_t* at) const = 0;

 protected:
  ~DeviationNotes() = default;
};

// The composites the rules are about.
enum class Composite : uint8_t {
  kOther,
  kTbsCertificate,
  kExtension,
  kExtensionList,
  kBasicConstraints,
  kGeneralSubtree,
  kPssParameters,
};

class SyntaxRules {
 public:
  explicit SyntaxRules(WalkFindings* findings) : findings_(findings) {}

  // Which of the composites a value of value's class is.
  static Composite classify(const Asn1Sequence& value, bool list);
  // After the walk has checked a present component (a list's element) of
  // parent, a composite of that kind, at index.
  void component(Composite kind, const Asn1Sequence& parent, size_t index, const Asn1Value& child,
                 const ElementPlace& place, DeviationNotes& notes);
  // A list of no element, its element at at.
  void emptyList(const Asn1SequenceOf& list, const uint8_t* at, DeviationNotes& notes);
  // After the last component of a composite of that kind.
  void compositeEnd(Composite kind, DeviationNotes& notes);

 private:
  WalkFindings* findings_;
  // The extensions of the list being walked: their identifiers' octets in
  // the tree (which outlives the walk), sorted when the list ends.
  struct ExtensionType {
    std::string_view id;
    size_t index;
    const uint8_t* at;
  };
  std::vector<ExtensionType> extensionTypes_;
};

}  // namespace velt::inspect
