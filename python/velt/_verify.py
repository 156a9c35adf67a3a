"""Path validation: velt.verify and the VerificationError it raises.

The chain is built and checked in C++ (the verify layer, as `velt verify`
runs it): RFC 5280 section 6 with the web PKI's profile, the server
identity of RFC 6125 / RFC 9525, signatures through libcrypto.
"""

import datetime
import os
import ssl
from typing import NamedTuple

from . import _velt
from ._certificate import Certificate, load
from ._input import read_file


class Reason(NamedTuple):
    """Why one candidate path (or the search itself) failed: code is one word
    of the verifier's vocabulary ("expired", "bad-signature", ...), message a
    sentence, certificate the SHA-256 (lower-case hex) of the certificate at
    fault, path the component at fault ("tbsCertificate.validity.notAfter",
    "tbsCertificate.extensions[2]", "" when none), offset that component's
    byte offset in the certificate's DER, -1 when it is not known."""

    code: str
    message: str
    certificate: str
    path: str
    offset: int


class VerificationError(ValueError):
    """No path from the leaf to a root is valid: reasons holds one Reason per
    candidate path tried (or one for the search), the first one's code and
    message in the exception's text."""

    def __init__(self, reasons):
        self.reasons = list(reasons)
        first = self.reasons[0] if self.reasons else None
        super().__init__("%s: %s" % (first.code, first.message) if first else "no valid path")


def _certificates(item, what):
    """The Certificates item stands for: itself, or every certificate of its
    octets (DER or PEM)."""
    if isinstance(item, Certificate):
        return [item]
    if isinstance(item, (bytes, bytearray, memoryview)):
        return load(item)
    raise TypeError("%s takes velt Certificate objects or their DER or PEM octets, not %s"
                    % (what, type(item).__name__))


def _system_location():
    """The file or folder of roots libcrypto uses, SSL_CERT_FILE and
    SSL_CERT_DIR honoured, as `velt verify --roots system` finds it."""
    paths = ssl.get_default_verify_paths()
    for variable in (paths.openssl_cafile_env, paths.openssl_capath_env):
        if os.environ.get(variable):
            return os.environ[variable]
    if os.path.isfile(paths.openssl_cafile):
        return paths.openssl_cafile
    return paths.openssl_capath


def _file_certificates(path):
    """The Certificates of one file, those that do not decode passed over."""
    return [c for c in load(read_file(path), errors="collect") if isinstance(c, Certificate)]


def _roots_at(location):
    if os.path.isdir(location):
        found = []
        for entry in sorted(os.listdir(location)):
            path = os.path.join(location, entry)
            if not os.path.isfile(path):
                continue
            try:
                found.extend(_file_certificates(path))
            except (OSError, ValueError):
                continue
        return found
    return _file_certificates(location)


# The system's roots, kept while their file or folder is unchanged.
_system_roots = {}


def _roots(roots):
    if isinstance(roots, str) and roots == "system":
        location = _system_location()
        try:
            stamp = os.stat(location)
        except OSError:
            return []
        key = (location, stamp.st_mtime_ns, stamp.st_size)
        if key not in _system_roots:
            _system_roots.clear()
            _system_roots[key] = _roots_at(location)
        return _system_roots[key]
    if isinstance(roots, (str, os.PathLike)):
        return _roots_at(os.fspath(roots))
    if isinstance(roots, (bytes, bytearray, memoryview)):
        return load(roots)
    out = []
    for item in roots:
        out.extend(_certificates(item, "roots"))
    return out


def _unix_seconds(at):
    if at is None:
        return None
    if not isinstance(at, datetime.datetime):
        raise TypeError("at takes an aware datetime, not %s" % type(at).__name__)
    if at.tzinfo is None or at.utcoffset() is None:
        raise ValueError("at must be an aware datetime (with a tzinfo)")
    return int((at - datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)).total_seconds() // 1)


def _reference_name(name):
    """The reference identity as the verifier compares it: ASCII text, an
    internationalised DNS name as its A-labels (IDNA 2003, Python's codec)."""
    if name is None:
        return None
    if not isinstance(name, str):
        raise TypeError("name takes a str, not %s" % type(name).__name__)
    try:
        name.encode("ascii")
        return name
    except UnicodeEncodeError:
        try:
            return name.encode("idna").decode("ascii")
        except UnicodeError as error:
            raise ValueError("name %r is no DNS name: %s" % (name, error)) from None


def _names(value, what):
    if isinstance(value, str):
        return [value]
    out = list(value)
    for item in out:
        if not isinstance(item, str):
            raise TypeError("%s takes names (str), not %s" % (what, type(item).__name__))
    return out


def _crls(items):
    from ._crl import Crl, load_crl

    out = []
    for item in items:
        out.append(item if isinstance(item, Crl) else load_crl(item))
    return out


def verify(leaf, intermediates=(), roots="system", name=None, at=None, purpose="server", eku=(),
           key_usage=(), max_depth=None, crls=()):
    """The valid chain from leaf to one of roots, as a list of Certificate,
    leaf first and the root last.

    leaf, and each of intermediates, is a Certificate or its DER or PEM
    octets (further certificates in the leaf's octets count as
    intermediates, as a server sends them). roots is an iterable of the
    same, a file or folder of them, or "system" (the store libcrypto uses).
    name is the server's DNS name or IP address, checked against the
    subjectAltName; at an aware datetime (None: now); purpose "server",
    "client" or "any"; eku the extended key usages the leaf must name
    ("serverAuth", ... or dotted identifiers); key_usage the key usages it
    must have ("digitalSignature", ...); max_depth the intermediates
    allowed. crls: revocation lists (Crl, or DER or PEM octets of one)
    each path is checked against, as `velt verify --crl` does (complete
    lists; delta and indirect ones are passed over).

    Raises VerificationError (a ValueError) with .reasons when no path is
    valid.
    """
    if not _velt.has_verify:
        raise NotImplementedError("this build of velt has no path validation")
    given = _certificates(leaf, "leaf")
    pool = given[1:]
    for item in intermediates:
        pool.extend(_certificates(item, "intermediates"))
    if max_depth is not None and (not isinstance(max_depth, int) or isinstance(max_depth, bool)):
        raise TypeError("max_depth takes an int or None")
    valid, out = _velt.verify(given[0], pool, _roots(roots), _reference_name(name),
                              _unix_seconds(at), purpose, _names(eku, "eku"),
                              _names(key_usage, "key_usage"), max_depth, _crls(crls))
    if valid:
        return out
    raise VerificationError(Reason(*r) for r in out)
