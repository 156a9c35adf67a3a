"""velt: X.509 certificates, decoded completely, for Python.

    import velt
    for cert in velt.load(open("chain.pem", "rb").read()):   # DER or PEM, bundles too
        print(cert.subject.get("CN"), cert.not_after, cert.extensions["subjectAltName"].value)
        print(cert.to_dict())            # the same object as `velt info --json`

    for entry in velt.scan(["certs/"]):  # every certificate under a folder, on C++ threads
        print(entry["file"], entry["index"], entry["status"])

    chain = velt.verify(leaf, intermediates, roots="system", name="www.example.com")
    # the valid chain as Certificates, leaf first, or velt.VerificationError with .reasons
Other objects: velt.load_csr(data) gives a PKCS #10 request (velt.Request),
velt.load_ocsp_response(data) an OCSP response (velt.OcspResponse),
velt.load_objects(data) every object of a file of any kind, the entries of
a PKCS #7 bundle and of a log's get-entries response among them.

The classes of a certificate's parts and of each decoded extension value
are in velt.model; the identifiers, as constants, in velt.oid.
velt.dask.read_certificates(paths) gives the scan as a dask.bag.Bag. The
record's view of the eight exported functions stays available:
velt.record(data), velt.cert_info(data), velt.extensions(data).
"""

from . import model, oid
from ._certificate import load, load_der, load_file, load_pem
from ._crl import Crl, RevokedCertificate, load_crl
from .model import (
    Algorithm,
    Attribute,
    Certificate,
    Deviation,
    Extension,
    Extensions,
    GeneralName,
    LintResult,
    Name,
    PublicKey,
)
from ._errors import DecodeError, VeltError, describe_code
from ._input import split_certificates
from ._objects import Request, load_csr, load_objects
from ._record import (
    BasicConstraints,
    CertInfo,
    Extension as RecordExtension,
    Extensions as RecordExtensions,
    NameInfo,
    Record,
    cert_info,
    extensions,
    record,
    records,
    to_der,
)
from ._scan import scan
from ._ocsp import OcspResponse, load_ocsp_response
from ._velt import lints
from ._verify import Reason as VerificationReason, VerificationError, verify

__all__ = [
    "Algorithm",
    "Attribute",
    "BasicConstraints",
    "Certificate",
    "Deviation",
    "Extension",
    "Extensions",
    "GeneralName",
    "LintResult",
    "Name",
    "PublicKey",
    "Request",
    "load",
    "load_csr",
    "load_der",
    "load_file",
    "load_objects",
    "load_pem",
    "OcspResponse",
    "load_ocsp_response",
    "Crl",
    "RevokedCertificate",
    "load_crl",
    "lints",
    "model",
    "oid",
    "scan",
    "CertInfo",
    "DecodeError",
    "NameInfo",
    "Record",
    "RecordExtension",
    "RecordExtensions",
    "VeltError",
    "VerificationError",
    "VerificationReason",
    "verify",
    "cert_info",
    "describe_code",
    "extensions",
    "record",
    "records",
    "split_certificates",
    "to_der",
]
__version__ = "0.1.0"
