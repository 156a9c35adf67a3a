# Type hints of the velt package's public API.
import os
from datetime import datetime
from typing import Any, Dict, Iterable, Iterator, List, Literal, NamedTuple, Optional, Union, overload

# Any object of the buffer protocol (array.array, mmap, ...) is taken too.
_Data = Union[bytes, bytearray, memoryview, str]
_Path = Union[str, bytes, os.PathLike]
JsonObject = Dict[str, Any]

__version__: str

class DecodeError(ValueError):
    code: int
    message: str
    path: str
    offset: int
    index: int
    reason: str
    needed: Optional[int]
    component: Optional[str]
    expected: Optional[str]
    found: Optional[str]
    line: Optional[int]
    column: Optional[int]
    def __init__(self, code: int, message: str, path: str = ..., offset: int = ..., index: int = ...,
                 reason: str = ..., needed: Optional[int] = ..., component: Optional[str] = ...,
                 expected: Optional[str] = ..., found: Optional[str] = ..., line: Optional[int] = ...,
                 column: Optional[int] = ...) -> None: ...

class VeltError(ValueError):
    code: int
    meaning: str
    def __init__(self, code: int, what: str = ...) -> None: ...

def describe_code(code: int) -> str: ...

from . import _velt as _velt, model as model, oid as oid
from .model import (
    Algorithm as Algorithm,
    Attribute as Attribute,
    Certificate as Certificate,
    Crl as Crl,
    Deviation as Deviation,
    Extension as Extension,
    Extensions as Extensions,
    GeneralName as GeneralName,
    LintResult as LintResult,
    Name as Name,
    PublicKey as PublicKey,
    RevokedCertificate as RevokedCertificate,
)

class Request:
    """A PKCS #10 certification request (velt.load_csr)."""
    @property
    def kind(self) -> str: ...
    @property
    def version(self) -> int: ...
    @property
    def subject(self) -> JsonObject: ...
    @property
    def public_key(self) -> JsonObject: ...
    @property
    def attributes(self) -> List[JsonObject]: ...
    @property
    def challenge_password(self) -> Optional[str]: ...
    @property
    def extensions(self) -> Optional[List[JsonObject]]: ...
    @property
    def signature_algorithm(self) -> str: ...
    @property
    def signature(self) -> bytes: ...
    @property
    def signature_valid(self) -> Optional[bool]: ...
    @property
    def der(self) -> bytes: ...
    @property
    def tbs_der(self) -> bytes: ...
    def to_dict(self) -> JsonObject: ...
    def to_json(self) -> str: ...

def load_csr(data: _Data) -> Request: ...
@overload
def load_objects(data: _Data, errors: Literal["raise"] = ...) -> List[Union[Certificate, Request, OcspResponse]]: ...
@overload
def load_objects(data: _Data, errors: Literal["collect"]) -> List[Union[Certificate, Request, OcspResponse, DecodeError]]: ...

def load_der(data: _Data) -> Certificate: ...
def load_crl(data: _Data) -> Crl: ...
@overload
def load_pem(data: _Data, errors: Literal["raise"] = ...) -> List[Certificate]: ...
@overload
def load_pem(data: _Data, errors: Literal["collect"]) -> List[Union[Certificate, DecodeError]]: ...
@overload
def load(data: _Data, errors: Literal["raise"] = ...) -> List[Certificate]: ...
@overload
def load(data: _Data, errors: Literal["collect"]) -> List[Union[Certificate, DecodeError]]: ...
@overload
def load_file(path: _Path, errors: Literal["raise"] = ...) -> List[Certificate]: ...
@overload
def load_file(path: _Path, errors: Literal["collect"]) -> List[Union[Certificate, DecodeError]]: ...
@overload
def scan(paths: Union[_Path, Iterable[_Path]], workers: Optional[int] = ...,
         entries: Literal["dicts", "summary"] = ...,
         lint: Union[bool, str, Iterable[str]] = ...) -> Iterator[JsonObject]: ...
@overload
def scan(paths: Union[_Path, Iterable[_Path]], workers: Optional[int] = ..., *,
         entries: Literal["json"], lint: Union[bool, str, Iterable[str]] = ...) -> Iterator[str]: ...
def split_certificates(data: _Data) -> List[bytes]: ...
# Every lint written, the certificate lints, the CRL lints, then the OCSP
# response lints, each in name order: name, kind ("certificate", "crl",
# "ocsp"), family, source, citation, effective, ineffective, description.
def lints() -> List[Dict[str, str]]: ...

# The record's view: what the eight exported functions give.
class NameInfo:
    country: str
    organization: str
    organizational_unit: str
    state_or_province: str
    common_name: str
    locality: str
    given_name: str
    email_address: str
    telephone_number: str
    aliased_entry_name: str

class CertInfo:
    version: int
    serial_number: str
    signature_algorithm: str
    signature_algorithm_kind: int
    issuer: NameInfo
    subject: NameInfo
    not_before: str
    not_after: str
    public_key: bytes
    public_key_algorithm: str
    public_key_algorithm_kind: int

class BasicConstraints:
    ca: bool
    path_length: Optional[int]
    def __init__(self, ca: bool, path_length: Optional[int]) -> None: ...

class RecordExtension:
    oid: str
    critical: bool
    value: bytes
    encoded: bytes

class RecordExtensions:
    items: List[RecordExtension]
    key_usage: Optional[int]
    key_usage_names: List[str]
    raw_key_usage: Optional[bytes]
    basic_constraints: Optional[BasicConstraints]
    def __iter__(self) -> Iterator[RecordExtension]: ...
    def __len__(self) -> int: ...
    def __getitem__(self, index: int) -> RecordExtension: ...

class Record:
    info: CertInfo
    extensions: RecordExtensions
    der: bytes

def cert_info(data: _Data) -> CertInfo: ...
def extensions(data: _Data) -> RecordExtensions: ...
def record(data: _Data) -> Record: ...
def records(data: _Data) -> List[Record]: ...
def to_der(data: _Data) -> bytes: ...

# Path validation (velt/_verify.py).
_CertificateInput = Union[Certificate, bytes, bytearray, memoryview]

class VerificationReason(NamedTuple):
    code: str
    message: str
    certificate: str
    path: str
    offset: int

class VerificationError(ValueError):
    reasons: List[VerificationReason]
    def __init__(self, reasons: Iterable[VerificationReason]) -> None: ...

def verify(leaf: _CertificateInput, intermediates: Iterable[_CertificateInput] = ...,
           roots: Union[Literal["system"], _Path, Iterable[_CertificateInput]] = ...,
           name: Optional[str] = ..., at: Optional[datetime] = ...,
           purpose: Literal["server", "client", "any"] = ..., eku: Union[str, Iterable[str]] = ...,
           key_usage: Union[str, Iterable[str]] = ..., max_depth: Optional[int] = ...,
           crls: Iterable[Any] = ...) -> List[Certificate]: ...
# OCSP responses (velt/_ocsp.py).
class OcspResponse:
    kind: str
    response_status: Union[str, int]
    response_type: Optional[str]
    version: int
    responder_name: Optional[Name]
    responder_key_hash: Optional[bytes]
    produced_at: Optional[datetime]
    responses: List[JsonObject]
    response_extensions: List[JsonObject]
    signature_algorithm: Optional[str]
    signature: bytes
    certificates: List[Certificate]
    der: bytes
    tbs_response_data: bytes
    deviations: List[JsonObject]
    # The OCSP response lints chosen, as Certificate.lint chooses them.
    def lint(self, include: Union[None, str, Iterable[str]] = ...) -> Dict[str, LintResult]: ...
    def to_dict(self) -> JsonObject: ...

def load_ocsp_response(data: _Data) -> OcspResponse: ...
