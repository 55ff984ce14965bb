"""The frame of the least-squares solves from control points: the chosen fields
are read, solved from with the chosen gross-error rule, and the parameter file, the
point layer of residuals and the HTML report written. Each solve says which
fields and systems it takes, how it solves and how its parameters read."""

from qgis.core import QgsProcessingParameterCrs, QgsProcessingParameterFileDestination

from ..control_point_input import add_control_point_parameters, read_control_points
from ..library_errors import library_errors
from ..output_files import replace_text
from ..solution_outputs import (
    OUTPUT_RESIDUALS,
    add_detect_parameter,
    add_residual_layer_parameter,
    detect_rule,
    point_statuses,
    write_residual_layer,
)
from ..solution_report import solution_html
from .base import QaGeoCvtAlgorithm

SOURCE_CRS = "SOURCE_CRS"
DESTINATION_CRS = "DESTINATION_CRS"
OUTPUT_PARAMETERS = "OUTPUT_PARAMETERS"
OUTPUT_REPORT = "OUTPUT_REPORT"
AXES = ("X (easting or longitude)", "Y (northing or latitude)", "Z (height)")


def source_and_destination_fields(dimensions: int):
    """(parameter name, label) of the source's then the destination's coordinates."""
    return [(f"{side.upper()}_{axis}", f"{side.capitalize()} {label} field")
            for side in ("source", "destination")
            for axis, label in zip("XYZ"[:dimensions], AXES)]


def add_source_and_destination_systems(algorithm) -> None:
    algorithm.addParameter(QgsProcessingParameterCrs(
        SOURCE_CRS, "Source system (default: the layer's)", optional=True))
    algorithm.addParameter(QgsProcessingParameterCrs(DESTINATION_CRS, "Destination system"))


class ControlPointSolve(QaGeoCvtAlgorithm):
    FIELDS = ()  # (parameter name, label) of the coordinate fields, in the solve's order
    CRS_PARAMETER = SOURCE_CRS  # the points' (first) system, by default the layer's
    SOLVED = ""  # what is solved, for messages: "the seven parameters"
    FILE_LABEL = ""
    PARAMETER_NAMES = ()  # in the order of the standard deviations and correlations
    RESIDUAL_COMPONENTS = ()

    def add_systems(self):
        add_source_and_destination_systems(self)

    def add_options(self):
        """Parameters of the solve beside the rule (none by default)."""

    def systems(self, parameters, context, crs):
        """The QGIS systems the solve works in, the points' own first."""
        return crs, self.parameterAsCrs(parameters, DESTINATION_CRS, context)

    def solve(self, values, systems, detect, parameters, context):
        raise NotImplementedError

    def residual_positions(self, values, systems):
        """(positions of the residuals as rows x, y, their system)."""
        raise NotImplementedError

    def statement(self, systems) -> str:
        raise NotImplementedError

    def parameter_rows(self, solution):
        """(name, value, standard deviation) texts of each parameter."""
        raise NotImplementedError

    def parameter_names(self, solution):
        """The parameters' short names, in the order of the correlations."""
        return self.PARAMETER_NAMES

    def initAlgorithm(self, config=None):  # noqa: N802
        add_control_point_parameters(self, self.FIELDS)
        self.add_systems()
        add_detect_parameter(self)
        self.add_options()
        self.addParameter(QgsProcessingParameterFileDestination(
            OUTPUT_PARAMETERS, self.FILE_LABEL, "Parameter files (*.gcd)"))
        add_residual_layer_parameter(self)
        self.addParameter(QgsProcessingParameterFileDestination(
            OUTPUT_REPORT, "Report", "HTML files (*.html)"))

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802
        crs, table = read_control_points(self, parameters, context, feedback,
                                         [name for name, _ in self.FIELDS], self.CRS_PARAMETER)
        systems = self.systems(parameters, context, crs)
        if table is None:
            return {}
        with library_errors(f"cannot solve {self.SOLVED}"):
            solution = self.solve(table.values, systems,
                                  detect_rule(self, parameters, context), parameters, context)
        feedback.setProgress(60)
        parameter_file = self.parameterAsFileOutput(parameters, OUTPUT_PARAMETERS, context)
        with library_errors("cannot write the parameter file"):
            solution.parameters.save(parameter_file)
        positions, residual_crs = self.residual_positions(table.values, systems)
        residuals_id = write_residual_layer(self, parameters, context, table, positions,
                                            solution, self.RESIDUAL_COMPONENTS, residual_crs)
        report = self.parameterAsFileOutput(parameters, OUTPUT_REPORT, context)
        replace_text(report, solution_html(
            self.DISPLAY_NAME, self.statement(systems), self.parameter_rows(solution), solution,
            self.parameter_names(solution), self.RESIDUAL_COMPONENTS, table.names,
            point_statuses(solution)))
        feedback.setProgress(100)
        return {OUTPUT_PARAMETERS: parameter_file, OUTPUT_RESIDUALS: residuals_id,
                OUTPUT_REPORT: report}
