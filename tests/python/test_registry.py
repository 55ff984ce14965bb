"""Systems by EPSG code, PROJ string and WKT in Python, in pyproj's manner, and
their agreement with pyproj (the reference only; qageocvt converts with its own
formulas)."""

import math

import numpy as np
import pytest

import qageocvt

pyproj = pytest.importorskip("pyproj")

# (system, its geographic system, central meridian, latitudes; what it is).
# Points lie within 3 degrees of the central meridian.
AGREEMENT = [
    ("EPSG:4547", "EPSG:4490", 114, [18, 32, 53], "CGCS2000 3-degree GK CM 114E"),
    ("EPSG:4498", "EPSG:4490", 117, [18, 32, 53], "CGCS2000 6-degree GK zone 20"),
    ("EPSG:2435", "EPSG:4214", 114, [18, 32, 53], "Beijing 1954 3-degree GK CM 114E"),
    ("EPSG:2383", "EPSG:4610", 114, [18, 32, 53], "Xian 1980 3-degree GK CM 114E"),
    ("EPSG:32650", "EPSG:4326", 117, [0.5, 30, 70], "WGS 84 UTM 50N"),
    ("EPSG:32750", "EPSG:4326", 117, [-0.5, -30, -70], "WGS 84 UTM 50S"),
    ("EPSG:2154", "EPSG:4171", 3, [42, 46.5, 51], "RGF93 Lambert-93"),
]


@pytest.mark.parametrize("system,geographic,meridian,latitudes,what", AGREEMENT)
def test_from_crs_agrees_with_pyproj(system, geographic, meridian, latitudes, what):
    lon, lat = np.meshgrid(meridian + np.array([-3.0, -1.2, 0.0, 2.5, 3.0]), latitudes)
    ours = qageocvt.Transformer.from_crs(geographic, system)
    theirs = pyproj.Transformer.from_crs(geographic, system, always_xy=True)
    x, y = ours.transform(lon, lat)
    ex, ey = theirs.transform(lon, lat)
    worst = float(np.max(np.hypot(x - ex, y - ey)))
    assert worst <= 1e-4, f"{what}: {worst} m from pyproj"
    # and back, compared as lengths on the ground (6.4e6 m per radian, rounded up)
    back = qageocvt.Transformer.from_crs(system, geographic)
    blon, blat = back.transform(ex, ey)
    dl = np.radians(blon - lon) * np.cos(np.radians(lat)) * 6.4e6
    db = np.radians(blat - lat) * 6.4e6
    assert float(np.max(np.hypot(dl, db))) <= 1e-4, what


def test_every_input_form_names_the_same_system(tmp_path):
    reference = qageocvt.CoordinateSystem.from_epsg(4547)
    crs = pyproj.CRS.from_epsg(4547)
    prj = tmp_path / "layer.prj"
    prj.write_text(crs.to_wkt("WKT1_ESRI"))
    forms = [4547, "EPSG:4547", "epsg:4547", crs.to_wkt(), crs.to_wkt("WKT1_GDAL"),
             crs.to_wkt("WKT1_ESRI"), crs.to_json(), crs.to_proj4(), prj, str(prj), reference]
    for form in forms:
        assert qageocvt.CoordinateSystem.from_user_input(form) == reference, repr(form)[:60]


def test_writes_what_pyproj_reads_as_the_registered_system():
    for code in (4326, 4490, 4547, 4526, 2435, 2383, 32650, 32750, 4978):
        cs = qageocvt.CoordinateSystem.from_epsg(code)
        assert cs.to_epsg() == code
        assert pyproj.CRS.from_wkt(cs.to_wkt()).to_epsg() == code
        if code != 4978:  # ESRI WKT has no geocentric systems
            assert pyproj.CRS.from_wkt(cs.to_wkt("WKT1_ESRI")).to_epsg() == code
        # A PROJ string names no datum: read back, it is the same parameter set.
        assert qageocvt.CoordinateSystem.from_user_input(cs.to_proj4()) == cs


def test_a_user_system_has_no_code_and_round_trips():
    cs = qageocvt.CoordinateSystem("UserDefine", "transverse_mercator", semi_major_axis=6378300.0,
                                   flattening=1 / 299.0, central_meridian=120.0, scale=0.9999,
                                   false_easting=250000.0)
    assert cs.to_epsg() is None
    assert qageocvt.CoordinateSystem.from_user_input(cs.to_wkt()) == cs


REFUSED = [
    (3857, "EPSG:3857 is a Mercator projection, which this library does not convert"),
    ("EPSG:27572", "EPSG:27572 counts longitudes from the Paris meridian"),
    ("EPSG:2227", "EPSG:2227 has its Easting axis in US survey foot"),
    ("EPSG:9518", "EPSG:9518 is a compound system"),
    ("no such system", "no such system is neither a coordinate-system file nor a system PROJ"),
]


@pytest.mark.parametrize("value,message", REFUSED)
def test_refusals_carry_their_reason(value, message):
    with pytest.raises(qageocvt.Error, match="^" + message.replace("(", r"\(")):
        qageocvt.CoordinateSystem.from_user_input(value)


def test_from_crs_takes_xy_order_only_and_checks_its_arguments():
    with pytest.raises(ValueError, match="always_xy must be True"):
        qageocvt.Transformer.from_crs(4490, 4547, always_xy=False)
    with pytest.raises(TypeError):
        qageocvt.CoordinateSystem.from_user_input(4547.0)
    with pytest.raises(ValueError, match="version must be"):
        qageocvt.CoordinateSystem.from_epsg(4547).to_wkt("WKT3")
    with pytest.raises(qageocvt.Error, match="has no ESRI WKT form"):
        qageocvt.CoordinateSystem.from_epsg(4978).to_wkt("WKT1_ESRI")


def test_different_datums_on_one_ellipsoid_warn():
    with pytest.warns(UserWarning, match="the source lies on Reseau Geodesique Francais 1993 v1"):
        qageocvt.Transformer("EPSG:4171", "EPSG:4547")


def test_par7_takes_a_published_helmert_transformation():
    # EPSG:15919 Beijing 1954 to WGS 84 (2), position vector: pyproj runs the
    # same operation (the reference); qageocvt converts with its own formula.
    ours = qageocvt.Transformer.from_crs(4214, 4326, par7="EPSG:15919")
    op = pyproj.Transformer.from_pipeline(
        "urn:ogc:def:coordinateOperation:EPSG::15919")
    lon, lat = np.array([110.0, 116.4, 121.5]), np.array([25.0, 39.9, 45.0])
    x, y = ours.transform(lon, lat)
    elat, elon = op.transform(lat, lon)  # EPSG:4214's own order: latitude first
    d = np.hypot((x - elon) * np.cos(np.radians(lat)), y - elat) * 111700
    assert float(np.max(d)) <= 1e-4
