"""The certificate summary and the extensions, as Python objects."""

import base64
import ctypes
import re
from dataclasses import dataclass, field
from typing import List, Optional

from ._native import (
    TEXT_ENCODING,
    BasicConstraintsRecord,
    CertInfoRecord,
    VeltError,
    library,
)

_PEM = re.compile(rb"-----BEGIN CERTIFICATE-----(.*?)-----END CERTIFICATE-----", re.S)

# Key usage bits by their RFC 5280 names, bit i as 1 << i.
KEY_USAGE_NAMES = [
    "digitalSignature", "nonRepudiation", "keyEncipherment", "dataEncipherment",
    "keyAgreement", "keyCertSign", "cRLSign", "encipherOnly", "decipherOnly",
]


def to_der(data):
    """DER bytes of the first certificate in data, which is DER or PEM."""
    if isinstance(data, str):
        data = data.encode("ascii")
    data = bytes(data)
    match = _PEM.search(data)
    if match is None:
        return data
    return base64.b64decode(b"".join(match.group(1).split()))


def _text(raw):
    return raw.decode(TEXT_ENCODING, errors="replace")


@dataclass
class NameInfo:
    """The ten attributes a name record carries ("" when absent)."""

    country: str = ""
    organization: str = ""
    organizational_unit: str = ""
    state_or_province: str = ""
    common_name: str = ""
    locality: str = ""
    given_name: str = ""
    email_address: str = ""
    telephone_number: str = ""
    aliased_entry_name: str = ""

    @classmethod
    def _from(cls, record):
        return cls(
            country=_text(record.countryName),
            organization=_text(record.organizationName),
            organizational_unit=_text(record.organizationalUnitName),
            state_or_province=_text(record.stateOrProvinceName),
            common_name=_text(record.commonName),
            locality=_text(record.localityName),
            given_name=_text(record.givenName),
            email_address=_text(record.emailAddress),
            telephone_number=_text(record.telephoneNumber),
            aliased_entry_name=_text(record.aliasedEntryName),
        )


@dataclass
class CertInfo:
    """The one-call summary of a certificate."""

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


@dataclass
class BasicConstraints:
    ca: bool
    path_length: int


@dataclass
class Extension:
    oid: str
    critical: bool
    value: bytes  # the DER encoding of the extension's OCTET STRING value


@dataclass
class Extensions:
    """Every extension, and key usage and basic constraints decoded (None when absent)."""

    items: List[Extension] = field(default_factory=list)
    key_usage: Optional[int] = None
    key_usage_names: List[str] = field(default_factory=list)
    raw_key_usage: Optional[bytes] = None
    basic_constraints: Optional[BasicConstraints] = None

    def __iter__(self):
        return iter(self.items)

    def __len__(self):
        return len(self.items)

    def __getitem__(self, index):
        return self.items[index]


def cert_info(data):
    """The summary of a DER or PEM certificate; raises VeltError on failure."""
    der = to_der(data)
    record = CertInfoRecord()
    code = library().VELT_GetCertInfo(der, len(der), ctypes.byref(record))
    if code != 0:
        raise VeltError(code, "VELT_GetCertInfo")
    return CertInfo(
        version=record.version,
        serial_number=_text(record.serialNumber),
        signature_algorithm=_text(record.signatureAlgorithm),
        signature_algorithm_kind=record.signatureAlgorithmKind,
        issuer=NameInfo._from(record.issuer),
        subject=NameInfo._from(record.subject),
        not_before=_text(record.notBefore),
        not_after=_text(record.notAfter),
        public_key=bytes(record.publicKey[: record.publicKeyLength]),
        public_key_algorithm=_text(record.publicKeyAlgorithm),
        public_key_algorithm_kind=record.publicKeyAlgorithmKind,
    )


def extensions(data):
    """The extensions of a DER or PEM certificate; raises VeltError on failure."""
    lib = library()
    der = to_der(data)
    count = ctypes.c_int32(0)
    handle = ctypes.c_void_p()
    code = lib.VELT_GetCertExtInit(der, len(der), ctypes.byref(count), ctypes.byref(handle))
    if code != 0:
        raise VeltError(code, "VELT_GetCertExtInit")
    try:
        result = Extensions()
        for i in range(count.value):
            name = ctypes.create_string_buffer(256)
            critical = ctypes.c_ubyte(0)
            length = ctypes.c_int32(0)
            code = lib.VELT_GetExtAttr(handle, i, len(name), name, ctypes.byref(critical),
                                       ctypes.byref(length))
            if code != 0:
                raise VeltError(code, "VELT_GetExtAttr")
            buffer = ctypes.create_string_buffer(max(length.value, 1))
            code = lib.VELT_GetExtValue(handle, i, length.value, buffer)
            if code != 0:
                raise VeltError(code, "VELT_GetExtValue")
            result.items.append(Extension(name.value.decode("ascii"), bool(critical.value),
                                          buffer.raw[: length.value]))
        usage = ctypes.c_int32(0)
        if lib.VELT_GetExtKeyUsage(handle, ctypes.byref(usage)) == 0:
            result.key_usage = usage.value & 0xFFFFFFFF
            result.key_usage_names = [n for i, n in enumerate(KEY_USAGE_NAMES)
                                      if result.key_usage & (1 << i)]
        raw_length = ctypes.c_int32(0)
        if lib.VELT_GetRawKeyUsage(handle, None, ctypes.byref(raw_length)) == 0:
            raw = ctypes.create_string_buffer(max(raw_length.value, 1))
            if lib.VELT_GetRawKeyUsage(handle, raw, ctypes.byref(raw_length)) == 0:
                result.raw_key_usage = raw.raw[: raw_length.value]
        constraints = BasicConstraintsRecord()
        if lib.VELT_GetExtBasicConstrainits(handle, ctypes.byref(constraints)) == 0:
            result.basic_constraints = BasicConstraints(bool(constraints.cA), constraints.pathLength)
        return result
    finally:
        lib.VELT_GetCertExtFinal(handle)
