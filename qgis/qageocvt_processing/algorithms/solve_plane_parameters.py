"""Four parameters in the plane (two shifts, a rotation, a scale) solved from control
points with eastings and northings in two projected systems."""

from ..library import qageocvt
from ..parameter_texts import angle_row, scale_row, shift_row
from ..systems import coordinate_system
from .control_point_solve import ControlPointSolve, source_and_destination_fields


class SolvePlaneParameters(ControlPointSolve):
    NAME = "solveplaneparameters"
    DISPLAY_NAME = "Solve four plane parameters from control points"
    GROUP = "Datum transformation"
    FIELDS = source_and_destination_fields(2)
    SOLVED = "the four plane parameters"
    FILE_LABEL = "Plane-parameter file"
    PARAMETER_NAMES = ("Dx", "Dy", "Rotation", "Scale")
    RESIDUAL_COMPONENTS = ("res_x", "res_y")
    HELP = (
        "Solves four parameters that take the easting and northing of the source system "
        "to those of the destination system, x' = Dx + (1 + Scale)(x cos Rotation - y sin "
        "Rotation), y' = Dy + (1 + Scale)(x sin Rotation + y cos Rotation), by least "
        "squares from control points, as 'geocvt plane solve' does; both systems must be "
        "projected. Writes the parameter file (with the record of both systems), a point "
        "layer of the residuals (computed minus given) with each point's status and the "
        "report: each parameter with its standard deviation, sigma0, the redundancy and "
        "the correlation matrix. The source system defaults to the layer's.")

    def solve(self, values, systems, detect, parameters, context):
        return qageocvt().PlaneParameters.solve(
            values[:, :2], values[:, 2:], detect=detect,
            source=coordinate_system(systems[0], "source system"),
            destination=coordinate_system(systems[1], "destination system"))

    def residual_positions(self, values, systems):
        return values[:, 2:4], systems[1]

    def statement(self, systems) -> str:
        return (f"Four parameters that take easting and northing of "
                f"{systems[0].userFriendlyIdentifier()} to those of "
                f"{systems[1].userFriendlyIdentifier()}: x' = Dx + (1 + Scale)(x cos Rotation "
                "- y sin Rotation), y' = Dy + (1 + Scale)(x sin Rotation + y cos Rotation); "
                "residuals in the destination's units.")

    def parameter_rows(self, solution):
        values, deviations, names = (solution.parameters.parameters,
                                     solution.standard_deviations, self.PARAMETER_NAMES)
        return ([shift_row(*row) for row in zip(names[:2], values[:2], deviations[:2])]
                + [angle_row(names[2], values[2], deviations[2]),
                   scale_row(names[3], values[3], deviations[3])])
