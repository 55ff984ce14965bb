"""CoordinateSystem: construction, parameters, .gcd files, errors."""

import pytest

import qageocvt


# (keywords, expected parameters; source of each expected value)
CONSTRUCTED = [
    (
        "UTM 50N on WGS84",
        dict(ellipsoid="WGS84", projection="utm", central_meridian=117, false_easting=500000),
        # hand: WGS84 axes of the ellipsoid table, UTM's fixed scale 0.9996
        dict(ellipsoid=0, projection=3, semi_major_axis=6378137.0,
             semi_minor_axis=6356752.314245179, scale=0.9996, central_meridian=117.0,
             false_easting=500000.0, false_northing=0.0, standard_parallels=None),
    ),
    (
        "Gauss-Kruger on Beijing54",
        dict(ellipsoid="Beijing54", projection="gauss_kruger", central_meridian=117,
             false_easting=500000),
        # hand: Beijing54 axes of the ellipsoid table, Gauss-Kruger's scale 1
        dict(ellipsoid=1, projection=2, semi_major_axis=6378245.0,
             semi_minor_axis=6356863.018773047, scale=1.0, central_meridian=117.0),
    ),
    (
        "transverse Mercator on a user ellipsoid",
        dict(ellipsoid="UserDefine", projection=1, semi_major_axis=6378000.0,
             flattening=1 / 300.0, scale=0.9999, origin_latitude=10.0, false_northing=-100.0),
        # hand: b = a (1 - f) = 6378000 * 299 / 300
        dict(ellipsoid=4, projection=1, semi_major_axis=6378000.0,
             semi_minor_axis=6378000.0 * (1 - 1 / 300.0), scale=0.9999, origin_latitude=10.0,
             false_northing=-100.0),
    ),
    (
        "Lambert on WGS84",
        dict(ellipsoid=0, projection="lambert", central_meridian=105,
             standard_parallels=(25.0, 47.0)),
        # hand: the Lambert kind keeps the flattening, WGS84's (a - b) / a
        dict(ellipsoid=0, projection=4, flattening=(6378137.0 - 6356752.314245179) / 6378137.0,
             standard_parallels=(25.0, 47.0), scale=None, central_meridian=105.0),
    ),
]


@pytest.mark.parametrize("name,keywords,expected", CONSTRUCTED, ids=[c[0] for c in CONSTRUCTED])
def test_constructed_parameters_read_back(name, keywords, expected):
    p = qageocvt.CoordinateSystem(**keywords).parameters
    for key, want in expected.items():
        got = getattr(p, key)
        if isinstance(want, float):
            assert got == pytest.approx(want, rel=1e-15, abs=1e-12), f"{name}: {key} {got} != {want}"
        else:
            assert got == want, f"{name}: {key} {got} != {want}"


# (file, expected parameters; from the example file's text)
LOADED = [
    ("beijing54-gk20.gcd", dict(ellipsoid=1, projection=2, central_meridian=117.0,
                                false_easting=500000.0, scale=1.0)),
    ("wgs84-utm50n.gcd", dict(ellipsoid=0, projection=3, central_meridian=117.0, scale=0.9996)),
    ("wgs84-geodetic.gcd", dict(ellipsoid=0, projection=0)),
    ("wgs84-lambert-china.gcd", dict(ellipsoid=0, projection=4, central_meridian=105.0,
                                     standard_parallels=(25.0, 47.0))),
]


@pytest.mark.parametrize("name,expected", LOADED, ids=[c[0] for c in LOADED])
def test_example_files_load(examples, name, expected):
    cs = qageocvt.CoordinateSystem.load(examples / name)
    assert cs.path == str(examples / name)
    for key, want in expected.items():
        got = getattr(cs.parameters, key)
        assert got == pytest.approx(want, rel=1e-15), f"{name}: {key} {got} != {want}"


@pytest.mark.parametrize("name,keywords,expected", CONSTRUCTED, ids=[c[0] for c in CONSTRUCTED])
def test_save_load_round_trip(tmp_path, name, keywords, expected):
    cs = qageocvt.CoordinateSystem(**keywords)
    path = tmp_path / "system.gcd"
    cs.save(path)
    back = qageocvt.CoordinateSystem.load(path)
    a, b = cs.parameters, back.parameters
    # The file writes degrees and axes with six decimals.
    for key in ("ellipsoid", "projection", "elevation_id", "height_adjustment", "standard_parallels"):
        assert getattr(a, key) == getattr(b, key), f"{name}: {key}"
    for key in ("semi_major_axis", "semi_minor_axis", "origin_latitude", "central_meridian",
                "false_easting", "false_northing"):
        assert getattr(b, key) == pytest.approx(getattr(a, key), abs=1e-6), f"{name}: {key}"


def test_repr_says_what_it_is(utm50):
    text = repr(utm50)
    assert text.startswith("CoordinateSystem(ellipsoid='WGS84', projection='utm'"), text
    assert "central_meridian=117.0" in text and "scale=0.9996" in text, text
    rebuilt = eval(text, {"CoordinateSystem": qageocvt.CoordinateSystem})
    assert rebuilt.parameters.central_meridian == pytest.approx(117.0, rel=1e-15)
    assert "semi_minor_axis=" in repr(utm50.parameters)


BAD_CONSTRUCTIONS = [
    ("unknown ellipsoid", dict(ellipsoid="Clarke"), qageocvt.Error, "unknown ellipsoid"),
    ("unknown projection", dict(projection="mercator"), qageocvt.Error, "unknown projection"),
    ("UTM with scale 1", dict(projection="utm", scale=1.0), qageocvt.Error, "fixed scale"),
    ("user ellipsoid without axes", dict(ellipsoid=4), qageocvt.Error, "semi_major_axis"),
    ("axes for a tabled ellipsoid", dict(ellipsoid=0, projection=1, semi_major_axis=1.0),
     qageocvt.Error, "fixed axes"),
    ("Lambert without parallels", dict(projection="lambert"), qageocvt.Error, "standard_parallels"),
    ("negative axis", dict(ellipsoid=4, semi_major_axis=-5.0, semi_minor_axis=-6.0), qageocvt.Error,
     "EllipsoA"),
    ("non-finite false easting", dict(projection=1, false_easting=float("nan")), qageocvt.Error,
     "ProjectFalseEas"),
]


@pytest.mark.parametrize("name,keywords,error,words", BAD_CONSTRUCTIONS,
                         ids=[c[0] for c in BAD_CONSTRUCTIONS])
def test_bad_parameters_raise(name, keywords, error, words):
    with pytest.raises(error, match=words):
        qageocvt.CoordinateSystem(**keywords)


def test_file_errors_are_exceptions(tmp_path, examples):
    with pytest.raises(qageocvt.Error, match=r"not a parameter file with a \[GeoCvtInf\]"):
        qageocvt.CoordinateSystem.load(examples / "points-wgs84.txt")
    with pytest.raises(qageocvt.Error, match="cannot write"):
        qageocvt.CoordinateSystem().save(tmp_path / "no-such-dir" / "x.gcd")
