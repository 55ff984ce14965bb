"""QaGeoCvt64 coordinate conversion on NumPy arrays.

Coordinate systems (``CoordinateSystem``), seven-parameter datum
transformations (``SevenParameters``), four parameters in the plane
(``PlaneParameters``), height-anomaly surfaces (``HeightSurface``),
height-correction grids (``HeightGrid``) and the conversion chain between two
systems (``Transformer``)::

    import numpy as np, qageocvt
    t = qageocvt.Transformer("wgs84-geodetic.gcd", "wgs84-utm50n.gcd")
    e, n, h = t.transform(np.array([116.39]), np.array([39.91]), np.array([44.25]))

``qageocvt.pandas.transform`` converts named columns of a DataFrame and
``qageocvt.dask.transform`` those of a Dask DataFrame or a Dask array partition
by partition. Every class pickles by value. A file that does not exist raises
``FileNotFoundError``; a file or value that the library refuses raises
``qageocvt.Error``, a ``ValueError``, with its message.
"""

from ._qageocvt import (
    CoordinateSystem,
    CoordinateSystemParameters,
    DatumDirection,
    Error,
    HeightGrid,
    HeightSurface,
    HeightSurfaceSolution,
    PlaneParameters,
    PlaneSolution,
    PointStatus,
    SevenParameterSolution,
    SevenParameters,
    Transformer,
    __version__,
    describe,
)

__all__ = [
    "CoordinateSystem",
    "CoordinateSystemParameters",
    "DatumDirection",
    "Error",
    "HeightGrid",
    "HeightSurface",
    "HeightSurfaceSolution",
    "PlaneParameters",
    "PlaneSolution",
    "PointStatus",
    "SevenParameterSolution",
    "SevenParameters",
    "Transformer",
    "describe",
]
