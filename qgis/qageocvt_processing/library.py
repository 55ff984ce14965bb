"""Finds the qageocvt module and the geocvt tool that cmake --install put in place.

cmake --install puts the module into <prefix>/lib/python3.X/dist-packages (Debian's
layout; /usr/local by default, which QGIS's interpreter already searches) and
geocvt into <prefix>/bin. For another prefix, set QAGEOCVT_PREFIX to it (in QGIS:
Settings > Options > System > Environment). QAGEOCVT_GEOCVT names the geocvt to
run instead, as the tests do for the one in the build tree.
"""

import importlib
import os
import pathlib
import shutil
import sys

from qgis.core import QgsProcessingException

DEFAULT_PREFIX = "/usr/local"


def _package_dirs(prefix: str):
    version = f"python{sys.version_info.major}.{sys.version_info.minor}"
    lib = pathlib.Path(prefix) / "lib"
    for folder in (lib / version, lib / "python3"):
        for name in ("dist-packages", "site-packages"):
            yield folder / name


def _prefixes():
    given = os.environ.get("QAGEOCVT_PREFIX")
    return [given] if given else [DEFAULT_PREFIX]


def qageocvt():
    """The qageocvt module; QgsProcessingException saying where it was looked for."""
    try:
        return importlib.import_module("qageocvt")
    except ImportError:
        pass
    searched = []
    for prefix in _prefixes():
        for folder in _package_dirs(prefix):
            searched.append(str(folder))
            if (folder / "qageocvt" / "__init__.py").is_file():
                sys.path.append(str(folder))
                return importlib.import_module("qageocvt")
    raise QgsProcessingException(
        "the Python module qageocvt is not installed: install it with "
        "'cmake --install build/default' (searched " + ", ".join(searched) + "; "
        "set QAGEOCVT_PREFIX to the install prefix used)")


def geocvt_tool() -> str:
    """The geocvt program beside the module (or QAGEOCVT_GEOCVT, or on PATH)."""
    given = os.environ.get("QAGEOCVT_GEOCVT")
    if given:
        return given
    package = pathlib.Path(qageocvt().__file__).resolve().parent
    # Installed: <prefix>/lib/pythonX.Y/dist-packages/qageocvt; built: <build>/python/qageocvt.
    for candidate in (package.parents[3] / "bin" / "geocvt",
                      package.parents[1] / "tools" / "geocvt" / "geocvt"):
        if os.access(candidate, os.X_OK):
            return str(candidate)
    found = shutil.which("geocvt")
    if found:
        return found
    raise QgsProcessingException(
        "the geocvt program is not installed beside the qageocvt module, nor on PATH; "
        "install it with 'cmake --install build/default' or set QAGEOCVT_GEOCVT")
