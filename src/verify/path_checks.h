// The checks of one candidate path, its signatures aside: validity, basic
// constraints and path length, key usage, extensions, depth, extended key
// usage, the leaf's key usage and the server identity.
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "velt/verify.h"

namespace velt::verify {

// The first fault found, with the index in path (0 the leaf) of the
// certificate at fault in Reason::certificate's place (the caller fills in
// the digest), or none.
struct Fault {
  size_t index = 0;
  std::string code;
  std::string message;
  std::string path;
};

std::optional<Fault> checkPath(const std::vector<const Certificate*>& path,
                               const Options& options, int64_t now);

// RFC 5280 6.1.3 (d) to (f), 6.1.4 (a), (b), (h) to (j), 6.1.5 for the
// path (its anchor last, not processed, as the RFC has it).
std::optional<Fault> checkPolicies(const std::vector<const Certificate*>& path);

// RFC 5280 4.2.1.10's directoryName subtree: base's RDNs begin name's.
bool nameWithin(const velt::inspect::Name& name, const velt::inspect::Name& base);

// The names of certificate (its subject, the subject's emailAddress
// attributes, its subjectAltName) against one issuer's nameConstraints:
// none when they are within, else the fault's code and message.
std::optional<std::pair<std::string, std::string>> nameConstraintFault(
    const Certificate& certificate, const velt::inspect::NameConstraints& constraints);

// The certificate's issuer and subject names are the same (RFC 5280's
// self-issued).
bool selfIssued(const Certificate& certificate);

}  // namespace velt::verify
