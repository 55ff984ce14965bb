#!/usr/bin/python3
"""qageocvt.dask.transform on a LocalCluster of 1 and of 2 worker processes.

Run by hand (not in CI) on the package in the build tree:

    PYTHONPATH=build/default/python /usr/bin/python3 bench/dask_transform.py [points] [partitions]

20,000,000 points (default) in 40 partitions of a Dask DataFrame (id, x, y, z),
converted from Beijing54 Gauss-Kruger through seven parameters to UTM 50N. Each
cluster (processes, one thread per worker) runs three phases, each timed on its own:

- make: the partitions are generated on the workers and persisted there;
- convert: qageocvt.dask.transform on the persisted frame, persisted again; the
  task stream gives each partition task's compute time (the pandas helper:
  copying the frame, the transform call, the new columns), and
  outside = wall - sum(compute) / workers is what the cluster spends besides
  converting (scheduling, sending the pickled transformer, waiting);
- gather: the converted frame fetched into the client (transfer and concatenation).

The conversion is repeated RUNS times and the best wall time is reported with its
task-stream figures; the same partition function in this process, on one
partition, gives the single-core reference.
"""

import pathlib
import sys
import time

import numpy as np
import pandas as pd

import dask.dataframe as dd
import distributed

import qageocvt
import qageocvt.dask
import qageocvt.pandas

EXAMPLES = pathlib.Path(__file__).resolve().parents[1] / "examples"
RUNS = 3


def make_partition(index: int, size: int) -> pd.DataFrame:
    """Partition index of the points, made on the worker that needs it."""
    rng = np.random.default_rng(index)
    return pd.DataFrame({"id": np.arange(index * size, (index + 1) * size),
                         "x": 415000 + rng.random(size) * 70000,
                         "y": 4397000 + rng.random(size) * 77000,
                         "z": 100 + rng.random(size) * 400})


def compute_seconds(stream, name: str) -> tuple[float, int]:
    """Summed compute time of the tasks of the collection name, and their count."""
    total, count = 0.0, 0
    for task in stream:
        if name not in str(task["key"]):  # keys arrive as "('name', index)"
            continue
        for step in task["startstops"]:
            if step["action"] == "compute":
                total += step["stop"] - step["start"]
                count += 1
    return total, count


def run_cluster(workers: int, points: int, partitions: int, transformer) -> dict:
    size = points // partitions
    cluster = distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                       dashboard_address=None, silence_logs=50,
                                       memory_limit="8GB")
    figures = {}
    with distributed.Client(cluster) as client:
        start = time.perf_counter()
        lazy = dd.from_map(lambda i: make_partition(i, size), range(partitions),
                           meta=make_partition(0, 1).iloc[:0], enforce_metadata=False)
        data = lazy.persist()
        distributed.wait(data)
        figures["make"] = time.perf_counter() - start

        best = None
        for _ in range(RUNS):
            with distributed.get_task_stream(client) as stream:
                start = time.perf_counter()
                out = qageocvt.dask.transform(data, transformer, columns=("x", "y", "z"))
                out = out.persist()
                distributed.wait(out)
                wall = time.perf_counter() - start
            inside, tasks = compute_seconds(stream.data, out._name)
            if best is None or wall < best[0]:
                best = (wall, inside, tasks, out)
            else:
                del out
        wall, inside, tasks, out = best
        figures.update(convert=wall, inside=inside, tasks=tasks,
                       outside=wall - inside / workers)

        start = time.perf_counter()
        frame = out.compute()
        figures["gather"] = time.perf_counter() - start
        figures["failed"] = int((~np.isfinite(frame["x"].to_numpy())).sum())
        figures["rows"] = len(frame)
        del frame, out, data
    cluster.close()
    return figures


def main() -> None:
    points = int(float(sys.argv[1])) if len(sys.argv) > 1 else 20_000_000
    partitions = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    transformer = qageocvt.Transformer(EXAMPLES / "beijing54-gk20.gcd",
                                       EXAMPLES / "wgs84-utm50n.gcd",
                                       par7=EXAMPLES / "beijing54-to-wgs84.par7.gcd")
    one = make_partition(0, points // partitions)
    reference = float("inf")
    for _ in range(RUNS):
        start = time.perf_counter()
        qageocvt.pandas.transform(one, transformer)
        reference = min(reference, time.perf_counter() - start)

    print(f"{points} points in {partitions} partitions, Beijing54 GK -> 7 par -> UTM 50N, "
          f"convert best of {RUNS}")
    print(f"one partition in this process: {reference:.3f} s, "
          f"so {reference * partitions:.2f} s of conversion for all points on one core")
    print(f"{'workers':>7s} {'make':>6s} {'convert':>8s} {'in tasks':>9s} {'tasks':>5s} "
          f"{'outside':>8s} {'gather':>7s}")
    for workers in (1, 2):
        f = run_cluster(workers, points, partitions, transformer)
        assert f["rows"] == points and f["failed"] == 0, f
        print(f"{workers:7d} {f['make']:6.2f} {f['convert']:8.2f} {f['inside']:9.2f} "
              f"{f['tasks']:5d} {f['outside']:8.2f} {f['gather']:7.2f}")
    print("seconds; outside = convert - in tasks / workers")


if __name__ == "__main__":
    main()
