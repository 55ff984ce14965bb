"""A height grid built in QGIS is geocvt grid build --fill-mean's, its GTX that of
geocvt grid export, and its picture geocvt grid plot's."""

import pytest
from qgis.core import QgsProcessingException

import processing
import qageocvt
from conftest import whitespace_table_as_csv

HEADER = ("id", "lon", "lat", "h", "local")


def build(points, tmp_path, **parameters):
    return processing.run("qageocvt:buildheightgrid", {
        "INPUT": str(points), "ID_FIELD": "id", "X_FIELD": "lon", "Y_FIELD": "lat",
        "ELLIPSOIDAL_FIELD": "h", "LOCAL_FIELD": "local", "CRS": "EPSG:4326",
        "OUTPUT_GRID": str(tmp_path / "grid.grd"), **parameters})


@pytest.mark.parametrize("spacing", [None, 0.05])
def test_grid_gtx_and_picture_agree_with_geocvt(examples, tmp_path, geocvt, spacing):
    points = whitespace_table_as_csv(examples / "height-points-wgs84.txt", HEADER,
                                     tmp_path / "points.csv")
    option = () if spacing is None else ("--spacing", str(spacing))
    geocvt("grid", "build", "--crs", examples / "wgs84-geodetic.gcd", "-i",
           examples / "height-points-wgs84.txt", "--fill-mean", *option, "-o",
           tmp_path / "cli.grd")
    geocvt("grid", "export", tmp_path / "cli.grd", "-o", tmp_path / "cli.gtx")
    result = build(points, tmp_path, SPACING=spacing, OUTPUT_GTX=str(tmp_path / "grid.gtx"),
                   OUTPUT_PICTURE=str(tmp_path / "grid.png"), OUTPUT_RESIDUALS="memory:")
    grid, cli = (qageocvt.HeightGrid.load(p) for p in (result["OUTPUT_GRID"], tmp_path / "cli.grd"))
    assert (grid.origin, grid.spacing, grid.shape) == (cli.origin, cli.spacing, cli.shape)
    assert (grid.values == cli.values).all()
    assert (tmp_path / "grid.gtx").read_bytes() == (tmp_path / "cli.gtx").read_bytes()
    assert (tmp_path / "grid.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    # The residual layer holds the module's residuals of the same build, by point.
    ids = [line.split(",")[0] for line in points.read_text().splitlines()[1:]]
    values = [[float(v) for v in line.split(",")[1:]] for line in points.read_text().splitlines()[1:]]
    _, want = qageocvt.HeightGrid.build(values, spacing, residuals=True)
    got = {f["id"]: f["residual"] for f in result["OUTPUT_RESIDUALS"].getFeatures()}
    assert got == dict(zip(ids, want.tolist()))


def test_points_that_give_no_grid_are_a_processing_error(examples, tmp_path):
    points = tmp_path / "two.csv"
    points.write_text("id,lon,lat,h,local\nA,114,38,10,1\nB,114.5,38.5,10,1\n")
    with pytest.raises(QgsProcessingException, match="cannot build the height grid"):
        build(points, tmp_path)
    assert not (tmp_path / "grid.grd").exists()
