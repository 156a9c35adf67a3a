# Type hints of velt's native module (the package's own building blocks).
from typing import Any, Dict, Iterable, Iterator, List, Optional, Tuple, Union

from .model import (
    AccessDescription as AccessDescription, Algorithm as Algorithm, ASIdentifiers as ASIdentifiers,
    Attribute as Attribute, AuthorityInformationAccess as AuthorityInformationAccess,
    AuthorityKeyIdentifier as AuthorityKeyIdentifier, BasicConstraints as BasicConstraints,
    Certificate as Certificate, CertificatePolicies as CertificatePolicies,
    CertificateTemplate as CertificateTemplate, CertificateTemplateName as CertificateTemplateName,
    CRLDistributionPoints as CRLDistributionPoints, Deviation as Deviation,
    DistributionPoint as DistributionPoint, EdiPartyName as EdiPartyName,
    ExtendedKeyUsage as ExtendedKeyUsage, Extension as Extension, Extensions as Extensions,
    LintResult as LintResult,
    FreshestCRL as FreshestCRL, GeneralName as GeneralName, GeneralSubtree as GeneralSubtree,
    InhibitAnyPolicy as InhibitAnyPolicy, IPAddressBlocks as IPAddressBlocks,
    IPAddressFamily as IPAddressFamily, IssuerAlternativeName as IssuerAlternativeName,
    KeyUsage as KeyUsage, Name as Name, NameConstraints as NameConstraints, NamedOid as NamedOid,
    NetscapeCertType as NetscapeCertType, NetscapeComment as NetscapeComment,
    OCSPNoCheck as OCSPNoCheck, OtherName as OtherName, PolicyConstraints as PolicyConstraints,
    PolicyInformation as PolicyInformation, PolicyMapping as PolicyMapping,
    PolicyMappings as PolicyMappings, PolicyQualifier as PolicyQualifier,
    PrecertificatePoison as PrecertificatePoison, PrivateKeyUsagePeriod as PrivateKeyUsagePeriod,
    PublicKey as PublicKey, QCStatement as QCStatement, QCStatements as QCStatements,
    SignedCertificateTimestamp as SignedCertificateTimestamp,
    SignedCertificateTimestamps as SignedCertificateTimestamps,
    SMIMECapabilities as SMIMECapabilities, SMIMECapability as SMIMECapability,
    SubjectAlternativeName as SubjectAlternativeName,
    SubjectDirectoryAttributes as SubjectDirectoryAttributes,
    SubjectInformationAccess as SubjectInformationAccess,
    SubjectKeyIdentifier as SubjectKeyIdentifier, TLSFeature as TLSFeature, UserNotice as UserNotice,
    TorServiceDescriptorHash as TorServiceDescriptorHash,
    TorServiceDescriptors as TorServiceDescriptors,
    X400Address as X400Address,
    Crl as Crl, RevokedCertificate as RevokedCertificate,
    RevokedCertificates as RevokedCertificates,
)

# A decode error: (code, message, path, offset, detail).
_Refusal = Tuple[int, str, str, int, Dict[str, Any]]

def inspect(der: bytes) -> Union[Certificate, _Refusal]: ...
def inspect_crl(data: bytes) -> Union[Crl, _Refusal]: ...
from . import Request as Request
def inspect_request(der: bytes) -> Union[Request, _Refusal]: ...
def inspect_objects(data: bytes) -> Tuple[str, List[Tuple[int, int, Union[Certificate, Request, OcspResponse, _Refusal], str]]]: ...
def inspect_data(data: bytes) -> Tuple[str, List[Tuple[int, int, Union[Certificate, _Refusal]]]]: ...
def oid_name(dotted: str) -> Optional[str]: ...
def split_certificates(data: bytes) -> Tuple[str, List[Tuple[int, Optional[bytes], int]]]: ...
def collect_files(paths: List[str]) -> Tuple[List[Tuple[str, bool]], List[str]]: ...
def read_file(path: Union[str, bytes]) -> bytes: ...
def code_meaning(code: int) -> str: ...
def record_cert_info(der: bytes) -> Tuple[int, Optional[Dict[str, Any]]]: ...
def record_extensions(der: bytes) -> Tuple[int, str, Optional[Dict[str, Any]]]: ...

def json_loads(text: str) -> Any: ...

# A partition's entries as find_block gives them: (file, index, DER, offset in
# a DER file or None), or (file, index, JSON text, None) for a rejected one.
# (file, index, DER or text, offset), or with lint a list's or response's
# (file, index, DER, offset, kind).
FoundEntry = Union[Tuple[str, int, Union[bytes, str], Optional[int]],
                   Tuple[str, int, bytes, Optional[int], str]]
def find_block(paths: List[str], named: List[bool], lint: bool = ...) -> List[FoundEntry]: ...
# lint: False for no lints, True for every lint, else lint and family names.
_Lint = Union[bool, str, Iterable[str]]
def entry_texts(entries: List[FoundEntry], workers: int = ..., lint: _Lint = ...) -> List[str]: ...
def lints() -> List[Dict[str, str]]: ...
def chosen_lints(include: Union[None, str, Iterable[str]] = ...) -> List[str]: ...
def summary_columns(entries: List[FoundEntry], workers: int = ...) -> Dict[str, Any]: ...

class Scan(Iterator[Dict[str, Any]]):
    file_count: int
    walk_errors: List[str]
    read_ahead: int
    peak_read_ahead: int
    def __init__(self, paths: List[str], workers: int = ..., named: Optional[List[bool]] = ...,
                 read_ahead: int = ..., entries: str = ..., lint: _Lint = ...) -> None: ...
    def __iter__(self) -> "Scan": ...
    def __next__(self) -> Dict[str, Any]: ...
    def close(self) -> None: ...

# Path validation (velt/_verify.py): (True, chain) or (False, reasons).
has_verify: bool
verify_takes_crls: bool
def verify(leaf: Certificate, intermediates: List[Certificate], roots: List[Certificate],
           name: Optional[str], at: Optional[int], purpose: str, ekus: List[str],
           key_usages: List[str], max_depth: Optional[int], crls: List[Crl]
           ) -> Union[Tuple[bool, List[Certificate]], Tuple[bool, List[Tuple[str, str, str, str, int]]]]: ...
class OcspResponse:
    kind: str
    response_status: Union[str, int]
    response_type: Optional[str]
    version: int
    responder_name: Optional[Name]
    responder_key_hash: Optional[bytes]
    produced_at: Any
    responses: List[Dict[str, Any]]
    response_extensions: List[Dict[str, Any]]
    signature_algorithm: Optional[str]
    signature: bytes
    certificates: List[Certificate]
    der: bytes
    tbs_response_data: bytes
    deviations: List[Dict[str, Any]]
    def lint(self, include: Union[None, str, Iterable[str]] = ...) -> Dict[str, LintResult]: ...
    def to_dict(self) -> Dict[str, Any]: ...

def load_ocsp_response(data: bytes) -> Union[OcspResponse, Tuple[int, str, str, int, str]]: ...
