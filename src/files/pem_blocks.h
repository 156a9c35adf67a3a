// The armour blocks of a PEM text, found in one pass: every BEGIN line with
// its label, and for each the END line of the same label before the next
// BEGIN line. Every octet of the text is examined a bounded number of times,
// whatever it holds (a BEGIN line without a newline, blocks without END
// lines, lines of dashes), so the split stays linear in the text's size.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace velt::files {

struct PemBlock {
  std::string_view label;
  size_t begin = 0;      // the first "-" of the BEGIN line
  size_t bodyStart = 0;  // just past the dashes that close the BEGIN line
  // The first "-" of the END line; without an END line, the next BEGIN line
  // or the end of the text.
  size_t bodyEnd = 0;
  size_t end = 0;  // just past the END line's closing dashes, or bodyEnd without one
  bool hasEnd = false;
};

// Counts the octets the searches examine, so that a test can check the split
// stays linear; the tool passes none.
struct ScanCounter {
  size_t octets = 0;
};

// Calls visit on every block of text in order, holding no more than two
// blocks at a time (a bundle of millions of BEGIN lines costs no list). END
// lines are looked for only in blocks whose label isReadLabel accepts;
// other blocks get hasEnd false and a body up to the next BEGIN line.
void forEachPemBlock(std::string_view text, const std::function<void(const PemBlock&)>& visit,
                     ScanCounter* counter = nullptr);

// Every block of text in order (forEachPemBlock into a list).
std::vector<PemBlock> splitPem(std::string_view text, ScanCounter* counter = nullptr);

// The labels whose blocks hold one DER certificate (a trusted certificate
// carries extra octets after it, which decoding ignores).
bool isCertificateLabel(std::string_view label);

// The labels of blocks the layer may read: certificates, and the objects
// of files/pki_objects.h it reads or unpacks (requests, CRLs, PKCS #7/CMS,
// OCSP responses).
bool isReadLabel(std::string_view label);

}  // namespace velt::files
