"""Transformer: agreement with geocvt and pyproj, shapes, dtypes, failures."""

import subprocess
import sys
import threading

import numpy as np
import pytest

import qageocvt
from conftest import read_points


def cli_points(text: str):
    rows = [line.split() for line in text.splitlines() if line.strip()]
    return [r[0] for r in rows], np.array([[float(v) for v in r[1:4]] for r in rows])


# (name, geocvt arguments beyond -i, keywords of the Transformer, input file)
CHAINS = [
    ("geodetic to UTM", ["--from", "wgs84-geodetic.gcd", "--to", "wgs84-utm50n.gcd"],
     dict(src="wgs84-geodetic.gcd", dst="wgs84-utm50n.gcd"), "points-wgs84.txt"),
    ("geodetic to UTM, local heights",
     ["--from", "wgs84-geodetic.gcd", "--to", "wgs84-utm50n.gcd", "--geoid", "height-grid.grd",
      "--height", "local"],
     dict(src="wgs84-geodetic.gcd", dst="wgs84-utm50n.gcd", geoid="height-grid.grd",
          height="local"), "points-wgs84.txt"),
    ("Beijing54 to UTM through seven parameters",
     ["--from", "beijing54-gk20.gcd", "--to", "wgs84-utm50n.gcd", "--par7",
      "beijing54-to-wgs84.par7.gcd"],
     dict(src="beijing54-gk20.gcd", dst="wgs84-utm50n.gcd", par7="beijing54-to-wgs84.par7.gcd"),
     "points-beijing54-gk20.txt"),
    ("UTM to Beijing54, the same parameters the other way",
     ["--from", "wgs84-utm50n.gcd", "--to", "beijing54-gk20.gcd", "--par7",
      "beijing54-to-wgs84.par7.gcd"],
     dict(src="wgs84-utm50n.gcd", dst="beijing54-gk20.gcd", par7="beijing54-to-wgs84.par7.gcd"),
     "points-beijing54-gk20.txt"),
]


@pytest.mark.parametrize("name,args,keywords,points", CHAINS, ids=[c[0] for c in CHAINS])
def test_agrees_with_geocvt_convert(examples, geocvt, name, args, keywords, points):
    args = [str(examples / a) if a.endswith((".gcd", ".grd")) else a for a in args]
    ids, expected = cli_points(geocvt("convert", *args, "-i", str(examples / points)))
    files = {k: (examples / v if k in ("src", "dst", "par7", "geoid") else v)
             for k, v in keywords.items()}
    transformer = qageocvt.Transformer(**files)
    _, given = read_points(examples / points)
    given = np.array(given)
    x, y, z = transformer.transform(given[:, 0], given[:, 1], given[:, 2], errcheck=True)
    # geocvt writes metres to 0.1 mm and degrees to 1e-10.
    tolerance = 1e-10 if transformer.dst.is_degrees else 0.5e-4
    for i, point in enumerate(ids):
        for axis, got, want in zip("xyz", (x[i], y[i], z[i]), expected[i]):
            limit = tolerance if axis != "z" else 0.5e-4
            assert abs(got - want) <= limit * 1.0001, f"{name} {point} {axis}: {got} vs geocvt {want}"


def test_agrees_with_pyproj_for_utm(utm50, geodetic):
    pyproj = pytest.importorskip("pyproj")
    lon, lat = np.meshgrid(np.linspace(113.5, 120.5, 15), np.linspace(-60, 80, 29))
    ours = qageocvt.Transformer(geodetic, utm50).transform(lon, lat)
    # EPSG:32650 is UTM zone 50N (central meridian 117, false easting 500000).
    proj = pyproj.Transformer.from_crs("EPSG:4326", "EPSG:32650", always_xy=True)
    theirs = proj.transform(lon, lat)
    for axis, a, b in zip("en", ours, theirs):
        worst = np.unravel_index(np.argmax(np.abs(a - b)), a.shape)
        assert np.abs(a - b).max() < 1e-3, (
            f"{axis} at lon {lon[worst]} lat {lat[worst]}: {a[worst]} vs pyproj {b[worst]}")


@pytest.fixture(scope="module")
def to_utm(geodetic, utm50):
    return qageocvt.Transformer(geodetic, utm50)


def pointwise(transformer, *columns):
    """Each point converted alone, as the reference for batches."""
    flat = [np.ravel(c) for c in columns]
    out = [transformer.transform(*(float(c) for c in values)) for values in zip(*flat)]
    return [np.array(v) for v in zip(*out)]


def test_scalars_lists_and_outputs(to_utm):
    e, n = to_utm.transform(116.39, 39.9)
    assert isinstance(e, float) and isinstance(n, float)
    e3, n3, h3 = to_utm.transform(116.39, 39.9, 44.25)
    assert (e3, n3, h3) == (e, n, 44.25)
    el, nl = to_utm.transform([116.39, 116.4], [39.9, 39.91])
    assert el.dtype == np.float64 and el.shape == (2,)
    assert el[0] == e and nl[0] == n
    empty = to_utm.transform(np.empty((0, 2)), np.empty((0, 2)), errcheck=True, status=True)
    assert [a.shape for a in empty] == [(0, 2)] * 3


def test_broadcasting_like_numpy(to_utm):
    lon = np.array([[116.0], [116.5], [117.0]])
    lat = np.array([39.0, 39.5, 40.0, 40.5])
    e, n, h = to_utm.transform(lon, lat, 10.0)
    assert e.shape == n.shape == h.shape == (3, 4)
    ref_e, ref_n, ref_h = pointwise(to_utm, *np.broadcast_arrays(lon, lat, 10.0))
    np.testing.assert_array_equal(e, ref_e.reshape(3, 4))
    np.testing.assert_array_equal(n, ref_n.reshape(3, 4))
    np.testing.assert_array_equal(h, ref_h.reshape(3, 4))  # via geocentric: 10 to 1e-9
    with pytest.raises(ValueError):
        to_utm.transform(np.zeros(3), np.zeros(4))


@pytest.mark.parametrize("dtype", [np.float32, np.float64, np.longdouble, np.int32, np.int64])
def test_any_real_dtype(to_utm, dtype):
    lon = np.array([116, 117, 118], dtype=dtype)
    lat = np.array([39, 40, 41], dtype=dtype)
    e, n = to_utm.transform(lon, lat)
    assert e.dtype == np.float64 and n.dtype == np.float64
    ref_e, ref_n = pointwise(to_utm, lon.astype(np.float64), lat.astype(np.float64))
    np.testing.assert_array_equal(e, ref_e)
    np.testing.assert_array_equal(n, ref_n)


def test_non_contiguous_and_read_only_inputs_are_left_alone(to_utm):
    data = np.array([[116.0, 39.0, 1.0], [116.5, 39.5, 2.0], [117.0, 40.0, 3.0]])
    keep = data.copy()
    data.setflags(write=False)
    lon, lat, h = data[:, 0], data[:, 1], data[:, 2]  # strided views
    assert not lon.flags.c_contiguous
    e, n, z = to_utm.transform(lon, lat, h)
    np.testing.assert_array_equal(data, keep)
    ref = pointwise(to_utm, keep[:, 0], keep[:, 1], keep[:, 2])
    for got, want in zip((e, n, z), ref):
        np.testing.assert_array_equal(got, want)
    with pytest.raises(TypeError, match="real numbers"):
        to_utm.transform(np.array(["a"]), np.array(["b"]))


def layouts(lon, lat, h):
    """(name, x, y, z, how the result maps back to the flat reference) over the
    layouts the library reads in place and those copied into float64 first."""
    table = np.stack([lon, lat, h], axis=1)
    n = lon.size
    big = [a.astype(">f8") for a in (lon, lat, h)]
    fortran = [np.asfortranarray(a.reshape(20, n // 20)) for a in (lon, lat, h)]
    return [
        ("contiguous", lon, lat, h, lambda r: r),
        ("strided columns (in place)", table[:, 0], table[:, 1], table[:, 2], lambda r: r),
        ("reversed (copied)", lon[::-1], lat[::-1], h[::-1], lambda r: r[::-1]),
        ("big-endian (copied)", *big, lambda r: r),
        ("Fortran order (copied)", *fortran, lambda r: r.reshape(20, n // 20)),
    ]


def test_arrays_read_in_place_or_copied_give_the_same_points(to_utm):
    rng = np.random.default_rng(5)
    lon = 110 + rng.random(1000) * 14
    lat = rng.random(1000) * 80
    h = rng.random(1000) * 100
    lat[[3, 500]] = [95.0, np.nan]  # failed points, in two blocks
    ref = to_utm.transform(lon.copy(), lat.copy(), h.copy(), status=True)
    assert ref[3][3] != 0 and ref[3][500] != 0
    for name, x, y, z, back in layouts(lon, lat, h):
        keep = [a.copy() for a in (x, y, z)]
        got = to_utm.transform(x, y, z, status=True)
        for axis, g, r in zip(("x", "y", "z", "status"), got, ref):
            np.testing.assert_array_equal(g, back(r), err_msg=f"{name}: {axis}")
            assert g.flags.c_contiguous and g.flags.writeable, f"{name}: {axis} layout"
            for a in (x, y, z):
                assert not np.shares_memory(g, a), f"{name}: {axis} output shares an input"
        for a, k in zip((x, y, z), keep):
            np.testing.assert_array_equal(a, k, err_msg=f"{name}: an input changed")
    # A broadcast height (stride 0) and a broadcast row (copied) match full arrays.
    np.testing.assert_array_equal(to_utm.transform(lon, lat, 7.5)[2],
                                  to_utm.transform(lon, lat, np.full(1000, 7.5))[2])
    grid = to_utm.transform(lon.reshape(20, 50), lat[:50], h[:50])
    full = to_utm.transform(lon.reshape(20, 50), np.tile(lat[:50], (20, 1)),
                            np.tile(h[:50], (20, 1)))
    for g, f in zip(grid, full):
        np.testing.assert_array_equal(g, f)


def test_failed_points_inf_status_and_errcheck(to_utm, geodetic, examples):
    lon = np.array([116.0, 116.0, 116.0])
    lat = np.array([39.0, 95.0, 40.0])
    e, n, status = to_utm.transform(lon, lat, status=True)
    assert np.isinf(e[1]) and np.isinf(n[1]) and np.isfinite(e[[0, 2]]).all()
    assert status.dtype == np.uint8
    assert status.tolist() == [0, int(qageocvt.PointStatus.latitude_out_of_range), 0]
    reason = qageocvt.describe(status[1])
    assert reason and qageocvt.describe(0) == ""
    with pytest.raises(ValueError, match="code 9"):
        qageocvt.describe(9)
    with pytest.raises(qageocvt.Error, match=r"point \(1,\)") as failure:
        to_utm.transform(lon, lat, errcheck=True)
    assert reason in str(failure.value)
    # Outside the height grid: no correction.
    local = qageocvt.Transformer(geodetic, examples / "wgs84-utm50n.gcd",
                                 geoid=examples / "height-grid.grd", height="local")
    _, _, z, st = local.transform(117.0, 10.0, 10.0, status=True)
    assert np.isinf(z) and st == int(qageocvt.PointStatus.no_height_correction)


def test_construction_errors(examples, geodetic, utm50):
    grid = qageocvt.HeightGrid.load(examples / "height-grid.grd")
    with pytest.raises(qageocvt.Error, match="go together"):
        qageocvt.Transformer(geodetic, utm50, geoid=grid)
    with pytest.raises(qageocvt.Error, match="go together"):
        qageocvt.Transformer(geodetic, utm50, height="local")
    with pytest.raises(qageocvt.Error, match="'local' or 'ellipsoidal'"):
        qageocvt.Transformer(geodetic, utm50, geoid=grid, height="orthometric")
    with pytest.raises(qageocvt.Error, match="not geocentric"):
        qageocvt.Transformer(geodetic, qageocvt.CoordinateSystem(projection="geocentric"),
                             geoid=grid, height="local")
    with pytest.raises(qageocvt.Error, match="need par7"):
        qageocvt.Transformer(geodetic, utm50, par7_inverse=True)
    # an int is an EPSG code, as in pyproj; a float names no system
    with pytest.raises(TypeError, match="a coordinate system is a CoordinateSystem"):
        qageocvt.Transformer(4.2, utm50)


def test_the_datum_direction_follows_the_systems(examples, geodetic, utm50):
    gk = qageocvt.CoordinateSystem.load(examples / "beijing54-gk20.gcd")
    par7 = qageocvt.SevenParameters.load(examples / "beijing54-to-wgs84.par7.gcd")
    there = qageocvt.Transformer(gk, utm50, par7=par7)
    back = qageocvt.Transformer(utm50, gk, par7=par7)
    assert there.direction == qageocvt.DatumDirection.source_to_destination
    assert back.direction == qageocvt.DatumDirection.destination_to_source
    x, y, z = there.transform(476942.85, 4397428.93, 324.18)
    assert np.hypot(x - 476942.85, y - 4397428.93) > 10, "the datum step moved nothing"
    assert np.allclose(back.transform(x, y, z), (476942.85, 4397428.93, 324.18), atol=1e-4, rtol=0)

    with pytest.raises(ValueError, match=r"solved from .*Beijing54.* do not convert from"):
        qageocvt.Transformer(geodetic, utm50, par7=par7)
    with pytest.raises(ValueError, match="not destination to source as asked"):
        qageocvt.Transformer(gk, utm50, par7=par7, par7_inverse=True)
    with pytest.raises(ValueError, match="not destination to source as asked"):
        qageocvt.Transformer(gk, utm50, par7=par7,
                             direction=qageocvt.DatumDirection.destination_to_source)
    with pytest.raises(ValueError, match="exclude each other"):
        qageocvt.Transformer(gk, utm50, par7=par7, par7_inverse=True, par7_first_order=True)
    bare = qageocvt.SevenParameters(*par7.parameters)
    with pytest.raises(ValueError, match="do not record the systems they were solved between"):
        qageocvt.Transformer(gk, utm50, par7=bare)
    given = qageocvt.Transformer(gk, utm50, par7=bare,
                                 direction=qageocvt.DatumDirection.source_to_destination)
    assert given.transform(476942.85, 4397428.93, 324.18) == (x, y, z)


def test_unit_slips_and_a_missing_datum_step_warn(examples, utm50):
    gk = qageocvt.CoordinateSystem.load(examples / "beijing54-gk20.gcd")
    forward = qageocvt.DatumDirection.source_to_destination
    with pytest.warns(UserWarning, match=r"Rx = 5 rad .* arc-seconds"):
        qageocvt.Transformer(gk, utm50, par7=qageocvt.SevenParameters(rx=5), direction=forward)
    with pytest.warns(UserWarning, match="Scale = 2 is over 1e-3"):
        qageocvt.Transformer(gk, utm50, par7=qageocvt.SevenParameters(scale=2), direction=forward)
    with pytest.warns(UserWarning, match="no datum shift: the positions are kept geocentric"):
        qageocvt.Transformer(gk, utm50)


def test_a_tampered_state_is_refused(examples, utm50):
    gk = qageocvt.CoordinateSystem.load(examples / "beijing54-gk20.gcd")
    chain = qageocvt.Transformer(gk, utm50, par7=examples / "beijing54-to-wgs84.par7.gcd")
    state = list(chain.__getstate__())
    assert len(state) == 8
    for index, value, message in [
            (3, 99, "no datum direction has this code"),
            (3, -1, "no datum direction has this code"),
            (3, 2, "not destination to source as asked"),
            (3, None, "a direction goes with par7"),
            (0, str(examples / "beijing54-gk20.gcd"), "must be CoordinateSystems"),
            (2, str(examples / "beijing54-to-wgs84.par7.gcd"), "must be SevenParameters"),
            (6, str(examples / "beijing54-to-wgs84.par7.gcd"), "must be PlaneParameters"),
            (7, qageocvt.PlaneParameters(), "must be a HeightSurface"),
            (6, qageocvt.PlaneParameters(), "convert alone")]:
        tampered = list(state)
        tampered[index] = value
        with pytest.raises(ValueError, match=message):
            qageocvt.Transformer.__new__(qageocvt.Transformer).__setstate__(tuple(tampered))


def test_threads_give_the_same_results(to_utm):
    rng = np.random.default_rng(3)
    lon = 110 + rng.random(20000) * 14
    lat = rng.random(20000) * 80
    reference = to_utm.transform(lon, lat)
    split = to_utm.transform(lon, lat, threads=2)
    results = [None] * 4

    def work(i):
        results[i] = to_utm.transform(lon, lat)

    workers = [threading.Thread(target=work, args=(i,)) for i in range(4)]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    for got in [split, *results]:
        for a, b in zip(got, reference):
            np.testing.assert_array_equal(a, b)


def test_interpreter_exits_cleanly_after_use():
    # Nothing of the module may outlive the interpreter (a crash at exit).
    script = ("import numpy as np, qageocvt\n"
              "t = qageocvt.Transformer(qageocvt.CoordinateSystem(), qageocvt.CoordinateSystem())\n"
              "t.transform(np.zeros(3), np.zeros(3), errcheck=True)\n")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert done.returncode == 0, f"exit status {done.returncode}: {done.stderr}"
