"""What every algorithm of the provider shares: its names, group, help, icon and
instance, from the class attributes NAME, DISPLAY_NAME, GROUP and HELP."""

from qgis.core import QgsProcessingAlgorithm

from ..icon import plugin_icon


class QaGeoCvtAlgorithm(QgsProcessingAlgorithm):
    NAME = ""
    DISPLAY_NAME = ""
    GROUP = ""
    HELP = ""

    def createInstance(self):  # noqa: N802
        return type(self)()

    def name(self):
        return self.NAME

    def displayName(self):  # noqa: N802
        return self.DISPLAY_NAME

    def group(self):
        return self.GROUP

    def groupId(self):  # noqa: N802
        return self.GROUP.lower().replace(" ", "")

    def shortHelpString(self):  # noqa: N802
        return self.HELP

    def icon(self):
        return plugin_icon()
