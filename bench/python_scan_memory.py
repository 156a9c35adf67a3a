#!/usr/bin/env python3
"""The memory velt.scan takes for large files, run on request (not in CI):
the peak resident size of a process that scans

  1. one sparse file of 2 GiB (over the input cap: refused unread), and
  2. a folder of 30 sparse files of 63 MiB each (under the cap: every one
     read) on 15 workers, with the most octets the workers held at once
     (Scan.peak_read_ahead) beside it.

  PYTHONPATH=BUILD/python /usr/bin/python3 bench/python_scan_memory.py

Sparse files take no disk space; reading them costs the memory of the
octets all the same.
"""

import os
import subprocess
import sys
import tempfile

CHILD = """
import resource, sys, velt
running = velt._velt.Scan([sys.argv[1]], int(sys.argv[2]))
entries = sum(1 for _ in running)
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print(entries, running.peak_read_ahead, peak)
"""


def measure(path, workers):
    out = subprocess.run([sys.executable, "-c", CHILD, path, str(workers)], check=True,
                         capture_output=True, text=True).stdout.split()
    entries, read_ahead, peak_kib = (int(v) for v in out)
    return entries, read_ahead >> 20, peak_kib >> 10


def main():
    with tempfile.TemporaryDirectory(prefix="velt-scan-memory-") as folder:
        huge = os.path.join(folder, "huge.der")
        with open(huge, "wb") as f:
            f.truncate(2 << 30)
        many = os.path.join(folder, "many")
        os.makedirs(many)
        for i in range(30):
            with open(os.path.join(many, "f%02d.der" % i), "wb") as f:
                f.truncate(63 << 20)
        for label, path, workers in (("one 2 GiB file", huge, 8), ("30 files of 63 MiB", many, 15)):
            entries, read_ahead, peak = measure(path, workers)
            print("%-20s %2d workers: %d entries, %4d MiB read ahead at most, %5d MiB peak resident"
                  % (label, workers, entries, read_ahead, peak))


if __name__ == "__main__":
    main()
