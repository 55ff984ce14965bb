"""Seven parameters solved from control points with coordinates in two systems."""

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
    QgsProcessingParameterBoolean,
    QgsProcessingParameterCrs,
    QgsProcessingParameterEnum,
    QgsProcessingParameterFeatureSink,
    QgsProcessingParameterFileDestination,
    QgsWkbTypes,
)
from qgis.PyQt.QtCore import QVariant

from ..control_point_input import add_control_point_parameters, read_control_points
from ..library import qageocvt
from ..library_errors import library_errors
from ..output_files import replace_text
from ..solution_report import solution_html
from ..systems import coordinate_system
from .base import QaGeoCvtAlgorithm

ARC_SECONDS = 180 * 3600 / np.pi
PARTS_PER_MILLION = 1e6
# The detection rules as the module names them (False: every complete point used).
DETECT_RULES = (False, "2sigma", "snooping")
DETECT_LABELS = ("none: every complete point used",
                 "2-sigma: drop the largest X and Y residuals beyond twice their deviation",
                 "data snooping: drop the largest normalised residual beyond 3.29")
NAMES = ("Dx", "Dy", "Dz", "Rx", "Ry", "Rz", "Scale")


def point_status(used: bool, dropped: bool) -> str:
    return "used" if used else "dropped" if dropped else "incomplete"


def parameter_rows(values, deviations):
    rows = [(n, f"{v:.6f} m", f"{s:.6f} m") for n, v, s in zip(NAMES[:3], values, deviations)]
    rows += [(n, f"{v:.9e} rad = {v * ARC_SECONDS:.6f}\u2033", f"{s * ARC_SECONDS:.6f}\u2033")
             for n, v, s in zip(NAMES[3:6], values[3:6], deviations[3:6])]
    rows.append((NAMES[6], f"{values[6]:.9e} = {values[6] * PARTS_PER_MILLION:.6f} ppm",
                 f"{deviations[6] * PARTS_PER_MILLION:.6f} ppm"))
    return rows


class SolveSevenParameters(QaGeoCvtAlgorithm):
    NAME = "solvesevenparameters"
    DISPLAY_NAME = "Solve seven parameters from control points"
    GROUP = "Datum transformation"
    SOURCE_FIELDS = ("SOURCE_X", "SOURCE_Y", "SOURCE_Z")
    DESTINATION_FIELDS = ("DESTINATION_X", "DESTINATION_Y", "DESTINATION_Z")
    SOURCE_CRS = "SOURCE_CRS"
    DESTINATION_CRS = "DESTINATION_CRS"
    DETECT = "DETECT"
    PLAN_ONLY = "PLAN_ONLY"
    OUTPUT_PARAMETERS = "OUTPUT_PARAMETERS"
    OUTPUT_RESIDUALS = "OUTPUT_RESIDUALS"
    OUTPUT_REPORT = "OUTPUT_REPORT"

    HELP = (
        "Solves the seven parameters (shifts, rotations, scale; coordinate-frame rotation) "
        "between the source and the destination system by least squares from control "
        "points that give each point's coordinates in both systems, as 'geocvt par7 "
        "solve' does. Writes the parameter file (with the record of both systems), a "
        "point layer of the residuals (computed minus given, in the destination's units) "
        "with each point's status (used, dropped, incomplete) and the report: each "
        "parameter with its standard deviation, sigma0, the redundancy and the "
        "correlation matrix. The source system defaults to the layer's.")

    def initAlgorithm(self, config=None):  # noqa: N802
        axes = ("X (easting or longitude)", "Y (northing or latitude)", "Z (height)")
        add_control_point_parameters(
            self, [(name, f"Source {axis} field") for name, axis in zip(self.SOURCE_FIELDS, axes)]
            + [(name, f"Destination {axis} field")
               for name, axis in zip(self.DESTINATION_FIELDS, axes)])
        self.addParameter(QgsProcessingParameterCrs(
            self.SOURCE_CRS, "Source system (default: the layer's)", optional=True))
        self.addParameter(QgsProcessingParameterCrs(self.DESTINATION_CRS, "Destination system"))
        self.addParameter(QgsProcessingParameterEnum(
            self.DETECT, "Gross-error detection", options=DETECT_LABELS, defaultValue=0))
        self.addParameter(QgsProcessingParameterBoolean(
            self.PLAN_ONLY, "Plane positions only (source heights stand for the destination's)",
            defaultValue=False))
        self.addParameter(QgsProcessingParameterFileDestination(
            self.OUTPUT_PARAMETERS, "Seven-parameter file", "Parameter files (*.gcd)"))
        self.addParameter(QgsProcessingParameterFeatureSink(
            self.OUTPUT_RESIDUALS, "Residuals", QgsProcessing.TypeVectorPoint))
        self.addParameter(QgsProcessingParameterFileDestination(
            self.OUTPUT_REPORT, "Report", "HTML files (*.html)"))

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802
        source_crs, table = read_control_points(
            self, parameters, context, feedback, self.SOURCE_FIELDS + self.DESTINATION_FIELDS,
            self.SOURCE_CRS)
        destination_crs = self.parameterAsCrs(parameters, self.DESTINATION_CRS, context)
        systems = (coordinate_system(source_crs, "source system"),
                   coordinate_system(destination_crs, "destination system"))
        if table is None:
            return {}
        detect = DETECT_RULES[self.parameterAsEnum(parameters, self.DETECT, context)]
        with library_errors("cannot solve the seven parameters"):
            solution = qageocvt().SevenParameters.solve(
                table.values[:, :3], table.values[:, 3:], detect=detect,
                plan_only=self.parameterAsBoolean(parameters, self.PLAN_ONLY, context),
                source=systems[0], destination=systems[1])
        feedback.setProgress(60)
        statuses = [point_status(u, d) for u, d in zip(solution.used, solution.dropped)]

        parameter_file = self.parameterAsFileOutput(parameters, self.OUTPUT_PARAMETERS, context)
        with library_errors("cannot write the parameter file"):
            solution.parameters.save(parameter_file)
        residuals_id = self.write_residuals(parameters, context, table, solution, statuses,
                                            destination_crs)
        report = self.parameterAsFileOutput(parameters, self.OUTPUT_REPORT, context)
        replace_text(report, solution_html(
            "Seven parameters",
            f"Solved from {source_crs.userFriendlyIdentifier()} to "
            f"{destination_crs.userFriendlyIdentifier()}: the formula takes the destination's "
            "geocentric coordinates to the source's; the residuals go from the source to the "
            "destination, in the destination's units.",
            parameter_rows(solution.parameters.parameters, solution.standard_deviations),
            solution, NAMES, ("resX", "resY", "resZ"), table.names, statuses))
        feedback.setProgress(100)
        return {self.OUTPUT_PARAMETERS: parameter_file, self.OUTPUT_RESIDUALS: residuals_id,
                self.OUTPUT_REPORT: report}

    def write_residuals(self, parameters, context, table, solution, statuses, crs):
        fields = QgsFields()
        fields.append(QgsField("id", QVariant.String))
        for axis in ("res_x", "res_y", "res_z"):
            fields.append(QgsField(axis, QVariant.Double))
        fields.append(QgsField("status", QVariant.String))
        sink, sink_id = self.parameterAsSink(parameters, self.OUTPUT_RESIDUALS, context, fields,
                                             QgsWkbTypes.Point, crs)
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, self.OUTPUT_RESIDUALS))
        for name, row, residual, status in zip(table.names, table.values, solution.residuals,
                                               statuses):
            feature = QgsFeature(fields)
            if np.isfinite(row[3:5]).all():
                feature.setGeometry(QgsGeometry.fromPointXY(QgsPointXY(row[3], row[4])))
            feature.setAttributes([name] + [float(v) if np.isfinite(v) else None
                                            for v in residual] + [status])
            sink.addFeature(feature, QgsFeatureSink.FastInsert)
        return sink_id
