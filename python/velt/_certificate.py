"""The inspection's view: a certificate decoded completely.

The native module holds each certificate's model (the C++ inspection's
plain values) and shows it through classes of velt.model: Certificate,
Name, Extension and a class per decoded extension value, each made when
first read. to_dict() is the JSON contract's object, built from the model
(`velt info --json` prints the same object).
"""

from . import _velt
from ._errors import DecodeError
from ._input import as_bytes, read_file

_UNDECODABLE = -4007

Certificate = _velt.Certificate


def _certificate(outcome, index):
    if isinstance(outcome, tuple):
        code, message, path, offset, detail = outcome
        raise DecodeError(code, message, path, offset, index, **detail)
    return outcome


def load_der(data):
    """The certificate in DER octets (octets after it are ignored).

    Raises DecodeError (a ValueError) with code, path and offset when it does
    not decode.
    """
    outcome = _velt.inspect(data if type(data) is bytes else as_bytes(data, "load_der"))
    if type(outcome) is tuple:
        _certificate(outcome, 0)
    return outcome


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
    for index, status, outcome in items:
        try:
            certificates.append(_certificate(outcome, index))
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
