"""Certificates out of a file's octets: DER, or every certificate block of PEM."""

from . import _velt


def split(data):
    """[(index, der or None, status)] for the certificates in data.

    data is bytes-like or str. PEM (told from armour lines) gives one entry per
    certificate block, status non-zero when the block does not decode; other
    content is taken as one DER certificate. Empty input gives none.
    """
    if isinstance(data, str):
        data = data.encode("utf-8")
    elif not isinstance(data, bytes):
        data = bytes(data)
    return _velt.split_certificates(data)[1]


def is_pem(data):
    """Whether data holds PEM armour lines."""
    if isinstance(data, str):
        data = data.encode("utf-8")
    return _velt.split_certificates(bytes(data))[0].startswith("pem")


def split_certificates(data):
    """The DER octets of every certificate in data (DER or PEM, a bundle too).

    Raises DecodeError when a PEM certificate block does not decode.
    """
    from ._errors import DecodeError

    out = []
    for index, der, status in split(data):
        if der is None:
            raise DecodeError(status, "PEM certificate block %d does not decode" % index, index=index)
        out.append(der)
    return out
