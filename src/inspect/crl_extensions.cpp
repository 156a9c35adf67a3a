#include "inspect/crl_extensions.h"

#include <string>
#include <string_view>

#include "inspect/extension_inspector.h"
#include "inspect/general_name_inspector.h"
#include "inspect/inspector.h"
#include "inspect/value_text.h"
#include "runtime/arena.h"
#include "runtime/asn1_errors.h"
#include "runtime/decode_diagnostics.h"
#include "runtime/decode_profile.h"
#include "runtime/element_spans.h"
#include "types/x509/crl.h"
#include "types/x509/extension_support.h"

namespace velt::inspect {
namespace {

constexpr std::string_view kCrlNumber = "2.5.29.20";
constexpr std::string_view kReasonCode = "2.5.29.21";
constexpr std::string_view kInvalidityDate = "2.5.29.24";
constexpr std::string_view kDeltaCrlIndicator = "2.5.29.27";
constexpr std::string_view kIssuingDistributionPoint = "2.5.29.28";
constexpr std::string_view kCertificateIssuer = "2.5.29.29";

// "<code> <reason> (<message>) at value.<path> (offset n)", as a
// certificate extension's error reads.
std::string errorText(const ConversionError& failure) {
  std::string text = std::to_string(failure.code);
  if (!failure.reason.empty()) text += " " + failure.reason;
  text += " (" + (failure.message.empty() ? std::string(codeMeaning(failure.code)) : failure.message) +
          ") at value";
  if (!failure.where.empty()) text += (failure.where[0] == '[' ? "" : ".") + failure.where;
  if (failure.offset >= 0) text += " (offset " + std::to_string(failure.offset) + ")";
  return text;
}

// Decodes the extension's whole value into tree, with the inspection's
// profile and the value's own octets as the spans' input; on failure the
// extension's error says where.
template <typename T>
bool decodeInto(T& tree, Extension& e) {
  DecodeProfileScope profile(DecodeProfile::kFull);
  ElementSpanScope spans(e.der.data(), e.der.size());
  DiagnosticScope diagnostics(e.der.data(), e.der.size());
  const int32_t status = decodeComplete(tree, e.der.data(), e.der.size());
  if (status == 0) return true;
  const DecodeError error = decodeErrorOf(diagnostics.failure(tree, status));
  e.error = errorText({error.code, error.path, error.offset, error.reason, error.message});
  return false;
}

bool fail(Extension& e, const ConversionError& failure) {
  e.error = errorText(failure);
  return false;
}

// A value read, its tree gone: the members the model keeps.
template <typename T, typename Fill>
void readValue(Extension& e, Fill fill) {
  ArenaScope heap(nullptr);
  T tree;
  if (!decodeInto(tree, e)) return;
  ConversionError failure;
  if (!fill(tree, failure)) fail(e, failure);
}

void readIssuingDistributionPoint(Extension& e, Crl& crl) {
  readValue<velt::IssuingDistributionPoint>(
      e, [&crl](velt::IssuingDistributionPoint& tree, ConversionError& failure) {
        IssuingDistributionPoint out;
        if (tree.distributionPoint.isPresent() &&
            !distributionPointNameOf(tree.distributionPoint, "distributionPoint.", out.fullName,
                                     out.nameRelativeToCRLIssuer, failure))
          return false;
        auto flag = [](const Asn1Boolean& b) { return b.isPresent() && b.isTrue(); };
        out.onlyContainsUserCerts = flag(tree.onlyContainsUserCerts);
        out.onlyContainsCACerts = flag(tree.onlyContainsCACerts);
        if (tree.onlySomeReasons.isPresent())
          out.onlySomeReasons = reasonFlagNames(tree.onlySomeReasons);
        out.indirectCRL = flag(tree.indirectCRL);
        out.onlyContainsAttributeCerts = flag(tree.onlyContainsAttributeCerts);
        crl.issuingDistributionPoint = std::move(out);
        return true;
      });
}

}  // namespace

void readListExtensions(Crl& crl) {
  crl.crlNumber.reset();
  crl.deltaCrlIndicator.reset();
  crl.issuingDistributionPoint.reset();
  for (Extension& e : crl.extensions) {
    // The first of each type counts, as the certificate's lookups take it.
    if (e.oid == kCrlNumber && !crl.crlNumber) {
      readValue<Asn1Integer>(e, [&crl](Asn1Integer& tree, ConversionError&) {
        crl.crlNumber = integerOf(tree);
        return true;
      });
    } else if (e.oid == kDeltaCrlIndicator && !crl.deltaCrlIndicator) {
      readValue<Asn1Integer>(e, [&crl](Asn1Integer& tree, ConversionError&) {
        crl.deltaCrlIndicator = integerOf(tree);
        return true;
      });
    } else if (e.oid == kIssuingDistributionPoint && !crl.issuingDistributionPoint) {
      readIssuingDistributionPoint(e, crl);
    }
  }
}

void readEntryExtensions(RevokedEntry& entry) {
  bool reasonSeen = false;
  for (Extension& e : entry.extensions) {
    if (e.oid == kReasonCode && !reasonSeen) {
      reasonSeen = true;
      readValue<CrlReason>(e, [&entry](CrlReason& tree, ConversionError& failure) {
        // An ENUMERATED of more than a few octets names no reason.
        if (tree.contentLength() < 1 || tree.contentLength() > 4 || tree.toInt() < 0) {
          failure.code = kMalformed;
          failure.reason = "bad-value";
          failure.message = "no CRLReason value";
          return false;
        }
        entry.reasonCode = tree.toInt();
        return true;
      });
    } else if (e.oid == kInvalidityDate && !entry.invalidityDate) {
      readValue<InvalidityDate>(e, [&entry](InvalidityDate& tree, ConversionError& failure) {
        Time time;
        if (!timeOf(tree, time)) {
          failure.code = kMalformed;
          failure.reason = "bad-value";
          failure.message = "no GeneralizedTime";
          return false;
        }
        entry.invalidityDate = std::move(time);
        return true;
      });
    } else if (e.oid == kCertificateIssuer && !entry.certificateIssuer) {
      readValue<CertificateIssuer>(e, [&entry](CertificateIssuer& tree, ConversionError& failure) {
        GeneralNames names;
        if (!generalNamesOf(tree, names, failure)) return false;
        entry.certificateIssuer = std::move(names);
        return true;
      });
    }
  }
}

}  // namespace velt::inspect
