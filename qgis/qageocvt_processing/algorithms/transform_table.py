"""A point table (a CSV or any table) whose coordinate fields are converted between
two systems; the other fields kept, rows that fail reported and left out."""

from qgis.core import (
    QgsCoordinateReferenceSystem,
    QgsFeature,
    QgsFeatureSink,
    QgsField,
    QgsFields,
    QgsProcessing,
    QgsProcessingException,
    QgsProcessingOutputNumber,
    QgsProcessingParameterFeatureSink,
    QgsProcessingParameterFeatureSource,
    QgsProcessingParameterField,
    QgsWkbTypes,
)
from qgis.PyQt.QtCore import QVariant

from ..field_values import read_fields
from ..library import qageocvt
from ..library_errors import library_errors
from ..transformation import add_transformation_parameters, make_transformer
from .base import QaGeoCvtAlgorithm


def converted_fields(fields, coordinates) -> QgsFields:
    """The table's fields with the coordinate fields as numbers."""
    out = QgsFields()
    for field in fields:
        out.append(QgsField(field.name(), QVariant.Double) if field.name() in coordinates
                   else QgsField(field))
    return out


class TransformTable(QaGeoCvtAlgorithm):
    NAME = "transformtable"
    DISPLAY_NAME = "Transform point table"
    GROUP = "Conversion"
    INPUT = "INPUT"
    X_FIELD = "X_FIELD"
    Y_FIELD = "Y_FIELD"
    Z_FIELD = "Z_FIELD"
    OUTPUT = "OUTPUT"
    FAILED = "FAILED"

    HELP = (
        "Converts the coordinate fields of a table (a CSV file, or any layer's "
        "attributes) from the source to the destination system, as 'geocvt convert' "
        "converts a point table: easting and northing in metres or longitude and latitude "
        "in decimal degrees, and a height when a Z field is chosen. Every other field is "
        "kept. A row whose coordinates are not numbers, or that does not convert, is "
        "reported with the reason and left out.")

    def initAlgorithm(self, config=None):  # noqa: N802
        self.addParameter(QgsProcessingParameterFeatureSource(
            self.INPUT, "Point table", [QgsProcessing.TypeVector]))
        for name, label, optional in ((self.X_FIELD, "X field (easting or longitude)", False),
                                      (self.Y_FIELD, "Y field (northing or latitude)", False),
                                      (self.Z_FIELD, "Z field (height)", True)):
            self.addParameter(QgsProcessingParameterField(
                name, label, parentLayerParameterName=self.INPUT, optional=optional))
        add_transformation_parameters(self, source_crs_optional=False)
        self.addParameter(QgsProcessingParameterFeatureSink(
            self.OUTPUT, "Converted table", QgsProcessing.TypeVector))
        self.addOutput(QgsProcessingOutputNumber(self.FAILED, "Rows that failed"))

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802
        source = self.parameterAsSource(parameters, self.INPUT, context)
        if source is None:
            raise QgsProcessingException(self.invalidSourceError(parameters, self.INPUT))
        coordinates = [self.parameterAsString(parameters, name, context)
                       for name in (self.X_FIELD, self.Y_FIELD, self.Z_FIELD)]
        coordinates = [name for name in coordinates if name]
        transformer, _ = make_transformer(self, parameters, context, feedback,
                                          QgsCoordinateReferenceSystem(),
                                          use_heights=len(coordinates) == 3)
        fields = converted_fields(source.fields(), coordinates)
        sink, sink_id = self.parameterAsSink(parameters, self.OUTPUT, context, fields,
                                             QgsWkbTypes.NoGeometry,
                                             QgsCoordinateReferenceSystem())
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, self.OUTPUT))
        table = read_fields(source, "", coordinates, feedback)
        if table is None:
            return {}
        with library_errors("cannot convert the table"):
            *converted, statuses = transformer.transform(*table.values.T, status=True)
        rows = {fid: row for row, fid in enumerate(table.feature_ids)}
        failed = 0
        converted_code = int(qageocvt().PointStatus.converted)
        for feature in source.getFeatures():
            if feedback.isCanceled():
                break
            row = rows[feature.id()]
            if statuses[row] != converted_code:
                failed += 1
                feedback.reportError(
                    f"row {feature.id()}: {qageocvt().describe(int(statuses[row]))}; left out")
                continue
            out = QgsFeature(fields)
            out.setAttributes(feature.attributes())
            for name, values in zip(coordinates, converted):
                out[name] = float(values[row])
            sink.addFeature(out, QgsFeatureSink.FastInsert)
            feedback.setProgress(50 + 50 * (row + 1) / max(len(rows), 1))
        return {self.OUTPUT: sink_id, self.FAILED: failed}
