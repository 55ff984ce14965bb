"""The point layer of residuals that the solves from control points write, with
each point's use, and the choice of their gross-error rule."""

import numpy as np
from qgis.core import (
    QgsFeature,
    QgsFeatureSink,
    QgsField,
    QgsFields,
    QgsGeometry,
    QgsPointXY,
    QgsProcessing,
    QgsProcessingException,
    QgsProcessingParameterEnum,
    QgsProcessingParameterFeatureSink,
    QgsWkbTypes,
)
from qgis.PyQt.QtCore import QVariant

DETECT = "DETECT"
OUTPUT_RESIDUALS = "OUTPUT_RESIDUALS"
# The rules as the module names them (False: every complete point used).
DETECT_RULES = (False, "2sigma", "snooping")
DETECT_LABELS = ("none: every complete point used",
                 "2-sigma rule (as geocvt's --detect)",
                 "data snooping, critical value 3.29 (as geocvt's --detect=snooping)")


def add_detect_parameter(algorithm) -> None:
    algorithm.addParameter(QgsProcessingParameterEnum(
        DETECT, "Gross-error detection", options=DETECT_LABELS, defaultValue=0))


def add_residual_layer_parameter(algorithm) -> None:
    algorithm.addParameter(QgsProcessingParameterFeatureSink(
        OUTPUT_RESIDUALS, "Residuals", QgsProcessing.TypeVectorPoint))


def detect_rule(algorithm, parameters, context):
    return DETECT_RULES[algorithm.parameterAsEnum(parameters, DETECT, context)]


def point_statuses(solution):
    """used, dropped (by the rule) or incomplete, one per point, as geocvt names them."""
    return ["used" if u else "dropped" if d else "incomplete"
            for u, d in zip(solution.used, solution.dropped)]


def write_residual_layer(algorithm, parameters, context, table, positions, solution, components,
                         crs) -> str:
    """The residual layer: one point per control point at its position (rows of x, y
    in crs, none where not numbers) with its ID, the residual's components and its
    status; returns the sink's id."""
    fields = QgsFields()
    fields.append(QgsField("id", QVariant.String))
    for component in components:
        fields.append(QgsField(component, QVariant.Double))
    fields.append(QgsField("status", QVariant.String))
    sink, sink_id = algorithm.parameterAsSink(parameters, OUTPUT_RESIDUALS, context, fields,
                                              QgsWkbTypes.Point, crs)
    if sink is None:
        raise QgsProcessingException(algorithm.invalidSinkError(parameters, OUTPUT_RESIDUALS))
    residuals = np.asarray(solution.residuals, dtype=float).reshape(len(table.names), -1)
    for name, position, residual, status in zip(table.names, positions, residuals,
                                                point_statuses(solution)):
        feature = QgsFeature(fields)
        if np.isfinite(position).all():
            feature.setGeometry(QgsGeometry.fromPointXY(QgsPointXY(*position)))
        feature.setAttributes([name] + [float(v) if np.isfinite(v) else None for v in residual]
                              + [status])
        sink.addFeature(feature, QgsFeatureSink.FastInsert)
    return sink_id
