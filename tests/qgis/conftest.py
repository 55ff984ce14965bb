"""A headless QGIS with Processing and the provider registered, shared by the tests;
the example files; geocvt to compare with."""

import importlib.util
import os
import pathlib
import sys
import tempfile

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
PLUGINS = ROOT / "qgis"
QGIS_PLUGINS = pathlib.Path("/usr/share/qgis/python/plugins")

# QGIS keeps its settings in a profile: a fresh one, not the user's.
os.environ.setdefault("QGIS_CUSTOM_CONFIG_PATH", tempfile.mkdtemp(prefix="qgis-profile-"))
os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

from qgis.core import QgsApplication  # noqa: E402

sys.path[:0] = [str(PLUGINS), str(QGIS_PLUGINS)]
QgsApplication.setPrefixPath("/usr", True)
_application = QgsApplication([], False)
_application.initQgis()

from processing.core.Processing import Processing  # noqa: E402

from qageocvt_processing.provider import QaGeoCvtProvider  # noqa: E402

Processing.initialize()
_provider = QaGeoCvtProvider()
QgsApplication.processingRegistry().addProvider(_provider)


# The example files and geocvt, as the Python module's tests have them.
_python_tests = importlib.util.spec_from_file_location(
    "python_tests_conftest", ROOT / "tests" / "python" / "conftest.py")
_python_conftest = importlib.util.module_from_spec(_python_tests)
_python_tests.loader.exec_module(_python_conftest)
examples = _python_conftest.examples
python_geocvt = _python_conftest.geocvt


@pytest.fixture(scope="session")
def geocvt(python_geocvt):
    """Runs geocvt with any path-like arguments."""
    return lambda *args: python_geocvt(*map(str, args))


def whitespace_table_as_csv(path: pathlib.Path, header, out: pathlib.Path) -> pathlib.Path:
    """A point file of blank-separated columns written as a CSV with a header."""
    rows = [line.split() for line in path.read_text().splitlines()
            if line.strip() and not line.startswith("#")]
    out.write_text(",".join(header) + "\n" + "".join(",".join(r) + "\n" for r in rows))
    return out
