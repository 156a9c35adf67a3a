/*
 * Writes one extension as indented text: a heading with its index, identifier and criticality,
 * then its decoded value below. appendExtension is the entry point; it visits the value variant,
 * and overload resolution picks the appendValue for the type held. The overloads share small
 * helpers for names, word lists and optional numbers, and write to the caller's TextLayout at the
 * depth they are given. Values that failed to decode, or that the inspection does not know, appear
 * as raw octets instead.
 */
#include "velt/extension_text.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "inspect/value_text.h"
#include "velt/certificate_text.h"
#include "velt/general_name_text.h"

namespace velt_tool {
namespace {

namespace model = velt::inspect;

// Keeps an absent number apart from zero: a path length of 0 reads "0", a missing one "none".
std::string optionalNumber(const std::optional<int64_t>& n) {
  return n ? std::to_string(*n) : "none";
}

// One line per name; an empty list writes nothing, so a heading written by the caller then stands
// alone.
void appendNames(TextLayout& out, int depth, const model::GeneralNames& names) {
  for (const model::GeneralName& name : names) out.line(depth, generalNameText(name));
}

// The overloads from here on are what appendExtension's visit chooses from. A new alternative of
// the value variant needs one of its own, or that visit does not compile.
void appendValue(TextLayout& out, int d, const model::AltNames& v) { appendNames(out, d, v.names); }

void appendValue(TextLayout& out, int d, const model::ExtendedKeyUsage& v) {
  for (const model::NamedOid& purpose : v.purposes) out.line(d, oidText(purpose));
}

void appendValue(TextLayout& out, int d, const model::SubjectKeyIdentifier& v) {
  // Up to 20 octets, the length of a SHA-1 hash, stay on one line; a longer identifier is broken
  // over several.
  if (v.keyIdentifier.size() <= 20)
    out.line(d, colonHex(v.keyIdentifier));
  else
    out.hexLines(d, v.keyIdentifier);
}

void appendValue(TextLayout& out, int d, const model::AuthorityKeyIdentifier& v) {
  if (v.keyIdentifier) out.field(d, "key identifier", fieldHex(*v.keyIdentifier));
  if (v.authorityCertIssuer) {
    out.field(d, "issuer", "");
    appendNames(out, d + 1, *v.authorityCertIssuer);
  }
  if (v.authorityCertSerialNumber)
    out.field(d, "serial number", integerText(*v.authorityCertSerialNumber));
  // The three members are optional; this line keeps an extension that holds none of them from
  // showing as a bare heading.
  if (!v.keyIdentifier && !v.authorityCertIssuer && !v.authorityCertSerialNumber)
    out.line(d, "(empty)");
}

void appendValue(TextLayout& out, int d, const model::BasicConstraints& v) {
  out.field(d, "CA", v.cA ? "TRUE" : "FALSE");
  out.field(d, "path length", optionalNumber(v.pathLenConstraint));
}

// Words joined by ", " in lines that end before the column limit.
void appendWords(TextLayout& out, int d, const std::vector<std::string>& words) {
  constexpr size_t kLineLimit = 78;
  if (words.empty()) {
    out.line(d, "(none)");
    return;
  }
  std::string line;
  for (size_t i = 0; i < words.size(); ++i) {
    // The comma belongs to the word before it, so it counts towards the width and does not start a
    // line.
    const std::string word = words[i] + (i + 1 < words.size() ? "," : "");
    // The width is two columns per depth, the line so far, a space and the new word. At depth 2
    // with 60 characters written, a word of 13 gives 4 + 60 + 1 + 13 = 78 and still fits; one of
    // 14 starts a new line. The test for an empty line lets a word longer than the limit stand
    // alone without a blank line before it.
    if (!line.empty() && 2 * static_cast<size_t>(d) + line.size() + 1 + word.size() > kLineLimit) {
      out.line(d, line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // The loop writes a line when the next word does not fit, so the last one is still pending here.
  out.line(d, line);
}

void appendValue(TextLayout& out, int d, const model::KeyUsage& v) {
  // The names arrive already decoded; the raw bits are read just for positions that have no name.
  // If bit 9 is set as well, "bit 9" follows the names, and with nothing set appendWords writes
  // "(none)".
  std::vector<std::string> words = v.names;
  // Bits beyond the named ones (9 and up) have no name.
  for (int bit = 9; bit < 32; ++bit)
    if (v.bits & (uint32_t{1} << bit)) words.push_back("bit " + std::to_string(bit));
  appendWords(out, d, words);
}

void appendValue(TextLayout& out, int d, const model::DistributionPoints& v) {
  for (size_t i = 0; i < v.points.size(); ++i) {
    const model::DistributionPoint& p = v.points[i];
    // Points are counted from 1 here, unlike the extension's own index, which starts at 0.
    out.line(d, "point " + std::to_string(i + 1));
    if (p.fullName) {
      out.field(d + 1, "full name", "");
      appendNames(out, d + 2, *p.fullName);
    }
    if (p.nameRelativeToCRLIssuer)
      out.field(d + 1, "relative name", shown(p.nameRelativeToCRLIssuer->rfc4514));
    if (p.reasons) {
      std::string text;
      for (const std::string& reason : *p.reasons) text += (text.empty() ? "" : ", ") + reason;
      // A reasons field that is present but names nothing shows "(none)"; an absent one gets no
      // line at all.
      out.field(d + 1, "reasons", text.empty() ? "(none)" : text);
    }
    if (p.cRLIssuer) {
      out.field(d + 1, "CRL issuer", "");
      appendNames(out, d + 2, *p.cRLIssuer);
    }
  }
}

void appendValue(TextLayout& out, int d, const model::InformationAccess& v) {
  // The method's name is the label, or its dotted identifier when it has no name.
  for (const model::AccessDescription& a : v.descriptions)
    out.field(d, a.method.name.empty() ? a.method.oid : a.method.name,
              generalNameText(a.location));
}

void appendValue(TextLayout& out, int d, const model::CertificatePolicies& v) {
  for (const model::PolicyInformation& policy : v.policies) {
    out.line(d, "policy " + oidText(policy.oid, policy.name));
    for (const model::PolicyQualifier& q : policy.qualifiers) {
      // A qualifier is shown in one of three forms: a CPS text, a user notice, or, for any other
      // kind, its identifier with the DER in hex where there is one.
      if (q.cps) {
        out.field(d + 1, "CPS", shown(*q.cps));
      } else if (q.userNotice) {
        const model::UserNotice& notice = *q.userNotice;
        out.field(d + 1, "user notice", "");
        if (notice.organization) out.field(d + 2, "organization", shown(*notice.organization));
        // The numbers are optional in effect: an empty list gets no line, and 1, 2 and 5 read "1,
        // 2, 5".
        if (!notice.noticeNumbers.empty()) {
          std::string numbers;
          for (int64_t n : notice.noticeNumbers)
            numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
          out.field(d + 2, "notice numbers", numbers);
        }
        if (notice.explicitText) out.field(d + 2, "explicit text", shown(*notice.explicitText));
      } else {
        out.field(d + 1, "qualifier " + q.oid, q.der ? fieldHex(*q.der) : "");
      }
    }
  }
}

void appendValue(TextLayout& out, int d, const model::PolicyMappings& v) {
  // The issuer's policy stands on the left and the subject's equivalent on the right; swapping
  // them would reverse the meaning.
  for (const model::PolicyMapping& m : v.mappings)
    out.line(d, m.issuerDomainPolicy + " -> " + m.subjectDomainPolicy);
}

void appendValue(TextLayout& out, int d, const model::PolicyConstraints& v) {
  // Both lines are written even when a member is absent, so "none" tells a missing constraint from
  // one of 0, which applies at once.
  out.field(d, "require explicit policy", optionalNumber(v.requireExplicitPolicy));
  out.field(d, "inhibit policy mapping", optionalNumber(v.inhibitPolicyMapping));
}

void appendValue(TextLayout& out, int d, const model::InhibitAnyPolicy& v) {
  out.field(d, "skip certificates", std::to_string(v.skipCerts));
}

void appendSubtrees(TextLayout& out, int d, const char* label,
                    const std::optional<std::vector<model::GeneralSubtree>>& trees) {
  // An absent list leaves no trace, while one that is present but empty still shows its label.
  if (!trees) return;
  out.field(d, label, "");
  for (const model::GeneralSubtree& tree : *trees) {
    std::string text = generalNameText(tree.base);
    // The bounds are left out in the usual case, minimum 0 and no maximum. A minimum of 1 alone
    // reads "(minimum 1, maximum none)", and a maximum of 3 alone "(minimum 0, maximum 3)".
    if (tree.minimum != 0 || tree.maximum)
      text += " (minimum " + std::to_string(tree.minimum) + ", maximum " +
              optionalNumber(tree.maximum) + ")";
    out.line(d + 1, text);
  }
}

void appendValue(TextLayout& out, int d, const model::NameConstraints& v) {
  appendSubtrees(out, d, "permitted", v.permitted);
  appendSubtrees(out, d, "excluded", v.excluded);
}

void appendValue(TextLayout& out, int d, const model::PrivateKeyUsagePeriod& v) {
  // Either end of the period may be missing, and a missing one is left out.
  if (v.notBefore) out.field(d, "not before", utcText(*v.notBefore));
  if (v.notAfter) out.field(d, "not after", utcText(*v.notAfter));
}

// "2025-01-01 12:00:00.250 UTC": milliseconds since 1970, as the list holds them.
std::string timestampText(uint64_t milliseconds) {
  model::Time time;
  // 1735732800250 splits into 1735732800 seconds, which is 2025-01-01 12:00:00, and a remainder of
  // 250.
  time.unixSeconds = static_cast<int64_t>(milliseconds / 1000);
  std::string fraction = std::to_string(milliseconds % 1000);
  // Padded to three digits because the fraction is read as decimals: a remainder of 7 has to
  // become "007", as ".7" would mean 700 milliseconds. The remainder is at most 999, so the
  // subtraction cannot go below zero.
  time.fraction = std::string(3 - fraction.size(), '0') + fraction;
  time.generalized = true;
  return utcText(time);
}

void appendValue(TextLayout& out, int d, const model::SignedCertificateTimestamps& v) {
  for (size_t i = 0; i < v.timestamps.size(); ++i) {
    const model::SignedCertificateTimestamp& t = v.timestamps[i];
    out.line(d, "timestamp " + std::to_string(i + 1));
    // The encoded number is one less than the version's name: 0 stands for v1.
    out.field(d + 1, "version", t.version == 0 ? "v1 (0)" : std::to_string(t.version));
    out.field(d + 1, "log id", fieldHex(t.logId));
    out.field(d + 1, "time", timestampText(t.timestampMilliseconds));
    out.field(d + 1, "algorithms", t.hashAlgorithm + " with " + t.signatureAlgorithm);
    out.field(d + 1, "signature", "");
    out.hexLines(d + 2, t.signature);
  }
}

void appendValue(TextLayout& out, int d, const model::PrecertificatePoison&) {
  out.line(d, "NULL (a precertificate, not for use)");
}

void appendValue(TextLayout& out, int d, const model::TlsFeature& v) {
  std::string text;
  // Features keep their encoded order, and one without a name here is shown as its bare number: 5,
  // 17 and 9 read "status_request (5), status_request_v2 (17), 9".
  for (int64_t feature : v.features) {
    text += text.empty() ? "" : ", ";
    // RFC 6066 and RFC 6961 name the features certificates demand.
    text += feature == 5 ? "status_request (5)"
                         : feature == 17 ? "status_request_v2 (17)" : std::to_string(feature);
  }
  out.line(d, text.empty() ? "(none)" : text);
}

// The certificate type bits 0 to 7 as openssl words them.
void appendValue(TextLayout& out, int d, const model::NetscapeCertType& v) {
  // The position in the table is the bit number, so the order must not change. Bits 0 and 6 give
  // "SSL Client, S/MIME CA"; bits from 8 up lie outside the table and are shown by number.
  static const char* const kWords[] = {"SSL Client", "SSL Server", "S/MIME", "Object Signing",
                                       "Unused",     "SSL CA",     "S/MIME CA",
                                       "Object Signing CA"};
  std::vector<std::string> words;
  for (int bit = 0; bit < 32; ++bit)
    if (v.bits & (uint32_t{1} << bit))
      words.push_back(bit < 8 ? kWords[bit] : "bit " + std::to_string(bit));
  appendWords(out, d, words);
}

void appendValue(TextLayout& out, int d, const model::NetscapeComment& v) {
  out.line(d, shown(v.text));
}

void appendValue(TextLayout& out, int d, const model::OcspNoCheck&) {
  out.line(d, "NULL (the responder's certificate is not checked for revocation)");
}

void appendValue(TextLayout& out, int d, const model::CertificateTemplate& v) {
  out.field(d, "template", oidText(v.templateId));
  out.field(d, "major version", std::to_string(v.majorVersion));
  // The optional is rebuilt as the type optionalNumber takes; an absent minor version stays absent
  // and reads "none".
  out.field(d, "minor version", optionalNumber(v.minorVersion ? std::optional<int64_t>(*v.minorVersion) : std::nullopt));
}

void appendValue(TextLayout& out, int d, const model::CertificateTemplateName& v) {
  out.line(d, shown(v.name));
}

void appendValue(TextLayout& out, int d, const model::SmimeCapabilities& v) {
  if (v.capabilities.empty()) out.line(d, "(none)");
  for (const model::SmimeCapability& c : v.capabilities) {
    out.line(d, oidText(c.capability));
    // Parameters are not interpreted: their form depends on the capability, so they are shown in
    // hex.
    if (c.parameters) out.field(d + 1, "parameters", fieldHex(*c.parameters));
  }
}

// The type held decides the form, as the variant carries no other mark: a bare int64_t is a
// retention period in years, and a list of identifiers holds statement types.
void appendStatementInfo(TextLayout& out, int d, const model::QcStatement::Info& info) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, model::QcStatement::Semantics>) {
          // An empty identifier means that the statement gives no semantics, perhaps just
          // registration authorities.
          if (!v.identifier.oid.empty()) out.field(d, "semantics", oidText(v.identifier));
          if (v.nameRegistrationAuthorities) {
            out.field(d, "registration authorities", "");
            appendNames(out, d + 1, *v.nameRegistrationAuthorities);
          }
        } else if constexpr (std::is_same_v<T, model::QcStatement::LimitValue>) {
          // Amount and exponent are shown as encoded, not multiplied out, so a large exponent
          // cannot overflow: 5 and 3 with EUR read "5 * 10^3 EUR".
          out.field(d, "limit", std::to_string(v.amount) + " * 10^" + std::to_string(v.exponent) +
                                    " " + shown(v.currency));
        } else if constexpr (std::is_same_v<T, int64_t>) {
          out.field(d, "retention period", std::to_string(v) + " years");
        } else if constexpr (std::is_same_v<T, std::vector<model::QcStatement::PdsLocation>>) {
          for (const model::QcStatement::PdsLocation& location : v)
            out.field(d, "PDS (" + shown(location.language) + ")", shown(location.url));
        } else if constexpr (std::is_same_v<T, std::vector<model::NamedOid>>) {
          for (const model::NamedOid& type : v) out.field(d, "type", oidText(type));
        } else {
          // Takes whatever alternative is left, which must be octets that fieldHex accepts. An
          // alternative of another type needs its own branch above.
          out.field(d, "information", fieldHex(v));
        }
      },
      info);
}

void appendValue(TextLayout& out, int d, const model::QcStatements& v) {
  if (v.statements.empty()) out.line(d, "(none)");
  for (const model::QcStatement& statement : v.statements) {
    out.line(d, oidText(statement.id));
    // A statement without further information is shown by its identifier alone.
    if (statement.info) appendStatementInfo(out, d + 1, *statement.info);
  }
}

// "IPv4", "IPv6 (Unicast)", "AFI 3": the family as openssl names it.
std::string familyText(const model::IpAddressFamily& family) {
  std::string text = family.afi == 1   ? "IPv4"
                     : family.afi == 2 ? "IPv6"
                                       : "AFI " + std::to_string(family.afi);
  static const char* const kSafiNames[] = {nullptr, "Unicast", "Multicast", "Unicast/Multicast",
                                           "MPLS"};
  // The range test keeps the null entry at 0 from being read. A negative value means the family
  // has no SAFI and adds nothing; 0 and values above 4 are shown by number. AFI 1 with SAFI 2
  // reads "IPv4 (Multicast)", with SAFI 128 "IPv4 (SAFI 128)".
  if (family.safi >= 1 && family.safi <= 4)
    text += std::string(" (") + kSafiNames[family.safi] + ")";
  else if (family.safi >= 0)
    text += " (SAFI " + std::to_string(family.safi) + ")";
  return text;
}

void appendValue(TextLayout& out, int d, const model::IpAddressBlocks& v) {
  if (v.families.empty()) out.line(d, "(none)");
  for (const model::IpAddressFamily& family : v.families) {
    // An inheriting family takes its addresses from the issuer, so there is no list to show.
    if (family.inherit) {
      out.field(d, familyText(family), "inherit");
      continue;
    }
    out.field(d, familyText(family), "");
    for (const std::string& address : family.addresses) out.line(d + 1, address);
  }
}

void appendAsChoice(TextLayout& out, int d, const char* label,
                    const std::optional<model::AsIdentifierChoice>& choice) {
  if (!choice) return;
  if (choice->inherit) {
    out.field(d, label, "inherit");
    return;
  }
  out.field(d, label, "");
  // A range shows both ends, as "64496-64511"; for a single number max is not consulted.
  for (const model::AsIdRange& id : choice->ids)
    out.line(d + 1, id.range ? std::to_string(id.min) + "-" + std::to_string(id.max)
                             : std::to_string(id.min));
}

void appendValue(TextLayout& out, int d, const model::AsIdentifiers& v) {
  appendAsChoice(out, d, "Autonomous System Numbers", v.asnum);
  appendAsChoice(out, d, "Routing Domain Identifiers", v.rdi);
  // Both members are optional, so an extension with neither still gets a line.
  if (!v.asnum && !v.rdi) out.line(d, "(empty)");
}

// Each attribute with its values as a name's attributes are shown: a
// string's text and type, any other value as "#hex (TYPE)".
void appendValue(TextLayout& out, int d, const model::SubjectDirectoryAttributes& v) {
  for (const model::DirectoryAttribute& attribute : v.attributes) {
    out.line(d, oidText(attribute.type));
    for (const model::DirectoryAttributeValue& value : attribute.values) {
      // value.der is an offset and a size within v.der, not octets of its own, so it has meaning
      // only together with the attribute list that holds it.
      const std::string text =
          value.text ? shown(*value.text)
                     : "#" + velt::inspect::hexText(v.der.data() + value.der.offset, value.der.size);
      out.line(d + 1, text + " (" + std::string(value.type) + ")");
    }
  }
}

// Each onion service's URI, then its key's hash and the hash's algorithm.
void appendValue(TextLayout& out, int d, const model::TorServiceDescriptors& v) {
  for (const model::TorServiceDescriptors::Hash& hash : v.hashes) {
    out.line(d, shown(hash.onionUri));
    appendAlgorithm(out, d + 1, "algorithm", hash.algorithm);
    // The bit count is shown as stored beside the hash, not worked out from the hash's length.
    out.field(d + 1, "key hash", fieldHex(hash.subjectPublicKeyHash) + " (" +
                                     std::to_string(hash.hashBits) + " bits)");
  }
}

}  // namespace

// Writes the heading at the given depth and everything else one deeper. The index is the caller's
// and is shown as given, counted from 0 by the callers that loop over a list.
void appendExtension(TextLayout& out, int depth, size_t index, const model::Extension& extension) {
  std::string head = "[" + std::to_string(index) + "] " + oidText(extension.oid, extension.name);
  if (extension.critical) head += ", critical";
  out.line(depth, head);
  const int d = depth + 1;
  // An error ends the work here: the message and the raw octets are shown, and the value is not
  // visited, so a reader still sees what was encoded.
  if (extension.error) {
    out.field(d, "not decoded", shown(*extension.error));
    out.hexLines(d, extension.der);
    return;
  }
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          out.hexLines(d, extension.der);  // an extension the inspection does not know
        else
          appendValue(out, d, value);
      },
      extension.value);
}

}  // namespace velt_tool
