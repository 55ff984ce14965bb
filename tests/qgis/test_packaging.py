"""The plugin as QGIS users get it: qgis_process lists the provider's algorithms once
the plugin is installed in a profile and enabled, and the zip holds the plugin."""

import configparser
import os
import re
import shutil
import subprocess
import sys
import zipfile

import pytest

from conftest import PLUGINS, ROOT

ALGORITHMS = ("qageocvt:solvesevenparameters", "qageocvt:solveplaneparameters",
              "qageocvt:fitheightsurface", "qageocvt:buildheightgrid",
              "qageocvt:transformlayer", "qageocvt:transformtable")


def qgis_process():
    # Debian 12's qgis_process wrapper passes an option (--noversioncheck) that the
    # program refuses; the program itself is qgis_process.bin there.
    for name in ("qgis_process.bin", "qgis_process"):
        if shutil.which(name):
            return name
    pytest.skip("qgis_process is not installed (Debian package qgis)")


def test_qgis_process_lists_the_provider(tmp_path):
    plugins = tmp_path / "profiles" / "default" / "python" / "plugins"
    plugins.mkdir(parents=True)
    shutil.copytree(PLUGINS / "qageocvt_processing", plugins / "qageocvt_processing")
    environment = dict(os.environ, QGIS_CUSTOM_CONFIG_PATH=str(tmp_path),
                       QT_QPA_PLATFORM="offscreen")

    def run(*args):
        done = subprocess.run([qgis_process(), *args], env=environment, capture_output=True,
                              text=True, check=False, timeout=300)
        assert done.returncode == 0, done.stderr
        return done.stdout

    run("plugins", "enable", "qageocvt_processing")
    listed = run("list")
    assert "QaGeoCvt64" in listed
    for algorithm in ALGORITHMS:
        assert algorithm in listed, listed


def test_metadata_and_zip(tmp_path):
    metadata = configparser.ConfigParser()
    metadata.read(PLUGINS / "qageocvt_processing" / "metadata.txt", encoding="utf-8")
    general = metadata["general"]
    project = re.search(r"project\(QaGeoCvt64 VERSION (\S+)", (ROOT / "CMakeLists.txt").read_text())
    assert general["version"] == project.group(1), "metadata.txt's version is the library's"
    assert general["hasProcessingProvider"] == "yes"
    assert (PLUGINS / "qageocvt_processing" / general["icon"]).is_file()
    output = tmp_path / "plugin.zip"
    subprocess.run([str(ROOT / "scripts" / "make-qgis-plugin-zip"), str(output)], check=True,
                   capture_output=True)
    names = zipfile.ZipFile(output).namelist()
    assert "qageocvt_processing/metadata.txt" in names
    assert "qageocvt_processing/__init__.py" in names
    assert "qageocvt_processing/algorithms/transform_layer.py" in names
    assert not [n for n in names if "__pycache__" in n or not n.startswith("qageocvt_processing/")]
    assert list(tmp_path.iterdir()) == [output], "no temporary file left"


def test_the_plugin_finds_what_cmake_install_put_under_a_prefix(tmp_path):
    build = os.environ.get("QAGEOCVT_BUILD_DIR")
    if not build:
        pytest.skip("QAGEOCVT_BUILD_DIR unset (the build tree to install from)")
    prefix = tmp_path / "prefix"
    subprocess.run(["cmake", "--install", build, "--prefix", str(prefix)], check=True,
                   capture_output=True)
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("PYTHONPATH", "QAGEOCVT_GEOCVT")}
    environment["QAGEOCVT_PREFIX"] = str(prefix)
    script = ("import sys; sys.path.insert(0, sys.argv[1]);"
              "from qageocvt_processing.library import qageocvt, geocvt_tool;"
              "print(qageocvt().__file__); print(geocvt_tool())")
    done = subprocess.run([sys.executable, "-c", script, str(PLUGINS)], env=environment,
                          cwd=tmp_path, capture_output=True, text=True, check=False)
    assert done.returncode == 0, done.stderr
    module, tool = done.stdout.splitlines()
    assert module.startswith(str(prefix / "lib")) and module.endswith("qageocvt/__init__.py")
    assert tool == str(prefix / "bin" / "geocvt")
