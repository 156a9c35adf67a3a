"""Revocation lists: velt.load_crl and the Crl class.

The native module holds the list's model (the C++ inspection's plain
values); its revoked entries are RevokedCertificate objects made when read,
so a list of a hundred thousand entries costs its model and no more until
its entries are walked. to_dict() is the JSON contract's "crl" object, the
same as `velt info --json` prints.
"""

from . import _velt
from ._errors import DecodeError
from ._input import as_bytes

Crl = _velt.Crl
RevokedCertificate = _velt.RevokedCertificate
RevokedCertificates = _velt.RevokedCertificates


def load_crl(data):
    """The revocation list in DER octets, or in the first X509 CRL block of
    PEM text.

    Raises DecodeError (a ValueError) with code, path and offset when it does
    not decode.
    """
    outcome = _velt.inspect_crl(data if type(data) is bytes else as_bytes(data, "load_crl"))
    if type(outcome) is tuple:
        code, message, path, offset, detail = outcome
        raise DecodeError(code, message, path, offset, 0, **detail)
    return outcome
