"""Registers the provider with QGIS Processing, in the desktop and in qgis_process."""

from qgis.core import QgsApplication

from .provider import QaGeoCvtProvider


class QaGeoCvtPlugin:
    def __init__(self, iface):
        self.iface = iface
        self.provider = None

    def initProcessing(self):  # noqa: N802 (QGIS calls it by this name)
        if self.provider is None:
            self.provider = QaGeoCvtProvider()
            QgsApplication.processingRegistry().addProvider(self.provider)

    def initGui(self):  # noqa: N802
        self.initProcessing()

    def unload(self):
        if self.provider is not None:
            QgsApplication.processingRegistry().removeProvider(self.provider)
            self.provider = None
