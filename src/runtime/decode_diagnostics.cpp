#include "runtime/decode_diagnostics.h"

#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"

namespace velt {

thread_local DiagnosticScope* DiagnosticScope::tActive VELT_FAST_TLS = nullptr;

DiagnosticScope::DiagnosticScope(const uint8_t* input, size_t length)
    : input_(input), length_(length), former_(tActive) {
  tActive = this;
}

DiagnosticScope::~DiagnosticScope() { tActive = former_; }

namespace {

// The name of child among the components of a composite value, or nullptr
// when it is none of them.
const char* componentName(const ComponentList& list, const Asn1Value& child) {
  for (size_t i = 0; i < list.components.size(); ++i)
    if (list.components[i] == &child) return i < list.names.size() ? list.names[i] : "";
  return nullptr;
}

// Whether an optional child is absent at an element with this first
// identifier octet because its own tag (the wrapper's, when explicit) is
// another.
bool absentByTag(const Asn1Value& child, uint8_t identifier) {
  if (child.isExplicit()) {
    const Asn1Tag& wrapper = child.outerTag();
    return identifierRulesOut(identifier, wrapper.bits, wrapper.number, false);
  }
  return valueRulesOut(child, identifier);
}

}  // namespace

void DiagnosticScope::noteChildFailure(const Asn1Value& parent, const Asn1Value& child,
                                       const uint8_t* at, int32_t status) {
  // A note continues when the element now failing is the one the last
  // segment lay in; any other note is a former failure that was taken as an
  // absent optional component, and this failure starts again, unless
  //  - this is an optional component whose tag is not the element's: it is
  //    absent, which explains nothing;
  //  - the former note is of a component of the same parent at the same
  //    element, taken as absent: it tells why the element was not taken
  //    there, which the component now failing on its tag does not.
  if (outermost_ != &child) {
    if (child.isOptional() && at < input_ + length_ && absentByTag(child, *at)) return;
    if (outermost_ == &parent && outermostAt_ == at) return;
    segments_.clear();
    code_ = status;
    offset_ = -1;
    if (at >= input_ && at <= input_ + length_) offset_ = at - input_;
  }
  outermost_ = &parent;
  outermostAt_ = at;
  // An open type's value and a holder's inner value have no name of their
  // own: the holder is named by its parent.
  if (parent.isHolder()) {
    if (!parent.isChoice()) return;
    if (const auto* deferred = dynamic_cast<const Asn1DeferredChoice*>(&parent)) {
      if (const char* name = deferred->chosenName()) segments_.push_back(Segment{name, 0});
      return;
    }
    const char* name = componentName(static_cast<const Asn1Choice&>(parent).componentList(), child);
    if (name) segments_.push_back(Segment{name, 0});
    return;
  }
  // Only on a failure, so the cost of finding the kind of parent is paid
  // only then. A list's failing element is not appended yet: its index is
  // the count so far.
  if (const auto* list = dynamic_cast<const Asn1SequenceOf*>(&parent)) {
    segments_.push_back(Segment{nullptr, list->decodedCount()});
    return;
  }
  if (const auto* sequence = dynamic_cast<const Asn1Sequence*>(&parent)) {
    const char* name = componentName(sequence->componentList(), child);
    if (name) segments_.push_back(Segment{name, 0});
  }
}

DecodeFailure DiagnosticScope::failure(const Asn1Value& root, int32_t code) const {
  DecodeFailure out;
  if (outermost_ != &root) {
    out.code = code;
    out.offset = 0;
    return out;
  }
  out.code = code_;
  out.offset = offset_;
  for (size_t i = segments_.size(); i-- > 0;) {
    const Segment& s = segments_[i];
    if (s.name) {
      if (!out.path.empty()) out.path += '.';
      out.path += s.name;
    } else {
      out.path += '[';
      out.path += std::to_string(s.index);
      out.path += ']';
    }
  }
  return out;
}

}  // namespace velt
