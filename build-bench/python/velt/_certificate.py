"""The inspection's view: a certificate decoded completely.

Every value comes from one document, the JSON contract's object that the
core's writer gives for the certificate (`velt info --json` prints the same
object): to_dict() is that document, and the attributes are typed views of
its members, made when first read.
"""

import hashlib
from collections.abc import Sequence
from datetime import datetime, timezone

from . import _velt
from ._errors import DecodeError
from ._input import as_bytes, read_file

_UNDECODABLE = -4007


def _time(text):
    """A contract time ("YYYY-MM-DDTHH:MM:SS[.fff]Z") as an aware UTC datetime;
    digits of a fraction beyond microseconds are dropped. Read by position:
    the writer gives every field its fixed width. None for null: an instant
    beyond the years 0000 to 9999, which a "time-range" deviation gives."""
    if text is None:
        return None
    if len(text) < 20 or text[4] != "-" or text[10] != "T" or text[-1] != "Z":
        raise ValueError("not a contract time: %r" % text)
    microsecond = int((text[20:-1] + "000000")[:6]) if text[19] == "." else 0
    return datetime(int(text[0:4]), int(text[5:7]), int(text[8:10]), int(text[11:13]),
                    int(text[14:16]), int(text[17:19]), microsecond, tzinfo=timezone.utc)


class cached_property:
    """A value computed on first read and kept in the instance (without the
    lock functools.cached_property takes on every read before Python 3.12)."""

    def __init__(self, function):
        self.function = function
        self.name = function.__name__
        self.__doc__ = function.__doc__

    def __get__(self, instance, owner=None):
        if instance is None:
            return self
        value = self.function(instance)
        instance.__dict__[self.name] = value
        return value


class Algorithm:
    """An AlgorithmIdentifier: oid, name (None when unnamed) and parameters
    (None when absent, else the contract's decoded object or {"der": hex})."""

    __slots__ = ("oid", "name", "parameters")

    def __init__(self, member):
        self.oid = member["oid"]
        self.name = member["name"]
        self.parameters = member["parameters"]

    def __eq__(self, other):
        return isinstance(other, Algorithm) and (self.oid, self.parameters) == (other.oid, other.parameters)

    def __repr__(self):
        return "Algorithm(%r, %r)" % (self.oid, self.name)


class Attribute:
    """One AttributeTypeAndValue of a name: oid, name (the short name, None
    when unnamed), type (the value's ASN.1 type), value (its text, None when
    it is no string) and der (the value's encoding)."""

    __slots__ = ("oid", "name", "type", "value", "der")

    def __init__(self, member):
        self.oid = member["oid"]
        self.name = member["name"]
        self.type = member["type"]
        self.value = member["value"]
        self.der = bytes.fromhex(member["der"])

    def __repr__(self):
        return "Attribute(%s=%r)" % (self.name or self.oid, self.value)


class Name(Sequence):
    """A Name: a sequence of RDNs (tuples of Attribute) in encoding order."""

    def __init__(self, member):
        self._member = member
        self._rdns = tuple(tuple(Attribute(a) for a in rdn) for rdn in member["rdns"])

    def __getitem__(self, index):
        return self._rdns[index]

    def __iter__(self):
        return iter(self._rdns)

    def __len__(self):
        return len(self._rdns)

    def rfc4514(self):
        """The RFC 4514 text: the last RDN first."""
        return self._member["rfc4514"]

    def attributes(self, key=None):
        """Every attribute, or those whose short name or dotted identifier is key."""
        return [a for rdn in self._rdns for a in rdn if key is None or key in (a.name, a.oid)]

    def __str__(self):
        return self.rfc4514()

    def __eq__(self, other):
        return isinstance(other, Name) and self._member == other._member

    def __repr__(self):
        return "Name(%r)" % self.rfc4514()


class PublicKey:
    """The subjectPublicKeyInfo: algorithm, bits (None when unknown), curve
    (None when none is named), key (the BIT STRING's octets), type (the key's
    kind: "RSA", "EC", "Ed25519", ...), rsa, ec and dsa (the contract's
    decoded key, None for the other kinds), modulus and exponent (ints, None
    unless rsa), point (bytes, None unless ec) and sha256_pin (the base64 of
    SHA-256 of the SubjectPublicKeyInfo, as key pins hold it)."""

    __slots__ = ("algorithm", "bits", "curve", "key", "type", "rsa", "ec", "dsa", "sha256_pin")

    def __init__(self, member):
        self.algorithm = Algorithm(member["algorithm"])
        self.bits = member["bits"]
        self.curve = member["curve"]
        self.key = bytes.fromhex(member["publicKey"])
        self.type = member["type"]
        self.rsa = member["rsa"]
        self.ec = member["ec"]
        self.dsa = member["dsa"]
        self.sha256_pin = member["sha256Pin"]

    @property
    def modulus(self):
        return int(self.rsa["modulus"] or "0", 16) if self.rsa else None

    @property
    def exponent(self):
        return self.rsa["exponent"] if self.rsa else None

    @property
    def point(self):
        return bytes.fromhex(self.ec["point"]) if self.ec else None

    def __repr__(self):
        return "PublicKey(%r, bits=%r, curve=%r)" % (self.algorithm.name or self.algorithm.oid,
                                                     self.bits, self.curve)


class Extension:
    """One extension: oid, name (None when unnamed), critical, der (the
    extnValue's contents), value (the decoded value as the contract gives it,
    None for an extension the library does not know or that did not decode)
    and error (why a known extension's value did not decode, else None)."""

    __slots__ = ("oid", "name", "critical", "der", "value", "error")

    def __init__(self, member):
        self.oid = member["oid"]
        self.name = member["name"]
        self.critical = member["critical"]
        self.der = bytes.fromhex(member["der"])
        self.value = member.get("value")
        self.error = member.get("error")

    def __repr__(self):
        return "Extension(%s, critical=%r, value=%r)" % (self.name or self.oid, self.critical, self.value)


class Deviation:
    """A departure from DER or from the ASN.1 syntax of RFC 5280 in a
    certificate that was read all the same: code (a word of the contract's
    vocabulary: "ber-length", "default-encoded", "set-order", ...), path (the
    component path, as a DecodeError gives it), offset (of the element in the
    DER), message, and more (how many more of the code were found beyond the
    ones listed; 0 on all but the last listed one of a code)."""

    __slots__ = ("code", "path", "offset", "message", "more")

    def __init__(self, member):
        self.code = member["code"]
        self.path = member["path"]
        self.offset = member["offset"]
        self.message = member["message"]
        self.more = member.get("more", 0)

    def __repr__(self):
        return "Deviation(%s at %s)" % (self.code, self.path or "(the whole input)")


class Extensions(Sequence):
    """Every extension in order; ext["subjectAltName"] or ext["2.5.29.17"]
    finds the first of a name or dotted identifier."""

    def __init__(self, members):
        self._items = tuple(Extension(m) for m in members)

    def __getitem__(self, key):
        if isinstance(key, str):
            for e in self._items:
                if key == e.oid or key == e.name:
                    return e
            raise KeyError(key)
        return self._items[key]

    def __iter__(self):
        return iter(self._items)

    def __len__(self):
        return len(self._items)

    def __contains__(self, key):
        if isinstance(key, str):
            return any(key == e.oid or key == e.name for e in self._items)
        return key in self._items

    def get(self, key, default=None):
        """The first extension of that name or dotted identifier, else default."""
        try:
            return self[key]
        except KeyError:
            return default

    def __repr__(self):
        return "Extensions(%s)" % ", ".join(e.name or e.oid for e in self._items)


class Certificate:
    """A certificate, decoded completely. Made by velt.load_der, velt.load_pem
    and velt.load; equal when their DER octets are."""

    def __init__(self, der, document):
        self._der = der
        # None for a large certificate: its document is made when first
        # asked for, so that loading holds no more than its octets.
        self._text = document

    @property
    def _document(self):
        if self._text is None:
            code, document, _ = _velt.inspect(self._der, False)
            self._text = document
        return self._text

    @cached_property
    def _members(self):
        return _velt.json_loads(self._document)

    def to_dict(self):
        """The JSON contract's object (without file, index and status): the
        same object as `velt info --json`. A new dict on every call."""
        return _velt.json_loads(self._document)

    def to_json(self):
        """to_dict() as compact JSON text."""
        return self._document

    @property
    def der(self):
        """The certificate's DER octets."""
        return self._der

    @property
    def version(self):
        """1, 2 or 3."""
        return self._members["version"]

    @cached_property
    def serial_number(self):
        """The signed value, from the INTEGER's octets: the decimal is absent
        for values of more than 1024 octets, and a decimal text of more than
        4,300 digits is past what int() reads."""
        return int.from_bytes(bytes.fromhex(self._members["serialNumber"]["hex"]), "big", signed=True)

    @cached_property
    def signature_algorithm(self):
        return Algorithm(self._members["signatureAlgorithm"])

    @cached_property
    def signature_value(self):
        return bytes.fromhex(self._members["signatureValue"])

    @cached_property
    def issuer(self):
        return Name(self._members["issuer"])

    @cached_property
    def subject(self):
        return Name(self._members["subject"])

    @cached_property
    def not_before(self):
        """An aware datetime in UTC; None beyond the years 0000 to 9999."""
        return _time(self._members["validity"]["notBefore"])

    @cached_property
    def not_after(self):
        """An aware datetime in UTC; None beyond the years 0000 to 9999."""
        return _time(self._members["validity"]["notAfter"])

    @cached_property
    def public_key(self):
        return PublicKey(self._members["subjectPublicKeyInfo"])

    @cached_property
    def extensions(self):
        return Extensions(self._members["extensions"])

    @cached_property
    def deviations(self):
        """Every departure from DER and from the syntax, in input order: a list
        of Deviation (empty for a certificate that keeps both)."""
        return [Deviation(m) for m in self._members.get("deviations", ())]

    def fingerprint(self, algorithm="sha256"):
        """The digest of the DER octets: any algorithm hashlib knows by name."""
        algorithm = algorithm.lower().replace("-", "")
        known = self._members["fingerprints"].get(algorithm)
        if known is not None:
            return bytes.fromhex(known)
        return hashlib.new(algorithm, self._der).digest()

    def __eq__(self, other):
        return isinstance(other, Certificate) and self._der == other._der

    def __hash__(self):
        return hash(self._der)

    def __repr__(self):
        return "<velt.Certificate %s, serial %x>" % (self.subject.rfc4514() or "(empty subject)",
                                                     self.serial_number)


def _certificate(data, outcome, index):
    code, payload, length = outcome
    if code != 0:
        message, path, offset, detail = payload
        raise DecodeError(code, message, path, offset, index, **detail)
    return Certificate(data if length == len(data) else data[:length], payload)


def load_der(data):
    """The certificate in DER octets (octets after it are ignored).

    Raises DecodeError (a ValueError) with code, path and offset when it does
    not decode.
    """
    data = as_bytes(data, "load_der")
    return _certificate(data, _velt.inspect(data), 0)


_ERROR_MODES = ("raise", "collect")


def _load_found(items, errors, nothing):
    """Certificates of inspect_data's items: with errors="raise", DecodeError
    at the first that does not decode; with "collect", a DecodeError in its
    place. nothing is the error of data without a certificate."""
    if errors not in _ERROR_MODES:
        raise ValueError("errors must be \"raise\" or \"collect\", not %r" % (errors,))
    if not items:
        if errors == "raise":
            raise nothing
        return [nothing]
    certificates = []
    for index, der, status, outcome in items:
        try:
            certificates.append(_certificate(der, outcome, index))
        except DecodeError as error:
            if errors == "raise":
                raise
            certificates.append(error)
    return certificates


def load_pem(data, errors="raise"):
    """Every certificate of PEM text (bytes-like or str), a bundle in order.

    Raises DecodeError when the text holds no certificate block or a block does
    not decode (its index says which; for a block whose base64 does not decode,
    offset is where its BEGIN line starts). With errors="collect", a list of a
    Certificate or a DecodeError for each block, in order, instead.
    """
    kind, items = _velt.inspect_data(as_bytes(data, "load_pem"))
    if not kind.startswith("pem"):
        items = []
    return _load_found(items, errors, DecodeError(_UNDECODABLE, "no CERTIFICATE block in the PEM text"))


def load(data, errors="raise"):
    """Every certificate in data, DER or PEM (told from the content); as
    load_pem with errors="raise" or "collect"."""
    kind, items = _velt.inspect_data(as_bytes(data, "load"))
    return _load_found(items, errors, DecodeError(_UNDECODABLE, "no certificate in the data"))


def load_file(path, errors="raise"):
    """Every certificate in the file at path (str, bytes or os.PathLike), read
    as the tool reads an input: a regular file of at most 64 MiB, else OSError.
    Then as load(data, errors)."""
    return load(read_file(path), errors)
