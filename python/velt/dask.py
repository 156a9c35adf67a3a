"""The scan on a Dask cluster: velt.dask.read_certificates(paths) is a
dask.bag.Bag of the same dicts as velt.scan, one partition per file or block
of files, so the same code runs on a laptop and on a distributed.Client's
workers (which need velt installed).

    import velt.dask
    bag = velt.dask.read_certificates(["certs/"])
    frame = bag.filter(lambda c: c["status"] == "parsed").map(velt.dask.summary).to_dataframe()
"""

from . import _velt
from ._scan import _paths, scan_files


def read_certificates(paths, files_per_partition=1, workers=1):
    """A dask.bag.Bag of every certificate in the files and folders: the
    same dicts as velt.scan(paths), in the same order.

    The files are listed here, as velt.scan lists them; each partition reads
    files_per_partition of them on `workers` C++ threads (one by default:
    Dask runs the partitions in parallel).
    """
    import dask.bag

    files, _ = _velt.collect_files(_paths(paths))
    if files_per_partition < 1:
        raise ValueError("files_per_partition must be at least 1")
    blocks = [files[i:i + files_per_partition] for i in range(0, len(files), files_per_partition)]
    if not blocks:
        return dask.bag.from_sequence([], npartitions=1)
    return dask.bag.from_sequence(blocks, npartitions=len(blocks)).map_partitions(
        _read_blocks, workers)


def _read_blocks(blocks, workers):
    return [entry for block in blocks for entry in scan_files(block, workers)]


def summary(entry):
    """A flat row of a parsed certificate's main fields, for a dataframe."""
    key = entry["subjectPublicKeyInfo"]
    return {
        "file": entry["file"],
        "index": entry["index"],
        "subject": entry["subject"]["rfc4514"],
        "issuer": entry["issuer"]["rfc4514"],
        "serial": entry["serialNumber"]["hex"],
        "not_before": entry["validity"]["notBefore"],
        "not_after": entry["validity"]["notAfter"],
        "signature_algorithm": entry["signatureAlgorithm"]["name"] or entry["signatureAlgorithm"]["oid"],
        "key_algorithm": key["algorithm"]["name"] or key["algorithm"]["oid"],
        "key_bits": key["bits"],
        "extensions": len(entry["extensions"]),
        "sha256": entry["fingerprints"]["sha256"],
    }
