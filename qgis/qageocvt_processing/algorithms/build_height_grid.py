"""A height-correction grid built from control points with ellipsoidal and local
heights: the GeoID file, optionally its GTX and its picture."""

import numpy as np
from qgis.core import (
    QgsFeature,
    QgsFeatureSink,
    QgsField,
    QgsFields,
    QgsGeometry,
    QgsPointXY,
    QgsProcessing,
    QgsProcessingParameterCrs,
    QgsProcessingParameterFeatureSink,
    QgsProcessingParameterFileDestination,
    QgsProcessingParameterNumber,
    QgsWkbTypes,
)
from qgis.PyQt.QtCore import QVariant

from ..control_point_input import add_control_point_parameters, read_control_points
from ..grid_picture import draw_grid
from ..library import qageocvt
from ..library_errors import library_errors
from ..systems import coordinate_system, system_text
from .base import QaGeoCvtAlgorithm


class BuildHeightGrid(QaGeoCvtAlgorithm):
    NAME = "buildheightgrid"
    DISPLAY_NAME = "Build height grid from control points"
    GROUP = "Heights"
    FIELDS = ("X_FIELD", "Y_FIELD", "ELLIPSOIDAL_FIELD", "LOCAL_FIELD")
    CRS = "CRS"
    SPACING = "SPACING"
    OUTPUT_GRID = "OUTPUT_GRID"
    OUTPUT_GTX = "OUTPUT_GTX"
    OUTPUT_PICTURE = "OUTPUT_PICTURE"
    OUTPUT_RESIDUALS = "OUTPUT_RESIDUALS"

    HELP = (
        "Builds the grid of height corrections N = ellipsoidal - local height from "
        "control points (Delaunay triangles over longitude and latitude), as 'geocvt grid "
        "build --fill-mean' does: nodes that no triangle reaches hold the points' mean "
        "correction. The spacing is in the units of the points' system, by default a "
        "thirtieth of their smaller extent. Writes the GeoID file, and optionally the grid "
        "as GTX for PROJ's vgridshift, its picture (PNG, SVG or PDF, drawn by 'geocvt "
        "grid plot' with the points and their residuals) and a point layer of the "
        "residuals (the grid's correction at each point minus the point's own). Points "
        "whose fields are not numbers are reported and left out.")

    def initAlgorithm(self, config=None):  # noqa: N802
        add_control_point_parameters(self, zip(self.FIELDS, (
            "X field (easting or longitude)", "Y field (northing or latitude)",
            "Ellipsoidal height field", "Local height field")))
        self.addParameter(QgsProcessingParameterCrs(
            self.CRS, "System of the points (default: the layer's)", optional=True))
        self.addParameter(QgsProcessingParameterNumber(
            self.SPACING, "Spacing (units of the system; empty: a thirtieth of the extent)",
            QgsProcessingParameterNumber.Double, optional=True, minValue=0.000001))
        self.addParameter(QgsProcessingParameterFileDestination(
            self.OUTPUT_GRID, "Height grid (GeoID file)", "GeoID files (*.grd)"))
        self.addParameter(QgsProcessingParameterFileDestination(
            self.OUTPUT_GTX, "Height grid as GTX", "GTX files (*.gtx)", optional=True,
            createByDefault=False))
        self.addParameter(QgsProcessingParameterFileDestination(
            self.OUTPUT_PICTURE, "Picture of the grid",
            "PNG files (*.png);;SVG files (*.svg);;PDF files (*.pdf)", optional=True,
            createByDefault=False))
        self.addParameter(QgsProcessingParameterFeatureSink(
            self.OUTPUT_RESIDUALS, "Residuals", QgsProcessing.TypeVectorPoint, optional=True,
            createByDefault=False))

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802
        crs, table = read_control_points(self, parameters, context, feedback, self.FIELDS,
                                         self.CRS)
        system = coordinate_system(crs, "system of the points")
        if table is None:
            return {}
        complete = ~table.incomplete()
        names = [n for n, keep in zip(table.names, complete) if keep]
        points = table.values[complete]
        spacing = None
        if parameters.get(self.SPACING) is not None:
            spacing = self.parameterAsDouble(parameters, self.SPACING, context)
        with library_errors("cannot build the height grid"):
            grid, residuals = qageocvt().HeightGrid.build(points, spacing, system=system,
                                                          residuals=True)
        feedback.pushInfo(f"grid: {grid.shape[1]} x {grid.shape[0]} nodes (longitude x "
                          f"latitude), spacing {grid.spacing[0]:.9f} x {grid.spacing[1]:.9f} "
                          f"degrees, from {len(points)} points")
        feedback.setProgress(60)
        results = {}
        results[self.OUTPUT_GRID] = self.parameterAsFileOutput(parameters, self.OUTPUT_GRID,
                                                               context)
        with library_errors("cannot write the height grid"):
            grid.save(results[self.OUTPUT_GRID])
            gtx = self.parameterAsFileOutput(parameters, self.OUTPUT_GTX, context)
            if gtx:
                grid.save_gtx(gtx)
                results[self.OUTPUT_GTX] = gtx
        feedback.setProgress(70)
        picture = self.parameterAsFileOutput(parameters, self.OUTPUT_PICTURE, context)
        if picture:
            draw_grid(results[self.OUTPUT_GRID], picture, system_text(crs, "system of the points"), names, points)
            results[self.OUTPUT_PICTURE] = picture
        feedback.setProgress(90)
        sink, sink_id = self.parameterAsSink(parameters, self.OUTPUT_RESIDUALS, context,
                                             self.residual_fields(), QgsWkbTypes.Point, crs)
        if sink is not None:
            self.write_residuals(sink, names, points, residuals)
            results[self.OUTPUT_RESIDUALS] = sink_id
        feedback.setProgress(100)
        return results

    @staticmethod
    def residual_fields() -> QgsFields:
        fields = QgsFields()
        fields.append(QgsField("id", QVariant.String))
        fields.append(QgsField("residual", QVariant.Double))
        return fields

    def write_residuals(self, sink, names, points, residuals):
        for name, row, residual in zip(names, points, residuals):
            feature = QgsFeature(self.residual_fields())
            feature.setGeometry(QgsGeometry.fromPointXY(QgsPointXY(row[0], row[1])))
            feature.setAttributes([name, float(residual) if np.isfinite(residual) else None])
            sink.addFeature(feature, QgsFeatureSink.FastInsert)
