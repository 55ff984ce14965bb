#!/usr/bin/python3
"""qageocvt.Transformer beside pyproj's Transformer on the same NumPy arrays.

Run by hand (not in CI) on the package in the build tree:

    PYTHONPATH=build/default/python /usr/bin/python3 bench/python_transform.py [points]

Two chains: WGS84 longitude/latitude to UTM zone 50N, and the same through
geocentric coordinates and a seven-parameter step (pyproj as a pipeline cart ->
helmert -> inverse cart -> utm). The step takes the example Beijing 1954 ->
WGS84 values (without the record of their systems, which are not these),
applied with the forward formula on both sides (qageocvt's
DatumDirection.destination_to_source, PROJ's forward helmert), so that the two
agree to the UTM series' 1.5e-6 m. They must not be the identity: PROJ drops an identity helmert and
then the cart / inverse cart pair around it, and would time UTM alone.

Each is timed with 1 and 2 Python threads, each thread converting its share of
the points; the median of five runs is reported, as wall time and as the CPU
time of the process (all threads), which is what to compare on a machine that
other work shares; the last column is qageocvt's CPU time per point, to set
beside batch_bench's figures for the C++ call alone.

Two kinds of rows: "fresh" returns new arrays on both sides; "given" writes
into arrays the caller keeps from run to run (qageocvt's out=, pyproj's
inplace=True on a copy of the input made before the clock starts), so that
neither side pays for the first touch of new pages.
"""

import math
import statistics
import pathlib
import sys
import threading
import time

import numpy as np
import pyproj

import qageocvt

EXAMPLES = pathlib.Path(__file__).resolve().parents[1] / "examples"
RUNS = 5

ARC_SECONDS_PER_RADIAN = 180 / math.pi * 3600


def chain_pipeline(par7: qageocvt.SevenParameters) -> str:
    """PROJ's pipeline for the chain, with qageocvt's parameters in PROJ's units."""
    return ("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad "
            "+step +proj=cart +ellps=WGS84 "
            f"+step +proj=helmert +x={par7.dx!r} +y={par7.dy!r} +z={par7.dz!r} "
            f"+rx={par7.rx * ARC_SECONDS_PER_RADIAN!r} +ry={par7.ry * ARC_SECONDS_PER_RADIAN!r} "
            f"+rz={par7.rz * ARC_SECONDS_PER_RADIAN!r} +s={par7.scale * 1e6!r} "
            "+convention=coordinate_frame "
            "+step +inv +proj=cart +ellps=WGS84 +step +proj=utm +zone=50 +ellps=WGS84")


def median_time(run_share, arrays, threads: int, prepare=None) -> tuple[float, float]:
    """Median wall and CPU times of RUNS runs, the arrays split between the threads;
    prepare(i, share), if given, runs before the clock starts and its result is
    what thread i converts."""
    shares = [[s[i] for s in (np.array_split(a, threads) for a in arrays)]
              for i in range(threads)]
    walls, cpus = [], []
    for _ in range(RUNS):
        work = [prepare(i, share) if prepare else share for i, share in enumerate(shares)]
        workers = [threading.Thread(target=run_share, args=(i, work[i])) for i in range(threads)]
        start, start_cpu = time.perf_counter(), time.process_time()
        for w in workers:
            w.start()
        for w in workers:
            w.join()
        walls.append(time.perf_counter() - start)
        cpus.append(time.process_time() - start_cpu)
    return statistics.median(walls), statistics.median(cpus)


def main() -> None:
    count = int(float(sys.argv[1])) if len(sys.argv) > 1 else 1_000_000
    rng = np.random.default_rng(1)
    lon = 114 + rng.random(count) * 6
    lat = 20 + rng.random(count) * 30
    h = rng.random(count) * 1000
    geodetic = qageocvt.CoordinateSystem.load(EXAMPLES / "wgs84-geodetic.gcd")
    utm = qageocvt.CoordinateSystem.load(EXAMPLES / "wgs84-utm50n.gcd")
    par7 = qageocvt.SevenParameters(
        *qageocvt.SevenParameters.load(EXAMPLES / "beijing54-to-wgs84.par7.gcd").parameters)
    cases = [
        ("WGS84 -> UTM 50N", qageocvt.Transformer(geodetic, utm),
         lambda: pyproj.Transformer.from_crs("EPSG:4326", "EPSG:32650", always_xy=True),
         (lon, lat)),
        ("geodetic -> geocentric -> 7 par -> UTM 50N",
         qageocvt.Transformer(geodetic, utm, par7=par7,
                              direction=qageocvt.DatumDirection.destination_to_source),
         lambda: pyproj.Transformer.from_pipeline(chain_pipeline(par7)), (lon, lat, h)),
    ]
    print(f"{count} points, median of {RUNS} runs, pyproj {pyproj.__version__} "
          f"(PROJ {pyproj.proj_version_str})")
    print(f"{'chain':44s} {'arrays':>6s} {'threads':>7s} {'wall: qageocvt':>14s} {'pyproj':>7s}"
          f" {'ratio':>6s} {'CPU: qageocvt':>13s} {'pyproj':>7s} {'ratio':>6s}"
          f" {'CPU ns/point':>12s}")
    for name, ours, make_theirs, arrays in cases:
        # Both agree before they are timed.
        a = ours.transform(*arrays)
        b = make_theirs().transform(*arrays)
        worst = max(float(np.abs(x - y).max()) for x, y in zip(a, b))
        for threads in (1, 2):
            theirs = [make_theirs() for _ in range(threads)]  # pyproj's are per thread
            outs = [[np.empty_like(c) for c in share]
                    for share in ([s[i] for s in (np.array_split(x, threads) for x in arrays)]
                                  for i in range(threads))]
            rows = {
                "fresh": (median_time(lambda i, share: ours.transform(*share), arrays, threads),
                          median_time(lambda i, share: theirs[i].transform(*share), arrays,
                                      threads)),
                "given": (median_time(lambda i, share: ours.transform(*share, out=outs[i]),
                                      arrays, threads),
                          median_time(lambda i, share: theirs[i].transform(*share, inplace=True),
                                      arrays, threads,
                                      prepare=lambda i, share: [
                                          np.copyto(o, c) or o for o, c in zip(outs[i], share)])),
            }
            for kind, (t_ours, t_theirs) in rows.items():
                print(f"{name:44s} {kind:>6s} {threads:7d} {t_ours[0]:14.3f} {t_theirs[0]:7.3f} "
                      f"{t_theirs[0] / t_ours[0]:6.2f} {t_ours[1]:13.3f} {t_theirs[1]:7.3f} "
                      f"{t_theirs[1] / t_ours[1]:6.2f} {t_ours[1] / count * 1e9:12.1f}")
        print(f"{'':44s} largest difference {worst:.2e} m")


if __name__ == "__main__":
    main()
