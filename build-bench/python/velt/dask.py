"""The scan on a Dask cluster: velt.dask.read_certificates(paths) is a
dask.bag.Bag of the same dicts as velt.scan, one partition per file or block
of files, so the same code runs on a laptop and on a distributed.Client's
workers (which need velt installed).

    import velt.dask
    bag = velt.dask.read_certificates(["certs/"])
    frame = velt.dask.summary_frame(bag)        # a dask DataFrame, one row per parsed certificate
    frame.groupby("key_algorithm").size().compute()
"""

import warnings

from . import _velt
from ._scan import _paths, scan_files


def read_certificates(paths, files_per_partition=1, workers=1):
    """A dask.bag.Bag of every certificate in the files and folders: the
    same dicts as velt.scan(paths), in the same order.

    The files are listed here, as velt.scan lists them (a named folder that
    cannot be read raises OSError, one met inside a folder is a
    RuntimeWarning); each partition reads
    files_per_partition of them on `workers` C++ threads (one by default:
    Dask runs the partitions in parallel).
    """
    import dask.bag

    files, walk_errors = _velt.collect_files(_paths(paths))
    for error in walk_errors:
        warnings.warn("velt.dask.read_certificates: " + error, RuntimeWarning, stacklevel=2)
    if files_per_partition < 1:
        raise ValueError("files_per_partition must be at least 1")
    blocks = [files[i:i + files_per_partition] for i in range(0, len(files), files_per_partition)]
    if not blocks:
        return dask.bag.from_sequence([], npartitions=1)
    return dask.bag.from_sequence(blocks, npartitions=len(blocks)).map_partitions(
        _read_blocks, workers)


def _read_blocks(blocks, workers):
    return [entry for block in blocks for entry in scan_files(block, workers)]


# The columns of summary() and their types: the meta of the dataframe, which
# Dask cannot infer from a partition without parsed certificates.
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


def summary_frame(bag):
    """A dask DataFrame of summary() rows, one per parsed certificate of bag."""
    import pandas

    meta = pandas.DataFrame({c: pandas.Series(dtype=t) for c, t in SUMMARY_COLUMNS.items()})
    return bag.filter(_parsed).map(summary).to_dataframe(meta=meta)


def _parsed(entry):
    return entry["status"] == "parsed"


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
