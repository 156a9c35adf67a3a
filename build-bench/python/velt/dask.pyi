import os
from typing import Any, Dict, Iterable, Union

_Path = Union[str, bytes, os.PathLike]

SUMMARY_COLUMNS: Dict[str, str]

def read_certificates(paths: Union[_Path, Iterable[_Path]], files_per_partition: int = ..., workers: int = ...) -> Any: ...
def summary_frame(bag: Any) -> Any: ...
def summary(entry: Dict[str, Any]) -> Dict[str, Any]: ...
