"""Converting Dask collections partition by partition with a qageocvt.Transformer.

The transformer pickles by value (its systems, parameters and grid values), so
the task graph carries it to every worker.
"""

from __future__ import annotations

from typing import Any, Sequence

import numpy as np

from . import pandas as _pandas
from ._qageocvt import Transformer


def _convert_block(block: np.ndarray, transformer: Transformer) -> np.ndarray:
    converted = transformer.transform(*(block[:, i] for i in range(block.shape[1])))
    return np.stack(converted, axis=1)


def transform(data: Any, transformer: Transformer, columns: Sequence[str] = ("x", "y", "z")) -> Any:
    """A new Dask DataFrame with ``columns`` converted (``map_partitions``), or,
    for a Dask array of shape (n, 2) or (n, 3), a new float64 array of converted
    rows (``map_blocks``; the array is rechunked to whole rows).

    Failed points come back as inf.
    """
    import dask.array as da
    import dask.dataframe as dd

    if isinstance(data, dd.DataFrame):
        meta = data._meta.copy()
        for name in columns:
            meta[name] = meta[name].astype("float64")
        return data.map_partitions(_pandas.transform, transformer, tuple(columns), meta=meta)
    if isinstance(data, da.Array):
        if data.ndim != 2 or data.shape[1] not in (2, 3):
            raise ValueError("a Dask array to transform has shape (n, 2) or (n, 3)")
        rows = data.rechunk({1: -1})
        return rows.map_blocks(_convert_block, transformer, dtype=np.float64)
    raise TypeError("transform takes a Dask DataFrame or a Dask array")
