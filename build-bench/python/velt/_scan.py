"""velt.scan: every certificate under files and folders, parsed on C++ threads."""

import os
import warnings

from . import _velt


def _paths(paths):
    if isinstance(paths, (str, bytes, os.PathLike)):
        paths = [paths]
    return [os.fsdecode(p) for p in paths]


def scan(paths, workers=None):
    """Every certificate in the files and folders (DER, PEM, bundles), parsed
    on a pool of C++ threads, as the contract's dicts in file order, each with
    file, index and status ("parsed" or "rejected", then with error: code,
    reason and its detail where they apply, message, path, offset), as
    `velt scan --json` gives them.

    Folders are walked recursively in name order; files in them that hold no
    certificate are passed over. A named file that cannot be read (or is
    larger than 64 MiB, the tool's input cap) or holds no certificate gives
    one rejected entry. A named folder that cannot be read raises OSError
    (PermissionError) before anything is read; a folder met inside one that
    cannot be read is a RuntimeWarning. workers defaults to the number of
    cores; whatever their number, the octets they read ahead of the entry
    taken stay within a fixed budget (256 MiB).
    """
    running = _velt.Scan(_paths(paths), workers or 0)
    for error in running.walk_errors:
        warnings.warn("velt.scan: " + error, RuntimeWarning, stacklevel=2)
    try:
        yield from running
    finally:
        running.close()


def scan_files(files, workers=None):
    """velt.scan over files already listed by the scan's walk: (path, named)
    pairs, named False for a file found in a folder."""
    running = _velt.Scan([path for path, _ in files], workers or 0, [named for _, named in files])
    try:
        yield from running
    finally:
        running.close()
