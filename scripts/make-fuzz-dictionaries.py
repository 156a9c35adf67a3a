#!/usr/bin/env python3
"""Writes the fuzzers' identifier dictionaries from the library's own tables.

Every identifier the library looks up (the registry, the algorithm factory's
keys, the attribute factory's keys) is read from its table in the source and
written twice:

  fuzz/dictionaries/identifiers.dict  libFuzzer's -dict= format: each
                                      identifier as a whole element
                                      (06 len contents), and a few headers
                                      and lengths the decoder treats apart
  fuzz/der_identifiers.inc            the content octets as a C++ table, for
                                      the structure-aware mutator

    scripts/make-fuzz-dictionaries.py [--check]

With --check nothing is written; the exit status is 1 when a written file
differs from what the tables give (the CI replay runs it so).
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLES = [
    ("registry", ROOT / "src/registry/oid_table.cpp", re.compile(r'\{\s*\d+,\s*"[^"]*",\s*"([0-9-]+)"\s*\}')),
    ("algorithm factory", ROOT / "src/types/algorithms/algorithm_factory.cpp",
     re.compile(r'(?:parametersOf<[^>]*>|noParameters)\("([0-9-]+)"\)')),
    ("attribute factory", ROOT / "src/types/x509/attribute_value_factory.cpp",
     re.compile(r'valueOf<[^\n]*?>\("([0-9-]+)"\)')),
]
DICT = ROOT / "fuzz/dictionaries/identifiers.dict"
INC = ROOT / "fuzz/der_identifiers.inc"

# Headers and lengths the decoder reads apart from the usual short form.
STRUCTURAL = [
    ("indefinite SEQUENCE", b"\x30\x80"),
    ("end of contents", b"\x00\x00"),
    ("length 2^31 - 1", b"\x84\x7f\xff\xff\xff"),
    ("length with the top bit set", b"\x84\x80\x00\x00\x00"),
    ("five length octets", b"\x85\x00\x00\x00\x00\x01"),
    ("two-octet tag", b"\x1f\x81\x00"),
    ("critical TRUE", b"\x01\x01\xff"),
    ("NULL", b"\x05\x00"),
    ("explicit [0] version v3", b"\xa0\x03\x02\x01\x02"),
    ("extensions [3]", b"\xa3\x82"),
]


def encode(text):
    """The content octets the library's keys hold for a dashed text, or None
    when no encoding formats as that text (as ObjectIdKey decides)."""
    parts = text.split("-")
    if len(parts) < 2 or any(p == "" or (len(p) > 1 and p[0] == "0") for p in parts):
        return None
    arcs = [int(p) for p in parts]
    if arcs[0] > 2 or arcs[1] >= 40 or arcs[0] * 40 + arcs[1] >= 120:
        return None
    out = bytearray([arcs[0] * 40 + arcs[1]])
    for arc in arcs[2:]:
        if arc >= 1 << 28:  # more than four octets: the decoder refuses it
            return None
        groups = [arc & 0x7F]
        arc >>= 7
        while arc:
            groups.append(0x80 | (arc & 0x7F))
            arc >>= 7
        out.extend(reversed(groups))
    return bytes(out)


def identifiers():
    seen = {}
    for where, path, pattern in TABLES:
        for text in pattern.findall(path.read_text()):
            octets = encode(text)
            if octets is not None and octets not in seen:
                seen[octets] = (text, where)
    return seen


def escaped(octets):
    return "".join("\\x%02x" % b for b in octets)


def render():
    ids = identifiers()
    dict_lines = ["# Written by scripts/make-fuzz-dictionaries.py from the library's tables; do not edit.",
                  "# Every identifier the library looks up, as a whole element."]
    inc_lines = ["// Written by scripts/make-fuzz-dictionaries.py from the library's tables;",
                 "// do not edit. The content octets of every identifier the library looks up",
                 "// (registry, algorithm factory, attribute factory), as {count, octets}."]
    for octets, (text, where) in ids.items():
        dict_lines.append('# %s (%s)' % (text, where))
        dict_lines.append('"\\x06\\x%02x%s"' % (len(octets), escaped(octets)))
        inc_lines.append('{%d, "%s"},  // %s' % (len(octets), escaped(octets), text))
    dict_lines.append("# Headers and lengths read apart from the short form.")
    for what, octets in STRUCTURAL:
        dict_lines.append("# " + what)
        dict_lines.append('"%s"' % escaped(octets))
    return "\n".join(dict_lines) + "\n", "\n".join(inc_lines) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    dict_text, inc_text = render()
    stale = False
    for path, text in ((DICT, dict_text), (INC, inc_text)):
        current = path.read_text() if path.exists() else None
        if current == text:
            continue
        if check:
            print("%s is out of date: run scripts/make-fuzz-dictionaries.py" % path.relative_to(ROOT),
                  file=sys.stderr)
            stale = True
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
