// The inspection model: a certificate decoded completely, as plain C++
// values, for people, scripts and bindings. Every value in it comes from the
// input's own octets: texts are converted to UTF-8 from the string types'
// contents, and every octet field ("der", identifiers, keys, signatures)
// holds the octets as they stood in the input, long-form lengths and other
// BER forms included (runtime/element_spans.h); nothing is re-encoded.
// Identifiers are dotted ("2.5.29.15"); a name is "" when the identifier has
// none in the core's name table (registry/oid_names.h).
//
// The model is what velt/inspect.h's inspect() gives and toJson() writes as
// the JSON contract.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "velt/inspect/export.h"

namespace velt::inspect {

using Bytes = std::vector<uint8_t>;

// An optional value kept on the heap, for members that are mostly absent
// and large when present: an absent one costs a pointer instead of the
// value's room in every element of a long list (a certificate may carry a
// hundred thousand extensions). Used like std::optional.
template <typename T>
class Rare {
 public:
  Rare() = default;
  Rare(T value) : value_(std::make_unique<T>(std::move(value))) {}  // NOLINT: like optional
  Rare(const Rare& other) : value_(other ? std::make_unique<T>(*other) : nullptr) {}
  Rare(Rare&&) noexcept = default;
  Rare& operator=(const Rare& other) {
    if (this != &other) value_ = other ? std::make_unique<T>(*other) : nullptr;
    return *this;
  }
  Rare& operator=(Rare&&) noexcept = default;
  Rare& operator=(T value) {
    value_ = std::make_unique<T>(std::move(value));
    return *this;
  }

  explicit operator bool() const { return value_ != nullptr; }
  bool has_value() const { return value_ != nullptr; }
  const T& operator*() const { return *value_; }
  T& operator*() { return *value_; }
  const T* operator->() const { return value_.get(); }
  T* operator->() { return value_.get(); }
  void reset() { value_.reset(); }
  T value_or(T otherwise) const { return value_ ? *value_ : otherwise; }

 private:
  std::unique_ptr<T> value_;
};

// An INTEGER: hex is its content octets in lower case without separators.
// Its signed value in base ten is made from hex when asked for, so that a
// command that prints no decimal pays nothing for it; none for a value of
// more than kMaxDecimalOctets content octets, whose decimal would cost time
// in the square of its length (hex gives every value).
struct Integer {
  static constexpr size_t kMaxDecimalOctets = 1024;  // at most 2467 digits

  std::string hex;
  VELT_INSPECT_API std::optional<std::string> decimal() const;  // defined in value_text.cpp
};

// An identifier with its name ("" when the table has none).
struct NamedOid {
  std::string oid;
  std::string name;
};

struct Algorithm;

// RSASSA-PSS-params (RFC 4055), defaults filled in for absent components:
// sha1, mgf1 with sha1, salt length 20, trailer field 1. Parameters whose
// mask generation takes no AlgorithmIdentifier (MGF1's hash) are not read
// as these: the algorithm gives them as RawParameters, with an
// unreadable-parameters deviation.
struct PssParameters {
  NamedOid hashAlgorithm;
  NamedOid maskGenAlgorithm;
  NamedOid maskGenHashAlgorithm;
  int64_t saltLength = 20;
  int64_t trailerField = 1;
};

// Dss-Parms ::= SEQUENCE { p INTEGER, q INTEGER, g INTEGER }
struct DsaParameters {
  Integer p;
  Integer q;
  Integer g;
};

// Parameters of any other shape (an ASN.1 NULL included): the element as
// it stood in the input, header and contents, in hex through the JSON.
struct RawParameters {
  Bytes der;
};

// The parameters of an elliptic curve key (id-ecPublicKey, id-ecDH,
// id-ecMQV, SM2) when they are an OBJECT IDENTIFIER naming the curve.
struct NamedCurveParameters {
  NamedOid curve;
};

// Absent parameters are std::monostate; an ASN.1 NULL is RawParameters
// with the NULL's octets (05 00).
using AlgorithmParameters = std::variant<std::monostate, PssParameters, DsaParameters,
                                         NamedCurveParameters, RawParameters>;

struct Algorithm {
  std::string oid;
  std::string name;
  AlgorithmParameters parameters;
};

// Where a run of octets lies inside an enclosing value's octets.
struct OctetRange {
  uint32_t offset = 0;
  uint32_t size = 0;
};

// One AttributeTypeAndValue of a name. A name may hold hundreds of
// thousands of them, so each is kept small: its names are the core's
// constant texts, and its value's octets are a range of the name's.
struct Attribute {
  std::string oid;
  std::string_view name;  // the short name (CN, O, OU, C, ST, L, ...), "" when none
  // The value's ASN.1 type ("UTF8String", "PrintableString", "BMPString",
  // ...; for a value that is no string, the universal type's name or
  // "[class number]", read from its identifier), and its UTF-8 text when it
  // is a string type (a DirectoryString through its chosen alternative).
  std::string_view type;
  std::optional<std::string> value;
  // The value's element (header and contents) as it stood, within the
  // enclosing Name's der (Name::octetsOf).
  OctetRange der;
};

using RelativeDistinguishedName = std::vector<Attribute>;

struct Name {
  // The octets of a range of der (an attribute value's).
  Bytes octetsOf(const OctetRange& range) const {
    return Bytes(der.begin() + range.offset, der.begin() + range.offset + range.size);
  }

  std::vector<RelativeDistinguishedName> rdns;  // in encoding order
  // RFC 4514 text, last RDN first; an attribute of no string type as "#"
  // and the hex of its der.
  std::string rfc4514;
  // The Name's element as it stood (for a directoryName, the SEQUENCE inside
  // the [4] wrapper).
  Bytes der;
};

// An instant in UTC, whatever zone the text was written in. fraction holds
// the digits after the decimal point as encoded (GeneralizedTime only), ""
// when none. An instant outside the years 0000 to 9999 (a GeneralizedTime
// of 9999 with a negative offset) is kept, but the contract writes it as
// null (timeInContract, inspect/value_text.h) and a time-range deviation
// gives its text.
struct Time {
  int64_t unixSeconds = 0;
  std::string fraction;
  bool generalized = false;  // GeneralizedTime rather than UTCTime
  // The characters as encoded ("250101000000Z", "2501010000+0100"): the
  // form a reading of the instant alone cannot tell (seconds left out, an
  // offset in place of "Z"). Not in the contract.
  std::string text;
};

// RSAPublicKey (RFC 8017) of an RSA or RSASSA-PSS key: the modulus's
// magnitude without leading zero octets, the exponent when it fits 64 bits.
struct RsaKey {
  Bytes modulus;
  int64_t exponent = 0;
};

// An elliptic curve key: the curve as PublicKeyInfo::curve names it ("" for
// explicit parameters), the point's octets as encoded (ECPoint, RFC 5480).
struct EcKey {
  std::string curve;
  Bytes point;
};

// A DSA key: DSAPublicKey ::= INTEGER, and the domain parameters, which are
// absent when the key inherits its issuer's.
struct DsaKey {
  std::optional<DsaParameters> parameters;
  Integer y;
};

struct PublicKeyInfo {
  Algorithm algorithm;
  // The key's kind: "RSA", "RSA-PSS", "EC", "Ed25519", "Ed448", "X25519",
  // "X448", "DSA", else the algorithm's name (its dotted identifier when it
  // has none).
  std::string type;
  // The decoded key, for its kind only; absent when the BIT STRING does
  // not hold the kind's encoding.
  std::optional<RsaKey> rsa;
  std::optional<EcKey> ec;
  std::optional<DsaKey> dsa;
  // The SubjectPublicKeyInfo element as it stood, within Certificate::der
  // (size 0 when unknown): what a key pin digests.
  OctetRange der;
  // Its AlgorithmIdentifier element as it stood, within Certificate::der
  // (size 0 when unknown). Not in the contract.
  OctetRange algorithmDer;
  // The key size: the RSA modulus's bits, a known named curve's field size,
  // the fixed size of an Edwards or Montgomery key, the bits of DSA's p;
  // none when unknown.
  std::optional<int32_t> bits;
  // The named curve's name (or its dotted identifier when it has none), the
  // algorithm's name for Edwards and Montgomery keys, "" otherwise.
  std::string curve;
  Bytes publicKey;              // the BIT STRING's octets after its unused-bits octet
};

// One GeneralName. Which members are used depends on the kind. A list may
// hold a million names of two octets each, so a name is a kind and a text,
// and the members of the kinds that hold more are kept apart, on the heap.
struct GeneralName {
  enum class Kind : uint8_t {
    kOtherName,
    kRfc822Name,
    kDnsName,
    kX400Address,
    kDirectoryName,
    kEdiPartyName,
    kUniformResourceIdentifier,
    kIpAddress,
    kRegisteredId,
  };
  // x400Address: the address's leaves in encoding order, each named by its
  // nearest component ("country-name", "organization-name", "surname", ...;
  // an extension attribute by its type's name or number, a domain-defined
  // attribute by its own type text) with its value: strings as text,
  // integers in decimal, other primitives in hex.
  struct Component {
    std::string name;
    std::string value;
  };
  // x400Address: the address's element and its leaves.
  struct X400Address {
    Bytes der;
    std::vector<Component> components;
  };
  struct EdiPartyName {
    std::optional<std::string> nameAssigner;
    std::string partyName;
  };

  // otherName: the inner value's element as it stood (inside its [0]
  // wrapper); x400Address: the ORAddress's element as it stood, with the
  // SEQUENCE identifier 30 in place of the [3] it carries in the name;
  // empty for the other kinds.
  const Bytes& der() const {
    if (const auto* other = std::get_if<Rare<Bytes>>(&details_)) return **other;
    if (const auto* address = std::get_if<Rare<X400Address>>(&details_)) return (*address)->der;
    return empty<Bytes>();
  }
  const std::vector<Component>& x400Components() const {
    const auto* address = std::get_if<Rare<X400Address>>(&details_);
    return address ? (*address)->components : empty<std::vector<Component>>();
  }
  const Name& directoryName() const {
    const auto* name = std::get_if<Rare<Name>>(&details_);
    return name ? **name : empty<Name>();
  }
  const EdiPartyName& ediPartyName() const {
    const auto* party = std::get_if<Rare<EdiPartyName>>(&details_);
    return party ? **party : empty<EdiPartyName>();
  }
  // The kind's members to fill, made when first asked for: a name holds
  // those of one kind.
  Bytes& otherNameDer() { return made<Bytes>(); }
  X400Address& x400Address() { return made<X400Address>(); }
  Name& directoryName() { return made<Name>(); }
  EdiPartyName& ediPartyName() { return made<EdiPartyName>(); }

  Kind kind = Kind::kDnsName;
  // rfc822Name, dNSName, uniformResourceIdentifier: the IA5 text;
  // iPAddress: the address as text (IPv6 as RFC 5952 says; in name
  // constraints "address/prefix"); registeredID and otherName: the dotted
  // identifier (for otherName its type-id).
  std::string text;

 private:
  template <typename T>
  static const T& empty() {
    static const T kNone;
    return kNone;
  }
  template <typename T>
  T& made() {
    if (!std::holds_alternative<Rare<T>>(details_)) details_ = Rare<T>(T());
    return *std::get<Rare<T>>(details_);
  }

  // The members of the kinds that hold more than a text, each kept on the
  // heap in its own size.
  std::variant<std::monostate, Rare<Bytes>, Rare<X400Address>, Rare<Name>, Rare<EdiPartyName>>
      details_;
};

using GeneralNames = std::vector<GeneralName>;

// subjectAltName, issuerAltName
struct AltNames {
  GeneralNames names;
};

// extKeyUsage
struct ExtendedKeyUsage {
  std::vector<NamedOid> purposes;
};

// subjectKeyIdentifier
struct SubjectKeyIdentifier {
  Bytes keyIdentifier;
};

struct AuthorityKeyIdentifier {
  std::optional<Bytes> keyIdentifier;
  Rare<GeneralNames> authorityCertIssuer;
  Rare<Integer> authorityCertSerialNumber;
};

struct BasicConstraints {
  bool cA = false;
  std::optional<int64_t> pathLenConstraint;
};

// keyUsage: the bits set, and the RFC 5280 names of those from 0 to 8.
struct KeyUsage {
  uint32_t bits = 0;  // bit i of the BIT STRING is 1 << i
  std::vector<std::string> names;
  // The BIT STRING's contents as encoded: the unused-bits octet, then the
  // octets of the bits (DER leaves no trailing zero bit, hence no trailing
  // zero octet). Not in the contract.
  Bytes octets;
};

// Each member kept on the heap when present (Rare): a list of a million
// empty points costs a few words apiece.
struct DistributionPoint {
  Rare<GeneralNames> fullName;
  // A name of the one RelativeDistinguishedName (its der the RDN's SET).
  Rare<Name> nameRelativeToCRLIssuer;
  Rare<std::vector<std::string>> reasons;  // RFC 5280 reason names
  Rare<GeneralNames> cRLIssuer;
};

// cRLDistributionPoints, freshestCRL
struct DistributionPoints {
  std::vector<DistributionPoint> points;
};

struct AccessDescription {
  NamedOid method;
  GeneralName location;
};

// authorityInfoAccess, subjectInfoAccess
struct InformationAccess {
  std::vector<AccessDescription> descriptions;
};

struct UserNotice {
  std::optional<std::string> organization;
  std::vector<int64_t> noticeNumbers;
  std::optional<std::string> explicitText;
  // explicitText's string type as Attribute::type names it ("UTF8String",
  // "IA5String", "VisibleString", "BMPString"); "" when absent. Not in the
  // contract.
  std::string_view explicitTextType;
};

struct PolicyQualifier {
  std::string oid;
  std::optional<std::string> cps;         // id-qt-cps
  std::optional<UserNotice> userNotice;   // id-qt-unotice
  std::optional<Bytes> der;               // any other qualifier's element as it stood
};

struct PolicyInformation {
  std::string oid;
  std::string name;
  std::vector<PolicyQualifier> qualifiers;
};

struct CertificatePolicies {
  std::vector<PolicyInformation> policies;
};

struct PolicyMapping {
  std::string issuerDomainPolicy;
  std::string subjectDomainPolicy;
};

struct PolicyMappings {
  std::vector<PolicyMapping> mappings;
};

struct PolicyConstraints {
  std::optional<int64_t> requireExplicitPolicy;
  std::optional<int64_t> inhibitPolicyMapping;
};

struct InhibitAnyPolicy {
  int64_t skipCerts = 0;
};

struct GeneralSubtree {
  GeneralName base;
  int64_t minimum = 0;
  std::optional<int64_t> maximum;
};

struct NameConstraints {
  std::optional<std::vector<GeneralSubtree>> permitted;
  std::optional<std::vector<GeneralSubtree>> excluded;
};

struct PrivateKeyUsagePeriod {
  Rare<Time> notBefore;
  Rare<Time> notAfter;
};

// One SignedCertificateTimestamp (RFC 6962, section 3.2).
struct SignedCertificateTimestamp {
  int32_t version = 0;
  Bytes logId;
  uint64_t timestampMilliseconds = 0;
  std::string hashAlgorithm;       // "sha256", ... or the number as text
  std::string signatureAlgorithm;  // "ecdsa", "rsa", ... or the number as text
  Bytes signature;
};

struct SignedCertificateTimestamps {
  std::vector<SignedCertificateTimestamp> timestamps;
};

// The precertificate poison (RFC 6962): an ASN.1 NULL.
struct PrecertificatePoison {};

// TLS feature (RFC 7633): the feature numbers.
struct TlsFeature {
  std::vector<int64_t> features;
};

// nsCertType: the bits set, and the names of those from 0 to 7 (sslClient,
// sslServer, smime, objectSigning, reserved, sslCA, smimeCA,
// objectSigningCA).
struct NetscapeCertType {
  uint32_t bits = 0;  // bit i of the BIT STRING is 1 << i
  std::vector<std::string> names;
};

// nsComment
struct NetscapeComment {
  std::string text;
};

// ocspNoCheck: an ASN.1 NULL.
struct OcspNoCheck {};

// msCertificateTemplate
// minorVersion is Rare rather than optional: the largest of the values
// sets the room of every extension's value, and a certificate may carry a
// hundred thousand extensions.
struct CertificateTemplate {
  NamedOid templateId;
  int64_t majorVersion = 0;
  Rare<int64_t> minorVersion;
};

// msCertificateTemplateName
struct CertificateTemplateName {
  std::string name;
};

// One SMIMECapability: the capability's identifier, its parameters'
// element as it stood when present.
struct SmimeCapability {
  NamedOid capability;
  Rare<Bytes> parameters;
};

// smimeCapabilities
struct SmimeCapabilities {
  std::vector<SmimeCapability> capabilities;
};

// One QCStatement: its identifier and the information it carries, decoded
// for the statements the inspection knows.
struct QcStatement {
  // SemanticsInformation of id-qcs-pkixQCSyntax-v1 and -v2.
  struct Semantics {
    NamedOid identifier;  // its oid "" when absent
    std::optional<GeneralNames> nameRegistrationAuthorities;
  };
  // QcLimitValue: amount * 10^exponent in the currency (ISO 4217, its
  // alphabetic code or its number in decimal).
  struct LimitValue {
    std::string currency;
    int64_t amount = 0;
    int64_t exponent = 0;
  };
  struct PdsLocation {
    std::string url;
    std::string language;
  };
  // Semantics, LimitValue, the retention period in years
  // (QcRetentionPeriod), the PDS locations (QcPDS), the types (QcType), or
  // the information's element as it stood for any other statement.
  using Info = std::variant<Semantics, LimitValue, int64_t, std::vector<PdsLocation>,
                            std::vector<NamedOid>, Bytes>;
  NamedOid id;
  Rare<Info> info;  // absent when the statement carries none (QcCompliance, QcSSCD)
};

// qcStatements
struct QcStatements {
  std::vector<QcStatement> statements;
};

// One IPAddressFamily of ipAddrBlocks: the address family (AFI 1 IPv4, 2
// IPv6), the subsequent one when given (SAFI, -1 when absent), and either
// inherit or the addresses: a prefix as "10.0.0.0/8", a range as
// "10.0.0.1-10.0.0.9" (the minimum filled with zeros, the maximum with
// ones); addresses of another family in hex ("0a01/16").
struct IpAddressFamily {
  uint16_t afi = 0;
  int16_t safi = -1;
  bool inherit = false;
  std::vector<std::string> addresses;
};

// ipAddrBlocks
struct IpAddressBlocks {
  std::vector<IpAddressFamily> families;
};

// One ASIdOrRange: an id has min == max and range false.
struct AsIdRange {
  int64_t min = 0;
  int64_t max = 0;
  bool range = false;
};

// An ASIdentifierChoice: inherit, or the ids and ranges.
struct AsIdentifierChoice {
  bool inherit = false;
  std::vector<AsIdRange> ids;
};

// autonomousSysIds
struct AsIdentifiers {
  std::optional<AsIdentifierChoice> asnum;
  std::optional<AsIdentifierChoice> rdi;
};

// One value of a directory attribute, kept small (an attribute may hold
// many): its ASN.1 type's name as Attribute::type gives it, its UTF-8 text
// when it is a string type, and its element as it stood within
// SubjectDirectoryAttributes::der.
struct DirectoryAttributeValue {
  std::string_view type;
  Rare<std::string> text;
  OctetRange der;
};

struct DirectoryAttribute {
  NamedOid type;
  std::vector<DirectoryAttributeValue> values;
};

// subjectDirectoryAttributes, with the value's octets the values' ranges
// lie in.
struct SubjectDirectoryAttributes {
  std::vector<DirectoryAttribute> attributes;
  Bytes der;
};

// The onion service descriptors (2.23.140.1.31): for each onion service
// the certificate names, its URI and the hash of its public key.
// Parameters of the hash algorithm are given as their element
// (RawParameters) when present.
struct TorServiceDescriptors {
  struct Hash {
    std::string onionUri;
    Algorithm algorithm;
    Bytes subjectPublicKeyHash;  // the BIT STRING's octets after its unused-bits octet
    int32_t hashBits = 0;        // the BIT STRING's length in bits
  };
  std::vector<Hash> hashes;
};

// std::monostate: an extension the inspection does not know, or a known one
// whose value did not decode (then Extension::error says why).
using ExtensionValue =
    std::variant<std::monostate, AltNames, ExtendedKeyUsage, SubjectKeyIdentifier,
                 AuthorityKeyIdentifier, BasicConstraints, KeyUsage, DistributionPoints,
                 InformationAccess, CertificatePolicies, PolicyMappings, PolicyConstraints,
                 InhibitAnyPolicy, NameConstraints, PrivateKeyUsagePeriod,
                 SignedCertificateTimestamps, PrecertificatePoison, TlsFeature,
                 NetscapeCertType, NetscapeComment, OcspNoCheck, CertificateTemplate,
                 CertificateTemplateName, SmimeCapabilities, QcStatements, IpAddressBlocks,
                 AsIdentifiers, SubjectDirectoryAttributes, TorServiceDescriptors>;

struct Extension {
  std::string oid;
  std::string name;
  bool critical = false;
  // The Extension element's byte offset in the input, as Deviation::offset
  // counts it; -1 when unknown. Not in the contract. (32 bits: the input of
  // an inspection is at most 2^31 - 1 octets; kept beside critical, in the
  // room its alignment leaves, as a certificate may carry a hundred
  // thousand extensions.)
  int32_t offset = -1;
  Bytes der;  // the extnValue's contents
  ExtensionValue value;
  // A known extension whose value did not decode or holds what the model
  // cannot give (an iPAddress of another length): the code, its meaning and
  // where in the value ("-10405 malformed ... at value[0].iPAddress").
  Rare<std::string> error;
};

// Where and why a certificate did not decode: the component path from the
// certificate down to the element that failed
// ("tbsCertificate.subjectPublicKeyInfo.algorithm.parameters"; "" for the
// certificate itself), the byte offset of that element in the input (-1
// when it lies outside), and the code with its meaning. It is what the
// throwing inspect() throws (velt/inspect.h), and a plain value elsewhere:
// what() is the message.
class VELT_INSPECT_API DecodeError : public std::exception {
 public:
  const char* what() const noexcept override { return message.c_str(); }

  int32_t code = 0;
  std::string message;
  std::string path;
  int64_t offset = 0;
  // One word from the documented vocabulary ("truncated", "trailing-octets",
  // "length-exceeds-container", "content-left-over", "missing-component",
  // "unexpected-tag", "non-minimal-length", "bad-value", "too-deep",
  // "not-a-certificate", "bad-pem"); "" when none applies.
  std::string reason;
  std::optional<int64_t> needed;     // truncated: the octets the element needs
  std::string component;             // missing-component: the component's name
  std::string expected;              // unexpected-tag: as the dump writes tags ("[0]", "SEQUENCE")
  std::string found;
  std::optional<int64_t> line;       // PEM errors: from 1
  std::optional<int64_t> column;
};

// One departure from DER, or from the ASN.1 syntax of RFC 5280, in a
// certificate the inspection read all the same: code is a word of the
// vocabulary of inspect/deviations.h ("ber-length", "default-encoded", ...),
// path the component path as a rejection gives it, offset the element's
// byte offset in the input. At most kDeviationsListedPerCode of one code
// are listed; the last listed one counts in more those found beyond it.
struct Deviation {
  std::string_view code;
  std::string path;
  int64_t offset = 0;
  std::string message;
  uint32_t more = 0;
};

struct Certificate {
  int32_t version = 1;  // 1 to 3
  Integer serialNumber;
  Algorithm signatureAlgorithm;  // the outer one
  // The one inside the to-be-signed part, when its octets differ from the
  // outer one's (a difference in length form alone counts).
  std::optional<Algorithm> innerSignatureAlgorithm;
  Bytes signatureValue;  // the BIT STRING's octets after its unused-bits octet
  Name issuer;
  Name subject;
  Time notBefore;
  Time notAfter;
  PublicKeyInfo subjectPublicKeyInfo;
  std::optional<Bytes> issuerUniqueId;
  std::optional<Bytes> subjectUniqueId;
  std::vector<Extension> extensions;  // every one, in order, duplicates included
  std::vector<Deviation> deviations;  // in input order
  Bytes der;  // the certificate's own octets (its outer element)
  // The TBSCertificate element as it stood, within der: what the
  // signature signs.
  OctetRange tbs;
  Bytes octetsOf(const OctetRange& range) const {
    return Bytes(der.begin() + range.offset, der.begin() + range.offset + range.size);
  }
};

// SHA-1 and SHA-256 of Certificate::der. The core computes no digests; the
// caller (the tool, the Python module) fills them in.
struct Fingerprints {
  Bytes sha1;
  Bytes sha256;
  // SHA-256 of the SubjectPublicKeyInfo element (PublicKeyInfo::der), the
  // digest a key pin holds; empty when the element is unknown.
  Bytes spkiSha256;
};

}  // namespace velt::inspect
