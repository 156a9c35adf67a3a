#!/usr/bin/env python3
"""User and system time of the tool on one large certificate, by size.

    bench/tool_scaling.py [--tool build/linux/tools/velt] [--sizes 64,256,1024,4096]
                          [--shapes value,serial,san-ip,attributes,extensions]
                          [--commands info-json,ext-json] [--runs 5]

Builds, for every shape, a certificate of each size (in KiB) and runs each
command on it --runs times, one run at a time on one core (taskset), the
output thrown away. Prints the median user and system milliseconds of a run
and the peak resident memory per input octet beyond that of the same
command on a small certificate (the program's own, some 9 MB): the times
from the kernel's account of the child (wait4), the peak from /usr/bin/time, and per row how much more time the largest input takes
than the smallest, against the input's growth. Time that is linear in the
input grows as the input does; system time beyond user time is the heap
being grown and given back (page faults, mmap and munmap of large blocks).

The shapes: "value" an unregistered extension of one large OCTET STRING (a
certificate that is large without being odd), the others those of
bench/hostile_shapes.py (one large number, long lists of tiny elements).
"""

import argparse
import importlib.util
import os
import statistics
import subprocess
import tempfile

_shapes_spec = importlib.util.spec_from_file_location(
    "hostile_shapes", os.path.join(os.path.dirname(os.path.abspath(__file__)), "hostile_shapes.py"))
_shapes = importlib.util.module_from_spec(_shapes_spec)
_shapes_spec.loader.exec_module(_shapes)


def large_value(n):
    """A certificate whose one extension holds an OCTET STRING of about n octets."""
    return _shapes.certificate(extensions=[_shapes.extension("1.3.6.1.4.1.99999.1",
                                                             _shapes.tlv(0x04, b"\x5a" * n))])


SHAPES = dict(_shapes.SHAPES, value=large_value)

COMMANDS = {
    "info-json": ["info", "--json"],
    "ext-json": ["ext", "--json"],
    "info": ["info"],
}


def run_once(argv, folder):
    """(user s, system s, peak resident bytes) of one run of argv.

    The times are the kernel's account of the child (wait4); the peak is
    /usr/bin/time's, whose child is forked from a small program: a child
    forked from this one would count its memory too.
    """
    peak_file = os.path.join(folder, "peak")
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen(["/usr/bin/time", "-o", peak_file, "-f", "%M",
                                  "taskset", "-c", "0", *argv],
                                 stdout=null, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        raise RuntimeError(f"{' '.join(argv)} failed with status {status}")
    with open(peak_file) as f:
        kilobytes = int(f.read().split()[-1])
    return usage.ru_utime, usage.ru_stime, kilobytes * 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", default="build/linux/tools/velt")
    parser.add_argument("--sizes", default="64,256,1024,4096", help="KiB")
    parser.add_argument("--shapes", default="value,serial,san-ip,attributes,extensions")
    parser.add_argument("--commands", default="info-json,ext-json")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]
    header = " ".join(f"{f'{s} KiB: user, sys ms, B/oct':>28}" for s in sizes)
    print(f"{'shape':12} {'command':10} {header}  time growth / input growth")
    with tempfile.TemporaryDirectory() as folder:
        small = os.path.join(folder, "small.der")
        with open(small, "wb") as out:
            out.write(_shapes.certificate())
        own = {name: max(run_once([args.tool, *COMMANDS[name], small], folder)[2] for _ in range(3))
               for name in args.commands.split(",")}
        for shape in args.shapes.split(","):
            files = []
            for size in sizes:
                path = os.path.join(folder, f"{shape}-{size}.der")
                with open(path, "wb") as out:
                    out.write(SHAPES[shape](size << 10))
                files.append(path)
            for name in args.commands.split(","):
                cells, totals = [], []
                for path in files:
                    runs = [run_once([args.tool, *COMMANDS[name], path], folder) for _ in range(args.runs)]
                    user = statistics.median(r[0] for r in runs) * 1e3
                    system = statistics.median(r[1] for r in runs) * 1e3
                    peak = (max(r[2] for r in runs) - own[name]) / os.path.getsize(path)
                    cells.append(f"{user:8.1f}, {system:6.1f}, {peak:6.1f}")
                    totals.append(user + system)
                growth = (totals[-1] / totals[0]) if totals[0] > 0 else float("inf")
                inputs = os.path.getsize(files[-1]) / os.path.getsize(files[0])
                print(f"{shape:12} {name:10} " + "   ".join(f"{c:>26}" for c in cells) +
                      f"  x{growth:.1f} / x{inputs:.0f}", flush=True)


if __name__ == "__main__":
    main()
