"""The module's version, and the kind of error each loader raises: the OSError
of a path that leads nowhere (FileNotFoundError), qageocvt.Error (a ValueError)
for a file or value the library refuses."""

import errno
import os

import pytest

import qageocvt

# Every way a file comes in: (name, how it is loaded, a file name of its kind).
LOADERS = [
    ("CoordinateSystem.load", lambda p, sys: qageocvt.CoordinateSystem.load(p), "s.gcd"),
    ("SevenParameters.load", lambda p, sys: qageocvt.SevenParameters.load(p), "p.par7"),
    ("HeightGrid.load", lambda p, sys: qageocvt.HeightGrid.load(p), "g.grd"),
    ("from_user_input", lambda p, sys: qageocvt.CoordinateSystem.from_user_input(p), "s.gcd"),
    ("from_user_input, a str", lambda p, sys: qageocvt.CoordinateSystem.from_user_input(str(p)),
     "s.prj"),
    ("Transformer src", lambda p, sys: qageocvt.Transformer(p, sys), "s.gcd"),
    ("Transformer dst, a str", lambda p, sys: qageocvt.Transformer(sys, str(p)), "s.gcd"),
    ("Transformer par7", lambda p, sys: qageocvt.Transformer(sys, sys, par7=p), "p.par7"),
    ("Transformer.from_crs geoid",
     lambda p, sys: qageocvt.Transformer.from_crs(sys, sys, geoid=str(p), height="local"),
     "g.grd"),
]


def test_the_version_is_the_projects():
    # CMakeLists.txt's project(... VERSION), as the test's environment passes it.
    assert qageocvt.__version__ == os.environ["QAGEOCVT_VERSION"]


@pytest.mark.parametrize("name,load,file", LOADERS, ids=[row[0] for row in LOADERS])
def test_a_missing_file_is_not_found(tmp_path, geodetic, name, load, file):
    path = tmp_path / "no-such-folder" / file
    with pytest.raises(FileNotFoundError) as raised:
        load(path, geodetic)
    assert raised.value.errno == errno.ENOENT, name
    assert raised.value.filename == str(path), name


@pytest.mark.parametrize("name,load,file", LOADERS, ids=[row[0] for row in LOADERS])
def test_a_refused_file_is_an_error_of_the_library(tmp_path, geodetic, name, load, file):
    path = tmp_path / file
    path.write_text("neither a parameter file nor a grid\n")
    with pytest.raises(qageocvt.Error) as raised:
        load(path, geodetic)
    assert isinstance(raised.value, ValueError), name
    assert str(path) in str(raised.value), f"{name}: {raised.value}"


def test_a_code_that_names_nothing_is_refused_not_missing(geodetic):
    # par7 takes "EPSG:NNNN" for a transformation of proj.db as well as a path.
    with pytest.raises(qageocvt.Error, match="EPSG:99999999"):
        qageocvt.Transformer(geodetic, geodetic, par7="EPSG:99999999")
