"""HeightGrid: construction, GeoID files, the grid built from control points."""

import subprocess
import sys

import numpy as np
import pytest

import qageocvt


def small_grid() -> qageocvt.HeightGrid:
    values = np.arange(12, dtype=np.float32).reshape(3, 4) + 10.5
    return qageocvt.HeightGrid((114.0, 37.5), (0.25, 0.5), values)


def test_geometry_and_values_read_back():
    grid = small_grid()
    assert grid.origin == (114.0, 37.5)
    assert grid.spacing == (0.25, 0.5)
    assert grid.shape == (3, 4)
    assert grid.values.dtype == np.float32
    np.testing.assert_array_equal(grid.values, np.arange(12).reshape(3, 4) + 10.5)
    assert repr(grid) == "HeightGrid(origin=(114.0, 37.5), spacing=(0.25, 0.5), shape=(3, 4))"


def test_origin_near_zero_keeps_degrees():
    # The library reads an origin within (-pi, pi) x (-pi/2, pi/2) as radians.
    grid = qageocvt.HeightGrid((1.0, 0.5), (0.25, 0.25), np.ones((2, 2)))
    assert grid.origin == pytest.approx((1.0, 0.5), rel=1e-15)
    assert grid.spacing == pytest.approx((0.25, 0.25), rel=1e-15)


def test_file_round_trip(tmp_path, examples):
    grid = qageocvt.HeightGrid.load(examples / "height-grid.grd")
    assert grid.path == str(examples / "height-grid.grd")
    rows, cols = grid.shape
    assert rows * cols > 0
    path = tmp_path / "copy.grd"
    grid.save(path)
    back = qageocvt.HeightGrid.load(path)
    assert (back.origin, back.spacing) == (grid.origin, grid.spacing)
    np.testing.assert_array_equal(back.values, grid.values)
    small = small_grid()
    small.save(path)
    np.testing.assert_array_equal(qageocvt.HeightGrid.load(path).values, small.values)


def test_errors_are_exceptions(examples):
    with pytest.raises(qageocvt.Error, match="holds no complete grid"):
        qageocvt.HeightGrid.load(examples / "points-wgs84.txt")
    with pytest.raises(qageocvt.Error, match="shape"):
        qageocvt.HeightGrid((114.0, 37.5), (0.1, 0.1), np.ones(5))
    with pytest.raises(qageocvt.Error, match="spacing"):
        qageocvt.HeightGrid((114.0, 37.5), (0.0, 0.1), np.ones((2, 2)))


def height_points(examples) -> np.ndarray:
    rows = [line.split()[1:5] for line in (examples / "height-points-wgs84.txt").read_text().splitlines()
            if line.strip() and not line.startswith("#")]
    return np.array(rows, dtype=float)


def test_build_agrees_with_geocvt(tmp_path, examples, geocvt):
    # The library fills the nodes outside the points' hull with their mean, as
    # geocvt does with --fill-mean.
    out = tmp_path / "cli.grd"
    geocvt("grid", "build", "--crs", str(examples / "wgs84-geodetic.gcd"), "-i",
           str(examples / "height-points-wgs84.txt"), "--spacing", "0.05", "--fill-mean", "-o",
           str(out))
    cli = qageocvt.HeightGrid.load(out)
    grid, residuals = qageocvt.HeightGrid.build(height_points(examples), 0.05, residuals=True)
    assert (grid.origin, grid.spacing, grid.shape) == (cli.origin, cli.spacing, cli.shape)
    np.testing.assert_array_equal(grid.values, cli.values)
    assert residuals.shape == (len(height_points(examples)),)
    assert np.isfinite(residuals).all()


def test_default_spacing_and_gtx_agree_with_geocvt(tmp_path, examples, geocvt):
    # Without a spacing both take a thirtieth of the points' smaller extent; the
    # GTX of the built grid is geocvt grid export's of the same grid, byte for byte.
    cli_grid, cli_gtx, gtx = tmp_path / "cli.grd", tmp_path / "cli.gtx", tmp_path / "py.gtx"
    geocvt("grid", "build", "--crs", str(examples / "wgs84-geodetic.gcd"), "-i",
           str(examples / "height-points-wgs84.txt"), "--fill-mean", "-o", str(cli_grid))
    geocvt("grid", "export", str(cli_grid), "-o", str(cli_gtx))
    grid = qageocvt.HeightGrid.build(height_points(examples))
    cli = qageocvt.HeightGrid.load(cli_grid)
    assert (grid.origin, grid.spacing, grid.shape) == (cli.origin, cli.spacing, cli.shape)
    grid.save_gtx(gtx)
    assert gtx.read_bytes() == cli_gtx.read_bytes()
    with pytest.raises(qageocvt.Error, match="cannot write"):
        grid.save_gtx(tmp_path / "no-such-dir" / "g.gtx")


def test_build_in_another_system_and_refusals(examples):
    points = height_points(examples)
    utm = qageocvt.CoordinateSystem.load(examples / "wgs84-utm50n.gcd")
    to_utm = qageocvt.Transformer(qageocvt.CoordinateSystem(), utm)
    e, n = to_utm.transform(points[:, 0], points[:, 1])
    in_utm = qageocvt.HeightGrid.build(np.column_stack([e, n, points[:, 2:]]), 5000.0, system=utm)
    assert in_utm.shape[0] > 1 and in_utm.shape[1] > 1
    with pytest.raises(qageocvt.Error, match="Points less 3"):
        qageocvt.HeightGrid.build(points[:2], 0.05)
    with pytest.raises(qageocvt.Error, match="three distinct positions"):
        qageocvt.HeightGrid.build(np.array([[114.0, 38.0, 1.0, 0.0]] * 4), 0.05)
    with pytest.raises(ValueError, match="spacing"):
        qageocvt.HeightGrid.build(points, -1.0)
    with pytest.raises(ValueError, match=r"shape \(n, 4\)"):
        qageocvt.HeightGrid.build(points[:, :3], 0.05)


def test_running_out_of_memory_is_a_memory_error():
    # Broadcast views that would take terabytes once copied into float arrays.
    huge = 2**40
    for name, call in [
            ("HeightGrid", lambda: qageocvt.HeightGrid(
                (0.0, 0.0), (1.0, 1.0), np.broadcast_to(np.float64(1.0), (huge, 4)))),
            ("HeightGrid.build", lambda: qageocvt.HeightGrid.build(
                np.broadcast_to(np.float32(1.0), (huge, 4)), 0.1)),
            ("SevenParameters.solve", lambda: qageocvt.SevenParameters.solve(
                np.broadcast_to(np.float32(1.0), (huge, 3)),
                np.broadcast_to(np.float32(1.0), (huge, 3))))]:
        with pytest.raises(MemoryError):
            call()
        assert name


def test_a_grid_without_memory_for_its_values_is_a_memory_error(examples):
    # hand: the example's 4.2 x 3.7 degrees every 0.0002 degree, about 21000 x
    # 18500 nodes (1.5 GB of values), built in an address space of 600 MB.
    script = f"""
import resource, numpy as np, qageocvt
rows = [line.split()[1:5] for line in open({str(examples / "height-points-wgs84.txt")!r})
        if line.strip() and not line.startswith("#")]
points = np.array(rows, dtype=float)
resource.setrlimit(resource.RLIMIT_AS, (600 << 20, 600 << 20))
try:
    qageocvt.HeightGrid.build(points, 0.0002)
except MemoryError as error:
    print("MemoryError:", error)
"""
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          check=False)
    assert done.stdout.startswith("MemoryError: not enough memory for the grid's"), done.stderr
