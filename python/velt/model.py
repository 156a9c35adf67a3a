"""The classes of a decoded certificate: the inspection's model as the
native module shows it. A Certificate comes from velt.load_der, load_pem,
load or load_file; every other object here is a part of one, made when
read, and stays valid as long as it is kept.

Each decoded extension value has its class (BasicConstraints, KeyUsage,
SubjectAlternativeName, ...): Extension.value is one of them, None for an
extension the library does not know or whose value did not decode.
"""

from ._velt import (
    AccessDescription,
    Algorithm,
    ASIdentifiers,
    Attribute,
    AuthorityInformationAccess,
    AuthorityKeyIdentifier,
    BasicConstraints,
    Certificate,
    CertificatePolicies,
    Crl,
    CertificateTemplate,
    CertificateTemplateName,
    CRLDistributionPoints,
    Deviation,
    DistributionPoint,
    EdiPartyName,
    ExtendedKeyUsage,
    Extension,
    Extensions,
    FreshestCRL,
    GeneralName,
    GeneralSubtree,
    InhibitAnyPolicy,
    IPAddressBlocks,
    IPAddressFamily,
    IssuerAlternativeName,
    KeyUsage,
    LintResult,
    Name,
    NameConstraints,
    NamedOid,
    NetscapeCertType,
    NetscapeComment,
    OCSPNoCheck,
    OtherName,
    PolicyConstraints,
    PolicyInformation,
    PolicyMapping,
    PolicyMappings,
    PolicyQualifier,
    PrecertificatePoison,
    PrivateKeyUsagePeriod,
    PublicKey,
    QCStatement,
    RevokedCertificate,
    RevokedCertificates,
    QCStatements,
    SignedCertificateTimestamp,
    SignedCertificateTimestamps,
    SMIMECapabilities,
    SMIMECapability,
    SubjectAlternativeName,
    SubjectDirectoryAttributes,
    SubjectInformationAccess,
    SubjectKeyIdentifier,
    TLSFeature,
    UserNotice,
    X400Address,
)

# The classes of the values an Extension may hold.
EXTENSION_VALUE_CLASSES = (
    ASIdentifiers, AuthorityInformationAccess, AuthorityKeyIdentifier, BasicConstraints,
    CertificatePolicies, CertificateTemplate, CertificateTemplateName, CRLDistributionPoints,
    ExtendedKeyUsage, FreshestCRL, InhibitAnyPolicy, IPAddressBlocks, IssuerAlternativeName,
    KeyUsage, NameConstraints, NetscapeCertType, NetscapeComment, OCSPNoCheck, PolicyConstraints,
    PolicyMappings, PrecertificatePoison, PrivateKeyUsagePeriod, QCStatements,
    SignedCertificateTimestamps, SMIMECapabilities, SubjectAlternativeName,
    SubjectDirectoryAttributes, SubjectInformationAccess, SubjectKeyIdentifier, TLSFeature,
)

__all__ = sorted(name for name in dir() if name[0].isupper())
