#!/bin/sh
# Installs the python component of the build into a fresh prefix and imports the
# package from there, outside the source and build trees.
# Usage: check-install.sh BUILD_DIR PYTHON RELATIVE_PACKAGE_DIR
set -eu
build=$1 python=$2 dir=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --component python >/dev/null
cd "$prefix"
PYTHONPATH="$prefix/$dir" "$python" -c "
import sys, qageocvt, qageocvt.dask, qageocvt.pandas
assert qageocvt.__file__.startswith('$prefix/$dir/qageocvt/'), qageocvt.__file__
for name in ('__init__.py', '_qageocvt.pyi', 'py.typed', 'dask.py', 'pandas.py'):
    open('$prefix/$dir/qageocvt/' + name).close()
e, n = qageocvt.Transformer(qageocvt.CoordinateSystem(), qageocvt.CoordinateSystem(
    'WGS84', 'utm', central_meridian=117, false_easting=500000)).transform(117.0, 0.0)
assert (e, n) == (500000.0, 0.0), (e, n)
"
