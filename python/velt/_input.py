"""Certificates out of a file's octets: DER, or every certificate block of PEM."""

import os

from . import _velt


def as_bytes(data, what):
    """data's octets: bytes as they are, str in UTF-8, any other bytes-like
    object (bytearray, memoryview, array, mmap, ...) copied. Anything else is
    a TypeError: bytes(5) would be five zero octets, bytes([48, 0]) a list's
    values, and neither is what the caller holds."""
    if isinstance(data, bytes):
        return data
    if isinstance(data, str):
        return data.encode("utf-8")
    try:
        view = memoryview(data)
    except TypeError:
        hint = "; velt.load_file reads a file" if isinstance(data, os.PathLike) else ""
        raise TypeError("%s takes a bytes-like object (bytes, bytearray, memoryview, ...) or str, "
                        "not %s%s" % (what, type(data).__name__, hint)) from None
    with view:
        return view.tobytes()


def split(data, what="split_certificates"):
    """[(index, der or None, status)] for the certificates in data.

    data is bytes-like or str. PEM (told from armour lines) gives one entry per
    certificate block, DER one per certificate back to back; status is
    non-zero (der None) for an entry the files layer refuses: a block that
    does not decode, octets after a certificate that start no element, what
    is no certificate. Empty input gives none.
    """
    return _velt.split_certificates(as_bytes(data, what))[1]


def is_pem(data):
    """Whether data holds PEM armour lines."""
    return _velt.split_certificates(as_bytes(data, "is_pem"))[0].startswith("pem")


def read_file(path):
    """The octets of the file at path (str, bytes or os.PathLike), read as the
    tool reads an input: a regular file of at most 64 MiB. Raises OSError
    (FileNotFoundError, PermissionError, IsADirectoryError, ...) otherwise."""
    return _velt.read_file(os.fsencode(path))


def split_certificates(data):
    """The DER octets of every certificate in data (DER or PEM, a bundle too).

    Raises DecodeError at the first entry the files layer refuses (a PEM
    block that does not decode, trailing octets, no certificate), as
    velt.load reports it.
    """
    data = as_bytes(data, "split_certificates")
    out = []
    for index, der, status in split(data):
        if der is None:
            # The refusal's message and offset come with the inspection of
            # the data, asked for on this path alone.
            from ._certificate import _certificate

            _certificate(_velt.inspect_data(data)[1][index][2], index)
        out.append(der)
    return out
