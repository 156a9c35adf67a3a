// The linter's public C++ interface: a certificate of the inspection model
// (velt/inspect/model.h) judged by named lints from RFC 5280 and the RFCs it
// cites, the CA/Browser Forum Baseline Requirements for TLS server
// certificates, and the community's checks.
//
// The linter has no dependency of its own: whether a certificate's
// signature verifies with its own key (what makes it self-signed), and the
// arithmetic some key lints need, are questions the caller answers through
// SignatureCheck; without one, a certificate whose issuer equals its
// subject is self-signed when its authority key identifier is absent or
// equals its subject key identifier, and the arithmetic's lints answer NA.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "velt/inspect/crl.h"
#include "velt/inspect/model.h"
#include "velt/inspect/ocsp.h"
#include "velt/lint/export.h"

namespace velt::lint {

// A lint's answer. A failing lint answers the severity its name's prefix
// gives (e_ error, w_ warn, n_ notice).
enum class Result : uint8_t { kPass, kNA, kNE, kNotice, kWarn, kError, kFatal };

// "pass", "NA", "NE", "notice", "warn", "error", "fatal".
VELT_LINT_API const char* resultName(Result result);

enum class Family : uint8_t { kRfc, kCabfBr, kCommunity };

// "rfc", "cabf_br", "community".
VELT_LINT_API const char* familyName(Family family);

// One lint's answer on one certificate: details in words (for a pass
// usually empty), and where a component is at fault its component path (as
// the inspection writes paths) and its byte offset in the certificate, -1
// when unknown; a component inside an extension has the offset of the
// Extension element when no nearer one is known.
struct Finding {
  Result result = Result::kPass;
  std::string details;
  std::string path;
  int64_t offset = -1;
};

// A lint's row of the table: its name, family, the source and citation of
// its requirement, the dates between which it is in force (notBefore on or
// after effective and before ineffective; "" for no bound), and what it
// checks.
struct LintInfo {
  std::string_view name;
  Family family;
  std::string_view source;
  std::string_view citation;
  std::string_view effective;
  std::string_view ineffective;
  std::string_view description;
};

// What the linter leaves to the caller's cryptographic library: whether a
// certificate's signature verifies with the public key it carries (asked
// only of certificates whose issuer and subject are the same octets, and
// only when a lint chosen needs the answer), and arithmetic on public keys,
// to which a check that cannot tell answers kUnknown (the default).
enum class KeyAnswer : uint8_t { kYes, kNo, kUnknown };

class VELT_LINT_API SignatureCheck {
 public:
  virtual ~SignatureCheck() = default;
  virtual bool verifiesWithOwnKey(const velt::inspect::Certificate& certificate) const = 0;
  // Whether Fermat's method factors an RSA modulus (its magnitude,
  // big-endian) within rounds steps up from its square root: whether its
  // two primes lie that close together.
  virtual KeyAnswer fermatFactors(const std::vector<uint8_t>& /*modulus*/, int /*rounds*/) const {
    return KeyAnswer::kUnknown;
  }
  // Whether a DSA public key y lies in the subgroup of order q: y^q mod p
  // is 1.
  virtual KeyAnswer dsaKeyInSubgroup(const velt::inspect::DsaParameters& /*domain*/,
                                     const velt::inspect::Integer& /*y*/) const {
    return KeyAnswer::kUnknown;
  }
};

// Every lint written, in name order.
VELT_LINT_API const std::vector<LintInfo>& lints();

// The lints chosen: by name (include: only those; exclude: not those) and
// by family (none given: every family). Names and families are checked
// first: false with the unknown one in unknown.
struct Selection {
  std::vector<std::string> include;
  std::vector<std::string> exclude;
  std::vector<std::string> families;
};
VELT_LINT_API bool select(const Selection& selection, std::vector<size_t>& chosen, std::string& unknown);

// The chosen lints' answers on certificate, in the order of chosen (indexes
// of lints()). signatures may be nullptr.
VELT_LINT_API std::vector<Finding> lint(const velt::inspect::Certificate& certificate,
                                        const std::vector<size_t>& chosen, const SignatureCheck* signatures);

// Each kind of object the linter judges has a table of its own: a
// certificate's lints (lints() above) never run on a list or a response,
// nor theirs on a certificate.
//
// Revocation lists (velt/inspect/crl.h): every list lint written in name
// order, the selection as select() makes it (indexes of crlLints()), and
// the chosen lints' answers on a list. A lint's dates are compared with the list's thisUpdate; the
// Baseline Requirements' list lints apply to every list.
VELT_LINT_API const std::vector<LintInfo>& crlLints();
VELT_LINT_API bool selectCrlLints(const Selection& selection, std::vector<size_t>& chosen,
                                  std::string& unknown);
VELT_LINT_API std::vector<Finding> lintCrl(const velt::inspect::Crl& crl,
                                           const std::vector<size_t>& chosen);

// OCSP responses (velt/inspect/ocsp.h), in the same shape: their lints, the
// selection (indexes of ocspLints()) and their answers, in force by the
// response's producedAt; NA on a response without the basic members.
VELT_LINT_API const std::vector<LintInfo>& ocspLints();
VELT_LINT_API bool selectOcspLints(const Selection& selection, std::vector<size_t>& chosen,
                                   std::string& unknown);
VELT_LINT_API std::vector<Finding> lintOcsp(const velt::inspect::OcspResponse& response,
                                            const std::vector<size_t>& chosen);

// The kinds of object, each with its table, for a caller that goes through
// them all: the table and the selection of a kind.
enum class Kind : uint8_t { kCertificate, kCrl, kOcsp };
constexpr Kind kKinds[] = {Kind::kCertificate, Kind::kCrl, Kind::kOcsp};
// "certificate", "crl", "ocsp".
VELT_LINT_API const char* kindName(Kind kind);
VELT_LINT_API const std::vector<LintInfo>& lintsOf(Kind kind);
VELT_LINT_API bool selectOf(Kind kind, const Selection& selection, std::vector<size_t>& chosen,
                            std::string& unknown);

}  // namespace velt::lint
