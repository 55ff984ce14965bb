"""A vector layer converted between two systems, through recorded seven or plane
parameters and a height grid or surface when given; attributes kept, failed
features reported and left out."""

from qgis.core import (
    QgsFeatureSink,
    QgsProcessing,
    QgsProcessingException,
    QgsProcessingOutputNumber,
    QgsProcessingParameterFeatureSink,
    QgsProcessingParameterFeatureSource,
    QgsWkbTypes,
)

from ..geometry_conversion import convert_features
from ..library_errors import library_errors
from ..transformation import add_transformation_parameters, make_transformer
from .base import QaGeoCvtAlgorithm


class TransformLayer(QaGeoCvtAlgorithm):
    NAME = "transformlayer"
    DISPLAY_NAME = "Transform vector layer"
    GROUP = "Conversion"
    INPUT = "INPUT"
    OUTPUT = "OUTPUT"
    FAILED = "FAILED"

    HELP = (
        "Converts every vertex of a vector layer from the source system (by default the "
        "layer's) to the destination system through the library's own formulas, as "
        "'geocvt convert' does: optionally through a seven-parameter file (applied the "
        "way the systems it records ask, or in the direction chosen) or a plane-parameter "
        "file, and a height grid or a height-anomaly surface. Geometries with Z get "
        "converted heights; those without enter at height 0 and keep two dimensions (a "
        "grid or surface is then not applied). Attributes are kept. A "
        "feature with a vertex that does not convert is reported with the reason and "
        "left out of the output.")

    def initAlgorithm(self, config=None):  # noqa: N802
        self.addParameter(QgsProcessingParameterFeatureSource(
            self.INPUT, "Input layer", [QgsProcessing.TypeVectorAnyGeometry]))
        add_transformation_parameters(self, source_crs_optional=True)
        self.addParameter(QgsProcessingParameterFeatureSink(self.OUTPUT, "Converted"))
        self.addOutput(QgsProcessingOutputNumber(self.FAILED, "Features that failed"))

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802
        source = self.parameterAsSource(parameters, self.INPUT, context)
        if source is None:
            raise QgsProcessingException(self.invalidSourceError(parameters, self.INPUT))
        transformer, destination_crs = make_transformer(
            self, parameters, context, feedback, source.sourceCrs(),
            use_heights=QgsWkbTypes.hasZ(source.wkbType()))
        sink, sink_id = self.parameterAsSink(parameters, self.OUTPUT, context, source.fields(),
                                             source.wkbType(), destination_crs)
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, self.OUTPUT))
        total = max(source.featureCount(), 1)
        failed = 0
        with library_errors("cannot convert the layer"):
            for count, (feature, reason) in enumerate(
                    convert_features(source.getFeatures(), transformer)):
                if feedback.isCanceled():
                    break
                if reason:
                    failed += 1
                    feedback.reportError(f"feature {feature.id()}: {reason}; left out")
                else:
                    sink.addFeature(feature, QgsFeatureSink.FastInsert)
                feedback.setProgress(100 * (count + 1) / total)
        if failed:
            feedback.pushWarning(f"{failed} of {source.featureCount()} features failed")
        return {self.OUTPUT: sink_id, self.FAILED: failed}
