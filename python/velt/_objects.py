"""The objects beside certificates: requests, the entries of PKCS #7
bundles and of a log's get-entries response, a file's objects of every kind.

Each kind has its class in the native module (Request for a PKCS #10
request; certificates and precertificates are Certificate), with to_dict()
the object `velt info --json` prints for it.
"""

from . import _velt
from ._certificate import _load_found, _UNDECODABLE
from ._errors import DecodeError
from ._input import as_bytes

Request = _velt.Request


def _refused(outcome, index):
    code, message, path, offset, detail = outcome
    return DecodeError(code, message, path, offset, index, **detail)


def load_csr(data):
    """The PKCS #10 request in data: DER, or the first CERTIFICATE REQUEST
    (or NEW CERTIFICATE REQUEST) block of PEM text.

    Raises DecodeError with code, path and offset when it does not decode,
    or when the PEM text holds no request.
    """
    data = as_bytes(data, "load_csr")
    if b"-----BEGIN" not in data:
        outcome = _velt.inspect_request(data)
        if type(outcome) is tuple:
            raise _refused(outcome, 0)
        return outcome
    kind, items = _velt.inspect_objects(data)
    for index, status, outcome, object_kind in items:
        if object_kind != "csr":
            continue
        if type(outcome) is tuple:
            raise _refused(outcome, index)
        return outcome
    raise DecodeError(_UNDECODABLE, "no CERTIFICATE REQUEST block in the PEM text")


def load_objects(data, errors="raise"):
    """Every object in data (DER, PEM, a PKCS #7 bundle), in order, each of
    its kind: a Certificate (certificates and precertificates; its to_dict()
    has the kind) or a Request. As load(): with errors="raise", DecodeError
    at the first entry that does not decode (an object velt does not read
    among them); with "collect", a DecodeError in its place.
    """
    kind, items = _velt.inspect_objects(as_bytes(data, "load_objects"))
    found = [(index, status, outcome) for index, status, outcome, _ in items]
    return _load_found(found, errors, DecodeError(_UNDECODABLE, "no object in the data"))
