#!/usr/bin/python3
"""Runs the C++ interface's example program on a certificate and on its first
half, and checks what it prints: the subject and extension lines as
EXPECTED.txt holds them, then the certificate's JSON object; for the cut
one, exit status 1 with the refusal on standard error and its JSON object,
which shows that the DecodeError the library threw was caught by the
program's catch clause (an uncaught one aborts instead).

    check-inspect-example.py PROGRAM CERT.der EXPECTED.txt
"""

import json
import os
import subprocess
import sys
import tempfile


def run(program, path):
    return subprocess.run([program, path], capture_output=True, text=True, timeout=60)


def fail(program, what, result):
    sys.exit("%s: %s\nstatus %d\nstdout: %s\nstderr: %s" %
             (os.path.basename(program), what, result.returncode, result.stdout, result.stderr))


def main():
    program, cert, expected_path = sys.argv[1:4]
    with open(expected_path) as f:
        expected = f.read().splitlines()

    result = run(program, cert)
    lines = result.stdout.splitlines()
    if result.returncode != 0 or lines[:-1] != expected:
        fail(program, "output differs from %s" % expected_path, result)
    parsed = json.loads(lines[-1])
    if parsed.get("status") != "parsed" or "fingerprints" in parsed:
        fail(program, "the last line is not a parsed certificate without fingerprints", result)

    with open(cert, "rb") as f:
        der = f.read()
    with tempfile.TemporaryDirectory() as tmp:
        cut = os.path.join(tmp, "cut.der")
        with open(cut, "wb") as f:
            f.write(der[:len(der) // 2])
        result = run(program, cut)
    if result.returncode != 1 or "not a certificate: " not in result.stderr:
        fail(program, "the cut certificate's DecodeError was not caught", result)
    rejected = json.loads(result.stdout)
    if rejected.get("status") != "rejected" or rejected["error"].get("reason") != "truncated":
        fail(program, "the cut certificate's JSON is not a truncated rejection", result)
    print("%s: the certificate, and the cut one's DecodeError caught" % os.path.basename(program))


if __name__ == "__main__":
    main()
