"""PlaneParameters and HeightSurface: solves against an independent least
squares written here (NumPy), files, pickling, and their steps in a
Transformer."""

import math
import pickle

import numpy as np
import pytest

import qageocvt

# Four parameters that make the synthetic networks (hand-chosen: a few hundred
# metres of shift, 2 arc-seconds of rotation, 3 ppm of scale).
TRUE_PLANE = (-8.41, 1826.5, 2.0 / 206264.806, 3e-6)


def plane_network(count, noise, seed):
    """Source eastings and northings over 40 km, their images under TRUE_PLANE
    plus normal noise of the given size (metres)."""
    rng = np.random.default_rng(seed)
    src = np.column_stack([440000 + rng.random(count) * 40000,
                           4400000 + rng.random(count) * 40000])
    dx, dy, rotation, scale = TRUE_PLANE
    f = 1 + scale
    x, y = src.T
    dst = np.column_stack([dx + f * (x * math.cos(rotation) - y * math.sin(rotation)),
                           dy + f * (x * math.sin(rotation) + y * math.cos(rotation))])
    return src, dst + rng.normal(0, noise, dst.shape)


def numpy_plane(src, dst):
    """Least squares, by SVD, in the unknowns (T, U, a, b) of x' = T + a u - b v,
    y' = U + b u + a v with (u, v) the source less its mean (cx, cy) and
    (x', y') the destination less its mean (which SVD needs to keep b's digits,
    1e-5 beside a); then
    dx = T - a cx + b cy, dy = U - b cx - a cy, and the precision carried to
    (dx, dy, rotation, scale) by the Jacobian of those and of
    a = (1 + scale) cos(rotation), b = (1 + scale) sin(rotation)."""
    n = len(src)
    cx, cy = src.mean(axis=0)
    u, v = (src - (cx, cy)).T
    design = np.zeros((2 * n, 4))
    design[0::2] = np.column_stack([np.ones(n), np.zeros(n), u, -v])
    design[1::2] = np.column_stack([np.zeros(n), np.ones(n), v, u])
    middle = dst.mean(axis=0)
    observed = (dst - middle).reshape(-1)
    left, s, vt = np.linalg.svd(design, full_matrices=False)
    unknowns = vt.T @ ((left.T @ observed) / s)
    residuals = design @ unknowns - observed
    sigma0 = math.sqrt(residuals @ residuals / (2 * n - 4))
    cofactors = vt.T @ np.diag(1 / s**2) @ vt
    t, w, a, b = unknowns + (*middle, 0, 0)
    r2 = a * a + b * b
    jacobian = np.array([[1, 0, -cx, cy], [0, 1, -cy, -cx], [0, 0, -b / r2, a / r2],
                         [0, 0, a / math.sqrt(r2), b / math.sqrt(r2)]])
    q = jacobian @ cofactors @ jacobian.T
    std = sigma0 * np.sqrt(np.diag(q))
    values = np.array([t - a * cx + b * cy, w - b * cx - a * cy, math.atan2(b, a),
                       math.sqrt(r2) - 1])
    return values, std, q / np.sqrt(np.outer(np.diag(q), np.diag(q))), sigma0, \
        residuals.reshape(n, 2)


def test_plane_solve_agrees_with_numpy(utm50, examples):
    gk = qageocvt.CoordinateSystem.load(examples / "beijing54-gk20.gcd")
    src, dst = plane_network(12, 0.02, seed=3)
    solution = qageocvt.PlaneParameters.solve(src, dst, source=gk, destination=utm50)
    values, std, correlations, sigma0, residuals = numpy_plane(src, dst)
    got = np.array(solution.parameters.parameters)
    # 1e-6 of each value, and of its standard deviation for dx, dy, whose values
    # are small beside the coordinates they come from.
    for name, g, w, s in zip(("dx", "dy", "rotation", "scale"), got, values, std):
        assert abs(g - w) <= 1e-6 * max(abs(w), s), f"{name}: {g} != NumPy {w}"
    np.testing.assert_allclose(solution.standard_deviations, std, rtol=1e-6)
    np.testing.assert_allclose(solution.correlations, correlations, rtol=0, atol=1e-6)
    assert solution.sigma0 == pytest.approx(sigma0, rel=1e-6)
    assert solution.redundancy == 2 * 12 - 4
    np.testing.assert_allclose(solution.residuals, residuals, rtol=0, atol=1e-6)
    assert solution.used.all() and not solution.dropped.any() and not solution.unusable.any()
    assert solution.detect == "none"
    names = solution.parameters.solved_between
    assert names[1] == gk and names[3] == utm50


def test_plane_intervals_cover_the_truth():
    """Over many noisy networks, +-1.96 sigma holds the true value about 95 %
    of the time (800 intervals: a binomial standard error of 0.8 %)."""
    inside = total = 0
    for seed in range(200):
        src, dst = plane_network(8, 0.05, seed=100 + seed)
        solution = qageocvt.PlaneParameters.solve(src, dst)
        error = np.abs(np.array(solution.parameters.parameters) - TRUE_PLANE)
        inside += int((error <= 1.96 * solution.standard_deviations).sum())
        total += 4
    assert 0.92 <= inside / total <= 0.98, f"coverage {inside / total:.3f}"


@pytest.mark.parametrize("detect", ["2sigma", "snooping"])
def test_gross_errors_are_dropped(detect):
    src, dst = plane_network(12, 0.01, seed=7)
    dst[5, 0] += 1.5
    solution = qageocvt.PlaneParameters.solve(src, dst, detect=detect)
    assert solution.detect == detect
    # Snooping drops the blunder alone; the 2-sigma rule, which marks the
    # largest residual beyond twice their spread on every pass, may take more.
    assert solution.dropped[5] and not solution.used[5]
    if detect == "snooping":
        assert solution.dropped.tolist() == [i == 5 for i in range(12)]
    assert not np.isnan(solution.residuals[5]).any()
    kept = solution.used
    values, *_ = numpy_plane(src[kept], dst[kept])
    np.testing.assert_allclose(solution.parameters.parameters[2:], values[2:], rtol=1e-6)


@pytest.mark.parametrize("bad, message", [
    (lambda: qageocvt.PlaneParameters.solve([[0.0, 0.0]], [[1.0, 1.0]]), "plane parameters"),
    (lambda: qageocvt.PlaneParameters.solve(np.zeros((3, 3)), np.zeros((3, 3))), r"\(n, 2\)"),
    (lambda: qageocvt.PlaneParameters.solve([[0.0, 0]], [[0.0, 0], [1, 1]]), "same"),
    (lambda: qageocvt.PlaneParameters.solve([[0.0, 0]] * 3, [[0.0, 0]] * 3, detect="3sigma"),
     "detect"),
    (lambda: qageocvt.PlaneParameters(dx=math.nan), "finite"),
    (lambda: qageocvt.HeightSurface.solve([[0.0, 0]], [1.0], [0.0], crs=32650), "surface"),
    (lambda: qageocvt.HeightSurface.solve([[0.0, 0]], [1.0, 2.0], [0.0], crs=32650),
     r"\(1,\)"),
    (lambda: qageocvt.HeightSurface.solve([[0.0, 0]] * 4, [1.0] * 4, [0.0] * 4, crs=32650,
                                          surface="cubic"), "plane' or 'quadratic"),
])
def test_refusals(bad, message):
    with pytest.raises(qageocvt.Error, match=message):
        bad()


def surface_network(count, seed, quadratic=False):
    """UTM points over 30 km with h - H a known surface plus 5 mm of noise."""
    rng = np.random.default_rng(seed)
    xy = np.column_stack([430000 + rng.random(count) * 30000,
                          4410000 + rng.random(count) * 30000])
    e, n = (xy - xy.mean(axis=0)).T
    anomaly = -9.5 + 2e-5 * e - 3e-5 * n + (4e-10 * e * e - 1e-10 * e * n if quadratic else 0)
    local = 40 + rng.random(count) * 300
    return xy, local + anomaly + rng.normal(0, 0.005, count), local


@pytest.mark.parametrize("kind, terms", [("plane", 3), ("quadratic", 6)])
def test_surface_solve_agrees_with_numpy(utm50, kind, terms):
    xy, h, local = surface_network(15, seed=11, quadratic=kind == "quadratic")
    solution = qageocvt.HeightSurface.solve(xy, h, local, crs=utm50, surface=kind)
    e, n = (xy - xy.mean(axis=0)).T
    design = np.column_stack([np.ones_like(e), e, n, e * e, e * n, n * n])[:, :terms]
    observed = h - local
    unknowns, *_ = np.linalg.lstsq(design, observed, rcond=None)
    residuals = design @ unknowns - observed
    sigma0 = math.sqrt(residuals @ residuals / (len(e) - terms))
    cofactors = np.linalg.inv(design.T @ design)
    std = sigma0 * np.sqrt(np.diag(cofactors))
    surface = solution.parameters
    assert surface.kind == kind and len(surface.coefficients) == terms
    np.testing.assert_allclose(surface.centre, xy.mean(axis=0), rtol=1e-12)
    for i, (g, w, s) in enumerate(zip(surface.coefficients, unknowns, std)):
        assert abs(g - w) <= 1e-6 * max(abs(w), s), f"term {i}: {g} != NumPy {w}"
    np.testing.assert_allclose(solution.standard_deviations, std, rtol=1e-6)
    assert solution.sigma0 == pytest.approx(sigma0, rel=1e-6)
    assert solution.redundancy == len(e) - terms
    np.testing.assert_allclose(solution.residuals[:, 0], residuals, rtol=0, atol=1e-9)
    np.testing.assert_allclose(surface.anomaly(xy[:, 0], xy[:, 1]), design @ unknowns,
                               rtol=0, atol=1e-9)
    assert isinstance(surface.anomaly(float(xy[0, 0]), float(xy[0, 1])), float)
    assert surface.solved_in[1] == utm50


def test_files_and_pickles_round_trip(utm50, examples, tmp_path):
    gk = qageocvt.CoordinateSystem.load(examples / "beijing54-gk20.gcd")
    plane = qageocvt.PlaneParameters.solve(*plane_network(6, 0.01, seed=2), source=gk,
                                           destination=utm50)
    surface = qageocvt.HeightSurface.solve(*surface_network(8, seed=4), crs=utm50)
    for solution, path in ((plane, tmp_path / "plane.gcd"), (surface, tmp_path / "surface.gcd")):
        parameters = solution.parameters
        parameters.save(path)
        loaded = type(parameters).load(path)
        # The file keeps 16 significant digits ("%.15e"), the record whole.
        if isinstance(parameters, qageocvt.PlaneParameters):
            np.testing.assert_allclose(loaded.parameters, parameters.parameters, rtol=1e-15)
            assert loaded.solved_between[1:4:2] == parameters.solved_between[1:4:2]
        else:
            np.testing.assert_allclose(loaded.coefficients, parameters.coefficients, rtol=1e-15)
            assert loaded.solved_in[1] == parameters.solved_in[1]
        assert pickle.loads(pickle.dumps(parameters)) == parameters
        back = pickle.loads(pickle.dumps(solution))
        assert type(back) is type(solution) and back.parameters == parameters
        for name in ("residuals", "used", "dropped", "unusable", "standard_deviations",
                     "correlations"):
            np.testing.assert_array_equal(getattr(back, name), getattr(solution, name))
        assert (back.sigma0, back.redundancy, back.condition, back.detect) == \
            (solution.sigma0, solution.redundancy, solution.condition, solution.detect)
    assert plane.parameters != qageocvt.PlaneParameters()
    with pytest.raises(qageocvt.Error, match="Plane4Inf"):
        qageocvt.PlaneParameters.load(tmp_path / "surface.gcd")
    with pytest.raises(qageocvt.Error, match="HeightFitInf"):
        qageocvt.HeightSurface.load(tmp_path / "plane.gcd")


def test_plane_step_in_a_transformer(utm50, examples):
    gk = qageocvt.CoordinateSystem.load(examples / "beijing54-gk20.gcd")
    plane = qageocvt.PlaneParameters(*TRUE_PLANE)
    with pytest.raises(qageocvt.Error, match="does not record"):
        qageocvt.Transformer(gk, utm50, plane=plane)
    src, dst = plane_network(5, 0.0, seed=9)
    solved = qageocvt.PlaneParameters.solve(src, dst, source=gk, destination=utm50).parameters
    forward = qageocvt.Transformer(gk, utm50, plane=solved)
    x, y, z = forward.transform(src[:, 0], src[:, 1], np.full(5, 12.5))
    np.testing.assert_allclose(np.column_stack([x, y]), dst, rtol=0, atol=1e-6)
    assert (z == 12.5).all()
    backward = pickle.loads(pickle.dumps(qageocvt.Transformer(utm50, gk, plane=solved)))
    x, y = backward.transform(x, y)
    np.testing.assert_allclose(np.column_stack([x, y]), src, rtol=0, atol=1e-6)
    with pytest.raises(qageocvt.Error, match="alone"):
        qageocvt.Transformer(gk, utm50, plane=solved,
                             par7=examples / "beijing54-to-wgs84.par7.gcd")


def test_surface_step_both_ways(utm50, geodetic):
    xy, h, local = surface_network(10, seed=5)
    surface = qageocvt.HeightSurface.solve(xy, h, local, crs=utm50).parameters
    e, n = xy[:, 0], xy[:, 1]
    anomaly = surface.anomaly(e, n)
    # To the fitted system: ellipsoidal heights become local.
    to_local = qageocvt.Transformer(geodetic, utm50, height_fit=surface)
    lon, lat, _ = qageocvt.Transformer(utm50, geodetic).transform(e, n, h)
    _, _, got = to_local.transform(lon, lat, h)
    np.testing.assert_allclose(got, h - anomaly, rtol=0, atol=1e-6)
    # From it: local heights become ellipsoidal, before the chain.
    to_ellipsoidal = qageocvt.Transformer(utm50, geodetic, height_fit=surface)
    back_lon, back_lat, back_h = to_ellipsoidal.transform(e, n, got)
    np.testing.assert_allclose(back_h, h, rtol=0, atol=1e-6)
    np.testing.assert_allclose(back_lon, lon, rtol=0, atol=1e-10)
    # Within the fitted system the file's own way, or the other way when asked.
    same = qageocvt.Transformer(utm50, utm50, height_fit=surface)
    np.testing.assert_allclose(same.transform(e, n, h)[2], h - anomaly, rtol=0, atol=1e-9)
    asked = pickle.loads(pickle.dumps(
        qageocvt.Transformer(utm50, utm50, height_fit=surface, height="ellipsoidal")))
    np.testing.assert_allclose(asked.transform(e, n, local)[2], local + anomaly, rtol=0,
                               atol=1e-9)
    with pytest.raises(qageocvt.Error, match="another system"):
        qageocvt.Transformer(utm50, geodetic, height_fit=surface, height="local")
    with pytest.raises(qageocvt.Error, match="another system"):
        qageocvt.Transformer(geodetic, geodetic, height_fit=surface)
