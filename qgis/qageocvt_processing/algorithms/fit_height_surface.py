"""A height-anomaly surface (a plane or a quadratic surface) fitted to the
differences N = h - H of control points with ellipsoidal and local heights."""

from qgis.core import QgsProcessingParameterCrs, QgsProcessingParameterEnum

from ..library import qageocvt
from ..systems import coordinate_system
from .control_point_solve import ControlPointSolve

SURFACES = ("plane", "quadratic")
# The surface's terms, in the order of its coefficients.
TERMS = ("N0", "Ne", "Nn", "Nee", "Nen", "Nnn")


class FitHeightSurface(ControlPointSolve):
    NAME = "fitheightsurface"
    DISPLAY_NAME = "Fit height-anomaly surface to control points"
    GROUP = "Heights"
    FIELDS = (("X_FIELD", "X field (easting or longitude)"),
              ("Y_FIELD", "Y field (northing or latitude)"),
              ("ELLIPSOIDAL_FIELD", "Ellipsoidal height field"),
              ("LOCAL_FIELD", "Local height field"))
    CRS_PARAMETER = "CRS"
    SOLVED = "the height-anomaly surface"
    FILE_LABEL = "Surface file"
    RESIDUAL_COMPONENTS = ("residual",)
    SURFACE = "SURFACE"
    HELP = (
        "Fits the height anomaly N = h - H between ellipsoidal and local heights at "
        "control points as a plane (3 terms) or a quadratic surface (6 terms) in local "
        "east and north, in metres about the points' centroid, as 'geocvt height-fit "
        "solve' does. Writes the surface file (with the record of its system), a point "
        "layer of the residuals (fitted minus given anomaly) with each point's status and "
        "the report: each coefficient with its standard deviation, sigma0, the redundancy "
        "and the correlation matrix. The system defaults to the layer's.")

    def add_systems(self):
        self.addParameter(QgsProcessingParameterCrs(
            self.CRS_PARAMETER, "System of the points (default: the layer's)", optional=True))

    def add_options(self):
        self.addParameter(QgsProcessingParameterEnum(
            self.SURFACE, "Surface", options=SURFACES, defaultValue=0))

    def systems(self, parameters, context, crs):
        return (crs,)

    def solve(self, values, systems, detect, parameters, context):
        return qageocvt().HeightSurface.solve(
            values[:, :2], values[:, 2], values[:, 3],
            crs=coordinate_system(systems[0], "system of the points"),
            surface=self.surface(parameters, context), detect=detect)

    def surface(self, parameters, context) -> str:
        return SURFACES[self.parameterAsEnum(parameters, self.SURFACE, context)]

    def residual_positions(self, values, systems):
        return values[:, :2], systems[0]

    def statement(self, systems) -> str:
        return (f"Height anomaly N = h - H in {systems[0].userFriendlyIdentifier()}, "
                "N = N0 + Ne e + Nn n (+ Nee e\u00b2 + Nen e n + Nnn n\u00b2) with e and n in "
                "metres about the centre; residuals are the fitted minus the given anomaly, "
                "in metres.")

    def parameter_names(self, solution):
        return TERMS[:len(solution.parameters.coefficients)]

    def parameter_rows(self, solution):
        return [(name, f"{value:.9e}", f"{deviation:.3e}") for name, value, deviation in
                zip(self.parameter_names(solution), solution.parameters.coefficients,
                    solution.standard_deviations)]
