"""Shared fixtures: the example files, geocvt, and systems used throughout."""

import os
import pathlib
import shutil
import subprocess

import pytest

import qageocvt

EXAMPLES = pathlib.Path(
    os.environ.get(
        "QAGEOCVT_EXAMPLES", pathlib.Path(__file__).resolve().parents[2] / "examples"
    )
)


@pytest.fixture(scope="session")
def examples() -> pathlib.Path:
    return EXAMPLES


@pytest.fixture(scope="session")
def geocvt():
    """Runs the geocvt tool and returns its standard output (skips without it)."""
    tool = os.environ.get("QAGEOCVT_GEOCVT") or shutil.which("geocvt")
    if not tool:
        pytest.skip("geocvt is not built (QAGEOCVT_GEOCVT unset)")

    def run(*args: str) -> str:
        done = subprocess.run([tool, *args], capture_output=True, text=True, check=False)
        assert done.returncode == 0, f"geocvt {' '.join(args)} failed: {done.stderr}"
        return done.stdout

    return run


@pytest.fixture(scope="session")
def geodetic() -> qageocvt.CoordinateSystem:
    return qageocvt.CoordinateSystem.load(EXAMPLES / "wgs84-geodetic.gcd")


@pytest.fixture(scope="session")
def utm50() -> qageocvt.CoordinateSystem:
    return qageocvt.CoordinateSystem.load(EXAMPLES / "wgs84-utm50n.gcd")


def read_points(path: pathlib.Path):
    """ID x y z lines of a point file (comments skipped) as (ids, rows)."""
    ids, rows = [], []
    for line in path.read_text().splitlines():
        fields = line.split("#")[0].split()
        if len(fields) >= 4:
            ids.append(fields[0])
            rows.append([float(v) for v in fields[1:4]])
    return ids, rows
