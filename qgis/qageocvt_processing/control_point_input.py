"""The input of the solves from control points: a point layer or CSV table, an
optional ID field and the fields that hold the coordinates, read as numbers."""

from qgis.core import (
    QgsProcessing,
    QgsProcessingException,
    QgsProcessingParameterFeatureSource,
    QgsProcessingParameterField,
)

from .field_values import read_fields

INPUT = "INPUT"
ID_FIELD = "ID_FIELD"


def add_control_point_parameters(algorithm, fields) -> None:
    """fields: (parameter name, label) of each coordinate field, in order."""
    algorithm.addParameter(QgsProcessingParameterFeatureSource(
        INPUT, "Control points (layer or CSV table)", [QgsProcessing.TypeVector]))
    algorithm.addParameter(QgsProcessingParameterField(
        ID_FIELD, "Point ID field", parentLayerParameterName=INPUT, optional=True))
    for name, label in fields:
        algorithm.addParameter(QgsProcessingParameterField(
            name, label, parentLayerParameterName=INPUT))


def read_control_points(algorithm, parameters, context, feedback, fields, crs_parameter):
    """(the points' system: the crs_parameter's, else the layer's; the FieldTable of
    the fields named by the parameters in fields, or None when cancelled)."""
    source = algorithm.parameterAsSource(parameters, INPUT, context)
    if source is None:
        raise QgsProcessingException(algorithm.invalidSourceError(parameters, INPUT))
    crs = algorithm.parameterAsCrs(parameters, crs_parameter, context)
    if not crs.isValid():
        crs = source.sourceCrs()
    names = [algorithm.parameterAsString(parameters, name, context) for name in fields]
    id_field = algorithm.parameterAsString(parameters, ID_FIELD, context)
    return crs, read_fields(source, id_field, names, feedback)
