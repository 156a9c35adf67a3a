#!/usr/bin/python3
"""Checks that a library's .gnu_debuglink names a file beside it whose CRC-32
matches the one recorded: the place a debugger looks first.

    check-debug-link.py LIBRARY [OBJCOPY]

A library without the section passes (a build that keeps its debug sections
in the library names no other file).
"""

import os
import subprocess
import sys
import tempfile
import zlib


def main():
    library = sys.argv[1]
    objcopy = sys.argv[2] if len(sys.argv) > 2 else "objcopy"
    with tempfile.TemporaryDirectory() as tmp:
        section = os.path.join(tmp, "debuglink")
        subprocess.run([objcopy, "--dump-section", ".gnu_debuglink=" + section, library,
                        os.path.join(tmp, "copy")], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not os.path.exists(section):
            print("check-debug-link: %s names no debug file" % os.path.basename(library))
            return 0
        with open(section, "rb") as f:
            data = f.read()
    # The name, NUL-terminated and padded to four octets, then the CRC-32 of
    # the debug file, little-endian.
    name = data[:data.index(b"\0")].decode()
    crc = int.from_bytes(data[-4:], "little")
    debug = os.path.join(os.path.dirname(os.path.abspath(library)), name)
    if not os.path.isfile(debug):
        sys.exit("check-debug-link: %s names %s, which is not beside it" % (library, name))
    with open(debug, "rb") as f:
        actual = zlib.crc32(f.read())
    if actual != crc:
        sys.exit("check-debug-link: %s has CRC-32 %08x, %s records %08x" % (debug, actual, library, crc))
    print("check-debug-link: %s names %s beside it, CRC-32 %08x" % (os.path.basename(library), name, crc))
    return 0


if __name__ == "__main__":
    sys.exit(main())
