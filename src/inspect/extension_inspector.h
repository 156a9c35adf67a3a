// The value of each known extension decoded through the type library into
// the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "velt/inspect/model.h"
#include "inspect/deviations.h"
#include "inspect/encoding_check.h"
#include "inspect/general_name_inspector.h"

namespace velt {
class DistributionPointName;
class ReasonFlags;
class Asn1Value;
}  // namespace velt

namespace velt {
class DirectoryAttribute;
class Arena;
}

namespace velt::inspect {

// The check of a value's encoding against DER and its syntax
// (inspect/encoding_check.h): where the value's octets stand in the
// certificate (the offset of the extnValue's contents and the path of the
// extnValue), and the log the departures go to.
struct ValueEncodingCheck {
  DeviationLog& log;
  int64_t offset;
  RootPath path;
};

// From e.oid (dotted) and e.der (the extnValue's contents) fills e.value for
// each extension the inspection knows. An unknown extension keeps an empty
// value and no error; a known one whose value does not decode (trailing
// octets included) keeps an empty value, and e.error says why: the code,
// its meaning and where in the value. With a check, the decoded value's
// encoding is checked too. Never throws but std::bad_alloc.
//
// A small value's tree is made in values when given (one arena for the
// small values of a certificate, instead of a heap block per element),
// until that arena holds kSmallValuesRoom; any other on the heap, where
// the elements of a long list die one by one as they are read.
constexpr size_t kSmallValue = 1024;
constexpr size_t kSmallValuesRoom = 256 * 1024;
void inspectExtensionValue(Extension& e, const ValueEncodingCheck* check = nullptr,
                           Arena* values = nullptr);

// A DistributionPointName (of a distribution point, or of a revocation
// list's issuing distribution point) into the member of its alternative;
// where prefixes the paths of a failure ("[2]." for a list's element).
[[nodiscard]] bool distributionPointNameOf(velt::DistributionPointName& name,
                                           const std::string& where,
                                           Rare<GeneralNames>& fullName,
                                           Rare<Name>& nameRelativeToCRLIssuer,
                                           ConversionError& failure);
// The RFC 5280 names of the ReasonFlags bits set.
std::vector<std::string> reasonFlagNames(const velt::ReasonFlags& flags);

// The pieces a reader of other extensions (a revocation list's) shares:
// "<code> <reason> (<message>) at value.<path> (offset n)", the code, the
// reason word and what went wrong, and where in the value (a check after
// the decode has the reason its code gives and the code's meaning); and
// the whole value der decoded into tree, which on failure failure
// locates. The caller sets the profile, spans and arena as
// inspectExtensionValue does.
std::string valueErrorText(const ConversionError& failure);
[[nodiscard]] bool decodeWholeValue(velt::Asn1Value& tree, const Bytes& der,
                                    ConversionError& failure);
// One Attribute {type, values} as the model gives it, each value's der a
// range of the octets that begin at within; false, with *missing the
// value's index, when a value holds nothing.
bool inspectDirectoryAttribute(velt::DirectoryAttribute& attribute, const uint8_t* within,
                               DirectoryAttribute& model, size_t* missing);

// Whether the inspection knows the extension with this dotted identifier.
bool isKnownExtension(const std::string& dottedOid);
// The dotted identifiers of every extension the inspection knows, in the
// order of its table (for tests that must try each).
std::vector<std::string_view> knownExtensions();

}  // namespace velt::inspect
