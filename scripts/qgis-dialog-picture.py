"""Run by QGIS (qgis --code) from scripts/qgis-dialog-picture: opens the dialog of
"Transform vector layer" on the loaded parcel layer, saves the screen to
$QAGEOCVT_PICTURE and quits (with status 1 and the reason on a failure, which
QGIS would otherwise show in a message box and wait). Waiting on timers is fine
here: this is no test."""

import os
import sys
import traceback

import processing
from qgis.core import QgsProject
from qgis.PyQt.QtCore import QTimer
from qgis.PyQt.QtWidgets import QApplication
from qgis.utils import iface


def grab(dialog):
    QApplication.primaryScreen().grabWindow(0).save(os.environ["QAGEOCVT_PICTURE"])
    dialog.close()
    QApplication.exit(0)


def show_dialog():
    try:
        open_dialog()
    except Exception:  # noqa: BLE001 (any failure ends the run with its reason)
        traceback.print_exc()
        sys.stderr.flush()
        QApplication.exit(1)


def open_dialog():
    window = iface.mainWindow()
    window.setGeometry(QApplication.primaryScreen().availableGeometry())
    layer = next(iter(QgsProject.instance().mapLayers().values()))
    dialog = processing.createAlgorithmDialog("qageocvt:transformlayer", {
        "INPUT": layer.id(), "SOURCE_CRS": "EPSG:21460", "DESTINATION_CRS": "EPSG:32650",
        "PAR7": "examples/beijing54-to-wgs84.par7.gcd"})
    dialog.resize(920, 860)
    dialog.move(window.geometry().center() - dialog.rect().center())
    dialog.show()
    QTimer.singleShot(3000, lambda: grab(dialog))


QTimer.singleShot(4000, show_dialog)
