// The deviations of an inspection: where a certificate the inspection reads
// departs from DER or from the ASN.1 syntax RFC 5280 gives. The vocabulary
// of codes is fixed (the JSON contract lists it as an enum); a log keeps at
// most kDeviationsListedPerCode of each code, so that a certificate of a
// hundred thousand elements with the same departure in each holds a few
// dozen entries and a count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "velt/inspect/model.h"

namespace velt::inspect {

constexpr size_t kDeviationsListedPerCode = 32;

namespace deviation {
// A definite length in more octets than it needs.
constexpr std::string_view kBerLength = "ber-length";
// The indefinite length form (0x80), read as the length 0.
constexpr std::string_view kIndefiniteLength = "indefinite-length";
// A tag number in more identifier octets than it needs.
constexpr std::string_view kBerIdentifier = "ber-identifier";
// A primitive type in constructed form.
constexpr std::string_view kConstructedForm = "constructed-form";
// A component encoded with its DEFAULT value.
constexpr std::string_view kDefaultEncoded = "default-encoded";
// SET OF elements out of the order of their encodings.
constexpr std::string_view kSetOrder = "set-order";
// An empty list where the syntax asks for one element at least.
constexpr std::string_view kEmptySequence = "empty-sequence";
// A second extension of a type.
constexpr std::string_view kDuplicateExtension = "duplicate-extension";
// Components the version does not have (unique identifiers before v2,
// extensions before v3).
constexpr std::string_view kVersionMismatch = "version-mismatch";
// An INTEGER or ENUMERATED in more octets than its value needs.
constexpr std::string_view kNonMinimalInteger = "non-minimal-integer";
// An OBJECT IDENTIFIER arc with a leading 0x80 octet.
constexpr std::string_view kNonMinimalOid = "non-minimal-oid";
// A BOOLEAN TRUE other than 0xFF.
constexpr std::string_view kBooleanEncoding = "boolean-encoding";
// A BIT STRING whose unused bits are not zero, or whose unused-bit count
// is more than 7 or not 0 for an empty string.
constexpr std::string_view kBitStringPadding = "bit-string-padding";
// An IA5String with octets above 0x7F.
constexpr std::string_view kIa5NonAscii = "ia5-non-ascii";
// A PrintableString with characters outside its set.
constexpr std::string_view kPrintableCharset = "printable-charset";
// Another string type's rule broken: NumericString and VisibleString
// characters, UTF-8 that is not well formed, BMPString and UniversalString
// lengths, surrogates and code points beyond U+10FFFF.
constexpr std::string_view kStringCharset = "string-charset";
// A UTCTime or GeneralizedTime not in the form YYMMDDHHMMSSZ /
// YYYYMMDDHHMMSSZ: seconds left out, an offset, a fraction.
constexpr std::string_view kTimeFormat = "time-format";
// A time outside the years 0000 to 9999, written as null.
constexpr std::string_view kTimeRange = "time-range";
// Algorithm parameters of another shape than their syntax, written as
// their octets.
constexpr std::string_view kUnreadableParameters = "unreadable-parameters";
// A known extension whose value does not decode (its error says why).
constexpr std::string_view kExtensionValue = "extension-value";
// Octets after the certificate's element.
constexpr std::string_view kTrailingData = "trailing-data";
}  // namespace deviation

// Collects deviations into a certificate's list, at most
// kDeviationsListedPerCode of each code.
class DeviationLog {
 public:
  explicit DeviationLog(std::vector<Deviation>& out) : out_(out) {}
  DeviationLog(const DeviationLog&) = delete;
  DeviationLog& operator=(const DeviationLog&) = delete;

  // Whether one more of code would still be listed: a caller whose path or
  // message costs work to make asks first, and counts it with add anyway.
  bool listed(std::string_view code) const;
  void add(std::string_view code, std::string path, int64_t offset, std::string message);
  // Sorts the list into input order (stable) and gives the last listed
  // deviation of each code the count of those not listed.
  void finish();

 private:
  struct Tally {
    std::string_view code;
    uint64_t found = 0;
  };
  Tally& tallyOf(std::string_view code);

  std::vector<Deviation>& out_;
  std::vector<Tally> tallies_;  // one per code met: a few at most
};

}  // namespace velt::inspect
