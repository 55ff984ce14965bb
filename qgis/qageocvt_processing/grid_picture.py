"""The picture of a height grid with its control points, drawn by geocvt grid plot
(the module itself draws no pictures)."""

import os
import subprocess
import tempfile

from qgis.core import QgsProcessingException

from .library import geocvt_tool


def draw_grid(grid_path: str, picture: str, system: str, names, points) -> None:
    """Draws the grid into picture (.png, .svg or .pdf) with the control points
    (rows x, y, ellipsoidal height, local height in system) as labelled rings."""
    with tempfile.TemporaryDirectory() as folder:
        point_file = os.path.join(folder, "control-points.txt")
        with open(point_file, "w", encoding="utf-8") as out:
            for name, row in zip(names, points):
                label = "_".join(name.split()) or "-"
                out.write(f"{label} {' '.join(repr(float(v)) for v in row)}\n")
        done = subprocess.run(
            [geocvt_tool(), "grid", "plot", grid_path, "-o", picture, "--crs", system,
             "--points", point_file, "--labels"],
            capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise QgsProcessingException(f"cannot draw the grid: {done.stderr.strip()}")
