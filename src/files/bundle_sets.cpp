/*
 * Decodes the message once while a span scope is open, then turns the elements of both sets into
 * plain offsets and sizes. The visitor runs only after the decoded tree is gone. A refusal is
 * returned as text before any visit.
 */
#include "files/bundle_sets.h"

#include <vector>

#include "runtime/arena.h"
#include "runtime/element_spans.h"
#include "types/cms/signed_data.h"

namespace velt::files {
namespace {

constexpr uint8_t kSequence = 0x30;

// Each element of set, where its span lies within der.
void collect(const UninterpretedSet& set, const uint8_t* der, PkiObject object,
             std::vector<BundleElement>& out) {
  if (!set.isPresent()) return;
  const ElementSpanScope* spans = ElementSpanScope::active();
  for (size_t i = 0; i < set.count(); ++i) {
    const Asn1Value* element = set.at(i)->inner();
    const ElementSpan span = element && spans ? spans->spanOf(*element) : ElementSpan{};
    // Skipped elements leave no entry, so a message whose elements all lack a span ends as
    // kEmptyBundle. Past this check the first octet can be read.
    if (span.empty()) continue;
    BundleElement entry;
    entry.offset = static_cast<size_t>(span.data - der);
    entry.size = span.size;
    entry.object = object;
    entry.x509 = span.data[0] == kSequence;
    out.push_back(entry);
  }
}

}  // namespace

// The caller recognises this refusal by comparing pointers, so return this very constant, not an
// equal text.
const char* const kEmptyBundle = "with no certificate or CRL in it";

const char* forEachBundleElement(const uint8_t* der, size_t length,
                                 const std::function<void(const BundleElement&)>& visit) {
  std::vector<BundleElement> elements;
  {
    // The tree (a holder per element) lives in an arena that dies with it.
    Arena arena;
    ArenaScope arenaScope(&arena);
    // collect reaches this scope through active(), so it must stay open across both calls.
    ElementSpanScope spans(der, length);
    SignedDataContentInfo message;
    if (decodeComplete(message, der, length) != 0) return "that does not decode as signed data";
    if (!message.contentType.equalsText(kOidSignedData)) return "of another content type than signed data";
    collect(message.content.certificates, der, PkiObject::kNone, elements);
    collect(message.content.crls, der, PkiObject::kCrl, elements);
  }
  if (elements.empty()) return kEmptyBundle;
  for (const BundleElement& element : elements) visit(element);
  return nullptr;
}

}  // namespace velt::files
