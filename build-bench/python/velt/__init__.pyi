# Type hints of the velt package's public API.
import os
from datetime import datetime
from typing import Any, Dict, Iterable, Iterator, List, Literal, Optional, Sequence, Tuple, Union, overload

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

class Algorithm:
    oid: str
    name: Optional[str]
    parameters: Optional[JsonObject]

class Attribute:
    oid: str
    name: Optional[str]
    type: str
    value: Optional[str]
    der: bytes

class Name(Sequence[Tuple[Attribute, ...]]):
    @overload
    def __getitem__(self, index: int) -> Tuple[Attribute, ...]: ...
    @overload
    def __getitem__(self, index: slice) -> Tuple[Tuple[Attribute, ...], ...]: ...
    def __len__(self) -> int: ...
    def rfc4514(self) -> str: ...
    def attributes(self, key: Optional[str] = ...) -> List[Attribute]: ...

class PublicKey:
    algorithm: Algorithm
    bits: Optional[int]
    curve: Optional[str]
    key: bytes
    type: str
    rsa: Optional[Dict[str, Any]]
    ec: Optional[Dict[str, Any]]
    dsa: Optional[Dict[str, Any]]
    sha256_pin: Optional[str]
    @property
    def modulus(self) -> Optional[int]: ...
    @property
    def exponent(self) -> Optional[int]: ...
    @property
    def point(self) -> Optional[bytes]: ...

class Extension:
    oid: str
    name: Optional[str]
    critical: bool
    der: bytes
    value: Any
    error: Optional[str]

class Deviation:
    code: str
    path: str
    offset: int
    message: str
    more: int

class Extensions(Sequence[Extension]):
    @overload
    def __getitem__(self, key: Union[int, str]) -> Extension: ...
    @overload
    def __getitem__(self, key: slice) -> Tuple[Extension, ...]: ...
    def __len__(self) -> int: ...
    def __contains__(self, key: object) -> bool: ...
    def get(self, key: str, default: Optional[Extension] = ...) -> Optional[Extension]: ...

class Certificate:
    @property
    def der(self) -> bytes: ...
    @property
    def version(self) -> int: ...
    @property
    def serial_number(self) -> int: ...
    @property
    def signature_algorithm(self) -> Algorithm: ...
    @property
    def signature_value(self) -> bytes: ...
    @property
    def issuer(self) -> Name: ...
    @property
    def subject(self) -> Name: ...
    @property
    def not_before(self) -> Optional[datetime]: ...
    @property
    def not_after(self) -> Optional[datetime]: ...
    @property
    def public_key(self) -> PublicKey: ...
    @property
    def extensions(self) -> Extensions: ...
    @property
    def deviations(self) -> List[Deviation]: ...
    def fingerprint(self, algorithm: str = ...) -> bytes: ...
    def to_dict(self) -> JsonObject: ...
    def to_json(self) -> str: ...

def load_der(data: _Data) -> Certificate: ...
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
def scan(paths: Union[_Path, Iterable[_Path]], workers: Optional[int] = ...) -> Iterator[JsonObject]: ...
def split_certificates(data: _Data) -> List[bytes]: ...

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
