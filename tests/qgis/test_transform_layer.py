"""Vector layers converted in QGIS carry geocvt convert's vertices (to 1e-6 m) and
every attribute; a feature with a vertex that fails is reported and left out."""

import pytest
from qgis.core import (
    QgsFeature,
    QgsGeometry,
    QgsProcessingException,
    QgsVectorLayer,
    QgsWkbTypes,
)

import processing
from recording_feedback import RecordingFeedback

# Beijing 1954 / Gauss-Kruger CM 117E (the example shapefiles have no .prj) and
# WGS 84 / UTM zone 50N, the systems of beijing54-gk20.gcd and wgs84-utm50n.gcd.
SOURCE, DESTINATION = "EPSG:21460", "EPSG:32650"
# Example shapefile, whether its geometries have Z (QGIS reads shapefile polygons
# and polylines as multi-part types), and the steps of the conversion: the example
# seven parameters (par7), with the example height grid turning the heights into
# local ones (grid; as geocvt, not on geometries without Z), or the four plane
# parameters that geocvt solves from the example control points (plane).
CASES = [
    ("beijing54-gk20-parcel", False, "par7"),
    ("beijing54-gk20-road", False, "par7+grid"),
    ("beijing54-gk20-marks", True, "par7"),
    ("beijing54-gk20-marks", True, "par7+grid"),
    ("beijing54-gk20-marks", True, "plane"),
    ("beijing54-gk20-parcel", False, "plane"),
]


def steps(examples, tmp_path, geocvt, name):
    """(the algorithm's parameters, geocvt convert's options) of the steps named."""
    parameters, options = {}, []
    if "par7" in name:
        par7 = examples / "beijing54-to-wgs84.par7.gcd"
        parameters["PAR7"] = str(par7)
        options += ["--par7", par7]
    if "grid" in name:
        grid = examples / "height-grid.grd"
        parameters.update(GEOID=str(grid), HEIGHT=0)
        options += ["--geoid", grid, "--height", "local"]
    if "plane" in name:
        plane = tmp_path / "plane.gcd"
        geocvt("plane", "solve", "--src", examples / "beijing54-gk20.gcd", "--dst",
               examples / "wgs84-utm50n.gcd", "-i", examples / "beijing54-gk20-wgs84-utm50n.gcp",
               "-o", plane)
        parameters["PLANE"] = str(plane)
        options += ["--plane", plane]
    return parameters, options


def transform(layer, feedback=None, **parameters):
    return processing.run("qageocvt:transformlayer", {
        "INPUT": layer, "OUTPUT": "memory:", **parameters}, feedback=feedback)


def vertices(feature):
    return [(p.x(), p.y(), p.z()) for p in feature.geometry().vertices()]


@pytest.mark.parametrize("name, has_z, step_names", CASES)
def test_layer_agrees_with_geocvt(examples, tmp_path, geocvt, name, has_z, step_names):
    shapefile = examples / "shapefiles" / f"{name}.shp"
    reference = tmp_path / "reference.shp"
    parameters, options = steps(examples, tmp_path, geocvt, step_names)
    geocvt("convert", "--from", examples / "beijing54-gk20.gcd", "--to",
           examples / "wgs84-utm50n.gcd", *options, "-i", shapefile, "-o", reference)
    feedback = RecordingFeedback()
    result = transform(str(shapefile), feedback, SOURCE_CRS=SOURCE, DESTINATION_CRS=DESTINATION,
                       **parameters)
    assert any("no heights" in w for w in feedback.warnings) == (
        "grid" in step_names and not has_z)
    assert result["FAILED"] == 0
    got = list(result["OUTPUT"].getFeatures())
    reference_layer = QgsVectorLayer(str(reference), "reference", "ogr")
    want = list(reference_layer.getFeatures())
    assert result["OUTPUT"].crs().authid() == DESTINATION
    assert result["OUTPUT"].wkbType() == reference_layer.wkbType()
    assert QgsWkbTypes.hasZ(result["OUTPUT"].wkbType()) == has_z
    assert len(got) == len(want) > 0
    for g, w in zip(got, want):
        assert g.attributes() == w.attributes()
        assert g.geometry().constGet().partCount() == w.geometry().constGet().partCount()
        got_vertices, want_vertices = vertices(g), vertices(w)
        assert len(got_vertices) == len(want_vertices)
        for i, (a, b) in enumerate(zip(got_vertices, want_vertices)):
            assert a[:2] == pytest.approx(b[:2], abs=1e-6), f"{name} vertex {i}: {a} {b}"
            if has_z:
                assert a[2] == pytest.approx(b[2], abs=1e-6), f"{name} height {i}: {a} {b}"


def geodetic_points(rows):
    """A WGS84 longitude/latitude point layer with a name field."""
    layer = QgsVectorLayer("Point?crs=EPSG:4326&field=name:string", "points", "memory")
    features = []
    for name, wkt in rows:
        feature = QgsFeature(layer.fields())
        feature.setAttributes([name])
        feature.setGeometry(QgsGeometry.fromWkt(wkt))
        features.append(feature)
    layer.dataProvider().addFeatures(features)
    return layer


def test_a_bad_vertex_fails_its_feature_and_the_rest_converts():
    layer = geodetic_points([("a", "POINT (116.3 39.9)"), ("beyond the pole", "POINT (116.3 95)"),
                             ("c", "POINT (116.4 39.8)")])
    feedback = RecordingFeedback()
    result = transform(layer, feedback, DESTINATION_CRS=DESTINATION)
    assert result["FAILED"] == 1
    assert [f["name"] for f in result["OUTPUT"].getFeatures()] == ["a", "c"]
    assert len(feedback.errors) == 1
    assert feedback.errors[0].startswith("feature 2: vertex 1: ")
    assert "latitude" in feedback.errors[0] and "left out" in feedback.errors[0]


def test_a_long_run_reports_progress_and_stops_when_cancelled():
    rows = [(str(i), f"POINT ({116 + i * 1e-5} 39.9)") for i in range(10000)]
    feedback = RecordingFeedback(cancel_on_progress=True)
    result = transform(geodetic_points(rows), feedback, DESTINATION_CRS=DESTINATION)
    assert feedback.progress, "no progress reported"
    assert 0 < result["OUTPUT"].featureCount() < len(rows)


def test_a_layer_without_a_system_needs_one(examples):
    # The example shapefiles have no .prj.
    with pytest.raises(QgsProcessingException, match="source system: none given"):
        transform(str(examples / "shapefiles" / "beijing54-gk20-parcel.shp"),
                  DESTINATION_CRS=DESTINATION)
