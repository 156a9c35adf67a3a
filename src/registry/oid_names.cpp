// The naming table. Rows are grouped by kind and, inside a group, by arc;
// a lookup goes through an index hashed by dotted text, built once.
#include "registry/oid_names.h"

#include <cstdint>
#include <string_view>

namespace velt {
namespace {

// Turns dotted identifier texts into readable names. The constants abbreviate the kinds that the
// rows of kTable carry. Both name lookups go through find, which builds a TextIndex over the table
// on its first call and from then on only reads it; each then picks one field of the row found, or
// gives null. The whole table is also handed out as a plain array, a path that does not touch the
// index. Rows, index and returned texts all live in static storage, so callers own nothing and
// free nothing.
constexpr OidKind kAlg = OidKind::kAlgorithm;
// Curves have a kind of their own although they sit on the same arcs as algorithms:
// 1.2.156.10197.1.301 is the curve sm2 here, while 1.2.156.10197.1.501 is the signature
// SM2-with-SM3 under kAlg.
constexpr OidKind kCurve = OidKind::kCurve;
// The one kind that a lookup here tests: attributeShortName answers for these rows alone. They are
// also the rows with a fourth column, every other group having nullptr there. A new attribute row
// therefore needs both this kind and a short text; where no abbreviation is used the long name is
// repeated, as for "title".
constexpr OidKind kAttr = OidKind::kAttributeType;
constexpr OidKind kPurpose = OidKind::kKeyPurpose;
// A name does not identify a row without its kind: "timeStamping" is both the key purpose
// 1.3.6.1.5.5.7.3.8 and the access method 1.3.6.1.5.5.7.48.3. The dotted text is what the index
// goes by.
constexpr OidKind kAccess = OidKind::kAccessMethod;
constexpr OidKind kQualifier = OidKind::kPolicyQualifier;
constexpr OidKind kPolicy = OidKind::kPolicy;
// Wider than certificate extensions: CRL extensions and the OCSP response type
// 1.3.6.1.5.5.7.48.1.1 carry this kind too, so code that filters the table by it gets those rows
// as well.
constexpr OidKind kExt = OidKind::kExtension;
constexpr OidKind kStatement = OidKind::kStatement;
constexpr OidKind kOtherName = OidKind::kOtherName;

// clang-format off
constexpr OidNameEntry kTable[] = {
    // RSA (RFC 8017, RFC 4055).
    {"1.2.840.113549.1.1.1",     kAlg, "rsaEncryption", nullptr},
    {"1.2.840.113549.1.1.2",     kAlg, "md2WithRSAEncryption", nullptr},
    {"1.2.840.113549.1.1.4",     kAlg, "md5WithRSAEncryption", nullptr},
    {"1.2.840.113549.1.1.5",     kAlg, "sha1WithRSAEncryption", nullptr},
    {"1.2.840.113549.1.1.7",     kAlg, "RSAES-OAEP", nullptr},
    {"1.2.840.113549.1.1.8",     kAlg, "mgf1", nullptr},
    {"1.2.840.113549.1.1.9",     kAlg, "pSpecified", nullptr},
    {"1.2.840.113549.1.1.10",    kAlg, "RSASSA-PSS", nullptr},
    {"1.2.840.113549.1.1.11",    kAlg, "sha256WithRSAEncryption", nullptr},
    {"1.2.840.113549.1.1.12",    kAlg, "sha384WithRSAEncryption", nullptr},
    {"1.2.840.113549.1.1.13",    kAlg, "sha512WithRSAEncryption", nullptr},
    {"1.2.840.113549.1.1.14",    kAlg, "sha224WithRSAEncryption", nullptr},
    {"1.2.840.113549.1.1.15",    kAlg, "sha512-224WithRSAEncryption", nullptr},
    {"1.2.840.113549.1.1.16",    kAlg, "sha512-256WithRSAEncryption", nullptr},
    // Elliptic curve keys and ECDSA (RFC 5480, RFC 5758).
    {"1.2.840.10045.2.1",        kAlg, "id-ecPublicKey", nullptr},
    {"1.2.840.10045.4.1",        kAlg, "ecdsa-with-SHA1", nullptr},
    {"1.2.840.10045.4.3.1",      kAlg, "ecdsa-with-SHA224", nullptr},
    {"1.2.840.10045.4.3.2",      kAlg, "ecdsa-with-SHA256", nullptr},
    {"1.2.840.10045.4.3.3",      kAlg, "ecdsa-with-SHA384", nullptr},
    {"1.2.840.10045.4.3.4",      kAlg, "ecdsa-with-SHA512", nullptr},
    {"1.3.132.1.12",             kAlg, "id-ecDH", nullptr},
    // DSA and Diffie-Hellman.
    {"1.2.840.10040.4.1",        kAlg, "dsa", nullptr},
    {"1.2.840.10040.4.3",        kAlg, "dsa-with-sha1", nullptr},
    {"2.16.840.1.101.3.4.3.1",   kAlg, "dsa-with-sha224", nullptr},
    {"2.16.840.1.101.3.4.3.2",   kAlg, "dsa-with-sha256", nullptr},
    {"1.2.840.10046.2.1",        kAlg, "dhpublicnumber", nullptr},
    // Edwards and Montgomery curves (RFC 8410).
    {"1.3.101.110",              kAlg, "X25519", nullptr},
    {"1.3.101.111",              kAlg, "X448", nullptr},
    {"1.3.101.112",              kAlg, "Ed25519", nullptr},
    {"1.3.101.113",              kAlg, "Ed448", nullptr},
    // Signatures with SHA-3 (NIST arcs).
    {"2.16.840.1.101.3.4.3.9",   kAlg, "ecdsa-with-SHA3-224", nullptr},
    {"2.16.840.1.101.3.4.3.10",  kAlg, "ecdsa-with-SHA3-256", nullptr},
    {"2.16.840.1.101.3.4.3.11",  kAlg, "ecdsa-with-SHA3-384", nullptr},
    {"2.16.840.1.101.3.4.3.12",  kAlg, "ecdsa-with-SHA3-512", nullptr},
    {"2.16.840.1.101.3.4.3.13",  kAlg, "sha3-224WithRSAEncryption", nullptr},
    {"2.16.840.1.101.3.4.3.14",  kAlg, "sha3-256WithRSAEncryption", nullptr},
    {"2.16.840.1.101.3.4.3.15",  kAlg, "sha3-384WithRSAEncryption", nullptr},
    {"2.16.840.1.101.3.4.3.16",  kAlg, "sha3-512WithRSAEncryption", nullptr},
    // Module-lattice and stateless hash-based signatures, lattice key
    // encapsulation (FIPS 203, 204, 205).
    {"2.16.840.1.101.3.4.3.17",  kAlg, "ML-DSA-44", nullptr},
    {"2.16.840.1.101.3.4.3.18",  kAlg, "ML-DSA-65", nullptr},
    {"2.16.840.1.101.3.4.3.19",  kAlg, "ML-DSA-87", nullptr},
    {"2.16.840.1.101.3.4.3.20",  kAlg, "SLH-DSA-SHA2-128s", nullptr},
    {"2.16.840.1.101.3.4.3.21",  kAlg, "SLH-DSA-SHA2-128f", nullptr},
    {"2.16.840.1.101.3.4.3.22",  kAlg, "SLH-DSA-SHA2-192s", nullptr},
    {"2.16.840.1.101.3.4.3.23",  kAlg, "SLH-DSA-SHA2-192f", nullptr},
    {"2.16.840.1.101.3.4.3.24",  kAlg, "SLH-DSA-SHA2-256s", nullptr},
    {"2.16.840.1.101.3.4.3.25",  kAlg, "SLH-DSA-SHA2-256f", nullptr},
    {"2.16.840.1.101.3.4.3.26",  kAlg, "SLH-DSA-SHAKE-128s", nullptr},
    {"2.16.840.1.101.3.4.3.27",  kAlg, "SLH-DSA-SHAKE-128f", nullptr},
    {"2.16.840.1.101.3.4.3.28",  kAlg, "SLH-DSA-SHAKE-192s", nullptr},
    {"2.16.840.1.101.3.4.3.29",  kAlg, "SLH-DSA-SHAKE-192f", nullptr},
    {"2.16.840.1.101.3.4.3.30",  kAlg, "SLH-DSA-SHAKE-256s", nullptr},
    {"2.16.840.1.101.3.4.3.31",  kAlg, "SLH-DSA-SHAKE-256f", nullptr},
    {"2.16.840.1.101.3.4.4.1",   kAlg, "ML-KEM-512", nullptr},
    {"2.16.840.1.101.3.4.4.2",   kAlg, "ML-KEM-768", nullptr},
    {"2.16.840.1.101.3.4.4.3",   kAlg, "ML-KEM-1024", nullptr},
    // Hashes.
    {"1.2.840.113549.2.2",       kAlg, "md2", nullptr},
    {"1.2.840.113549.2.5",       kAlg, "md5", nullptr},
    {"1.3.14.3.2.26",            kAlg, "sha1", nullptr},
    {"2.16.840.1.101.3.4.2.1",   kAlg, "sha256", nullptr},
    {"2.16.840.1.101.3.4.2.2",   kAlg, "sha384", nullptr},
    {"2.16.840.1.101.3.4.2.3",   kAlg, "sha512", nullptr},
    {"2.16.840.1.101.3.4.2.4",   kAlg, "sha224", nullptr},
    {"2.16.840.1.101.3.4.2.5",   kAlg, "sha512-224", nullptr},
    {"2.16.840.1.101.3.4.2.6",   kAlg, "sha512-256", nullptr},
    {"2.16.840.1.101.3.4.2.7",   kAlg, "sha3-224", nullptr},
    {"2.16.840.1.101.3.4.2.8",   kAlg, "sha3-256", nullptr},
    {"2.16.840.1.101.3.4.2.9",   kAlg, "sha3-384", nullptr},
    {"2.16.840.1.101.3.4.2.10",  kAlg, "sha3-512", nullptr},
    {"2.16.840.1.101.3.4.2.11",  kAlg, "shake128", nullptr},
    {"2.16.840.1.101.3.4.2.12",  kAlg, "shake256", nullptr},
    // SM2 signatures and the SM3 hash (GB/T 32918, GB/T 32905).
    {"1.2.156.10197.1.401",      kAlg, "sm3", nullptr},
    {"1.2.156.10197.1.501",      kAlg, "SM2-with-SM3", nullptr},

    // Named curves (SEC 2, X9.62, RFC 5639, GB/T 32918).
    {"1.2.840.10045.3.1.1",      kCurve, "prime192v1", nullptr},
    {"1.2.840.10045.3.1.7",      kCurve, "prime256v1", nullptr},
    {"1.3.132.0.10",             kCurve, "secp256k1", nullptr},
    {"1.3.132.0.33",             kCurve, "secp224r1", nullptr},
    {"1.3.132.0.34",             kCurve, "secp384r1", nullptr},
    {"1.3.132.0.35",             kCurve, "secp521r1", nullptr},
    {"1.3.36.3.3.2.8.1.1.1",     kCurve, "brainpoolP160r1", nullptr},
    {"1.3.36.3.3.2.8.1.1.3",     kCurve, "brainpoolP192r1", nullptr},
    {"1.3.36.3.3.2.8.1.1.5",     kCurve, "brainpoolP224r1", nullptr},
    {"1.3.36.3.3.2.8.1.1.7",     kCurve, "brainpoolP256r1", nullptr},
    {"1.3.36.3.3.2.8.1.1.9",     kCurve, "brainpoolP320r1", nullptr},
    {"1.3.36.3.3.2.8.1.1.11",    kCurve, "brainpoolP384r1", nullptr},
    {"1.3.36.3.3.2.8.1.1.13",    kCurve, "brainpoolP512r1", nullptr},
    {"1.3.36.3.3.2.8.1.1.2",     kCurve, "brainpoolP160t1", nullptr},
    {"1.3.36.3.3.2.8.1.1.4",     kCurve, "brainpoolP192t1", nullptr},
    {"1.3.36.3.3.2.8.1.1.6",     kCurve, "brainpoolP224t1", nullptr},
    {"1.3.36.3.3.2.8.1.1.8",     kCurve, "brainpoolP256t1", nullptr},
    {"1.3.36.3.3.2.8.1.1.10",    kCurve, "brainpoolP320t1", nullptr},
    {"1.3.36.3.3.2.8.1.1.12",    kCurve, "brainpoolP384t1", nullptr},
    {"1.3.36.3.3.2.8.1.1.14",    kCurve, "brainpoolP512t1", nullptr},
    {"1.2.156.10197.1.301",      kCurve, "sm2", nullptr},

    // Attribute types of names (RFC 4519, X.520, RFC 2985, and the
    // jurisdiction attributes of extended validation certificates).
    {"2.5.4.3",                  kAttr, "commonName", "CN"},
    {"2.5.4.4",                  kAttr, "surname", "SN"},
    {"2.5.4.5",                  kAttr, "serialNumber", "serialNumber"},
    {"2.5.4.6",                  kAttr, "countryName", "C"},
    {"2.5.4.7",                  kAttr, "localityName", "L"},
    {"2.5.4.8",                  kAttr, "stateOrProvinceName", "ST"},
    {"2.5.4.9",                  kAttr, "streetAddress", "street"},
    {"2.5.4.10",                 kAttr, "organizationName", "O"},
    {"2.5.4.11",                 kAttr, "organizationalUnitName", "OU"},
    {"2.5.4.12",                 kAttr, "title", "title"},
    {"2.5.4.13",                 kAttr, "description", "description"},
    {"2.5.4.15",                 kAttr, "businessCategory", "businessCategory"},
    {"2.5.4.16",                 kAttr, "postalAddress", "postalAddress"},
    {"2.5.4.17",                 kAttr, "postalCode", "postalCode"},
    {"2.5.4.18",                 kAttr, "postOfficeBox", "postOfficeBox"},
    {"2.5.4.20",                 kAttr, "telephoneNumber", "telephoneNumber"},
    {"2.5.4.41",                 kAttr, "name", "name"},
    {"2.5.4.42",                 kAttr, "givenName", "givenName"},
    {"2.5.4.43",                 kAttr, "initials", "initials"},
    {"2.5.4.44",                 kAttr, "generationQualifier", "generationQualifier"},
    {"2.5.4.45",                 kAttr, "x500UniqueIdentifier", "x500UniqueIdentifier"},
    {"2.5.4.46",                 kAttr, "dnQualifier", "dnQualifier"},
    {"2.5.4.65",                 kAttr, "pseudonym", "pseudonym"},
    {"2.5.4.97",                 kAttr, "organizationIdentifier", "organizationIdentifier"},
    {"1.3.6.1.4.1.311.60.2.1.1", kAttr, "jurisdictionLocalityName", "jurisdictionL"},
    {"1.3.6.1.4.1.311.60.2.1.2", kAttr, "jurisdictionStateOrProvinceName", "jurisdictionST"},
    {"1.3.6.1.4.1.311.60.2.1.3", kAttr, "jurisdictionCountryName", "jurisdictionC"},
    // Personal data attributes of subject directory attributes (RFC 3739).
    {"1.3.6.1.5.5.7.9.1",        kAttr, "dateOfBirth", "dateOfBirth"},
    {"1.3.6.1.5.5.7.9.2",        kAttr, "placeOfBirth", "placeOfBirth"},
    {"1.3.6.1.5.5.7.9.3",        kAttr, "gender", "gender"},
    {"1.3.6.1.5.5.7.9.4",        kAttr, "countryOfCitizenship", "countryOfCitizenship"},
    {"1.3.6.1.5.5.7.9.5",        kAttr, "countryOfResidence", "countryOfResidence"},
    {"0.9.2342.19200300.100.1.1",  kAttr, "userId", "UID"},
    {"0.9.2342.19200300.100.1.25", kAttr, "domainComponent", "DC"},
    {"1.2.840.113549.1.9.1",     kAttr, "emailAddress", "emailAddress"},
    {"1.2.840.113549.1.9.2",     kAttr, "unstructuredName", "unstructuredName"},
    {"1.2.840.113549.1.9.8",     kAttr, "unstructuredAddress", "unstructuredAddress"},
    // The attributes of a certification request (PKCS #9).
    {"1.2.840.113549.1.9.7",     kAttr, "challengePassword", "challengePassword"},
    {"1.2.840.113549.1.9.14",    kAttr, "extensionRequest", "extensionRequest"},

    // Key purposes (RFC 5280, RFC 7299, and common private ones).
    {"2.5.29.37.0",              kPurpose, "anyExtendedKeyUsage", nullptr},
    {"1.3.6.1.5.5.7.3.1",        kPurpose, "serverAuth", nullptr},
    {"1.3.6.1.5.5.7.3.2",        kPurpose, "clientAuth", nullptr},
    {"1.3.6.1.5.5.7.3.3",        kPurpose, "codeSigning", nullptr},
    {"1.3.6.1.5.5.7.3.4",        kPurpose, "emailProtection", nullptr},
    {"1.3.6.1.5.5.7.3.5",        kPurpose, "ipsecEndSystem", nullptr},
    {"1.3.6.1.5.5.7.3.6",        kPurpose, "ipsecTunnel", nullptr},
    {"1.3.6.1.5.5.7.3.7",        kPurpose, "ipsecUser", nullptr},
    {"1.3.6.1.5.5.7.3.8",        kPurpose, "timeStamping", nullptr},
    {"1.3.6.1.5.5.7.3.9",        kPurpose, "OCSPSigning", nullptr},
    {"1.3.6.1.5.5.7.3.13",       kPurpose, "eapOverPPP", nullptr},
    {"1.3.6.1.5.5.7.3.14",       kPurpose, "eapOverLAN", nullptr},
    {"1.3.6.1.5.5.7.3.17",       kPurpose, "ipsecIKE", nullptr},
    {"1.3.6.1.5.5.7.3.21",       kPurpose, "secureShellClient", nullptr},
    {"1.3.6.1.5.5.7.3.22",       kPurpose, "secureShellServer", nullptr},
    {"1.3.6.1.5.5.7.3.36",       kPurpose, "documentSigning", nullptr},
    {"1.3.6.1.5.2.3.4",          kPurpose, "pkInitClientAuth", nullptr},
    {"1.3.6.1.5.2.3.5",          kPurpose, "pkInitKDC", nullptr},
    {"1.3.6.1.4.1.311.10.3.3",   kPurpose, "msSGC", nullptr},
    {"1.3.6.1.4.1.311.10.3.4",   kPurpose, "msEFS", nullptr},
    {"1.3.6.1.4.1.311.20.2.2",   kPurpose, "msSmartcardLogin", nullptr},
    {"2.16.840.1.113730.4.1",    kPurpose, "nsSGC", nullptr},
    {"1.3.6.1.4.1.11129.2.4.4",  kPurpose, "precertificateSigning", nullptr},

    // Access methods (RFC 5280, RFC 3161 arcs).
    {"1.3.6.1.5.5.7.48.1",       kAccess, "ocsp", nullptr},
    {"1.3.6.1.5.5.7.48.2",       kAccess, "caIssuers", nullptr},
    {"1.3.6.1.5.5.7.48.3",       kAccess, "timeStamping", nullptr},
    {"1.3.6.1.5.5.7.48.4",       kAccess, "dvcs", nullptr},
    {"1.3.6.1.5.5.7.48.5",       kAccess, "caRepository", nullptr},

    // Policy qualifiers.
    {"1.3.6.1.5.5.7.2.1",        kQualifier, "cps", nullptr},
    {"1.3.6.1.5.5.7.2.2",        kQualifier, "unotice", nullptr},

    // Certificate policies (RFC 5280 and the CA/Browser Forum's).
    {"2.5.29.32.0",              kPolicy, "anyPolicy", nullptr},
    {"2.23.140.1.1",             kPolicy, "extendedValidation", nullptr},
    {"2.23.140.1.2.1",           kPolicy, "domainValidated", nullptr},
    {"2.23.140.1.2.2",           kPolicy, "organizationValidated", nullptr},
    {"2.23.140.1.2.3",           kPolicy, "individualValidated", nullptr},
    {"2.23.140.1.3",             kPolicy, "extendedValidationCodeSigning", nullptr},
    {"2.23.140.1.4.1",           kPolicy, "codeSigningRequirements", nullptr},

    // Extensions (RFC 5280, RFC 6962, RFC 7633, RFC 3779, RFC 6960, RFC 3739
    // and common private ones).
    {"2.5.29.9",                 kExt, "subjectDirectoryAttributes", nullptr},
    {"2.5.29.14",                kExt, "subjectKeyIdentifier", nullptr},
    {"2.5.29.15",                kExt, "keyUsage", nullptr},
    {"2.5.29.16",                kExt, "privateKeyUsagePeriod", nullptr},
    {"2.5.29.17",                kExt, "subjectAltName", nullptr},
    {"2.5.29.18",                kExt, "issuerAltName", nullptr},
    {"2.5.29.19",                kExt, "basicConstraints", nullptr},
    {"2.5.29.20",                kExt, "cRLNumber", nullptr},
    {"2.5.29.21",                kExt, "cRLReason", nullptr},
    {"2.5.29.23",                kExt, "holdInstructionCode", nullptr},
    {"2.5.29.24",                kExt, "invalidityDate", nullptr},
    {"2.5.29.27",                kExt, "deltaCRLIndicator", nullptr},
    {"2.5.29.28",                kExt, "issuingDistributionPoint", nullptr},
    {"2.5.29.29",                kExt, "certificateIssuer", nullptr},
    {"2.5.29.30",                kExt, "nameConstraints", nullptr},
    {"2.5.29.31",                kExt, "cRLDistributionPoints", nullptr},
    {"2.5.29.32",                kExt, "certificatePolicies", nullptr},
    {"2.5.29.33",                kExt, "policyMappings", nullptr},
    {"2.5.29.35",                kExt, "authorityKeyIdentifier", nullptr},
    {"2.5.29.36",                kExt, "policyConstraints", nullptr},
    {"2.5.29.37",                kExt, "extKeyUsage", nullptr},
    {"2.5.29.46",                kExt, "freshestCRL", nullptr},
    {"2.5.29.54",                kExt, "inhibitAnyPolicy", nullptr},
    {"2.5.29.55",                kExt, "targetInformation", nullptr},
    {"2.5.29.56",                kExt, "noRevAvail", nullptr},
    {"1.3.6.1.5.5.7.1.1",        kExt, "authorityInfoAccess", nullptr},
    {"1.3.6.1.5.5.7.1.3",        kExt, "qcStatements", nullptr},
    {"1.3.6.1.5.5.7.1.7",        kExt, "ipAddrBlocks", nullptr},
    {"1.3.6.1.5.5.7.1.8",        kExt, "autonomousSysIds", nullptr},
    {"1.3.6.1.5.5.7.1.11",       kExt, "subjectInfoAccess", nullptr},
    {"1.3.6.1.5.5.7.1.24",       kExt, "tlsFeature", nullptr},
    {"1.3.6.1.5.5.7.48.1.5",     kExt, "ocspNoCheck", nullptr},
    // OCSP response types and extensions (RFC 6960).
    {"1.3.6.1.5.5.7.48.1.1",     kExt, "basicOCSPResponse", nullptr},
    {"1.3.6.1.5.5.7.48.1.2",     kExt, "ocspNonce", nullptr},
    {"1.3.6.1.5.5.7.48.1.3",     kExt, "ocspCrlID", nullptr},
    {"1.3.6.1.5.5.7.48.1.6",     kExt, "ocspArchiveCutoff", nullptr},
    {"1.3.6.1.4.1.11129.2.4.2",  kExt, "signedCertificateTimestampList", nullptr},
    {"1.3.6.1.4.1.11129.2.4.3",  kExt, "precertificatePoison", nullptr},
    {"2.16.840.1.113730.1.1",    kExt, "nsCertType", nullptr},
    {"2.16.840.1.113730.1.13",   kExt, "nsComment", nullptr},
    {"1.3.6.1.4.1.311.20.2",     kExt, "msCertificateTemplateName", nullptr},
    {"1.3.6.1.4.1.311.21.1",     kExt, "msCaVersion", nullptr},
    {"1.3.6.1.4.1.311.21.7",     kExt, "msCertificateTemplate", nullptr},
    {"1.3.6.1.4.1.311.21.10",    kExt, "msApplicationPolicies", nullptr},
    {"1.2.840.113533.7.65.0",    kExt, "entrustVersionInfo", nullptr},
    {"1.2.840.113549.1.9.15",    kExt, "smimeCapabilities", nullptr},
    {"2.23.140.1.31",            kExt, "torServiceDescriptor", nullptr},

    // Qualified certificate statements (RFC 3739, ETSI EN 319 412-5), the
    // qualified certificate types and semantics (ETSI EN 319 412-1).
    {"1.3.6.1.5.5.7.11.1",       kStatement, "pkixQCSyntax-v1", nullptr},
    {"1.3.6.1.5.5.7.11.2",       kStatement, "pkixQCSyntax-v2", nullptr},
    {"0.4.0.1862.1.1",           kStatement, "qcCompliance", nullptr},
    {"0.4.0.1862.1.2",           kStatement, "qcLimitValue", nullptr},
    {"0.4.0.1862.1.3",           kStatement, "qcRetentionPeriod", nullptr},
    {"0.4.0.1862.1.4",           kStatement, "qcSSCD", nullptr},
    {"0.4.0.1862.1.5",           kStatement, "qcPDS", nullptr},
    {"0.4.0.1862.1.6",           kStatement, "qcType", nullptr},
    {"0.4.0.1862.1.6.1",         kStatement, "qcTypeEsign", nullptr},
    {"0.4.0.1862.1.6.2",         kStatement, "qcTypeEseal", nullptr},
    {"0.4.0.1862.1.6.3",         kStatement, "qcTypeWeb", nullptr},
    {"0.4.0.194121.1.1",         kStatement, "qcsSemanticsNatural", nullptr},
    {"0.4.0.194121.1.2",         kStatement, "qcsSemanticsLegal", nullptr},

    // otherName types (RFC 4108, RFC 4985, RFC 6120 and the Windows logon name).
    {"1.3.6.1.4.1.311.20.2.3",   kOtherName, "UPN", nullptr},
    {"1.3.6.1.5.5.7.8.4",        kOtherName, "HardwareModuleName", nullptr},
    {"1.3.6.1.5.5.7.8.5",        kOtherName, "XmppAddr", nullptr},
    {"1.3.6.1.5.5.7.8.7",        kOtherName, "SRVName", nullptr},
};
// clang-format on

constexpr size_t kTableSize = sizeof kTable / sizeof kTable[0];

// The rows in an open-addressed hash table by their dotted text, each
// slot beside its text's view: a lookup hashes the text once and compares
// it with the rows of its slot's run only (about one), where a search of
// the sorted texts compared some nine. Built on the first lookup (a
// function static, so concurrent first calls are safe) and never changed
// after; the first row of a text keeps its slot.
uint32_t hashOf(std::string_view text) {
  // The start value is also the result for an empty text, which runs no round of the loop. The
  // constructor and the lookup of TextIndex both hash through this function; they must go on doing
  // so, or rows would be stored in one place and searched for in another.
  uint32_t h = 2166136261u;  // FNV-1a
  // The octet goes in before the multiplication, as FNV-1a requires. The cast keeps an octet of
  // 0x80 or more from being sign-extended where char is signed, which would flip the upper 24 bits
  // as well. The product wraps modulo 2^32, which is well defined for unsigned arithmetic.
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// Collisions are resolved by linear probing: a row whose slot is taken goes into the next free
// one, wrapping from 1023 to 0. Nothing is ever removed, so no gap can open between a row's first
// slot and the slot it ended in; that is why a search may stop at the first empty slot. Adding
// removal would break this rule unless removed slots were marked.
struct TextIndex {
  static constexpr size_t kSlots = 1024;  // a power of two, a quarter full at most
  // The limit is 256 rows: 256 * 4 = 1024 still compiles, 257 * 4 = 1028 does not. Beyond keeping
  // runs short, this guarantees empty slots, without which the search for an unknown text would
  // never end. When the table outgrows it, double kSlots; the masks follow by themselves.
  static_assert(kTableSize * 4 <= kSlots, "the naming table outgrew its index");

  // Keeping the view in the slot lets a probe compare texts without first going through the row.
  // The view points at the table's own text and copies no characters, so a slot is valid only
  // because kTable lasts as long as the program.
  struct Slot {
    std::string_view dotted;
    // Null marks the slot as empty, and both probing loops test this field, not the view. An
    // occupied slot always has a row here.
    const OidNameEntry* entry = nullptr;
  };

  // Rows go in by table order, which is what decides between two rows of the same text: the
  // earlier one is already in place when the later one comes. Reordering such rows would change
  // the answer; reordering rows with distinct texts changes only where they are stored.
  TextIndex() {
    // The loop variable has to be a reference, since its address is stored in the slot. With a
    // copy, every slot would point at a local object that is gone after its round.
    for (const OidNameEntry& entry : kTable) {
      const std::string_view dotted = entry.dotted;
      // The probe below leaves this index either at an empty slot or at one that already holds the
      // same text. Different texts with the same first slot are stepped over, so each gets a slot
      // of its own.
      size_t i = hashOf(dotted) & (kSlots - 1);
      while (slots[i].entry && slots[i].dotted != dotted) i = (i + 1) & (kSlots - 1);
      // A slot that is still occupied here holds an equal text, so the later row is dropped from
      // the index without any error. It remains in kTable, where a walk over the table still meets
      // it although no lookup returns it.
      if (!slots[i].entry) slots[i] = Slot{dotted, &entry};
    }
  }

  const OidNameEntry* find(std::string_view dotted) const {
    // The walk repeats the constructor's steps, the same hash, mask and increment, so it passes
    // every slot where the row could have been put. Changing one of the two loops means changing
    // the other.
    for (size_t i = hashOf(dotted) & (kSlots - 1); slots[i].entry; i = (i + 1) & (kSlots - 1))
      if (slots[i].dotted == dotted) return slots[i].entry;
    // Reaching an empty slot proves the text absent: had it been inserted, it would have taken
    // this slot or an earlier one of the run.
    return nullptr;
  }

  // The default member initialisers empty all the slots before the constructor's body runs, which
  // its probing relies on. The array is part of the object, about 24 KB with 64-bit pointers, so
  // an index is better kept in static storage than on a stack.
  Slot slots[kSlots];
};

// The single way from the public lookups to the index. The result points into kTable and stays
// valid for the rest of the program; null means that no row has this text.
const OidNameEntry* find(std::string_view dotted) {
  // Building on first use also makes lookups work from the initialisers of other static objects,
  // since kTable is a compile-time constant and needs no earlier step. The index has no destructor
  // to run at exit, so lookups made during shutdown still find it intact.
  static const TextIndex index;
  return index.find(dotted);
}

}  // namespace

const char* oidName(std::string_view dotted) {
  const OidNameEntry* entry = find(dotted);
  return entry ? entry->name : nullptr;
}

const char* attributeShortName(std::string_view dotted) {
  const OidNameEntry* entry = find(dotted);
  // The condition groups as (entry && kind matches) ? shortName : nullptr, and the test of entry
  // comes first so that a failed lookup is not dereferenced.
  return entry && entry->kind == OidKind::kAttributeType ? entry->shortName : nullptr;
}

// Gives the rows in source order, not in the order of the hash slots. There is no closing sentinel
// row, so a walk must be bounded by oidNameTableSize().
const OidNameEntry* oidNameTable() { return kTable; }
// Counts the rows of the array, not the 1024 slots of the index. It is derived from the array's
// size, so it follows when rows are added or taken out.
size_t oidNameTableSize() { return kTableSize; }

}  // namespace velt
