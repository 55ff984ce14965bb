"""Four plane parameters and height-anomaly surfaces solved in QGIS agree with
geocvt plane solve and height-fit solve: parameters, residuals, statuses, report;
and a table converted through the fitted surface gives geocvt convert's heights."""

import csv
import io
import json

import pytest
import processing
import qageocvt
from conftest import whitespace_table_as_csv

CONTROL_HEADER = ("id", "gk_x", "gk_y", "gk_h", "utm_e", "utm_n", "utm_h")
HEIGHT_HEADER = ("id", "lon", "lat", "h", "local")
# The algorithm's detection choice and geocvt's option for the same rule.
RULES = [(0, ()), (1, ("--detect",)), (2, ("--detect=snooping",))]


def plane_case(examples, tmp_path):
    """(algorithm, its parameters, geocvt's arguments, the saved parameters' loader)."""
    points = whitespace_table_as_csv(examples / "beijing54-gk20-wgs84-utm50n.gcp",
                                     CONTROL_HEADER, tmp_path / "control.csv")
    return ("qageocvt:solveplaneparameters",
            {"INPUT": str(points), "ID_FIELD": "id", "SOURCE_X": "gk_x", "SOURCE_Y": "gk_y",
             "DESTINATION_X": "utm_e", "DESTINATION_Y": "utm_n", "SOURCE_CRS": "EPSG:21460",
             "DESTINATION_CRS": "EPSG:32650"},
            ("plane", "solve", "--src", examples / "beijing54-gk20.gcd", "--dst",
             examples / "wgs84-utm50n.gcd", "-i", examples / "beijing54-gk20-wgs84-utm50n.gcp"),
            lambda path: qageocvt.PlaneParameters.load(path).parameters)


def surface_case(examples, tmp_path, surface):
    points = whitespace_table_as_csv(examples / "height-points-wgs84.txt", HEIGHT_HEADER,
                                     tmp_path / "heights.csv")
    return ("qageocvt:fitheightsurface",
            {"INPUT": str(points), "ID_FIELD": "id", "X_FIELD": "lon", "Y_FIELD": "lat",
             "ELLIPSOIDAL_FIELD": "h", "LOCAL_FIELD": "local", "CRS": "EPSG:4326",
             "SURFACE": ("plane", "quadratic").index(surface)},
            ("height-fit", "solve", "--crs", examples / "wgs84-geodetic.gcd", "-i",
             examples / "height-points-wgs84.txt", "--surface", surface),
            lambda path: qageocvt.HeightSurface.load(path).coefficients)


CASES = {
    "plane": plane_case,
    "plane surface": lambda examples, tmp_path: surface_case(examples, tmp_path, "plane"),
    "quadratic surface": lambda examples, tmp_path: surface_case(examples, tmp_path,
                                                                 "quadratic"),
}


@pytest.mark.parametrize("case", CASES)
@pytest.mark.parametrize("detect, option", RULES)
def test_solve_agrees_with_geocvt(examples, tmp_path, geocvt, case, detect, option):
    algorithm, parameters, arguments, load = CASES[case](examples, tmp_path)
    result = processing.run(algorithm, {
        **parameters, "DETECT": detect, "OUTPUT_PARAMETERS": str(tmp_path / "solved.gcd"),
        "OUTPUT_RESIDUALS": "memory:", "OUTPUT_REPORT": str(tmp_path / "report.html")})
    cli = json.loads(geocvt(*arguments, *option, "--json"))
    # The file keeps 16 significant digits; geocvt's JSON all 17.
    for (name, parameter), got in zip(cli["parameters"].items(),
                                      load(result["OUTPUT_PARAMETERS"])):
        want = parameter["value"]
        assert got == pytest.approx(want, rel=1e-15, abs=1e-300), f"{name}: {got} != {want}"
    assert len(load(result["OUTPUT_PARAMETERS"])) == len(cli["parameters"])
    rows = {f["id"]: f for f in result["OUTPUT_RESIDUALS"].getFeatures()}
    assert len(rows) == len(cli["points"])
    for point in cli["points"]:
        row = rows[point["id"]]
        assert row["status"] == point["status"], point["id"]
        got = [row[name] for name in row.fields().names()[1:-1]]
        assert got == pytest.approx(point["residual"], abs=1e-9), point["id"]
    report = open(result["OUTPUT_REPORT"], encoding="utf-8").read()
    assert f"{cli['sigma0']:.6f} m over" in report
    assert f"(redundancy {cli['redundancy']})" in report
    for name in cli["parameters"]:
        assert f"<td>{name}</td>" in report


def test_a_table_converted_through_the_surface_agrees_with_geocvt(examples, tmp_path, geocvt):
    surface = tmp_path / "surface.gcd"
    geocvt("height-fit", "solve", "--crs", examples / "wgs84-geodetic.gcd", "-i",
           examples / "height-points-wgs84.txt", "--surface", "quadratic", "-o", surface)
    survey = examples / "survey-wgs84.csv"
    cli = list(csv.DictReader(io.StringIO(geocvt(
        "convert", "--from", examples / "wgs84-geodetic.gcd", "--to",
        examples / "wgs84-geodetic.gcd", "--height-fit", surface, "--columns", "lon,lat,h",
        "-i", survey))))
    result = processing.run("qageocvt:transformtable", {
        "INPUT": str(survey), "X_FIELD": "lon", "Y_FIELD": "lat", "Z_FIELD": "h",
        "SOURCE_CRS": "EPSG:4326", "DESTINATION_CRS": "EPSG:4326", "HEIGHT_FIT": str(surface),
        "OUTPUT": "memory:"})
    rows = list(result["OUTPUT"].getFeatures())
    assert result["FAILED"] == 0 and len(rows) == len(cli) > 0
    for got, want in zip(rows, cli):
        # geocvt writes metres to 0.1 mm, degrees to 1e-10.
        assert got["h"] == pytest.approx(float(want["h"]), abs=0.5e-4 + 1e-9)
        assert got["h"] != pytest.approx(float(next(
            r for r in csv.DictReader(survey.open()) if r["name"] == got["name"])["h"]),
            abs=1e-3), "the surface changed the height"
        assert got["lon"] == pytest.approx(float(want["lon"]), abs=0.5e-10 + 1e-13)
