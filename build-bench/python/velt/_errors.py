"""The package's exceptions."""

CODE_MEANINGS = {
    0: "success",
    -4004: "extension absent or its value undecodable",
    -4007: "the certificate cannot be decoded",
    -4015: "a null handle or required pointer",
    -4016: "a buffer or record field is too small",
    -4018: "memory exhausted",
}


def describe_code(code):
    """The meaning of a code: the exported functions' own texts for their
    return codes (CODE_MEANINGS), the library's for the codes of its error
    reports (a DecodeError's code, a PEM block's included); "unknown code"
    for anything else."""
    meaning = CODE_MEANINGS.get(code)
    if meaning is None:
        from . import _velt

        meaning = _velt.code_meaning(code)
    return meaning


class VeltError(ValueError):
    """A failure reported by the exported functions: the code and its meaning."""

    def __init__(self, code, what=""):
        self.code = code
        self.meaning = describe_code(code)
        message = "%s (%d)" % (self.meaning, code)
        if what:
            message = "%s: %s" % (what, message)
        super().__init__(message)


class DecodeError(ValueError):
    """A certificate the inspection cannot decode.

    code is the library's error code, path the component path from the
    certificate down to the element that failed (for example
    "tbsCertificate.validity.notAfter"), offset that element's byte offset in
    the certificate's DER, index the certificate's place in its bundle.
    reason is one word of the error vocabulary ("truncated", "unexpected-tag",
    ...; "" when none applies), with its detail where it has one, None
    otherwise: needed (truncated: the octets the element needs), component
    (missing-component: its name), expected and found (unexpected-tag: the
    tags as the dump writes them), line and column (PEM errors, from 1).
    """

    def __init__(self, code, message, path="", offset=0, index=0, reason="", needed=None,
                 component=None, expected=None, found=None, line=None, column=None):
        self.code = code
        self.message = message
        self.path = path
        self.offset = offset
        self.index = index
        self.reason = reason
        self.needed = needed
        self.component = component
        self.expected = expected
        self.found = found
        self.line = line
        self.column = column
        what = "%s: %s" % (reason, message) if reason else message
        where = " at %s (offset %d)" % (path, offset) if path else ""
        if not path and (index or offset):  # an entry the files layer refused: a PEM block, trailing octets
            where = " in entry %d at offset %d" % (index, offset)
        super().__init__("%s (%d)%s" % (what, code, where))
