"""Python access to velt, the X.509 certificate parser.

    import velt
    info = velt.cert_info(open("cert.pem", "rb").read())
    print(info.subject.common_name, info.not_after)
    for ext in velt.extensions(data):
        print(ext.oid, ext.critical, ext.value.hex())

The module is pure Python on ctypes over the shared library (libvelt.so, or
velt.dll on Windows), which it finds beside itself, through the VELT_LIBRARY
environment variable, or on the system's library path.
"""

from ._native import VeltError, describe_code
from .api import (
    BasicConstraints,
    CertInfo,
    Extension,
    Extensions,
    NameInfo,
    cert_info,
    extensions,
    to_der,
)

__all__ = [
    "BasicConstraints",
    "CertInfo",
    "Extension",
    "Extensions",
    "NameInfo",
    "VeltError",
    "cert_info",
    "describe_code",
    "extensions",
    "to_der",
]
__version__ = "0.1.0"
