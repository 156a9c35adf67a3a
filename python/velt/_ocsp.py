"""OCSP responses (RFC 6960), decoded completely.

velt.load_ocsp_response reads one from DER or PEM octets (an OCSP RESPONSE
block) into an OcspResponse of the native module, whose to_dict() is the
object `velt info --json` prints for it.
"""

from . import _velt
from ._errors import DecodeError
from ._input import as_bytes

OcspResponse = _velt.OcspResponse


def load_ocsp_response(data):
    """The OCSP response in data, DER or PEM (bytes-like or str).

    Raises DecodeError (a ValueError) with code, path and offset when it does
    not decode, or when data holds no response.
    """
    outcome = _velt.load_ocsp_response(as_bytes(data, "load_ocsp_response"))
    if type(outcome) is tuple:
        code, message, path, offset, reason = outcome
        raise DecodeError(code, message, path, offset, reason=reason)
    return outcome
