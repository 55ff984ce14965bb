"""The library's refusals as QGIS Processing errors, in the library's words."""

import contextlib

from qgis.core import QgsProcessingException


@contextlib.contextmanager
def library_errors(doing: str):
    """Turns a qageocvt.Error (a ValueError), OSError or MemoryError into a
    QgsProcessingException that says what was being done and why it failed."""
    try:
        yield
    except (ValueError, OSError, MemoryError) as error:
        raise QgsProcessingException(f"{doing}: {error}") from error
