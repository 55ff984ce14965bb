"""A CSV point table converted in QGIS gives geocvt convert's coordinates and keeps
its other fields; rows that cannot convert are reported and left out."""

import csv
import io

import pytest
from qgis.core import QgsProcessingException

import processing
from recording_feedback import RecordingFeedback


def transform(table, feedback=None, **parameters):
    return processing.run("qageocvt:transformtable", {
        "INPUT": str(table), "X_FIELD": "lon", "Y_FIELD": "lat", "Z_FIELD": "h",
        "SOURCE_CRS": "EPSG:4326", "DESTINATION_CRS": "EPSG:32650", "OUTPUT": "memory:",
        **parameters}, feedback=feedback)


def test_table_agrees_with_geocvt(examples, tmp_path, geocvt):
    survey = examples / "survey-wgs84.csv"
    table = tmp_path / "survey.csv"
    bad_rows = ["XX01,east,39.9,10,kerb,2026-11-03", "XX02,116.3,95,10,kerb,2026-11-03"]
    table.write_text(survey.read_text() + "\n".join(bad_rows) + "\n")
    cli = list(csv.DictReader(io.StringIO(geocvt(
        "convert", "--from", examples / "wgs84-geodetic.gcd", "--to",
        examples / "wgs84-utm50n.gcd", "--columns", "lon,lat,h", "-i", survey))))
    feedback = RecordingFeedback()
    result = transform(table, feedback)
    rows = list(result["OUTPUT"].getFeatures())
    assert result["FAILED"] == 2
    assert [r["name"] for r in rows] == [c["name"] for c in cli]
    for got, want in zip(rows, cli):
        # geocvt writes metres to 0.1 mm.
        for field in ("lon", "lat", "h"):
            assert got[field] == pytest.approx(float(want[field]), abs=0.5e-4 + 1e-9), field
        assert [got["code"], got["date"]] == [want["code"], want["date"]]
    assert any("lon not a number" in w for w in feedback.warnings), feedback.warnings
    assert len(feedback.errors) == 2 and all("left out" in e for e in feedback.errors)
    assert "latitude" in feedback.errors[1], feedback.errors


def test_a_refused_system_is_a_processing_error(examples):
    with pytest.raises(QgsProcessingException, match="Mercator"):
        transform(examples / "survey-wgs84.csv", DESTINATION_CRS="EPSG:3857")
