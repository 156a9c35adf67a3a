// RFC 5280 lints of the extensions (4.2): criticality, presence, and the
// rules inside basicConstraints, the policies, name constraints and
// distribution points; RFC 6962's timestamps.
#include "lint/lint_unit.h"

namespace velt::lint {
namespace {

using velt::inspect::AuthorityKeyIdentifier;
using velt::inspect::BasicConstraints;
using velt::inspect::CertificatePolicies;
using velt::inspect::DistributionPoints;
using velt::inspect::ExtendedKeyUsage;
using velt::inspect::GeneralName;
using velt::inspect::GeneralSubtree;
using velt::inspect::KeyUsage;
using velt::inspect::NameConstraints;
using velt::inspect::PolicyConstraints;
using velt::inspect::PolicyMappings;
using velt::inspect::SignedCertificateTimestamps;

// The lint reads the extension's value: fatal when it did not decode.
template <typename T, const std::string_view& Oid, Finding (*Check)(const Subject&, const Extension&, const T&)>
Finding onValue(const Subject& s) {
  // The result of find is dereferenced untested, so the condition paired with this check in kLints
  // has to hold only when the extension is there. The present condition for the same Oid does
  // that, and so does ekuCritical. A row that paired onValue with notCa, say, would dereference
  // null on a certificate without the extension.
  const Extension& e = *s.find(Oid);
  // get_if gives null when the variant holds another type, so T has to be the type stored for Oid.
  // A row with a mismatched pair still compiles, and would then report the extension as
  // unreadable.
  const T* value = std::get_if<T>(&e.value);
  // Returning here lets a Check take its value as decoded: it gets a reference and needs no test
  // of its own.
  if (!value) return unreadable(s, e);
  return Check(s, e, *value);
}

// These two conditions split one rule over two lints: skiPresent runs under isCa for the e_ lint
// and under notCa for the w_ lint, so a certificate meets one of them and not both.
bool isCa(const Subject& s) { return s.ca; }
bool notCa(const Subject& s) { return !s.ca; }

// Only keyIdentifier counts: a value that names the issuer's certificate by other fields, without
// it, fails.
Finding akiKeyIdentifier(const Subject& s, const Extension& e, const AuthorityKeyIdentifier& aki) {
  if (!aki.keyIdentifier) return failure("no keyIdentifier", s.path(e, ".extnValue"));
  return pass();
}

// A missing extension has no Extension to build a path from, so the finding points at the
// extension list itself. The check makes no distinction between kinds of certificate; the two rows
// that use it do that through their conditions.
Finding skiPresent(const Subject& s) {
  if (!s.find(oid::kSubjectKeyIdentifier)) return failure("no subject key identifier", "tbsCertificate.extensions");
  return pass();
}

// The extension's presence is already the fault, so this goes without onValue: name constraints
// that did not decode are still reported as misplaced. The dereference rests on the row's present
// condition.
Finding nameConstraintsInCa(const Subject& s) {
  if (!s.ca) return failure("name constraints in a certificate that is no CA", s.path(*s.find(oid::kNameConstraints)));
  return pass();
}

// One of the two fields is enough to pass. With both missing there is no element to point at, so
// the path stops at the value.
Finding policyConstraintsEmpty(const Subject& s, const Extension& e, const PolicyConstraints& pc) {
  if (!pc.requireExplicitPolicy && !pc.inhibitPolicyMapping)
    return failure("neither requireExplicitPolicy nor inhibitPolicyMapping", s.path(e, ".extnValue"));
  return pass();
}

// Both sides of a mapping are tested, since anyPolicy is barred as source and as target. The first
// offender ends the search: with a clean mapping followed by one to anyPolicy, the path ends in
// .extnValue[1].
Finding mappingAnyPolicy(const Subject& s, const Extension& e, const PolicyMappings& pm) {
  for (size_t i = 0; i < pm.mappings.size(); ++i)
    if (pm.mappings[i].issuerDomainPolicy == oid::kAnyPolicy ||
        pm.mappings[i].subjectDomainPolicy == oid::kAnyPolicy)
      return failure("anyPolicy mapped", s.path(e, ".extnValue[" + std::to_string(i) + "]"));
  return pass();
}

// Only the issuer's side of a mapping is looked up. With a mapping from A to B, a certificate that
// asserts A passes, and one that asserts only B fails. A value without mappings passes.
Finding mappingInPolicies(const Subject& s, const Extension& e, const PolicyMappings& pm) {
  const auto* cp = s.value<CertificatePolicies>(oid::kCertificatePolicies);
  for (size_t i = 0; i < pm.mappings.size(); ++i) {
    bool asserted = false;
    // A null cp means there are no policies to compare with. asserted then stays false and the
    // first mapping fails, instead of the lint ending as unreadable: onValue guards the mappings'
    // own value, not this second extension.
    if (cp)
      for (const auto& p : cp->policies) asserted = asserted || p.oid == pm.mappings[i].issuerDomainPolicy;
    if (!asserted)
      return failure("issuerDomainPolicy " + pm.mappings[i].issuerDomainPolicy +
                         " is not among the certificate's policies",
                     s.path(e, ".extnValue[" + std::to_string(i) + "].issuerDomainPolicy"));
  }
  return pass();
}

// Comparing each policy with the earlier ones puts the later copy in the path. For the policies A,
// B, A the match comes at i = 2 and j = 0, so the finding names .extnValue[2]. A list of one or
// none passes.
Finding policyDuplicate(const Subject& s, const Extension& e, const CertificatePolicies& cp) {
  for (size_t i = 0; i < cp.policies.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (cp.policies[i].oid == cp.policies[j].oid)
        return failure("policy " + cp.policies[i].oid + " appears twice",
                       s.path(e, ".extnValue[" + std::to_string(i) + "]"));
  return pass();
}

Finding anyPolicyQualifiers(const Subject& s, const Extension& e, const CertificatePolicies& cp) {
  for (size_t i = 0; i < cp.policies.size(); ++i) {
    // The limit on qualifiers concerns anyPolicy alone, so other policies may carry what they
    // like. anyPolicy without qualifiers passes, as the inner loop then has nothing to visit.
    if (cp.policies[i].oid != oid::kAnyPolicy) continue;
    for (size_t j = 0; j < cp.policies[i].qualifiers.size(); ++j) {
      // The qualifier is judged by its identifier, not by its content, so the reference is good
      // for both the comparison and the message.
      const std::string& q = cp.policies[i].qualifiers[j].oid;
      if (q != oid::kCps && q != oid::kUserNotice)
        return failure("anyPolicy with the qualifier " + q,
                       s.path(e, ".extnValue[" + std::to_string(i) + "].policyQualifiers[" +
                                     std::to_string(j) + "]"));
    }
  }
  return pass();
}

// Calls visit(userNotice, path) for each user notice, stopping at the first
// finding that is not a pass.
template <typename Visit>
Finding eachUserNotice(const Subject& s, const Extension& e, const CertificatePolicies& cp, Visit visit) {
  // i and j count positions in the full lists, so skipped qualifiers still take a number and the
  // path matches the certificate. In the first policy, a CPS pointer followed by a user notice
  // gives .extnValue[0].policyQualifiers[1].qualifier.
  for (size_t i = 0; i < cp.policies.size(); ++i)
    for (size_t j = 0; j < cp.policies[i].qualifiers.size(); ++j) {
      const auto& q = cp.policies[i].qualifiers[j];
      // A qualifier that carries no user notice has nothing for visit, and skipping it here lets
      // visitors take a reference instead of testing a pointer.
      if (!q.userNotice) continue;
      Finding f = visit(*q.userNotice, s.path(e, ".extnValue[" + std::to_string(i) +
                                                     "].policyQualifiers[" + std::to_string(j) +
                                                     "].qualifier"));
      // visit has to return a pass for a notice it does not object to, such as one without
      // explicitText; a different result would end the walk and hide later notices. No notices at
      // all is a pass.
      if (f.result != Result::kPass) return f;
    }
  return pass();
}

// The explicitText of the notice plays no part: a notice that has both a text and a reference
// fails as one with the reference alone does.
Finding noticeReference(const Subject& s, const Extension& e, const CertificatePolicies& cp) {
  return eachUserNotice(s, e, cp, [](const velt::inspect::UserNotice& n, std::string path) {
    // NoticeReference's organization is mandatory: its presence is the reference's.
    return n.organization ? failure("a user notice with a noticeRef", path + ".noticeRef") : pass();
  });
}

Finding explicitTextLength(const Subject& s, const Extension& e, const CertificatePolicies& cp) {
  return eachUserNotice(s, e, cp, [](const velt::inspect::UserNotice& n, std::string path) {
    if (!n.explicitText) return pass();
    // The limit is on characters, so the count comes from codePoints and not from the string's
    // size, which is in bytes: 150 characters of two bytes each are 300 bytes and still within
    // bounds. Exactly 200 passes and 201 fails.
    const size_t length = codePoints(*n.explicitText);
    return length > 200 ? failure("explicitText of " + std::to_string(length) + " characters",
                                  path + ".explicitText")
                        : pass();
  });
}

// The text is scanned byte by byte as UTF-8. A control below 0x20, which includes tab and line
// feed, and 0x7F are single bytes there, while the controls from U+0080 to U+009F take two.
Finding explicitTextControls(const Subject& s, const Extension& e, const CertificatePolicies& cp) {
  return eachUserNotice(s, e, cp, [](const velt::inspect::UserNotice& n, std::string path) {
    if (!n.explicitText) return pass();
    const std::string& t = *n.explicitText;
    for (size_t i = 0; i < t.size(); ++i) {
      // Where char is signed, a byte from 0x80 up would be negative and so compare as less than
      // 0x20. Without the cast, ordinary accented text would fail.
      const unsigned char c = static_cast<unsigned char>(t[i]);
      // U+0080 to U+009F are encoded as 0xC2 followed by 0x80 to 0x9F, so the pair has to be
      // matched: a byte in that range alone may be the tail of another character. U+0085 is C2 85
      // and fails; U+00A0 is C2 A0 and passes; U+00C0 is C3 80 and passes. The test of i + 1 keeps
      // a text that ends in 0xC2 from being read past its end.
      const bool c1 = c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) >= 0x80 &&
                      static_cast<unsigned char>(t[i + 1]) <= 0x9F;
      if (c < 0x20 || c == 0x7F || c1) return failure("explicitText holds a control character", path + ".explicitText");
    }
    return pass();
  });
}

// RFC 6818 asks explicitText in UTF8String, allows VisibleString and
// BMPString as less preferred, and forbids IA5String.
template <bool Utf8Only>
Finding explicitTextType(const Subject& s, const Extension& e, const CertificatePolicies& cp) {
  // The flag is a template argument so that each form is a plain function, which onValue can take
  // as its Check.
  return eachUserNotice(s, e, cp, [](const velt::inspect::UserNotice& n, std::string path) {
    if (!n.explicitText) return pass();
    // With Utf8Only, a type other than UTF8String is wrong; without it, IA5String alone is. An
    // IA5String therefore fails both lints, while a VisibleString or BMPString fails only the one
    // that asks for UTF8String.
    const bool wrong = Utf8Only ? n.explicitTextType != "UTF8String" : n.explicitTextType == "IA5String";
    return wrong ? failure("explicitText as " + std::string(n.explicitTextType), path + ".explicitText")
                 : pass();
  });
}

Finding caIssuersLocation(const Subject& s, const Extension& e, const velt::inspect::InformationAccess& aia) {
  // The flag tells two cases apart at the end of the loop: no caIssuers entry at all, which
  // passes, and entries of which none has a suitable location, which fails.
  bool caIssuers = false;
  for (const auto& d : aia.descriptions) {
    if (d.method.oid != oid::kCaIssuers) continue;
    caIssuers = true;
    // rfind with position 0 can match only at the start, so this is a prefix test that does not
    // search the rest of the string. One suitable location is enough, whatever the others hold. A
    // URI of the https scheme does not match, since its fifth character is not a colon.
    if (d.location.kind == GeneralName::Kind::kUniformResourceIdentifier &&
        (d.location.text.rfind("http://", 0) == 0 || d.location.text.rfind("ldap://", 0) == 0))
      return pass();
  }
  if (caIssuers) return failure("no caIssuers access location is an HTTP or LDAP URI", s.path(e, ".extnValue"));
  return pass();
}

// The test is for the presence of the two optional lists and not for their size: a list that is
// given but holds no subtree counts as given.
Finding constraintsEmpty(const Subject& s, const Extension& e, const NameConstraints& nc) {
  if (!nc.permitted && !nc.excluded) return failure("neither permitted nor excluded subtrees", s.path(e, ".extnValue"));
  return pass();
}

// The size of a decoded value's list, or -1 for a value that is no list.
struct ListSize {
  // These overloads return long and not size_t so that -1 stays free to mean that the value is no
  // list. An empty list gives 0, the one result noEmptySequence acts on.
  long operator()(const velt::inspect::AltNames& v) const { return static_cast<long>(v.names.size()); }
  long operator()(const ExtendedKeyUsage& v) const { return static_cast<long>(v.purposes.size()); }
  long operator()(const CertificatePolicies& v) const { return static_cast<long>(v.policies.size()); }
  long operator()(const DistributionPoints& v) const { return static_cast<long>(v.points.size()); }
  long operator()(const velt::inspect::InformationAccess& v) const { return static_cast<long>(v.descriptions.size()); }
  long operator()(const PolicyMappings& v) const { return static_cast<long>(v.mappings.size()); }
  long operator()(const velt::inspect::TlsFeature& v) const { return static_cast<long>(v.features.size()); }
  long operator()(const velt::inspect::SmimeCapabilities& v) const { return static_cast<long>(v.capabilities.size()); }
  long operator()(const velt::inspect::QcStatements& v) const { return static_cast<long>(v.statements.size()); }
  // An exact overload above is preferred to this template, so it takes the remaining alternatives
  // of the variant. It also takes a list type that was given no overload, which then counts as no
  // list: a new list type needs its own line above. SignedCertificateTimestamps lands here, and
  // its emptiness is judged by sctListEmpty instead.
  template <typename T>
  long operator()(const T&) const {
    return -1;
  }
};

// A known extension whose value did not decode may be an empty list the
// decoder refused: the lint cannot tell, and says so (fatal).
Finding noEmptySequence(const Subject& s) {
  // Extensions are taken in the certificate's order, and the first that is an empty list or did
  // not decode settles the result. An empty list ahead of an undecoded extension gives a failure;
  // the other way round, the result is fatal.
  for (const Extension& e : s.cert.extensions) {
    if (std::visit(ListSize{}, e.value) == 0) return failure("an empty list", s.path(e, ".extnValue"));
    if (e.error) return unreadable(s, e);
  }
  return pass();
}

// Both path length checks rest on this condition. It holds only when basicConstraints was decoded
// and gives a pathLenConstraint, and so keeps them from dereferencing a missing extension, a value
// of another type or an empty field.
bool hasPathLength(const Subject& s) {
  const auto* bc = s.value<BasicConstraints>(oid::kBasicConstraints);
  return bc && bc->pathLenConstraint;
}

Finding pathLengthIncluded(const Subject& s) {
  const Extension& e = *s.find(oid::kBasicConstraints);
  const auto* ku = s.value<KeyUsage>(oid::kKeyUsage);
  // cA is tested before the key usage, so a certificate that lacks both gets the finding about cA.
  if (!s.ca) return failure("pathLenConstraint without cA", s.path(e, ".extnValue.pathLenConstraint"));
  // A null ku counts as lacking the bit: a CA with a pathLenConstraint and no key usage extension
  // fails here.
  if (!ku || !(ku->bits & ku::kKeyCertSign))
    return failure("pathLenConstraint without the keyCertSign key usage",
                   s.path(e, ".extnValue.pathLenConstraint"));
  return pass();
}

Finding pathLengthNegative(const Subject& s) {
  const Extension& e = *s.find(oid::kBasicConstraints);
  // std::get throws when the variant holds another type, and the field is dereferenced just below;
  // hasPathLength rules out both cases. Under another condition this would need get_if and a test.
  const auto& bc = std::get<BasicConstraints>(e.value);
  // Only values below zero fail. A path length of 0 is legitimate, for a CA that issues no further
  // intermediate CAs, and passes; -1 fails.
  if (*bc.pathLenConstraint < 0)
    return failure("pathLenConstraint " + std::to_string(*bc.pathLenConstraint),
                   s.path(e, ".extnValue.pathLenConstraint"));
  return pass();
}

Finding pointComplete(const Subject& s, const Extension& e, const DistributionPoints& dp) {
  for (size_t i = 0; i < dp.points.size(); ++i) {
    const auto& p = dp.points[i];
    // fullName and nameRelativeToCRLIssuer are the two forms a distributionPoint can take, so the
    // point is complete with one of them or with a cRLIssuer. What fails is a point left with
    // reasons alone, or with nothing.
    if (!p.fullName && !p.nameRelativeToCRLIssuer && !p.cRLIssuer)
      return failure("a distribution point with neither distributionPoint nor cRLIssuer",
                     s.path(e, ".extnValue[" + std::to_string(i) + "]"));
  }
  return pass();
}

Finding pointHasUri(const Subject& s, const Extension& e, const DistributionPoints& dp) {
  for (size_t i = 0; i < dp.points.size(); ++i) {
    const auto& p = dp.points[i];
    // A point without a fullName has no names to judge here; whether it may do without is the
    // question pointComplete answers.
    if (!p.fullName) continue;
    // One URI among the names is enough, and its scheme is not looked at. A fullName with
    // directory names only fails, as does one that holds no names.
    bool uri = false;
    for (const GeneralName& n : *p.fullName)
      uri = uri || n.kind == GeneralName::Kind::kUniformResourceIdentifier;
    if (!uri)
      return failure("a distribution point's fullName holds no URI",
                     s.path(e, ".extnValue[" + std::to_string(i) + "].distributionPoint.fullName"));
  }
  return pass();
}

// ListSize has no overload for timestamp lists, so the general check for empty lists does not see
// this one.
Finding sctListEmpty(const Subject& s, const Extension& e, const SignedCertificateTimestamps& l) {
  if (l.timestamps.empty()) return failure("no timestamp in the list", s.path(e, ".extnValue"));
  return pass();
}

// The timestamps come from logs in answer to the submitted precertificate, so they belong in the
// final certificate. Presence alone fails, and the list need not have decoded. The row's condition
// looks for the poison extension, so final certificates with timestamps are not judged.
Finding precertificateWithScts(const Subject& s) {
  if (const Extension* e = s.find(oid::kSctList))
    return failure("a precertificate with a timestamp list", s.path(*e));
  return pass();
}

// Narrower than a test for presence: an extended key usage that is not critical is left alone
// whatever its purposes. A true result also means that the extension exists, which onValue needs.
bool ekuCritical(const Subject& s) {
  const Extension* e = s.find(oid::kExtKeyUsage);
  return e && e->critical;
}

// anyExtendedKeyUsage is allowed in itself and only its pairing with the critical flag is at
// fault, so the path points at the flag and not at the purpose.
Finding ekuCriticalWithAny(const Subject& s, const Extension& e, const ExtendedKeyUsage& eku) {
  for (const auto& p : eku.purposes)
    if (p.oid == oid::kAnyExtendedKeyUsage)
      return failure("critical with anyExtendedKeyUsage", s.path(e, ".critical"));
  return pass();
}

// Calls visit on each subtree of permitted and excluded.
template <typename Visit>
Finding eachSubtree(const Subject& s, const Extension& e, const NameConstraints& nc, Visit visit) {
  // The references avoid copying the subtree vectors, and hold because nc outlives the call. Each
  // list is paired with the name its paths use. Permitted comes first, so its finding wins when
  // both lists have an offender.
  const struct {
    const std::optional<std::vector<GeneralSubtree>>& list;
    const char* name;
  } lists[] = {{nc.permitted, "permittedSubtrees"}, {nc.excluded, "excludedSubtrees"}};
  for (const auto& l : lists) {
    if (!l.list) continue;
    // The index starts again in each list, so the second excluded subtree is
    // .extnValue.excludedSubtrees[1] however many permitted ones come before it.
    for (size_t i = 0; i < l.list->size(); ++i) {
      const std::string path = s.path(e, std::string(".extnValue.") + l.name + "[" + std::to_string(i) + "]");
      Finding f = visit((*l.list)[i], path);
      // As in eachUserNotice, a visitor that returns a result other than a pass ends the walk over
      // both lists.
      if (f.result != Result::kPass) return f;
    }
  }
  return pass();
}

Finding subtreeMinimum(const Subject& s, const Extension& e, const NameConstraints& nc) {
  return eachSubtree(s, e, nc, [](const GeneralSubtree& t, const std::string& path) {
    return t.minimum != 0 ? failure("minimum " + std::to_string(t.minimum), path + ".minimum") : pass();
  });
}

// Giving a maximum is the fault here, so the message leaves out its value, whereas subtreeMinimum
// judges the number and reports it.
Finding subtreeMaximum(const Subject& s, const Extension& e, const NameConstraints& nc) {
  return eachSubtree(s, e, nc, [](const GeneralSubtree& t, const std::string& path) {
    return t.maximum ? failure("a maximum is given", path + ".maximum") : pass();
  });
}

// Kind is a template argument, not a parameter, because onValue takes a plain function with a
// fixed signature; it also lets the lambda use Kind without a capture. One instantiation serves
// each name form that kLints bars.
template <GeneralName::Kind Kind>
Finding subtreeOfKind(const Subject& s, const Extension& e, const NameConstraints& nc) {
  return eachSubtree(s, e, nc, [](const GeneralSubtree& t, const std::string& path) {
    return t.base.kind == Kind ? failure("a constraint on this name form", path + ".base") : pass();
  });
}

// Without extensions noEmptySequence would pass having looked at nothing; this condition keeps the
// lint to certificates where there is something to judge.
bool hasExtensions(const Subject& s) { return !s.cert.extensions.empty(); }

// The key usage bits RFC 5280 (4.2.1.12) gives as consistent with each
// purpose. Read as written: every purpose of the list names a usage the key
// usage allows, one of its bits at least; a purpose not in the list, and
// anyExtendedKeyUsage, ask nothing. Judged in end-entity certificates only:
// a CA's extended key usage speaks of what it issues, not of its own key.
struct PurposeUsage {
  std::string_view purpose;
  // The bits are alternatives, not a set that must be complete: one of them in the key usage
  // satisfies the purpose.
  uint32_t bits;
};
constexpr PurposeUsage kPurposeUsages[] = {
    {"1.3.6.1.5.5.7.3.1", ku::kDigitalSignature | ku::kKeyEncipherment | ku::kKeyAgreement},
    {"1.3.6.1.5.5.7.3.2", ku::kDigitalSignature | ku::kKeyAgreement},
    {"1.3.6.1.5.5.7.3.3", ku::kDigitalSignature},
    {"1.3.6.1.5.5.7.3.4", ku::kDigitalSignature | ku::kNonRepudiation | ku::kKeyEncipherment | ku::kKeyAgreement},
    {"1.3.6.1.5.5.7.3.8", ku::kDigitalSignature | ku::kNonRepudiation},
    {"1.3.6.1.5.5.7.3.9", ku::kDigitalSignature | ku::kNonRepudiation},
};

// The check dereferences both extensions, so both must be there. Presence is all that is asked: a
// value that did not decode still gets through, for the check to report as unreadable.
bool endEntityWithBothUsages(const Subject& s) {
  return !s.ca && s.find(oid::kKeyUsage) && s.find(oid::kExtKeyUsage);
}

Finding usagesConsistent(const Subject& s) {
  const Extension& k = *s.find(oid::kKeyUsage);
  const Extension& x = *s.find(oid::kExtKeyUsage);
  // Both values are needed for the comparison. The key usage is read first, so when neither
  // decoded the finding is about the key usage.
  const auto* usage = std::get_if<KeyUsage>(&k.value);
  if (!usage) return unreadable(s, k);
  const auto* purposes = std::get_if<ExtendedKeyUsage>(&x.value);
  if (!purposes) return unreadable(s, x);
  // A purpose that matches no row falls through the inner loop and asks nothing. With a key usage
  // of keyEncipherment alone, the purpose of the table's first row passes, as that bit is among
  // its alternatives, and the purpose of the second row fails, as only digitalSignature or
  // keyAgreement would do. The path gives the purpose's place in the certificate, not in the
  // table.
  for (size_t i = 0; i < purposes->purposes.size(); ++i)
    for (const PurposeUsage& p : kPurposeUsages)
      if (purposes->purposes[i].oid == p.purpose && !(usage->bits & p.bits))
        return failure("the key usage allows none of the usages of " + std::string(p.purpose),
                       s.path(x, ".extnValue[" + std::to_string(i) + "]"));
  return pass();
}

// Each row joins a description, a condition and a check. The condition carries the check's
// preconditions, so the two have to be changed together: where a check dereferences an extension,
// the condition must ensure it is there. With onValue the Oid is written twice, once in the
// condition and once in the check, and both must name the same extension. The second argument of
// criticality says whether the extension has to be critical (true) or must not be (false).
const Lint kLints[] = {
    {{"e_key_usage_and_extended_key_usage_inconsistent", Family::kRfc, "RFC5280",
      "RFC 5280, Section 4.2.1.12.", "2008-05-01", "",
      "In an end-entity certificate, each extended key usage purpose has a key usage bit consistent with it."},
     endEntityWithBothUsages, usagesConsistent},
    {{"e_ext_cannot_be_empty_sequence", Family::kRfc, "RFC5280", "All of RFC 5280", "1999-01-01", "",
      "An extension whose value is a list (SIZE (1..MAX)) holds one element at least."},
     hasExtensions, noEmptySequence},
    {{"w_ext_cert_policy_explicit_text_includes_control", Family::kRfc, "RFC5280", "RFC 6818: 3",
      "2013-01-01", "", "A user notice's explicitText should hold no control character."},
     present<oid::kCertificatePolicies>, onValue<CertificatePolicies, oid::kCertificatePolicies, explicitTextControls>},
    {{"w_ext_aia_access_location_missing", Family::kRfc, "RFC5280", "RFC 5280: 4.2.2.1", "2008-05-01",
      "", "With caIssuers access, one location at least should be an HTTP or LDAP URI."},
     present<oid::kAuthorityInfoAccess>,
     onValue<velt::inspect::InformationAccess, oid::kAuthorityInfoAccess, caIssuersLocation>},
    {{"e_name_constraint_empty", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.10", "2008-05-01", "",
      "Name constraints give permitted or excluded subtrees: they are not an empty sequence."},
     present<oid::kNameConstraints>, onValue<NameConstraints, oid::kNameConstraints, constraintsEmpty>},
    {{"e_basic_constraints_not_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.9", "1999-01-01",
      "", "In a CA certificate, basicConstraints is critical."},
     isCa, criticality<oid::kBasicConstraints, true>},
    {{"e_ext_aia_marked_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.2.1", "1999-01-01", "",
      "Authority information access is not critical."},
     present<oid::kAuthorityInfoAccess>, criticality<oid::kAuthorityInfoAccess, false>},
    {{"e_ext_authority_key_identifier_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.1",
      "1999-01-01", "", "The authority key identifier is not critical."},
     present<oid::kAuthorityKeyIdentifier>, criticality<oid::kAuthorityKeyIdentifier, false>},
    {{"e_ext_freshest_crl_marked_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.15",
      "2002-04-01", "", "The freshest CRL extension is not critical."},
     present<oid::kFreshestCrl>, criticality<oid::kFreshestCrl, false>},
    {{"e_ext_subject_directory_attr_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.8",
      "1999-01-01", "", "Subject directory attributes are not critical."},
     present<oid::kSubjectDirectoryAttributes>, criticality<oid::kSubjectDirectoryAttributes, false>},
    {{"e_ext_subject_key_identifier_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.2",
      "1999-01-01", "", "The subject key identifier is not critical."},
     present<oid::kSubjectKeyIdentifier>, criticality<oid::kSubjectKeyIdentifier, false>},
    {{"e_inhibit_any_policy_not_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.14",
      "2002-04-01", "", "Inhibit anyPolicy is critical."},
     present<oid::kInhibitAnyPolicy>, criticality<oid::kInhibitAnyPolicy, true>},
    {{"e_ext_name_constraints_not_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.10",
      "1999-01-01", "", "Name constraints are critical."},
     present<oid::kNameConstraints>, criticality<oid::kNameConstraints, true>},
    {{"e_ext_policy_constraints_not_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.11",
      "2008-05-01", "", "Policy constraints are critical."},
     present<oid::kPolicyConstraints>, criticality<oid::kPolicyConstraints, true>},
    {{"e_subject_info_access_marked_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.2.2",
      "2002-04-01", "", "Subject information access is not critical."},
     present<oid::kSubjectInfoAccess>, criticality<oid::kSubjectInfoAccess, false>},
    {{"w_ext_crl_distribution_marked_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.13",
      "1999-01-01", "", "CRL distribution points should not be critical."},
     present<oid::kCrlDistributionPoints>, criticality<oid::kCrlDistributionPoints, false>},
    {{"w_ext_ian_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.7", "1999-01-01", "",
      "The issuer alternative name should not be critical."},
     present<oid::kIssuerAltName>, criticality<oid::kIssuerAltName, false>},
    {{"w_ext_key_usage_not_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.3", "1999-01-01", "",
      "Key usage should be critical."},
     present<oid::kKeyUsage>, criticality<oid::kKeyUsage, true>},
    {{"w_ext_policy_map_not_critical", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.5", "1999-01-01", "",
      "Policy mappings should be critical."},
     present<oid::kPolicyMappings>, criticality<oid::kPolicyMappings, true>},
    {{"e_ext_authority_key_identifier_no_key_identifier", Family::kRfc, "RFC5280",
      "RFC 5280: 4.2.1.1", "1999-01-01", "", "An authority key identifier gives the keyIdentifier."},
     present<oid::kAuthorityKeyIdentifier>,
     onValue<AuthorityKeyIdentifier, oid::kAuthorityKeyIdentifier, akiKeyIdentifier>},
    {{"e_ext_subject_key_identifier_missing_ca", Family::kRfc, "RFC5280", "RFC 5280: 4.2 & 4.2.1.2",
      "1999-01-01", "", "A CA certificate has a subject key identifier."},
     isCa, skiPresent},
    {{"w_ext_subject_key_identifier_missing_sub_cert", Family::kRfc, "RFC5280",
      "RFC 5280: 4.2 & 4.2.1.2", "1999-01-01", "",
      "A certificate that is no CA should have a subject key identifier."},
     notCa, skiPresent},
    {{"e_ext_name_constraints_not_in_ca", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.10", "1999-01-01",
      "", "Name constraints appear only in CA certificates."},
     present<oid::kNameConstraints>, nameConstraintsInCa},
    {{"e_ext_policy_constraints_empty", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.11", "1999-01-01",
      "", "Policy constraints give requireExplicitPolicy, inhibitPolicyMapping or both."},
     present<oid::kPolicyConstraints>, onValue<PolicyConstraints, oid::kPolicyConstraints, policyConstraintsEmpty>},
    {{"e_ext_policy_map_any_policy", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.5", "2002-04-01", "",
      "anyPolicy is mapped neither from nor to."},
     present<oid::kPolicyMappings>, onValue<PolicyMappings, oid::kPolicyMappings, mappingAnyPolicy>},
    {{"w_ext_policy_map_not_in_cert_policy", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.5",
      "2002-04-01", "", "Each issuerDomainPolicy mapped should also be among the certificate's policies."},
     present<oid::kPolicyMappings>, onValue<PolicyMappings, oid::kPolicyMappings, mappingInPolicies>},
    {{"e_ext_cert_policy_duplicate", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.4", "2008-05-01", "",
      "A policy identifier appears once at most in certificate policies."},
     present<oid::kCertificatePolicies>, onValue<CertificatePolicies, oid::kCertificatePolicies, policyDuplicate>},
    {{"e_ext_cert_policy_disallowed_any_policy_qualifier", Family::kRfc, "RFC5280",
      "RFC 5280: 4.2.1.4", "2002-04-01", "",
      "anyPolicy carries only CPS pointer and user notice qualifiers."},
     present<oid::kCertificatePolicies>, onValue<CertificatePolicies, oid::kCertificatePolicies, anyPolicyQualifiers>},
    {{"w_ext_cert_policy_contains_noticeref", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.4",
      "2008-05-01", "", "A user notice should not use noticeRef."},
     present<oid::kCertificatePolicies>, onValue<CertificatePolicies, oid::kCertificatePolicies, noticeReference>},
    {{"e_ext_cert_policy_explicit_text_ia5_string", Family::kRfc, "RFC5280", "RFC 6818: 3",
      "2013-01-01", "", "A user notice's explicitText is not an IA5String."},
     present<oid::kCertificatePolicies>,
     onValue<CertificatePolicies, oid::kCertificatePolicies, explicitTextType<false>>},
    {{"w_ext_cert_policy_explicit_text_not_utf8", Family::kRfc, "RFC5280", "RFC 6818: 3",
      "2013-01-01", "", "A user notice's explicitText should be a UTF8String."},
     present<oid::kCertificatePolicies>,
     onValue<CertificatePolicies, oid::kCertificatePolicies, explicitTextType<true>>},
    {{"e_ext_cert_policy_explicit_text_too_long", Family::kRfc, "RFC5280", "RFC 6818: 3", "2013-01-01",
      "", "A user notice's explicitText has 200 characters at most."},
     present<oid::kCertificatePolicies>, onValue<CertificatePolicies, oid::kCertificatePolicies, explicitTextLength>},
    {{"e_path_len_constraint_improperly_included", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.9",
      "2002-04-01", "",
      "pathLenConstraint appears only with cA true and the keyCertSign key usage."},
     hasPathLength, pathLengthIncluded},
    {{"e_path_len_constraint_zero_or_less", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.9",
      "1999-01-01", "", "pathLenConstraint is not negative."},
     hasPathLength, pathLengthNegative},
    {{"e_distribution_point_incomplete", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.13", "2002-04-01",
      "", "A distribution point names a distributionPoint or a cRLIssuer, not reasons alone."},
     present<oid::kCrlDistributionPoints>, onValue<DistributionPoints, oid::kCrlDistributionPoints, pointComplete>},
    {{"w_distribution_point_missing_ldap_or_uri", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.13",
      "2008-05-01", "", "A distribution point's full name should include a URI (HTTP or LDAP)."},
     present<oid::kCrlDistributionPoints>, onValue<DistributionPoints, oid::kCrlDistributionPoints, pointHasUri>},
    {{"e_empty_sct_list", Family::kRfc, "RFC6962", "RFC 6962 section 3.3", "2013-06-01", "",
      "A signed certificate timestamp list holds one timestamp at least."},
     present<oid::kSctList>, onValue<SignedCertificateTimestamps, oid::kSctList, sctListEmpty>},
    {{"e_precert_with_sct_list", Family::kRfc, "RFC6962", "RFC 6962 §3.3", "2013-06-01", "",
      "A precertificate (with the poison extension) carries no timestamp list."},
     present<oid::kPrecertificatePoison>, precertificateWithScts},
    {{"w_eku_critical_improperly", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.12", "2002-04-01", "",
      "Extended key usage with anyExtendedKeyUsage should not be critical."},
     ekuCritical, onValue<ExtendedKeyUsage, oid::kExtKeyUsage, ekuCriticalWithAny>},
    {{"e_name_constraint_minimum_non_zero", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.10",
      "1999-01-01", "", "A subtree's minimum is zero."},
     present<oid::kNameConstraints>, onValue<NameConstraints, oid::kNameConstraints, subtreeMinimum>},
    {{"e_name_constraint_maximum_not_absent", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.10",
      "1999-01-01", "", "A subtree gives no maximum."},
     present<oid::kNameConstraints>, onValue<NameConstraints, oid::kNameConstraints, subtreeMaximum>},
    {{"w_name_constraint_on_edi_party_name", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.10",
      "2008-05-01", "", "Name constraints should not constrain ediPartyName."},
     present<oid::kNameConstraints>,
     onValue<NameConstraints, oid::kNameConstraints, subtreeOfKind<GeneralName::Kind::kEdiPartyName>>},
    {{"w_name_constraint_on_registered_id", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.10",
      "2008-05-01", "", "Name constraints should not constrain registeredID."},
     present<oid::kNameConstraints>,
     onValue<NameConstraints, oid::kNameConstraints, subtreeOfKind<GeneralName::Kind::kRegisteredId>>},
    {{"w_name_constraint_on_x400", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.10", "2008-05-01", "",
      "Name constraints should not constrain x400Address."},
     present<oid::kNameConstraints>,
     onValue<NameConstraints, oid::kNameConstraints, subtreeOfKind<GeneralName::Kind::kX400Address>>},
};

}  // namespace

// The rest of the code sits in the unnamed namespace, so this function is the way to the table,
// and names such as kLints can be used again in another source file without a clash.
LintTable rfcExtensionLints() { return tableOf(kLints); }

}  // namespace velt::lint
