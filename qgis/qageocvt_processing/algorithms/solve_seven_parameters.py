"""Seven parameters solved from control points with coordinates in two systems."""

from qgis.core import QgsProcessingParameterBoolean

from ..library import qageocvt
from ..parameter_texts import angle_row, scale_row, shift_row
from ..systems import coordinate_system
from .control_point_solve import ControlPointSolve, source_and_destination_fields


class SolveSevenParameters(ControlPointSolve):
    NAME = "solvesevenparameters"
    DISPLAY_NAME = "Solve seven parameters from control points"
    GROUP = "Datum transformation"
    FIELDS = source_and_destination_fields(3)
    SOLVED = "the seven parameters"
    FILE_LABEL = "Seven-parameter file"
    PARAMETER_NAMES = ("Dx", "Dy", "Dz", "Rx", "Ry", "Rz", "Scale")
    RESIDUAL_COMPONENTS = ("res_x", "res_y", "res_z")
    PLAN_ONLY = "PLAN_ONLY"
    HELP = (
        "Solves the seven parameters (shifts, rotations, scale; coordinate-frame rotation) "
        "between the source and the destination system by least squares from control "
        "points that give each point's coordinates in both systems, as 'geocvt par7 "
        "solve' does. Writes the parameter file (with the record of both systems), a "
        "point layer of the residuals (computed minus given, in the destination's units) "
        "with each point's status (used, dropped, incomplete) and the report: each "
        "parameter with its standard deviation, sigma0, the redundancy and the "
        "correlation matrix. The source system defaults to the layer's.")

    def add_options(self):
        self.addParameter(QgsProcessingParameterBoolean(
            self.PLAN_ONLY, "Plane positions only (source heights stand for the destination's)",
            defaultValue=False))

    def solve(self, values, systems, detect, parameters, context):
        return qageocvt().SevenParameters.solve(
            values[:, :3], values[:, 3:], detect=detect,
            plan_only=self.parameterAsBoolean(parameters, self.PLAN_ONLY, context),
            source=coordinate_system(systems[0], "source system"),
            destination=coordinate_system(systems[1], "destination system"))

    def residual_positions(self, values, systems):
        return values[:, 3:5], systems[1]

    def statement(self, systems) -> str:
        return (f"Solved from {systems[0].userFriendlyIdentifier()} to "
                f"{systems[1].userFriendlyIdentifier()}: the formula takes the destination's "
                "geocentric coordinates to the source's; the residuals go from the source to "
                "the destination, in the destination's units.")

    def parameter_rows(self, solution):
        values, deviations, names = (solution.parameters.parameters,
                                     solution.standard_deviations, self.PARAMETER_NAMES)
        return ([shift_row(*row) for row in zip(names[:3], values[:3], deviations[:3])]
                + [angle_row(*row) for row in zip(names[3:6], values[3:6], deviations[3:6])]
                + [scale_row(names[6], values[6], deviations[6])])
