"""Pickling by value, the pandas helper and the Dask collections."""

import pickle

import numpy as np
import pandas as pd
import pytest

import qageocvt
import qageocvt.pandas


@pytest.fixture(scope="module")
def chain(examples):
    """Beijing54 Gauss-Kruger to UTM with seven parameters and local heights."""
    return qageocvt.Transformer(
        examples / "beijing54-gk20.gcd", examples / "wgs84-utm50n.gcd",
        par7=examples / "beijing54-to-wgs84.par7.gcd",
        geoid=examples / "height-grid.grd", height="local")


def sample(count: int, seed: int = 5):
    rng = np.random.default_rng(seed)
    return (415000 + rng.random(count) * 70000, 4397000 + rng.random(count) * 77000,
            100 + rng.random(count) * 400)


def test_pickled_objects_keep_their_values(examples):
    system = qageocvt.CoordinateSystem(0, "lambert", central_meridian=105.0,
                                       standard_parallels=(25.123, 47.0), false_northing=-10.0)
    back = pickle.loads(pickle.dumps(system))
    assert back == system
    assert system != qageocvt.CoordinateSystem() and system != "lambert" and system is not None
    assert back.parameters.standard_parallels == system.parameters.standard_parallels

    par7 = qageocvt.SevenParameters.load(examples / "beijing54-to-wgs84.par7.gcd")
    assert pickle.loads(pickle.dumps(par7)).parameters == par7.parameters
    assert pickle.loads(pickle.dumps(par7)) == par7 and par7 != qageocvt.SevenParameters()
    assert par7 != None  # noqa: E711 (comparison with another type)

    grid = qageocvt.HeightGrid.load(examples / "height-grid.grd")
    grid_back = pickle.loads(pickle.dumps(grid))
    assert (grid_back.origin, grid_back.spacing) == (grid.origin, grid.spacing)
    np.testing.assert_array_equal(grid_back.values, grid.values)


def test_pickled_transformer_converts_identically(chain):
    x, y, z = sample(500)
    back = pickle.loads(pickle.dumps(chain))
    assert repr(back) == repr(chain)
    assert back.has_datum_step and back.has_height_step
    for a, b in zip(chain.transform(x, y, z, status=True), back.transform(x, y, z, status=True)):
        np.testing.assert_array_equal(a, b)


def frame(count: int) -> pd.DataFrame:
    x, y, z = sample(count)
    return pd.DataFrame({"id": np.arange(count), "x": x, "y": y, "z": z.astype(np.float32)})


def test_pandas_helper_converts_named_columns(chain):
    given = frame(300)
    keep = given.copy()
    out = qageocvt.pandas.transform(given, chain)
    pd.testing.assert_frame_equal(given, keep)  # the input is not changed
    x, y, z = chain.transform(given["x"].to_numpy(), given["y"].to_numpy(), given["z"].to_numpy())
    np.testing.assert_array_equal(out["x"], x)
    np.testing.assert_array_equal(out["y"], y)
    np.testing.assert_array_equal(out["z"], z)
    assert out["z"].dtype == np.float64
    np.testing.assert_array_equal(out["id"], given["id"])
    renamed = given.rename(columns={"x": "e", "y": "n"})
    two = qageocvt.pandas.transform(renamed, chain, columns=("e", "n"))
    # Without heights the chain takes height 0.
    np.testing.assert_array_equal(two["e"], chain.transform(renamed["e"].to_numpy(),
                                                            renamed["n"].to_numpy())[0])
    with pytest.raises(ValueError, match="two"):
        qageocvt.pandas.transform(given, chain, columns=("x",))


@pytest.mark.parametrize("scheduler", ["synchronous", "threads"])
def test_dask_dataframe_equals_single_process(chain, scheduler):
    dd = pytest.importorskip("dask.dataframe")
    import dask
    import qageocvt.dask

    given = frame(4000)
    expected = qageocvt.pandas.transform(given, chain)
    lazy = qageocvt.dask.transform(dd.from_pandas(given, npartitions=5), chain)
    with dask.config.set(scheduler=scheduler, num_workers=2):
        got = lazy.compute()
    pd.testing.assert_frame_equal(got, expected, check_exact=True)


def test_dask_array_equals_single_process(chain):
    da = pytest.importorskip("dask.array")
    import qageocvt.dask

    rows = np.column_stack(sample(3000))
    expected = np.column_stack(chain.transform(rows[:, 0], rows[:, 1], rows[:, 2]))
    lazy = qageocvt.dask.transform(da.from_array(rows, chunks=(700, 2)), chain)
    got = lazy.compute(scheduler="synchronous")
    assert got.dtype == np.float64 and got.shape == (3000, 3)
    np.testing.assert_array_equal(got, expected)
    with pytest.raises(ValueError, match=r"\(n, 2\) or \(n, 3\)"):
        qageocvt.dask.transform(da.zeros((10, 4)), chain)
    with pytest.raises(TypeError):
        qageocvt.dask.transform(rows, chain)
