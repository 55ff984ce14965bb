"""Seven parameters solved in QGIS agree with geocvt par7 solve on the example
control points: parameters, residuals, statuses and the report's figures."""

import json

import pytest
from qgis.core import QgsProcessingException, QgsVectorLayer

import processing
import qageocvt
from conftest import whitespace_table_as_csv

HEADER = ("id", "gk_x", "gk_y", "gk_h", "utm_e", "utm_n", "utm_h")
# Beijing 1954 / Gauss-Kruger CM 117E and WGS 84 / UTM zone 50N: the systems of
# the example files beijing54-gk20.gcd and wgs84-utm50n.gcd.
SOURCE, DESTINATION = "EPSG:21460", "EPSG:32650"
KEYS = ("Dx", "Dy", "Dz", "Rx", "Ry", "Rz", "Scale")
# The algorithm's detection choice and geocvt's option for the same rule.
RULES = [(0, ()), (1, ("--detect",)), (2, ("--detect=snooping",))]


def solve(points, tmp_path, detect=0, destination=DESTINATION):
    return processing.run("qageocvt:solvesevenparameters", {
        "INPUT": str(points), "ID_FIELD": "id",
        "SOURCE_X": "gk_x", "SOURCE_Y": "gk_y", "SOURCE_Z": "gk_h",
        "DESTINATION_X": "utm_e", "DESTINATION_Y": "utm_n", "DESTINATION_Z": "utm_h",
        "SOURCE_CRS": SOURCE, "DESTINATION_CRS": destination, "DETECT": detect,
        "OUTPUT_PARAMETERS": str(tmp_path / "params.gcd"),
        "OUTPUT_RESIDUALS": str(tmp_path / "residuals.gpkg"),
        "OUTPUT_REPORT": str(tmp_path / "report.html")})


@pytest.fixture()
def control_csv(examples, tmp_path):
    return whitespace_table_as_csv(examples / "beijing54-gk20-wgs84-utm50n.gcp", HEADER,
                                   tmp_path / "control.csv")


@pytest.mark.parametrize("detect, option", RULES)
def test_solve_agrees_with_geocvt(control_csv, examples, tmp_path, geocvt, detect, option):
    result = solve(control_csv, tmp_path, detect)
    cli = json.loads(geocvt("par7", "solve", "--src", examples / "beijing54-gk20.gcd",
                            "--dst", examples / "wgs84-utm50n.gcd", "-i",
                            examples / "beijing54-gk20-wgs84-utm50n.gcp", *option, "--json"))
    solved = qageocvt.SevenParameters.load(result["OUTPUT_PARAMETERS"])
    # The file keeps 16 significant digits; geocvt's JSON all 17.
    for key, got in zip(KEYS, solved.parameters):
        want = cli["parameters"][key]["value"]
        assert got == pytest.approx(want, rel=1e-15, abs=1e-300), f"{key}: {got} != {want}"
    # The record of the two systems makes the file apply by itself, either way.
    gk = qageocvt.CoordinateSystem.load(examples / "beijing54-gk20.gcd")
    utm = qageocvt.CoordinateSystem.load(examples / "wgs84-utm50n.gcd")
    assert solved.solved_between[1] == gk and solved.solved_between[3] == utm

    # Each residual stands at its point's destination position.
    destinations = {r[0]: (float(r[4]), float(r[5])) for r in
                    (line.split(",") for line in control_csv.read_text().splitlines()[1:])}
    layer = QgsVectorLayer(result["OUTPUT_RESIDUALS"], "residuals", "ogr")
    assert layer.crs().authid() == DESTINATION
    rows = {f["id"]: f for f in layer.getFeatures()}
    assert len(rows) == len(cli["points"])
    for point in cli["points"]:
        row = rows[point["id"]]
        assert row["status"] == point["status"], point["id"]
        got = [row["res_x"], row["res_y"], row["res_z"]]
        assert got == pytest.approx(point["residual"], abs=1e-9), point["id"]
        where = row.geometry().asPoint()
        assert (where.x(), where.y()) == destinations[point["id"]], point["id"]

    report = open(result["OUTPUT_REPORT"], encoding="utf-8").read()
    assert f"{cli['sigma0']:.6f} m over" in report
    assert f"(redundancy {cli['redundancy']})" in report
    assert f"<td>{cli['correlation'][0][1]:.3f}</td>" in report
    for key in KEYS:
        assert f"<td>{key}</td>" in report


def test_a_point_layer_and_its_crs_serve_as_the_source(control_csv, tmp_path, geocvt, examples):
    # The control points as a point layer in Gauss-Kruger; its CRS is the source system.
    layer = QgsVectorLayer(f"Point?crs={SOURCE}", "control", "memory")
    csv = QgsVectorLayer(str(control_csv), "csv", "ogr")
    layer.dataProvider().addAttributes(csv.fields().toList())
    layer.updateFields()
    layer.dataProvider().addFeatures(list(csv.getFeatures()))
    parameters = {"INPUT": layer, "ID_FIELD": "id",
                  "SOURCE_X": "gk_x", "SOURCE_Y": "gk_y", "SOURCE_Z": "gk_h",
                  "DESTINATION_X": "utm_e", "DESTINATION_Y": "utm_n", "DESTINATION_Z": "utm_h",
                  "DESTINATION_CRS": DESTINATION, "DETECT": 1,
                  "OUTPUT_PARAMETERS": str(tmp_path / "layer.gcd"),
                  "OUTPUT_RESIDUALS": "memory:", "OUTPUT_REPORT": str(tmp_path / "r.html")}
    from_layer = processing.run("qageocvt:solvesevenparameters", parameters)
    from_csv = solve(control_csv, tmp_path, detect=1)
    assert (qageocvt.SevenParameters.load(from_layer["OUTPUT_PARAMETERS"]).parameters
            == qageocvt.SevenParameters.load(from_csv["OUTPUT_PARAMETERS"]).parameters)


def test_refusals_are_processing_errors(control_csv, tmp_path):
    with pytest.raises(QgsProcessingException, match="Mercator"):
        solve(control_csv, tmp_path, destination="EPSG:3857")
    two_points = tmp_path / "two.csv"
    two_points.write_text("\n".join(control_csv.read_text().splitlines()[:3]) + "\n")
    with pytest.raises(QgsProcessingException, match="cannot solve the seven parameters"):
        solve(two_points, tmp_path)
    assert not (tmp_path / "params.gcd").exists(), "nothing is written on a refusal"
