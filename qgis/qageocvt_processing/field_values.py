"""Chosen fields of a feature source (a point layer, or a CSV table that OGR
reads as text) as numbers, each feature named by an ID field or its feature id."""

import math

import numpy as np
from qgis.core import QgsFeatureRequest


def number(value) -> float:
    """A field's value as a float: NaN for NULL, or text that is not a number."""
    try:
        return float(value)
    except (TypeError, ValueError):
        return math.nan


class FieldTable:
    """One row per feature: its name, its feature id and the chosen fields' numbers."""

    def __init__(self, names, feature_ids, values: np.ndarray):
        self.names = names
        self.feature_ids = feature_ids
        self.values = values

    def incomplete(self) -> np.ndarray:
        """Rows with a value that is not a number."""
        return ~np.isfinite(self.values).all(axis=1)


def read_fields(source, id_field: str, fields, feedback, progress_to: float = 50.0):
    """Reads the fields of every feature, reporting progress up to progress_to
    percent; None when the run is cancelled."""
    request = QgsFeatureRequest().setFlags(QgsFeatureRequest.NoGeometry)
    request.setSubsetOfAttributes([f for f in [id_field, *fields] if f], source.fields())
    total = max(source.featureCount(), 1)
    names, feature_ids, rows = [], [], []
    for count, feature in enumerate(source.getFeatures(request)):
        if feedback.isCanceled():
            return None
        names.append(str(feature[id_field]) if id_field else str(feature.id()))
        feature_ids.append(feature.id())
        rows.append([number(feature[field]) for field in fields])
        feedback.setProgress(progress_to * (count + 1) / total)
    values = np.array(rows, dtype=float).reshape(len(rows), len(fields))
    table = FieldTable(names, feature_ids, values)
    for row in np.flatnonzero(table.incomplete()):
        missing = [f for f, v in zip(fields, values[row]) if not math.isfinite(v)]
        feedback.pushWarning(f"{table.names[row]}: {', '.join(missing)} not a number")
    return table
