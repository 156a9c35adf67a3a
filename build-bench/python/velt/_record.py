"""The record's view: what the eight exported functions give a C caller (the
summary record and the extension handle), as Python objects.

Texts are the library's (GBK, or the ANSI code page on Windows) decoded to str;
dates are the record's local-day strings. The inspection (velt.load and
friends) gives the whole certificate instead.
"""

import sys
from dataclasses import dataclass, field
from typing import List, Optional

from . import _velt
from ._errors import VeltError
from ._input import as_bytes, split

# The library's own texts and converted strings are in the active ANSI code
# page on Windows and in GBK elsewhere.
TEXT_ENCODING = "mbcs" if sys.platform == "win32" else "gbk"

# Key usage bits by their RFC 5280 names, bit i as 1 << i.
KEY_USAGE_NAMES = [
    "digitalSignature", "nonRepudiation", "keyEncipherment", "dataEncipherment",
    "keyAgreement", "keyCertSign", "cRLSign", "encipherOnly", "decipherOnly",
]

_UNDECODABLE = -4007


def _one_der(data, what):
    """The DER of the one certificate in data; a bundle of several is refused
    (the record functions read one certificate, and silently taking the first
    would hide the rest)."""
    data = as_bytes(data, what)
    items = split(data, what)
    certificates = sum(der is not None for _, der, _ in items)
    if certificates > 1:
        raise ValueError("%s reads one certificate; the data holds %d "
                         "(use velt.records or velt.split_certificates)" % (what, certificates))
    if not items:
        # Empty input: the library judges it.
        return data
    for index, der, status in items:
        if der is None:  # a PEM block that does not decode, trailing octets, no certificate
            raise VeltError(_UNDECODABLE, "%s: entry %d is refused (status %d)" % (what, index, status))
    return items[0][1]


def to_der(data):
    """The DER octets of the one certificate in data (DER or PEM).

    Raises ValueError when data holds several certificates: use
    velt.split_certificates for bundles.
    """
    return _one_der(data, "to_der")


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
    def _from(cls, slots):
        return cls(
            country=_text(slots["countryName"]),
            organization=_text(slots["organizationName"]),
            organizational_unit=_text(slots["organizationalUnitName"]),
            state_or_province=_text(slots["stateOrProvinceName"]),
            common_name=_text(slots["commonName"]),
            locality=_text(slots["localityName"]),
            given_name=_text(slots["givenName"]),
            email_address=_text(slots["emailAddress"]),
            telephone_number=_text(slots["telephoneNumber"]),
            aliased_entry_name=_text(slots["aliasedEntryName"]),
        )


@dataclass
class CertInfo:
    """The one-call summary of a certificate (VELT_GetCertInfo's record)."""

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
    path_length: Optional[int]  # None when the extension carries no pathLenConstraint


@dataclass
class Extension:
    oid: str  # the dashed identifier the record gives ("2-5-29-15")
    critical: bool
    value: bytes  # the extnValue's contents: the extension's own DER value
    encoded: bytes = b""  # the extnValue OCTET STRING's whole encoding, as VELT_GetExtValue gives it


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


@dataclass
class Record:
    """Both views of the exported functions for one certificate."""

    info: CertInfo
    extensions: Extensions
    der: bytes


def _cert_info(der):
    code, fields = _velt.record_cert_info(der)
    if code != 0:
        raise VeltError(code, "VELT_GetCertInfo")
    return CertInfo(
        version=fields["version"],
        serial_number=_text(fields["serialNumber"]),
        signature_algorithm=_text(fields["signatureAlgorithm"]),
        signature_algorithm_kind=fields["signatureAlgorithmKind"],
        issuer=NameInfo._from(fields["issuer"]),
        subject=NameInfo._from(fields["subject"]),
        not_before=_text(fields["notBefore"]),
        not_after=_text(fields["notAfter"]),
        public_key=fields["publicKey"],
        public_key_algorithm=_text(fields["publicKeyAlgorithm"]),
        public_key_algorithm_kind=fields["publicKeyAlgorithmKind"],
    )


def _extensions(der):
    code, failed, fields = _velt.record_extensions(der)
    if code != 0:
        raise VeltError(code, failed)
    result = Extensions(
        items=[Extension(oid, critical, contents, encoded)
               for oid, critical, encoded, contents in fields["items"]])
    if fields["keyUsage"] is not None:
        result.key_usage = fields["keyUsage"] & 0xFFFFFFFF
        result.key_usage_names = [n for i, n in enumerate(KEY_USAGE_NAMES)
                                  if result.key_usage & (1 << i)]
    result.raw_key_usage = fields["rawKeyUsage"]
    if fields["basicConstraints"] is not None:
        result.basic_constraints = BasicConstraints(*fields["basicConstraints"])
    return result


def cert_info(data):
    """The summary of one DER or PEM certificate; raises VeltError on failure."""
    return _cert_info(_one_der(data, "cert_info"))


def extensions(data):
    """The extensions of one DER or PEM certificate; raises VeltError on failure."""
    return _extensions(_one_der(data, "extensions"))


def record(data):
    """Both record views of one DER or PEM certificate; raises VeltError on failure."""
    der = _one_der(data, "record")
    return Record(_cert_info(der), _extensions(der), der)


def records(data):
    """Both record views of every certificate in data (DER, PEM or a bundle)."""
    out = []
    for index, der, status in split(data, "records"):
        if der is None:
            raise VeltError(_UNDECODABLE, "entry %d is refused (status %d)" % (index, status))
        out.append(Record(_cert_info(der), _extensions(der), der))
    return out
