"""The scan on a Dask cluster: velt.dask.read_certificates(paths) is a
dask.bag.Bag of the same dicts as velt.scan, one partition per file or block
of files, so the same code runs on a laptop and on a distributed.Client's
workers (which need velt installed).

    import velt.dask
    bag = velt.dask.read_certificates(["certs/"])
    frame = velt.dask.summary_frame(bag)        # a dask DataFrame, one row per parsed certificate
    frame.groupby("key_algorithm").size().compute()

A partition is compact (Entries): each certificate's DER as found in its
file, inspected when its entries are read or its summary is asked for; the
summary's columns are filled by the native module from the certificates'
models. Counting a bag inspects nothing, and summary_frame builds each
partition's dataframe from the columns without a dict.
"""

import warnings
from collections.abc import Sequence

from . import _velt
from ._scan import _paths, find_block

# The columns of summary() and their types: the meta of the dataframe.
SUMMARY_COLUMNS = {
    "file": "object",
    "index": "int64",
    "subject": "object",
    "issuer": "object",
    "serial": "object",
    "not_before": "datetime64[ns, UTC]",
    "not_after": "datetime64[ns, UTC]",
    "signature_algorithm": "object",
    "key_algorithm": "object",
    "key_bits": "float64",
    "extensions": "int64",
    "sha256": "object",
}

# How the native module hands each column over: a list of str, or the
# octets of a NumPy array of this type.
_ARRAY_TYPES = {"index": "int64", "not_before": "datetime64[ns]", "not_after": "datetime64[ns]",
                "key_bits": "float64", "extensions": "int64"}


class Entries(Sequence):
    """A partition of read_certificates: the entries of its files in order,
    each read as the dict velt.scan gives, and the summary of its parsed
    certificates (summary_frame()).

    As read, a partition holds each entry found in its files, compact (a
    certificate's DER, a rejected entry's JSON text) and not yet inspected:
    its length is known without inspecting anything. The certificates are
    inspected, on the partition's C++ threads, when the entries are first
    read (their JSON texts, made dicts one by one) or the summary is first
    asked for (its columns, filled from the models). Pickled, a partition is
    its texts and columns, made where it was read, so that the process that
    takes it inspects nothing."""

    __slots__ = ("_found", "_texts", "_columns", "workers", "lint")

    def __init__(self, found, workers=None, lint=False):
        self._found = found  # find_block's entries; None once unpickled
        self._texts = None
        self._columns = None
        self.workers = workers
        self.lint = lint

    @property
    def texts(self):
        """Each entry's JSON text, as velt.scan(entries="json", lint=lint)
        gives it."""
        if self._texts is None:
            self._texts = _velt.entry_texts(self._found, self.workers or 0, self.lint)
        return self._texts

    @property
    def columns(self):
        """The summary's columns: {name: a list of str, or a NumPy array's octets}."""
        if self._columns is None:
            self._columns = _velt.summary_columns(self._found, self.workers or 0)
        return self._columns

    def __len__(self):
        return len(self._found if self._found is not None else self._texts)

    def __getitem__(self, index):
        if isinstance(index, slice):
            return [_velt.json_loads(t) for t in self.texts[index]]
        return _velt.json_loads(self.texts[index])

    def __iter__(self):
        return map(_velt.json_loads, self.texts)

    def __getstate__(self):
        return self.texts, self.columns

    def __setstate__(self, state):
        self._texts, self._columns = state
        self._found = None
        self.workers = None
        self.lint = False

    def __repr__(self):
        return "<velt.dask.Entries of %d entries>" % len(self)

    def summary_frame(self):
        """The summary of the parsed certificates as a pandas DataFrame of
        SUMMARY_COLUMNS."""
        import numpy
        import pandas

        # The columns as arrays, in SUMMARY_COLUMNS' order: a frame given
        # Series and a column list aligns them through each value as a
        # Python object (the times as datetimes), most of its time.
        data = {}
        for name in SUMMARY_COLUMNS:
            values = self.columns[name]
            kind = _ARRAY_TYPES.get(name)
            if kind is None:
                column = numpy.empty(len(values), dtype="object")
                column[:] = values
                data[name] = column
            elif kind.startswith("datetime"):
                data[name] = pandas.DatetimeIndex(numpy.frombuffer(values, dtype=kind)).tz_localize("UTC")
            else:
                data[name] = numpy.frombuffer(values, dtype=kind)
        return pandas.DataFrame(data, copy=False)


def read_certificates(paths, files_per_partition=1, workers=4, lint=False):
    """A dask.bag.Bag of every certificate in the files and folders: the
    same dicts as velt.scan(paths, lint=lint), in the same order.

    The files are listed here, as velt.scan lists them (a named folder that
    cannot be read raises OSError, one met inside a folder is a
    RuntimeWarning); each partition reads files_per_partition of them and
    inspects their certificates on `workers` C++ threads (four by default:
    Dask runs the partitions in parallel, but a partition finds its files'
    certificates on one thread, and its inspection's threads take the cores
    that other partitions leave idle meanwhile).

    lint (True, or lint and family names, as velt.scan takes it) reads the
    revocation lists and OCSP responses too, as velt.scan(lint=...) does,
    and lints each parsed object by its kind's lints where its partition is read, on the Dask workers'
    C++ threads: its dict gets the member "lints" of `velt lint --json`. The
    names are checked here, before anything is read (ValueError).
    """
    import dask.bag

    if lint is not False and lint is not None:
        _velt.chosen_lints(None if lint is True else lint)  # an unknown name fails here, not on a worker
    files, walk_errors = _velt.collect_files(_paths(paths))
    for error in walk_errors:
        warnings.warn("velt.dask.read_certificates: " + error, RuntimeWarning, stacklevel=2)
    if files_per_partition < 1:
        raise ValueError("files_per_partition must be at least 1")
    blocks = [files[i:i + files_per_partition] for i in range(0, len(files), files_per_partition)]
    if not blocks:
        return dask.bag.from_sequence([], npartitions=1)
    return dask.bag.from_sequence(blocks, npartitions=len(blocks)).map_partitions(
        _read_blocks, workers, lint)


def _read_blocks(blocks, workers, lint=False):
    files = [f for block in blocks for f in block]
    return Entries(find_block(files, lint), workers, lint)


def summary_frame(bag):
    """A dask DataFrame of summary() rows, one per parsed certificate of bag.
    A partition of read_certificates gives its columns as scanned; any other
    partition's entries (a bag filtered or mapped) are summarised one by one."""
    import dask.dataframe
    import pandas

    meta = pandas.DataFrame({c: pandas.Series(dtype=t) for c, t in SUMMARY_COLUMNS.items()})
    # Each partition's frame is made by the task that reads it (the bag's
    # map fused into its read), never a task of its own: a partition would
    # otherwise be shipped to whichever worker runs that task, pickled as
    # its every entry's JSON text.
    frames = bag.map_partitions(_partition_frame).to_delayed()
    return dask.dataframe.from_delayed(frames, meta=meta, verify_meta=False)


def _partition_frame(partition):
    import pandas

    if isinstance(partition, Entries):
        return partition.summary_frame()
    rows = [summary(entry) for entry in partition if entry["status"] == "parsed"]
    frame = pandas.DataFrame(rows, columns=list(SUMMARY_COLUMNS))
    return frame.astype(SUMMARY_COLUMNS)


def _timestamp(pandas, text):
    # A nanosecond timestamp spans the years 1677 to 2262; a time outside is NaT.
    try:
        return pandas.Timestamp(text)
    except (ValueError, OverflowError):
        return pandas.NaT


def summary(entry):
    """A flat row of a parsed certificate's main fields, for a dataframe
    (SUMMARY_COLUMNS): names as RFC 4514 text, times as UTC timestamps, the
    key size in bits (NaN when unknown)."""
    import pandas

    key = entry["subjectPublicKeyInfo"]
    return {
        "file": entry["file"],
        "index": entry["index"],
        "subject": entry["subject"]["rfc4514"],
        "issuer": entry["issuer"]["rfc4514"],
        "serial": entry["serialNumber"]["hex"],
        "not_before": _timestamp(pandas, entry["validity"]["notBefore"]),
        "not_after": _timestamp(pandas, entry["validity"]["notAfter"]),
        "signature_algorithm": entry["signatureAlgorithm"]["name"] or entry["signatureAlgorithm"]["oid"],
        "key_algorithm": key["algorithm"]["name"] or key["algorithm"]["oid"],
        "key_bits": float("nan") if key["bits"] is None else float(key["bits"]),
        "extensions": len(entry["extensions"]),
        "sha256": entry["fingerprints"]["sha256"],
    }
