"""QGIS plugin: the QaGeoCvt64 Processing provider over the qageocvt module."""


def classFactory(iface):  # noqa: N802 (QGIS calls it by this name)
    from .plugin import QaGeoCvtPlugin

    return QaGeoCvtPlugin(iface)
