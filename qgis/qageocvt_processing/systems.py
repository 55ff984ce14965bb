"""A QGIS coordinate reference system as a library coordinate system, through the
library's registry: by its EPSG code when it has one, else by its WKT2."""

from qgis.core import QgsCoordinateReferenceSystem, QgsProcessingException

from .library import qageocvt
from .library_errors import library_errors


def system_text(crs: QgsCoordinateReferenceSystem, role: str) -> str:
    """The text the registry reads the system from (as geocvt's --from takes it);
    role names the system when there is none."""
    if not crs.isValid():
        raise QgsProcessingException(f"{role}: none given, and the input has none")
    authid = crs.authid()
    if authid.upper().startswith("EPSG:"):
        return authid
    return crs.toWkt(QgsCoordinateReferenceSystem.WKT2_2019)


def coordinate_system(crs: QgsCoordinateReferenceSystem, role: str):
    """The qageocvt.CoordinateSystem of crs; role names it in a refusal."""
    text = system_text(crs, role)
    with library_errors(f"{role} {crs.userFriendlyIdentifier()}"):
        return qageocvt().CoordinateSystem.from_user_input(text)
