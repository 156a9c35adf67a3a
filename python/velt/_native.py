"""Loading the shared library and declaring its eight functions."""

import ctypes
import ctypes.util
import os
import sys

CODE_MEANINGS = {
    0: "success",
    -4004: "extension absent or its value undecodable",
    -4007: "the certificate cannot be decoded",
    -4015: "a null handle or required pointer",
    -4016: "a buffer or record field is too small",
    -4018: "memory exhausted",
}


def describe_code(code):
    """The meaning of one of the library's return codes."""
    return CODE_MEANINGS.get(code, "unknown code")


class VeltError(Exception):
    """A failure reported by the library: its code and what the code means."""

    def __init__(self, code, what=""):
        self.code = code
        self.meaning = describe_code(code)
        message = "%s (%d)" % (self.meaning, code)
        if what:
            message = "%s: %s" % (what, message)
        super().__init__(message)


class NameRecord(ctypes.Structure):
    _fields_ = [
        ("countryName", ctypes.c_char * 256),
        ("organizationName", ctypes.c_char * 256),
        ("organizationalUnitName", ctypes.c_char * 256),
        ("stateOrProvinceName", ctypes.c_char * 256),
        ("commonName", ctypes.c_char * 256),
        ("localityName", ctypes.c_char * 256),
        ("reserved6", ctypes.c_char * 256),
        ("reserved7", ctypes.c_char * 256),
        ("givenName", ctypes.c_char * 256),
        ("reserved9", ctypes.c_char * 256),
        ("emailAddress", ctypes.c_char * 256),
        ("reserved11", ctypes.c_char * 256),
        ("reserved12", ctypes.c_char * 256),
        ("reserved13", ctypes.c_char * 256),
        ("telephoneNumber", ctypes.c_char * 256),
        ("reserved15", ctypes.c_char * 256),
        ("aliasedEntryName", ctypes.c_char * 256),
    ]


class CertInfoRecord(ctypes.Structure):
    _fields_ = [
        ("version", ctypes.c_int32),
        ("serialNumber", ctypes.c_char * 64),
        ("signatureAlgorithmKind", ctypes.c_int32),
        ("signatureAlgorithm", ctypes.c_char * 128),
        ("issuer", NameRecord),
        ("notBefore", ctypes.c_char * 32),
        ("notAfter", ctypes.c_char * 32),
        ("subject", NameRecord),
        ("publicKeyLength", ctypes.c_int32),
        ("publicKey", ctypes.c_ubyte * 1024),
        ("publicKeyAlgorithmKind", ctypes.c_int32),
        ("publicKeyAlgorithm", ctypes.c_char * 128),
    ]


class BasicConstraintsRecord(ctypes.Structure):
    _pack_ = 1
    _fields_ = [("cA", ctypes.c_ubyte), ("pathLength", ctypes.c_int32)]


assert ctypes.sizeof(NameRecord) == 4352
assert ctypes.sizeof(CertInfoRecord) == 10128
assert ctypes.sizeof(BasicConstraintsRecord) == 5

# The library's own texts and converted strings are in the active ANSI code
# page on Windows and in GBK elsewhere.
TEXT_ENCODING = "mbcs" if sys.platform == "win32" else "gbk"


def _candidates():
    override = os.environ.get("VELT_LIBRARY")
    if override:
        yield override
        return
    here = os.path.dirname(os.path.abspath(__file__))
    names = ["velt.dll"] if sys.platform == "win32" else ["libvelt.so", "libvelt.so.0", "libvelt.dylib"]
    for name in names:
        path = os.path.join(here, name)
        if os.path.exists(path):
            yield path
    found = ctypes.util.find_library("velt")
    if found:
        yield found
    for name in names:
        yield name


def _load():
    errors = []
    for candidate in _candidates():
        try:
            return ctypes.CDLL(candidate)
        except OSError as error:
            errors.append("%s: %s" % (candidate, error))
    raise OSError("velt: shared library not found (set VELT_LIBRARY): " + "; ".join(errors))


_lib = None


def library():
    """The loaded shared library with its eight functions declared."""
    global _lib
    if _lib is not None:
        return _lib
    lib = _load()
    i32 = ctypes.c_int32
    u32 = ctypes.c_uint32
    bytes_p = ctypes.c_char_p
    handle_p = ctypes.c_void_p
    lib.VELT_GetCertInfo.argtypes = [bytes_p, i32, ctypes.POINTER(CertInfoRecord)]
    lib.VELT_GetCertExtInit.argtypes = [bytes_p, i32, ctypes.POINTER(i32), ctypes.POINTER(handle_p)]
    lib.VELT_GetExtAttr.argtypes = [handle_p, i32, u32, ctypes.c_char_p, ctypes.POINTER(ctypes.c_ubyte), ctypes.POINTER(i32)]
    lib.VELT_GetExtValue.argtypes = [handle_p, i32, u32, ctypes.c_void_p]
    lib.VELT_GetCertExtFinal.argtypes = [handle_p]
    lib.VELT_GetExtKeyUsage.argtypes = [handle_p, ctypes.POINTER(i32)]
    lib.VELT_GetRawKeyUsage.argtypes = [handle_p, ctypes.c_void_p, ctypes.POINTER(i32)]
    lib.VELT_GetExtBasicConstrainits.argtypes = [handle_p, ctypes.POINTER(BasicConstraintsRecord)]
    for name in ("VELT_GetCertInfo", "VELT_GetCertExtInit", "VELT_GetExtAttr", "VELT_GetExtValue",
                 "VELT_GetCertExtFinal", "VELT_GetExtKeyUsage", "VELT_GetRawKeyUsage",
                 "VELT_GetExtBasicConstrainits"):
        getattr(lib, name).restype = i32
    _lib = lib
    return lib
