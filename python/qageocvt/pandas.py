"""Converting named columns of a pandas DataFrame with a qageocvt.Transformer."""

from __future__ import annotations

from typing import Sequence

import pandas as pd

from ._qageocvt import Transformer


def transform(
    frame: pd.DataFrame,
    transformer: Transformer,
    columns: Sequence[str] = ("x", "y", "z"),
    errcheck: bool = False,
) -> pd.DataFrame:
    """A new DataFrame with the columns (x, y) or (x, y, z) converted.

    The other columns and the index are kept; the converted columns are float64,
    with inf for points that failed (``errcheck=True`` raises ``qageocvt.Error``
    instead). The given frame is not changed.
    """
    if len(columns) not in (2, 3):
        raise ValueError("columns names two (x, y) or three (x, y, z) columns")
    values = [frame[name].to_numpy() for name in columns]
    converted = transformer.transform(*values, errcheck=errcheck)
    out = frame.copy()
    for name, value in zip(columns, converted):
        out[name] = value
    return out
