"""Formats geocvt does not read go through GDAL with geocvt's pipeline: ogr2ogr
gives the vertices and attributes that geocvt convert gives, and convert refuses
the GeoPackage it would otherwise read as text."""

import csv
import io
import os
import pathlib
import re
import shutil
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = ROOT / "examples"
SRC = str(EXAMPLES / "beijing54-gk20.gcd")
DST = str(EXAMPLES / "wgs84-utm50n.gcd")
PAR7 = str(EXAMPLES / "beijing54-to-wgs84.par7.gcd")
PARCEL = str(EXAMPLES / "shapefiles" / "beijing54-gk20-parcel.shp")


@pytest.fixture(name="geocvt")
def fixture_geocvt():
    tool = os.environ.get("QAGEOCVT_GEOCVT")
    if not tool:
        pytest.skip("geocvt is not built (QAGEOCVT_GEOCVT unset)")
    if shutil.which("ogr2ogr") is None:
        pytest.skip("GDAL's ogr2ogr is not installed")
    return tool


def run(*words, check=True):
    return subprocess.run(list(words), capture_output=True, text=True, check=check)


def features(path):
    """Each feature's attributes and vertices, through ogr2ogr's CSV with WKT."""
    dump = run("ogr2ogr", "-f", "CSV", "/vsistdout/", str(path), "-lco", "GEOMETRY=AS_WKT").stdout
    rows = list(csv.DictReader(io.StringIO(dump)))
    return [({k: v for k, v in row.items() if k != "WKT"},
             [float(v) for v in re.findall(r"-?\d+\.?\d*(?:e[-+]?\d+)?", row["WKT"])])
            for row in rows]


def test_ogr2ogr_with_the_pipeline_converts_as_convert_does(geocvt, tmp_path):
    pipeline = run(geocvt, "proj", "--from", SRC, "--to", DST, "--par7", PAR7).stdout.strip()
    source = run(geocvt, "crs", "--wkt-esri", SRC).stdout
    target = run(geocvt, "crs", "--wkt-esri", DST).stdout
    ours = tmp_path / "ours.shp"
    run(geocvt, "convert", "--from", SRC, "--to", DST, "--par7", PAR7, "-i", PARCEL, "-o", str(ours))
    expected = features(ours)
    gpkg = tmp_path / "in.gpkg"
    run("ogr2ogr", "-f", "GPKG", str(gpkg), PARCEL)
    for name, driver in (("out.gpkg", "GPKG"), ("out.geojson", "GeoJSON")):
        out = tmp_path / name
        run("ogr2ogr", "-f", driver, "-s_srs", source, "-t_srs", target, "-ct", pipeline,
            str(out), str(gpkg))
        got = features(out)
        assert len(got) == len(expected) > 0, name
        for (their_fields, their_xy), (our_fields, our_xy) in zip(got, expected):
            assert their_fields == our_fields, name
            assert len(their_xy) == len(our_xy), name
            assert max(abs(a - b) for a, b in zip(their_xy, our_xy)) < 1e-6, name


def test_convert_refuses_a_geopackage_and_names_the_route(geocvt, tmp_path):
    gpkg = tmp_path / "in.gpkg"
    run("ogr2ogr", "-f", "GPKG", str(gpkg), PARCEL)
    out = tmp_path / "out.gpkg"
    done = run(geocvt, "convert", "--from", SRC, "--to", DST, "-i", str(gpkg), "-o", str(out),
               check=False)
    assert done.returncode == 2
    assert "it looks like a GeoPackage" in done.stderr and "ogr2ogr -ct" in done.stderr
    assert not out.exists()
