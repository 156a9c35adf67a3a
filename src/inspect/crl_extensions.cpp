/*
 * Decodes the extension values of a CRL and of its entries that have a field of their own in the
 * model, and fills those fields. Both public functions walk a list of extensions, match the dotted
 * OID and hand the value to readValue, which decodes it into a temporary tree and lets a fill
 * function take what is kept. When decoding or filling fails, the field is left as it was, the
 * extension's error gets the reason, and the walk goes on. Extensions with other OIDs are not
 * touched.
 */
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

// A value read, its tree gone: the members fill keeps. The value is read
// as a certificate extension's is (inspectExtensionValue): the full
// profile, spans over its own octets, its tree on the heap.
template <typename T, typename Fill>
void readValue(Extension& e, Fill fill) {
  // The two scopes are declared before tree and so end after it: the tree is destroyed under the
  // same heap setting it was built with. As it is gone on return, fill must not keep pointers into
  // it.
  ElementSpanScope spans(e.der.data(), e.der.size());
  ArenaScope heap(nullptr);
  T tree;
  ConversionError failure;
  // fill runs only on a tree that decoded. Either step describes its failure in the same object,
  // so one text serves both.
  if (!decodeWholeValue(tree, e.der, failure) || !fill(tree, failure)) e.error = valueErrorText(failure);
}

void readIssuingDistributionPoint(Extension& e, Crl& crl) {
  readValue<velt::IssuingDistributionPoint>(
      e, [&crl](velt::IssuingDistributionPoint& tree, ConversionError& failure) {
        // Collected in a local and moved into crl at the end, so a distribution point name that
        // fails leaves no half-filled value behind.
        IssuingDistributionPoint out;
        if (tree.distributionPoint.isPresent() &&
            !distributionPointNameOf(tree.distributionPoint, "distributionPoint.", out.fullName,
                                     out.nameRelativeToCRLIssuer, failure))
          return false;
        // An absent flag counts as false, its default in the standard.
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
  // The tests in the loop take an empty field to mean not yet read, so values left from an earlier
  // call would keep the new ones out.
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
      // Set before the value is read, so a second reason code is passed over even when the first
      // one fails.
      reasonSeen = true;
      readValue<CrlReason>(e, [&entry](CrlReason& tree, ConversionError& failure) {
        // An ENUMERATED of more than a few octets names no reason.
        if (tree.contentLength() < 1 || tree.contentLength() > 4 || tree.toInt() < 0) {
          // Content 01 passes as 1 and 00 C8 as 200, whether or not a reason has that number. FF
          // is -1 and is refused; five octets are refused before toInt is called.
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
          // timeOf reports only success or failure, so the reason is filled in here;
          // generalNamesOf below is given failure to fill itself.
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
        // Only the entry that carries the extension gets the issuer; nothing is passed on to later
        // entries here.
        entry.certificateIssuer = std::move(names);
        return true;
      });
    }
  }
}

}  // namespace velt::inspect
