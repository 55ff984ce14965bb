"""The parameters that the two conversion algorithms share (systems, recorded seven
parameters or plane parameters, a height grid or a height-anomaly surface) and the
qageocvt.Transformer they make."""

import warnings

from qgis.core import (
    QgsProcessingParameterCrs,
    QgsProcessingParameterEnum,
    QgsProcessingParameterFile,
)

from .library import qageocvt
from .library_errors import library_errors
from .systems import coordinate_system

SOURCE_CRS = "SOURCE_CRS"
DESTINATION_CRS = "DESTINATION_CRS"
PAR7 = "PAR7"
PAR7_DIRECTION = "PAR7_DIRECTION"
PLANE = "PLANE"
GEOID = "GEOID"
HEIGHT_FIT = "HEIGHT_FIT"
HEIGHT = "HEIGHT"

# Index 0: the direction the file records; the others as the solve names them.
DIRECTIONS = (None, "source_to_destination", "source_to_destination_first_order",
              "destination_to_source")
DIRECTION_LABELS = ("as the file records the two systems",
                    "source to destination (the source is the system the parameters were "
                    "solved from)",
                    "source to destination, first order",
                    "destination to source (the source is the system they were solved to)")
HEIGHTS = ("local", "ellipsoidal")
HEIGHT_LABELS = ("local heights out (a surface: as its recorded system says)",
                 "ellipsoidal heights out")


def add_transformation_parameters(algorithm, source_crs_optional: bool) -> None:
    source_label = "Source system (default: the layer's)" if source_crs_optional \
        else "Source system"
    algorithm.addParameter(QgsProcessingParameterCrs(SOURCE_CRS, source_label,
                                                     optional=source_crs_optional))
    algorithm.addParameter(QgsProcessingParameterCrs(DESTINATION_CRS, "Destination system"))
    algorithm.addParameter(QgsProcessingParameterFile(
        PAR7, "Seven-parameter file", extension="gcd", optional=True))
    algorithm.addParameter(QgsProcessingParameterEnum(
        PAR7_DIRECTION, "Direction of the seven parameters", options=DIRECTION_LABELS,
        defaultValue=0))
    algorithm.addParameter(QgsProcessingParameterFile(
        PLANE, "Plane-parameter file (instead of seven parameters)", extension="gcd",
        optional=True))
    algorithm.addParameter(QgsProcessingParameterFile(
        GEOID, "Height grid (GeoID file)", fileFilter="GeoID files (*.grd *.bin)",
        optional=True))
    algorithm.addParameter(QgsProcessingParameterFile(
        HEIGHT_FIT, "Height-anomaly surface file (instead of a grid)", extension="gcd",
        optional=True))
    algorithm.addParameter(QgsProcessingParameterEnum(
        HEIGHT, "Heights with the grid or surface", options=HEIGHT_LABELS, defaultValue=0))


def make_transformer(algorithm, parameters, context, feedback, source_crs, use_heights=True):
    """The Transformer the parameters ask for, from source_crs (the layer's when the
    parameter is empty); the library's warnings go to the feedback. Without
    use_heights (geometries without Z) a grid or surface given is left aside, with a
    note."""
    given_crs = algorithm.parameterAsCrs(parameters, SOURCE_CRS, context)
    source_crs = given_crs if given_crs.isValid() else source_crs
    destination_crs = algorithm.parameterAsCrs(parameters, DESTINATION_CRS, context)
    module = qageocvt()
    par7 = algorithm.parameterAsFile(parameters, PAR7, context) or None
    direction = DIRECTIONS[algorithm.parameterAsEnum(parameters, PAR7_DIRECTION, context)]
    plane = algorithm.parameterAsFile(parameters, PLANE, context) or None
    geoid = algorithm.parameterAsFile(parameters, GEOID, context) or None
    height_fit = algorithm.parameterAsFile(parameters, HEIGHT_FIT, context) or None
    if (geoid or height_fit) and not use_heights:
        feedback.pushWarning("the input has no heights: the height grid or surface is not "
                             "applied")
        geoid = height_fit = None
    height = HEIGHTS[algorithm.parameterAsEnum(parameters, HEIGHT, context)]
    if not geoid and not (height_fit and height == "ellipsoidal"):
        height = None  # a surface's own system decides, unless asked otherwise
    src = coordinate_system(source_crs, "source system")
    dst = coordinate_system(destination_crs, "destination system")
    with library_errors("cannot convert between these systems"), \
            warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        transformer = module.Transformer(
            src, dst, par7=par7, geoid=geoid, height=height, plane=plane, height_fit=height_fit,
            direction=getattr(module.DatumDirection, direction) if direction else None)
    for warning in caught:
        feedback.pushWarning(str(warning.message))
    return transformer, destination_crs
