"""Converts the vertices of features' geometries through a qageocvt.Transformer, a
block of features at a time, and puts the converted vertices back in place
(parts, rings and M values kept). A feature with a vertex that fails is given
back with the reason and its geometry untouched."""

import math

import numpy as np
from qgis.core import QgsAbstractGeometryTransformer

from .library import qageocvt

# Features are converted together until their vertices reach this count.
BLOCK_VERTICES = 4096


class _ConvertedVertices(QgsAbstractGeometryTransformer):
    """Hands out converted vertices in the order the geometry visits them, which is
    the order QgsGeometry.vertices() read them in."""

    def __init__(self, x, y, z):
        super().__init__()
        self._next = iter(zip(x.tolist(), y.tolist(), z.tolist()))

    def transformPoint(self, x, y, z, m):  # noqa: N802
        new_x, new_y, new_z = next(self._next)
        return True, new_x, new_y, (new_z if not math.isnan(z) else z), m


def _vertices(feature):
    """x, y, z of the feature's vertices (z 0 where the geometry has none)."""
    geometry = feature.geometry()
    if geometry.isNull():
        return [], [], []
    points = list(geometry.vertices())
    return ([p.x() for p in points], [p.y() for p in points],
            [p.z() if p.is3D() else 0.0 for p in points])


def _failure(statuses) -> str:
    failed = np.flatnonzero(statuses != int(qageocvt().PointStatus.converted))
    if failed.size == 0:
        return ""
    first = int(failed[0])
    return f"vertex {first + 1}: {qageocvt().describe(int(statuses[first]))}"


def _convert_block(block, transformer):
    counts = [len(vertices[0]) for _, vertices in block]
    x, y, z = (np.array([v for _, vertices in block for v in vertices[axis]], dtype=float)
               for axis in range(3))
    new_x, new_y, new_z, statuses = transformer.transform(x, y, z, status=True)
    start = 0
    for (feature, _), count in zip(block, counts):
        end = start + count
        reason = _failure(statuses[start:end])
        if not reason and count:
            geometry = feature.geometry()
            geometry.get().transform(
                _ConvertedVertices(new_x[start:end], new_y[start:end], new_z[start:end]))
            feature.setGeometry(geometry)
        yield feature, reason
        start = end


def convert_features(features, transformer):
    """Yields (feature, reason): the feature with its geometry converted and an empty
    reason, or the feature as it was and why a vertex failed."""
    block, size = [], 0
    for feature in features:
        vertices = _vertices(feature)
        block.append((feature, vertices))
        size += len(vertices[0])
        if size >= BLOCK_VERTICES:
            yield from _convert_block(block, transformer)
            block, size = [], 0
    if block:
        yield from _convert_block(block, transformer)
