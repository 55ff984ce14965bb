"""SevenParameters: values, files, the solution from control points."""

import json
import pickle

import numpy as np
import pytest

import qageocvt

# The example file's values, as its text gives them.
EXAMPLE = (-15.79620775114745, 154.397059137933, 82.30101213464513, -5.799607754487857e-06,
           4.300462828671285e-06, -9.700226942739934e-06, -2.799580835266546e-06)
NAMES = ("dx", "dy", "dz", "rx", "ry", "rz", "scale")
# A set of the same size that makes the points of the solve test.
MAKING = (-15.79619659390301, 154.3970684716478, 82.30098346015438, -5.799612076890548e-06,
          4.300463002997890e-06, -9.700228102778958e-06, -2.799578358136934e-06)


def test_values_set_and_read_back():
    p = qageocvt.SevenParameters(*EXAMPLE)
    assert p.parameters == EXAMPLE
    assert tuple(getattr(p, n) for n in NAMES) == EXAMPLE
    p.set(1, 2, 3, 4e-6, 5e-6, 6e-6, 7e-6)
    assert p.parameters == (1.0, 2.0, 3.0, 4e-6, 5e-6, 6e-6, 7e-6)
    assert qageocvt.SevenParameters().parameters == (0.0,) * 7
    assert repr(qageocvt.SevenParameters(dx=1.5)).startswith("SevenParameters(dx=1.5, dy=0.0")
    with pytest.raises(ValueError, match="finite"):
        qageocvt.SevenParameters(dx=float("inf"))


def test_example_file_and_round_trip(examples, tmp_path):
    loaded = qageocvt.SevenParameters.load(examples / "beijing54-to-wgs84.par7.gcd")
    for name, got, want in zip(NAMES, loaded.parameters, EXAMPLE):
        assert got == pytest.approx(want, rel=1e-15), f"{name}: {got} != {want}"
    path = tmp_path / "p.par7"
    loaded.save(path)
    assert "[Param7Inf]" in path.read_text()
    back = qageocvt.SevenParameters.load(path)
    # The file keeps 16 significant digits ("%.15e").
    for name, got, want in zip(NAMES, back.parameters, loaded.parameters):
        assert got == pytest.approx(want, rel=1e-15), f"{name}: {got} != {want}"


def test_file_errors_are_exceptions(examples, tmp_path):
    with pytest.raises(qageocvt.Error, match="seven-parameter file"):
        qageocvt.SevenParameters.load(examples / "wgs84-utm50n.gcd")
    with pytest.raises(qageocvt.Error, match="cannot write"):
        qageocvt.SevenParameters().save(tmp_path / "no-such-dir" / "p.par7")


def geocentric_points(count: int, seed: int = 1) -> np.ndarray:
    """Geocentric WGS84 points spread over about 50 km around Beijing."""
    rng = np.random.default_rng(seed)
    geodetic = qageocvt.CoordinateSystem()
    geocentric = qageocvt.CoordinateSystem(projection="geocentric")
    to_xyz = qageocvt.Transformer(geodetic, geocentric)
    lon = 116.0 + rng.random(count) * 0.6
    lat = 39.6 + rng.random(count) * 0.5
    h = rng.random(count) * 300
    return np.stack(to_xyz.transform(lon, lat, h), axis=1)


def test_solve_recovers_the_parameters_that_made_the_points():
    truth = qageocvt.SevenParameters(*MAKING)
    geocentric = qageocvt.CoordinateSystem(projection="geocentric")
    src = geocentric_points(8)
    forward = qageocvt.DatumDirection.source_to_destination
    dst = np.stack(qageocvt.Transformer(geocentric, geocentric, truth, direction=forward)
                   .transform(*src.T), axis=1)
    solution = qageocvt.SevenParameters.solve(src, dst)
    # Shifts to 0.1 mm, angles and scale to 1e-11 (hand: the points are exact,
    # what is left is rounding in coordinates of 6e6 m).
    tolerances = (1e-4, 1e-4, 1e-4, 1e-11, 1e-11, 1e-11, 1e-11)
    for name, got, want, tol in zip(NAMES, solution.parameters.parameters, MAKING, tolerances):
        assert abs(got - want) < tol, f"{name}: solved {got}, made with {want}"
    assert solution.used.all() and not solution.dropped.any()
    assert solution.residuals.shape == (8, 3)
    assert np.abs(solution.residuals).max() < 1e-4
    assert solution.standard_deviations.shape == (7,)


def test_solve_drops_a_gross_error():
    src = geocentric_points(10, seed=2)
    dst = src + np.array([10.0, -20.0, 5.0])
    dst[4, 0] += 5.0  # a blunder of 5 m in one point
    solution = qageocvt.SevenParameters.solve(src, dst, detect=True)
    assert solution.dropped.tolist() == [i == 4 for i in range(10)], solution.dropped
    assert solution.used.sum() == 9
    # hand: the parameters run forward from dst to src, a shift of -10 m in x.
    assert solution.parameters.dx == pytest.approx(-10.0, abs=1e-3)
    kept = qageocvt.SevenParameters.solve(src, dst)
    assert kept.used.all(), "without detect every point is used"


def example_control_points(examples):
    """The example control points' six coordinates and their two systems."""
    rows = [line.split() for line in (examples / "beijing54-gk20-wgs84-utm50n.gcp").read_text().splitlines()
            if line.strip()]
    return (np.array([[float(v) for v in r[1:7]] for r in rows]),
            qageocvt.CoordinateSystem.load(examples / "beijing54-gk20.gcd"),
            qageocvt.CoordinateSystem.load(examples / "wgs84-utm50n.gcd"))


def test_solve_agrees_with_geocvt(examples, geocvt):
    values, source, destination = example_control_points(examples)
    solution = qageocvt.SevenParameters.solve(values[:, :3], values[:, 3:], detect=True,
                                              source=source, destination=destination)
    cli = json.loads(geocvt("par7", "solve", "--src", str(examples / "beijing54-gk20.gcd"),
                            "--dst", str(examples / "wgs84-utm50n.gcd"), "-i",
                            str(examples / "beijing54-gk20-wgs84-utm50n.gcp"), "--detect",
                            "--json"))
    # The same calculation on the same values: equal to the last bit (geocvt
    # writes "%.17g").
    for name, key, got in zip(NAMES, ("Dx", "Dy", "Dz", "Rx", "Ry", "Rz", "Scale"),
                              solution.parameters.parameters):
        want = cli["parameters"][key]["value"]
        assert got == want, f"{name}: python {got}, geocvt {want}"
    assert solution.sigma0 == cli["sigma0"] and solution.redundancy == cli["redundancy"]
    assert solution.correlations.tolist() == cli["correlation"]
    statuses = [p["status"] for p in cli["points"]]
    assert solution.used.tolist() == [s == "used" for s in statuses], statuses
    assert solution.dropped.tolist() == [s == "dropped" for s in statuses], statuses
    for i, point in enumerate(cli["points"]):
        assert solution.residuals[i].tolist() == point["residual"], f"point {point['id']}"
    assert cli["maps"] == "destination_to_source"
    assert cli["source"]["name"] == "beijing54-gk20.gcd"
    assert cli["destination"]["description"].startswith("WGS84 UTM")


def test_solved_parameters_keep_their_systems(examples, tmp_path):
    values, source, destination = example_control_points(examples)
    solved = qageocvt.SevenParameters.solve(values[:, :3], values[:, 3:], detect=True,
                                            source=source, destination=destination).parameters
    assert solved.solved_between[1] == source and solved.solved_between[3] == destination
    path = tmp_path / "p.gcd"
    solved.save(path)
    assert "[Param7Systems]" in path.read_text()
    back = qageocvt.SevenParameters.load(path)
    assert back.solved_between[1] == source and back.solved_between[3] == destination
    # Used from UTM to Gauss-Kruger they go the other way by themselves.
    assert (qageocvt.Transformer(destination, source, par7=back).direction
            == qageocvt.DatumDirection.destination_to_source)
    assert qageocvt.SevenParameters(*solved.parameters).solved_between is None


def test_solve_refusals_are_exceptions():
    src = geocentric_points(2)
    with pytest.raises(qageocvt.Error, match="Points less 3"):
        qageocvt.SevenParameters.solve(src, src)
    line = np.array([[6e6, 0.0, 0.0], [6e6, 1.0, 0.0], [6e6, 2.0, 0.0], [6e6, 3.0, 0.0]])
    with pytest.raises(qageocvt.Error, match="cannot solve"):
        qageocvt.SevenParameters.solve(line, line)
    with pytest.raises(ValueError, match=r"shape \(n, 3\)"):
        qageocvt.SevenParameters.solve(np.zeros((4, 2)), np.zeros((4, 2)))
    with pytest.raises(ValueError, match="the same"):
        qageocvt.SevenParameters.solve(geocentric_points(4), geocentric_points(5))
    with pytest.raises(ValueError, match="detect"):
        qageocvt.SevenParameters.solve(src, src, detect="3sigma")


def small_angle(rx, ry, rz, scale):
    """(1 + scale) R of the coordinate-frame form, small angles (hand: the
    library's formula X' = D + (1 + Scale) R X)."""
    return (1 + scale) * np.array([[1, rz, -ry], [-rz, 1, rx], [ry, -rx, 1]])


def test_solve_about_the_centre(examples, tmp_path):
    values, source, destination = example_control_points(examples)
    # All twelve points, BJ07's blunder of 0.85 m included: sigma0 is 0.14 m.
    arguments = dict(source=source, destination=destination)
    plain = qageocvt.SevenParameters.solve(values[:, :3], values[:, 3:], **arguments)
    centred = qageocvt.SevenParameters.solve(values[:, :3], values[:, 3:], centre=True,
                                             **arguments)
    assert centred.parameters.parameters == plain.parameters.parameters
    assert plain.parameters.centre is None
    centre, shifts = (np.array(v) for v in centred.parameters.centre)
    # The centre is the centroid of the used points' geocentric destination positions.
    geocentric = qageocvt.CoordinateSystem(projection="geocentric")
    lc = np.stack(qageocvt.Transformer(destination, geocentric).transform(*values[:, 3:].T),
                  axis=1)
    np.testing.assert_allclose(centre, lc[plain.used].mean(axis=0), rtol=0, atol=1e-6)
    # Turned into Bursa-Wolf shifts, the centred ones give the same positions at
    # the points as the plain solution.
    d, rotations = np.array(plain.parameters.parameters[:3]), plain.parameters.parameters[3:]
    m = small_angle(*rotations)
    bursa_wolf = shifts + centre - m @ centre
    assert np.abs(bursa_wolf - d).max() < 1e-9
    assert np.abs((centre + shifts + (lc - centre) @ m.T) - (d + lc @ m.T)).max() < 1e-9
    # About the centroid the shifts are known to centimetres, where the
    # Bursa-Wolf ones are uncertain by metres; the rest is the same.
    print("shift std: Bursa-Wolf", plain.standard_deviations[:3], "centred",
          centred.standard_deviations[:3])
    assert centred.standard_deviations[:3].max() < 0.1
    assert plain.standard_deviations[:3].min() > 1.0
    np.testing.assert_allclose(centred.standard_deviations[3:], plain.standard_deviations[3:],
                               rtol=1e-9)
    # File and pickle keep the centre; [Param7Inf] holds the Bursa-Wolf values.
    path = tmp_path / "centred.gcd"
    centred.parameters.save(path)
    assert "[Param7Centre]" in path.read_text()
    loaded = qageocvt.SevenParameters.load(path)
    np.testing.assert_allclose(loaded.centre[0], centre, rtol=1e-15)
    np.testing.assert_allclose(loaded.centre[1], shifts, rtol=1e-14)
    assert pickle.loads(pickle.dumps(centred.parameters)) == centred.parameters
    # A state pickled before the centre (values and record) still loads.
    older = qageocvt.SevenParameters.__new__(qageocvt.SevenParameters)
    older.__setstate__(centred.parameters.__getstate__()[:2])
    assert older.centre is None and older.parameters == centred.parameters.parameters
    plain_reader = qageocvt.SevenParameters(*loaded.parameters)
    assert plain_reader.centre is None and plain_reader.parameters == loaded.parameters
