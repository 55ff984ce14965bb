"""The plugin's icon, shared by the provider and its algorithms."""

import os

from qgis.PyQt.QtGui import QIcon


def plugin_icon_path() -> str:
    return os.path.join(os.path.dirname(__file__), "icon.svg")


def plugin_icon() -> QIcon:
    return QIcon(plugin_icon_path())
