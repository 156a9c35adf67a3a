"""Object identifiers as constants, the dotted texts the model uses
(Extension.oid, Attribute.oid, Algorithm.oid, ...), grouped as
pyca/cryptography's x509.oid module groups them; every one is named in the
registry velt names identifiers by (the comment gives that name), and
velt.oid.name_of(dotted) gives the registry's name of any identifier.

    from velt.oid import ExtensionOID, NameOID
    cert.extensions[ExtensionOID.BASIC_CONSTRAINTS].value.ca
    cert.subject.get(NameOID.COMMON_NAME)
"""

from . import _velt


def name_of(dotted):
    """The registry's name of a dotted identifier ("2.5.4.3" gives
    "commonName"), None when it has none."""
    return _velt.oid_name(dotted)


class NameOID:
    """Attribute types of names."""

    COMMON_NAME = "2.5.4.3"  # commonName
    SURNAME = "2.5.4.4"  # surname
    SERIAL_NUMBER = "2.5.4.5"  # serialNumber
    COUNTRY_NAME = "2.5.4.6"  # countryName
    LOCALITY_NAME = "2.5.4.7"  # localityName
    STATE_OR_PROVINCE_NAME = "2.5.4.8"  # stateOrProvinceName
    STREET_ADDRESS = "2.5.4.9"  # streetAddress
    ORGANIZATION_NAME = "2.5.4.10"  # organizationName
    ORGANIZATIONAL_UNIT_NAME = "2.5.4.11"  # organizationalUnitName
    TITLE = "2.5.4.12"  # title
    DESCRIPTION = "2.5.4.13"  # description
    BUSINESS_CATEGORY = "2.5.4.15"  # businessCategory
    POSTAL_ADDRESS = "2.5.4.16"  # postalAddress
    POSTAL_CODE = "2.5.4.17"  # postalCode
    POST_OFFICE_BOX = "2.5.4.18"  # postOfficeBox
    TELEPHONE_NUMBER = "2.5.4.20"  # telephoneNumber
    NAME = "2.5.4.41"  # name
    GIVEN_NAME = "2.5.4.42"  # givenName
    INITIALS = "2.5.4.43"  # initials
    GENERATION_QUALIFIER = "2.5.4.44"  # generationQualifier
    X500_UNIQUE_IDENTIFIER = "2.5.4.45"  # x500UniqueIdentifier
    DN_QUALIFIER = "2.5.4.46"  # dnQualifier
    PSEUDONYM = "2.5.4.65"  # pseudonym
    ORGANIZATION_IDENTIFIER = "2.5.4.97"  # organizationIdentifier
    JURISDICTION_LOCALITY_NAME = "1.3.6.1.4.1.311.60.2.1.1"  # jurisdictionLocalityName
    JURISDICTION_STATE_OR_PROVINCE_NAME = "1.3.6.1.4.1.311.60.2.1.2"  # jurisdictionStateOrProvinceName
    JURISDICTION_COUNTRY_NAME = "1.3.6.1.4.1.311.60.2.1.3"  # jurisdictionCountryName
    DATE_OF_BIRTH = "1.3.6.1.5.5.7.9.1"  # dateOfBirth
    PLACE_OF_BIRTH = "1.3.6.1.5.5.7.9.2"  # placeOfBirth
    GENDER = "1.3.6.1.5.5.7.9.3"  # gender
    COUNTRY_OF_CITIZENSHIP = "1.3.6.1.5.5.7.9.4"  # countryOfCitizenship
    COUNTRY_OF_RESIDENCE = "1.3.6.1.5.5.7.9.5"  # countryOfResidence
    USER_ID = "0.9.2342.19200300.100.1.1"  # userId
    DOMAIN_COMPONENT = "0.9.2342.19200300.100.1.25"  # domainComponent
    EMAIL_ADDRESS = "1.2.840.113549.1.9.1"  # emailAddress
    UNSTRUCTURED_NAME = "1.2.840.113549.1.9.2"  # unstructuredName
    UNSTRUCTURED_ADDRESS = "1.2.840.113549.1.9.8"  # unstructuredAddress


class ExtensionOID:
    """Certificate and revocation list extensions."""

    SUBJECT_DIRECTORY_ATTRIBUTES = "2.5.29.9"  # subjectDirectoryAttributes
    SUBJECT_KEY_IDENTIFIER = "2.5.29.14"  # subjectKeyIdentifier
    KEY_USAGE = "2.5.29.15"  # keyUsage
    PRIVATE_KEY_USAGE_PERIOD = "2.5.29.16"  # privateKeyUsagePeriod
    SUBJECT_ALT_NAME = "2.5.29.17"  # subjectAltName
    ISSUER_ALT_NAME = "2.5.29.18"  # issuerAltName
    BASIC_CONSTRAINTS = "2.5.29.19"  # basicConstraints
    CRL_NUMBER = "2.5.29.20"  # cRLNumber
    CRL_REASON = "2.5.29.21"  # cRLReason
    HOLD_INSTRUCTION_CODE = "2.5.29.23"  # holdInstructionCode
    INVALIDITY_DATE = "2.5.29.24"  # invalidityDate
    DELTA_CRL_INDICATOR = "2.5.29.27"  # deltaCRLIndicator
    ISSUING_DISTRIBUTION_POINT = "2.5.29.28"  # issuingDistributionPoint
    CERTIFICATE_ISSUER = "2.5.29.29"  # certificateIssuer
    NAME_CONSTRAINTS = "2.5.29.30"  # nameConstraints
    CRL_DISTRIBUTION_POINTS = "2.5.29.31"  # cRLDistributionPoints
    CERTIFICATE_POLICIES = "2.5.29.32"  # certificatePolicies
    POLICY_MAPPINGS = "2.5.29.33"  # policyMappings
    AUTHORITY_KEY_IDENTIFIER = "2.5.29.35"  # authorityKeyIdentifier
    POLICY_CONSTRAINTS = "2.5.29.36"  # policyConstraints
    EXT_KEY_USAGE = "2.5.29.37"  # extKeyUsage
    FRESHEST_CRL = "2.5.29.46"  # freshestCRL
    INHIBIT_ANY_POLICY = "2.5.29.54"  # inhibitAnyPolicy
    TARGET_INFORMATION = "2.5.29.55"  # targetInformation
    NO_REV_AVAIL = "2.5.29.56"  # noRevAvail
    AUTHORITY_INFO_ACCESS = "1.3.6.1.5.5.7.1.1"  # authorityInfoAccess
    QC_STATEMENTS = "1.3.6.1.5.5.7.1.3"  # qcStatements
    IP_ADDR_BLOCKS = "1.3.6.1.5.5.7.1.7"  # ipAddrBlocks
    AUTONOMOUS_SYS_IDS = "1.3.6.1.5.5.7.1.8"  # autonomousSysIds
    SUBJECT_INFO_ACCESS = "1.3.6.1.5.5.7.1.11"  # subjectInfoAccess
    TLS_FEATURE = "1.3.6.1.5.5.7.1.24"  # tlsFeature
    OCSP_NO_CHECK = "1.3.6.1.5.5.7.48.1.5"  # ocspNoCheck
    SIGNED_CERTIFICATE_TIMESTAMP_LIST = "1.3.6.1.4.1.11129.2.4.2"  # signedCertificateTimestampList
    PRECERTIFICATE_POISON = "1.3.6.1.4.1.11129.2.4.3"  # precertificatePoison
    NS_CERT_TYPE = "2.16.840.1.113730.1.1"  # nsCertType
    NS_COMMENT = "2.16.840.1.113730.1.13"  # nsComment
    MS_CERTIFICATE_TEMPLATE_NAME = "1.3.6.1.4.1.311.20.2"  # msCertificateTemplateName
    MS_CA_VERSION = "1.3.6.1.4.1.311.21.1"  # msCaVersion
    MS_CERTIFICATE_TEMPLATE = "1.3.6.1.4.1.311.21.7"  # msCertificateTemplate
    MS_APPLICATION_POLICIES = "1.3.6.1.4.1.311.21.10"  # msApplicationPolicies
    ENTRUST_VERSION_INFO = "1.2.840.113533.7.65.0"  # entrustVersionInfo
    SMIME_CAPABILITIES = "1.2.840.113549.1.9.15"  # smimeCapabilities
    TOR_SERVICE_DESCRIPTOR = "2.23.140.1.31"  # torServiceDescriptor
    # The names pyca/cryptography gives some of them.
    SUBJECT_ALTERNATIVE_NAME = SUBJECT_ALT_NAME
    ISSUER_ALTERNATIVE_NAME = ISSUER_ALT_NAME
    EXTENDED_KEY_USAGE = EXT_KEY_USAGE
    AUTHORITY_INFORMATION_ACCESS = AUTHORITY_INFO_ACCESS
    SUBJECT_INFORMATION_ACCESS = SUBJECT_INFO_ACCESS
    PRECERT_SIGNED_CERTIFICATE_TIMESTAMPS = SIGNED_CERTIFICATE_TIMESTAMP_LIST
    PRECERT_POISON = PRECERTIFICATE_POISON


class SignatureAlgorithmOID:
    """Signature algorithms."""

    MD2_WITH_RSA_ENCRYPTION = "1.2.840.113549.1.1.2"  # md2WithRSAEncryption
    MD5_WITH_RSA_ENCRYPTION = "1.2.840.113549.1.1.4"  # md5WithRSAEncryption
    SHA1_WITH_RSA_ENCRYPTION = "1.2.840.113549.1.1.5"  # sha1WithRSAEncryption
    RSASSA_PSS = "1.2.840.113549.1.1.10"  # RSASSA-PSS
    SHA256_WITH_RSA_ENCRYPTION = "1.2.840.113549.1.1.11"  # sha256WithRSAEncryption
    SHA384_WITH_RSA_ENCRYPTION = "1.2.840.113549.1.1.12"  # sha384WithRSAEncryption
    SHA512_WITH_RSA_ENCRYPTION = "1.2.840.113549.1.1.13"  # sha512WithRSAEncryption
    SHA224_WITH_RSA_ENCRYPTION = "1.2.840.113549.1.1.14"  # sha224WithRSAEncryption
    SHA512_224_WITH_RSA_ENCRYPTION = "1.2.840.113549.1.1.15"  # sha512-224WithRSAEncryption
    SHA512_256_WITH_RSA_ENCRYPTION = "1.2.840.113549.1.1.16"  # sha512-256WithRSAEncryption
    ECDSA_WITH_SHA1 = "1.2.840.10045.4.1"  # ecdsa-with-SHA1
    ECDSA_WITH_SHA224 = "1.2.840.10045.4.3.1"  # ecdsa-with-SHA224
    ECDSA_WITH_SHA256 = "1.2.840.10045.4.3.2"  # ecdsa-with-SHA256
    ECDSA_WITH_SHA384 = "1.2.840.10045.4.3.3"  # ecdsa-with-SHA384
    ECDSA_WITH_SHA512 = "1.2.840.10045.4.3.4"  # ecdsa-with-SHA512
    DSA_WITH_SHA1 = "1.2.840.10040.4.3"  # dsa-with-sha1
    DSA_WITH_SHA224 = "2.16.840.1.101.3.4.3.1"  # dsa-with-sha224
    DSA_WITH_SHA256 = "2.16.840.1.101.3.4.3.2"  # dsa-with-sha256
    ED25519 = "1.3.101.112"  # Ed25519
    ED448 = "1.3.101.113"  # Ed448
    ECDSA_WITH_SHA3_224 = "2.16.840.1.101.3.4.3.9"  # ecdsa-with-SHA3-224
    ECDSA_WITH_SHA3_256 = "2.16.840.1.101.3.4.3.10"  # ecdsa-with-SHA3-256
    ECDSA_WITH_SHA3_384 = "2.16.840.1.101.3.4.3.11"  # ecdsa-with-SHA3-384
    ECDSA_WITH_SHA3_512 = "2.16.840.1.101.3.4.3.12"  # ecdsa-with-SHA3-512
    SHA3_224_WITH_RSA_ENCRYPTION = "2.16.840.1.101.3.4.3.13"  # sha3-224WithRSAEncryption
    SHA3_256_WITH_RSA_ENCRYPTION = "2.16.840.1.101.3.4.3.14"  # sha3-256WithRSAEncryption
    SHA3_384_WITH_RSA_ENCRYPTION = "2.16.840.1.101.3.4.3.15"  # sha3-384WithRSAEncryption
    SHA3_512_WITH_RSA_ENCRYPTION = "2.16.840.1.101.3.4.3.16"  # sha3-512WithRSAEncryption
    ML_DSA_44 = "2.16.840.1.101.3.4.3.17"  # ML-DSA-44
    ML_DSA_65 = "2.16.840.1.101.3.4.3.18"  # ML-DSA-65
    ML_DSA_87 = "2.16.840.1.101.3.4.3.19"  # ML-DSA-87
    SLH_DSA_SHA2_128S = "2.16.840.1.101.3.4.3.20"  # SLH-DSA-SHA2-128s
    SLH_DSA_SHA2_128F = "2.16.840.1.101.3.4.3.21"  # SLH-DSA-SHA2-128f
    SLH_DSA_SHA2_192S = "2.16.840.1.101.3.4.3.22"  # SLH-DSA-SHA2-192s
    SLH_DSA_SHA2_192F = "2.16.840.1.101.3.4.3.23"  # SLH-DSA-SHA2-192f
    SLH_DSA_SHA2_256S = "2.16.840.1.101.3.4.3.24"  # SLH-DSA-SHA2-256s
    SLH_DSA_SHA2_256F = "2.16.840.1.101.3.4.3.25"  # SLH-DSA-SHA2-256f
    SLH_DSA_SHAKE_128S = "2.16.840.1.101.3.4.3.26"  # SLH-DSA-SHAKE-128s
    SLH_DSA_SHAKE_128F = "2.16.840.1.101.3.4.3.27"  # SLH-DSA-SHAKE-128f
    SLH_DSA_SHAKE_192S = "2.16.840.1.101.3.4.3.28"  # SLH-DSA-SHAKE-192s
    SLH_DSA_SHAKE_192F = "2.16.840.1.101.3.4.3.29"  # SLH-DSA-SHAKE-192f
    SLH_DSA_SHAKE_256S = "2.16.840.1.101.3.4.3.30"  # SLH-DSA-SHAKE-256s
    SLH_DSA_SHAKE_256F = "2.16.840.1.101.3.4.3.31"  # SLH-DSA-SHAKE-256f
    SM2_WITH_SM3 = "1.2.156.10197.1.501"  # SM2-with-SM3
    # The names pyca/cryptography gives some of them.
    RSA_WITH_MD5 = MD5_WITH_RSA_ENCRYPTION
    RSA_WITH_SHA1 = SHA1_WITH_RSA_ENCRYPTION
    RSA_WITH_SHA224 = SHA224_WITH_RSA_ENCRYPTION
    RSA_WITH_SHA256 = SHA256_WITH_RSA_ENCRYPTION
    RSA_WITH_SHA384 = SHA384_WITH_RSA_ENCRYPTION
    RSA_WITH_SHA512 = SHA512_WITH_RSA_ENCRYPTION
    RSA_WITH_SHA3_224 = SHA3_224_WITH_RSA_ENCRYPTION
    RSA_WITH_SHA3_256 = SHA3_256_WITH_RSA_ENCRYPTION
    RSA_WITH_SHA3_384 = SHA3_384_WITH_RSA_ENCRYPTION
    RSA_WITH_SHA3_512 = SHA3_512_WITH_RSA_ENCRYPTION


class PublicKeyAlgorithmOID:
    """Public key algorithms."""

    RSA_ENCRYPTION = "1.2.840.113549.1.1.1"  # rsaEncryption
    RSAES_OAEP = "1.2.840.113549.1.1.7"  # RSAES-OAEP
    RSASSA_PSS = "1.2.840.113549.1.1.10"  # RSASSA-PSS
    EC_PUBLIC_KEY = "1.2.840.10045.2.1"  # id-ecPublicKey
    EC_DH = "1.3.132.1.12"  # id-ecDH
    DSA = "1.2.840.10040.4.1"  # dsa
    DHPUBLICNUMBER = "1.2.840.10046.2.1"  # dhpublicnumber
    X25519 = "1.3.101.110"  # X25519
    X448 = "1.3.101.111"  # X448
    ED25519 = "1.3.101.112"  # Ed25519
    ED448 = "1.3.101.113"  # Ed448
    ML_DSA_44 = "2.16.840.1.101.3.4.3.17"  # ML-DSA-44
    ML_DSA_65 = "2.16.840.1.101.3.4.3.18"  # ML-DSA-65
    ML_DSA_87 = "2.16.840.1.101.3.4.3.19"  # ML-DSA-87
    ML_KEM_512 = "2.16.840.1.101.3.4.4.1"  # ML-KEM-512
    ML_KEM_768 = "2.16.840.1.101.3.4.4.2"  # ML-KEM-768
    ML_KEM_1024 = "2.16.840.1.101.3.4.4.3"  # ML-KEM-1024


class HashAlgorithmOID:
    """Hash and mask generation functions."""

    MGF1 = "1.2.840.113549.1.1.8"  # mgf1
    MD2 = "1.2.840.113549.2.2"  # md2
    MD5 = "1.2.840.113549.2.5"  # md5
    SHA1 = "1.3.14.3.2.26"  # sha1
    SHA256 = "2.16.840.1.101.3.4.2.1"  # sha256
    SHA384 = "2.16.840.1.101.3.4.2.2"  # sha384
    SHA512 = "2.16.840.1.101.3.4.2.3"  # sha512
    SHA224 = "2.16.840.1.101.3.4.2.4"  # sha224
    SHA512_224 = "2.16.840.1.101.3.4.2.5"  # sha512-224
    SHA512_256 = "2.16.840.1.101.3.4.2.6"  # sha512-256
    SHA3_224 = "2.16.840.1.101.3.4.2.7"  # sha3-224
    SHA3_256 = "2.16.840.1.101.3.4.2.8"  # sha3-256
    SHA3_384 = "2.16.840.1.101.3.4.2.9"  # sha3-384
    SHA3_512 = "2.16.840.1.101.3.4.2.10"  # sha3-512
    SHAKE128 = "2.16.840.1.101.3.4.2.11"  # shake128
    SHAKE256 = "2.16.840.1.101.3.4.2.12"  # shake256
    SM3 = "1.2.156.10197.1.401"  # sm3


class ExtendedKeyUsageOID:
    """Key purposes of extKeyUsage."""

    ANY_EXTENDED_KEY_USAGE = "2.5.29.37.0"  # anyExtendedKeyUsage
    SERVER_AUTH = "1.3.6.1.5.5.7.3.1"  # serverAuth
    CLIENT_AUTH = "1.3.6.1.5.5.7.3.2"  # clientAuth
    CODE_SIGNING = "1.3.6.1.5.5.7.3.3"  # codeSigning
    EMAIL_PROTECTION = "1.3.6.1.5.5.7.3.4"  # emailProtection
    IPSEC_END_SYSTEM = "1.3.6.1.5.5.7.3.5"  # ipsecEndSystem
    IPSEC_TUNNEL = "1.3.6.1.5.5.7.3.6"  # ipsecTunnel
    IPSEC_USER = "1.3.6.1.5.5.7.3.7"  # ipsecUser
    TIME_STAMPING = "1.3.6.1.5.5.7.3.8"  # timeStamping
    OCSP_SIGNING = "1.3.6.1.5.5.7.3.9"  # OCSPSigning
    EAP_OVER_PPP = "1.3.6.1.5.5.7.3.13"  # eapOverPPP
    EAP_OVER_LAN = "1.3.6.1.5.5.7.3.14"  # eapOverLAN
    IPSEC_IKE = "1.3.6.1.5.5.7.3.17"  # ipsecIKE
    SECURE_SHELL_CLIENT = "1.3.6.1.5.5.7.3.21"  # secureShellClient
    SECURE_SHELL_SERVER = "1.3.6.1.5.5.7.3.22"  # secureShellServer
    DOCUMENT_SIGNING = "1.3.6.1.5.5.7.3.36"  # documentSigning
    PK_INIT_CLIENT_AUTH = "1.3.6.1.5.2.3.4"  # pkInitClientAuth
    PK_INIT_KDC = "1.3.6.1.5.2.3.5"  # pkInitKDC
    MS_SGC = "1.3.6.1.4.1.311.10.3.3"  # msSGC
    MS_EFS = "1.3.6.1.4.1.311.10.3.4"  # msEFS
    MS_SMARTCARD_LOGIN = "1.3.6.1.4.1.311.20.2.2"  # msSmartcardLogin
    NS_SGC = "2.16.840.1.113730.4.1"  # nsSGC
    PRECERTIFICATE_SIGNING = "1.3.6.1.4.1.11129.2.4.4"  # precertificateSigning


class AuthorityInformationAccessOID:
    """Access methods of authorityInfoAccess."""

    OCSP = "1.3.6.1.5.5.7.48.1"  # ocsp
    CA_ISSUERS = "1.3.6.1.5.5.7.48.2"  # caIssuers


class SubjectInformationAccessOID:
    """Access methods of subjectInfoAccess."""

    TIME_STAMPING = "1.3.6.1.5.5.7.48.3"  # timeStamping
    DVCS = "1.3.6.1.5.5.7.48.4"  # dvcs
    CA_REPOSITORY = "1.3.6.1.5.5.7.48.5"  # caRepository


class CertificatePoliciesOID:
    """Policy qualifiers and well-known policies."""

    CPS = "1.3.6.1.5.5.7.2.1"  # cps
    UNOTICE = "1.3.6.1.5.5.7.2.2"  # unotice
    ANY_POLICY = "2.5.29.32.0"  # anyPolicy
    EXTENDED_VALIDATION = "2.23.140.1.1"  # extendedValidation
    DOMAIN_VALIDATED = "2.23.140.1.2.1"  # domainValidated
    ORGANIZATION_VALIDATED = "2.23.140.1.2.2"  # organizationValidated
    INDIVIDUAL_VALIDATED = "2.23.140.1.2.3"  # individualValidated
    EXTENDED_VALIDATION_CODE_SIGNING = "2.23.140.1.3"  # extendedValidationCodeSigning
    CODE_SIGNING_REQUIREMENTS = "2.23.140.1.4.1"  # codeSigningRequirements
    # The names pyca/cryptography gives some of them.
    CPS_QUALIFIER = CPS
    CPS_USER_NOTICE = UNOTICE


class EllipticCurveOID:
    """Named elliptic curves."""

    PRIME192V1 = "1.2.840.10045.3.1.1"  # prime192v1
    PRIME256V1 = "1.2.840.10045.3.1.7"  # prime256v1
    SECP256K1 = "1.3.132.0.10"  # secp256k1
    SECP224R1 = "1.3.132.0.33"  # secp224r1
    SECP384R1 = "1.3.132.0.34"  # secp384r1
    SECP521R1 = "1.3.132.0.35"  # secp521r1
    BRAINPOOL_P160R1 = "1.3.36.3.3.2.8.1.1.1"  # brainpoolP160r1
    BRAINPOOL_P192R1 = "1.3.36.3.3.2.8.1.1.3"  # brainpoolP192r1
    BRAINPOOL_P224R1 = "1.3.36.3.3.2.8.1.1.5"  # brainpoolP224r1
    BRAINPOOL_P256R1 = "1.3.36.3.3.2.8.1.1.7"  # brainpoolP256r1
    BRAINPOOL_P320R1 = "1.3.36.3.3.2.8.1.1.9"  # brainpoolP320r1
    BRAINPOOL_P384R1 = "1.3.36.3.3.2.8.1.1.11"  # brainpoolP384r1
    BRAINPOOL_P512R1 = "1.3.36.3.3.2.8.1.1.13"  # brainpoolP512r1
    BRAINPOOL_P160T1 = "1.3.36.3.3.2.8.1.1.2"  # brainpoolP160t1
    BRAINPOOL_P192T1 = "1.3.36.3.3.2.8.1.1.4"  # brainpoolP192t1
    BRAINPOOL_P224T1 = "1.3.36.3.3.2.8.1.1.6"  # brainpoolP224t1
    BRAINPOOL_P256T1 = "1.3.36.3.3.2.8.1.1.8"  # brainpoolP256t1
    BRAINPOOL_P320T1 = "1.3.36.3.3.2.8.1.1.10"  # brainpoolP320t1
    BRAINPOOL_P384T1 = "1.3.36.3.3.2.8.1.1.12"  # brainpoolP384t1
    BRAINPOOL_P512T1 = "1.3.36.3.3.2.8.1.1.14"  # brainpoolP512t1
    SM2 = "1.2.156.10197.1.301"  # sm2
    # The names pyca/cryptography gives some of them.
    SECP192R1 = PRIME192V1
    SECP256R1 = PRIME256V1


class OtherNameFormOID:
    """otherName types of general names."""

    UPN = "1.3.6.1.4.1.311.20.2.3"  # UPN
    HARDWARE_MODULE_NAME = "1.3.6.1.5.5.7.8.4"  # HardwareModuleName
    XMPP_ADDR = "1.3.6.1.5.5.7.8.5"  # XmppAddr
    SRV_NAME = "1.3.6.1.5.5.7.8.7"  # SRVName


class QCStatementOID:
    """Qualified certificate statements, their types and semantics."""

    PKIX_QC_SYNTAX_V1 = "1.3.6.1.5.5.7.11.1"  # pkixQCSyntax-v1
    PKIX_QC_SYNTAX_V2 = "1.3.6.1.5.5.7.11.2"  # pkixQCSyntax-v2
    QC_COMPLIANCE = "0.4.0.1862.1.1"  # qcCompliance
    QC_LIMIT_VALUE = "0.4.0.1862.1.2"  # qcLimitValue
    QC_RETENTION_PERIOD = "0.4.0.1862.1.3"  # qcRetentionPeriod
    QC_SSCD = "0.4.0.1862.1.4"  # qcSSCD
    QC_PDS = "0.4.0.1862.1.5"  # qcPDS
    QC_TYPE = "0.4.0.1862.1.6"  # qcType
    QC_TYPE_ESIGN = "0.4.0.1862.1.6.1"  # qcTypeEsign
    QC_TYPE_ESEAL = "0.4.0.1862.1.6.2"  # qcTypeEseal
    QC_TYPE_WEB = "0.4.0.1862.1.6.3"  # qcTypeWeb
    QCS_SEMANTICS_NATURAL = "0.4.0.194121.1.1"  # qcsSemanticsNatural
    QCS_SEMANTICS_LEGAL = "0.4.0.194121.1.2"  # qcsSemanticsLegal
