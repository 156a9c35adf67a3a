"""velt.scan: every certificate under files and folders, parsed on C++ threads."""

import os
import warnings

from . import _velt

# What velt.scan may give for each certificate (see scan()).
ENTRY_KINDS = ("dicts", "json", "summary")


def _paths(paths):
    if isinstance(paths, (str, bytes, os.PathLike)):
        paths = [paths]
    return [os.fsdecode(p) for p in paths]


def _kind(entries):
    if entries not in ENTRY_KINDS:
        raise ValueError("entries must be one of %s, not %r" % (", ".join(ENTRY_KINDS), entries))
    return entries


def scan(paths, workers=None, entries="dicts", lint=False):
    """Every certificate in the files and folders (DER, PEM, bundles), parsed
    on a pool of C++ threads, as the contract's dicts in file order, each with
    file, index and status ("parsed" or "rejected", then with error: code,
    reason and its detail where they apply, message, path, offset), as
    `velt scan --json` gives them.

    entries says what each certificate gives:
      "dicts"    the dicts above (the default);
      "json"     the same objects as their JSON text (a str each), which
                 costs Python a fraction of a dict;
      "summary"  one flat dict per parsed certificate (rejected entries are
                 left out): file, index, subject and issuer (RFC 4514 text),
                 serial (hex), not_before and not_after (aware UTC datetimes,
                 None beyond the years 1 to 9999), signature_algorithm and
                 key_algorithm (names, else dotted identifiers), key_bits
                 (None when unknown), extensions (their count), sha256.
    A dict of the whole document is a hundred Python objects made while the
    GIL is held, one certificate after another, which bounds the scan near
    one core's rate of making them whatever the workers; a summary row or a
    JSON text is a few, and the scan then grows with the workers.

    Folders are walked recursively in name order; files in them that hold no
    certificate are passed over. A named file that cannot be read (or is
    larger than 64 MiB, the tool's input cap) or holds no certificate gives
    one rejected entry. A named folder that cannot be read raises OSError
    (PermissionError) before anything is read; a folder met inside one that
    cannot be read is a RuntimeWarning. workers defaults to the number of
    cores; whatever their number, the octets they read ahead of the entry
    taken stay within a fixed budget (256 MiB).

    lint adds the member "lints" to each parsed entry's dict or JSON text
    (not to a summary row, nor to a rejected entry): the object `velt lint
    --json` gives for the entry, {lint name: {result, details, path,
    offset}}, judged on the workers. True for every lint, else lint names
    and families ("rfc", "cabf_br", "community") as `velt lint --include`
    and `--source` take them (an unknown one is a ValueError).
    """
    running = _velt.Scan(_paths(paths), workers or 0, entries=_kind(entries), lint=lint)
    for error in running.walk_errors:
        warnings.warn("velt.scan: " + error, RuntimeWarning, stacklevel=2)
    try:
        yield from running
    finally:
        running.close()


def scan_files(files, workers=None, entries="dicts", lint=False):
    """velt.scan over files already listed by the scan's walk: (path, named)
    pairs, named False for a file found in a folder."""
    running = _velt.Scan([path for path, _ in files], workers or 0, [named for _, named in files],
                         entries=_kind(entries), lint=lint)
    try:
        yield from running
    finally:
        running.close()


def find_block(files, lint=False):
    """The entries of files already listed, found and not inspected, as
    _velt.find_block gives them; with lint, the other objects that have
    lints of their own too."""
    return _velt.find_block([path for path, _ in files], [named for _, named in files],
                            lint=lint is not False and lint is not None)
