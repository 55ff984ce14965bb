"""The Processing provider: the library's calculations and conversions as QGIS tools."""

from qgis.core import QgsProcessingProvider

from .algorithms.build_height_grid import BuildHeightGrid
from .algorithms.fit_height_surface import FitHeightSurface
from .algorithms.solve_plane_parameters import SolvePlaneParameters
from .algorithms.solve_seven_parameters import SolveSevenParameters
from .algorithms.transform_layer import TransformLayer
from .algorithms.transform_table import TransformTable
from .icon import plugin_icon, plugin_icon_path

ALGORITHMS = (SolveSevenParameters, SolvePlaneParameters, FitHeightSurface, BuildHeightGrid,
              TransformLayer, TransformTable)


class QaGeoCvtProvider(QgsProcessingProvider):
    def id(self):
        return "qageocvt"

    def name(self):
        return "QaGeoCvt64"

    def longName(self):  # noqa: N802
        return "QaGeoCvt64 geodetic conversion"

    def icon(self):
        return plugin_icon()

    def svgIconPath(self):  # noqa: N802
        return plugin_icon_path()

    def loadAlgorithms(self):  # noqa: N802
        for algorithm in ALGORITHMS:
            self.addAlgorithm(algorithm())
