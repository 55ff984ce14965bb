"""The Dask paths on a real cluster: a LocalCluster of two worker processes, to
which the transformer travels pickled by value."""

import os
import signal
import time

import numpy as np
import pandas as pd
import pytest

import qageocvt
import qageocvt.pandas

distributed = pytest.importorskip("distributed")
dd = pytest.importorskip("dask.dataframe")
import qageocvt.dask  # noqa: E402 (after the skips)


@pytest.fixture(scope="module")
def chain(examples):
    """Beijing54 Gauss-Kruger to UTM with seven parameters and local heights."""
    return qageocvt.Transformer(
        examples / "beijing54-gk20.gcd", examples / "wgs84-utm50n.gcd",
        par7=examples / "beijing54-to-wgs84.par7.gcd",
        geoid=examples / "height-grid.grd", height="local")


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None, silence_logs=50)
    with distributed.Client(cluster) as connected:
        yield connected
    cluster.close()


PARTITION = 500_000


def partition(index: int) -> pd.DataFrame:
    """Partition index of the test data, made where it is needed (no data is
    shipped to the workers)."""
    rng = np.random.default_rng(index)
    return pd.DataFrame({"id": np.arange(index * PARTITION, (index + 1) * PARTITION),
                         "x": 415000 + rng.random(PARTITION) * 70000,
                         "y": 4397000 + rng.random(PARTITION) * 77000,
                         "z": 100 + rng.random(PARTITION) * 400})


def points(partitions: int):
    """The data as a Dask DataFrame made on the workers, and the same in one frame."""
    # A lambda travels by value, so the workers need not import this module.
    lazy = dd.from_map(lambda i: partition(i), range(partitions),
                       meta=partition(0).iloc[:0], enforce_metadata=False)
    whole = pd.concat([partition(i) for i in range(partitions)], ignore_index=True)
    return lazy, whole


def test_ten_million_points_on_the_cluster_equal_one_process(chain, client):
    lazy, given = points(20)
    assert len(given) == 10_000_000
    expected = qageocvt.pandas.transform(given, chain)
    got = client.compute(qageocvt.dask.transform(lazy, chain)).result()
    pd.testing.assert_frame_equal(got.reset_index(drop=True), expected, check_exact=True)

    # Scattered once, the transformer (with its grid) is shared by every task.
    shared = client.scatter(chain, broadcast=True)
    rows = given[["x", "y", "z"]].to_numpy()[:1_000_000]
    da = pytest.importorskip("dask.array")
    got_rows = client.compute(qageocvt.dask.transform(da.from_array(rows, chunks=(250_000, 3)),
                                                      shared)).result()
    np.testing.assert_array_equal(got_rows, expected[["x", "y", "z"]].to_numpy()[:1_000_000])


def test_a_worker_killed_mid_run_still_gives_the_full_result(chain, client):
    lazy, given = points(16)
    expected = qageocvt.pandas.transform(given, chain)
    future = client.compute(qageocvt.dask.transform(lazy, chain))
    # Wait until a worker is busy with a partition, then kill its process: the
    # cluster runs the lost tasks again on the worker that remains or restarts.
    deadline = time.monotonic() + 60
    busy = {}
    while not busy and not future.done() and time.monotonic() < deadline:
        busy = {worker: tasks for worker, tasks in client.processing().items() if tasks}
        time.sleep(0.005)
    if busy:
        victim = next(iter(busy))
        pid = client.run(os.getpid, workers=[victim])[victim]
        os.kill(pid, signal.SIGKILL)
    got = future.result(timeout=300)
    pd.testing.assert_frame_equal(got.reset_index(drop=True), expected, check_exact=True)
    assert busy, "the run ended before a worker could be killed"
