#!/usr/bin/env bash
# check-install.sh BUILD_DIR HOST_SOURCE_DIR CXX [EXTRA_FLAGS]
set -euo pipefail
build=$1 host=$2 cxx=$3 flags=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null

echo "--- find_package"
cmake -S "$host" -B "$work/host" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$work/host" >/dev/null
LD_LIBRARY_PATH="$work/prefix/lib" "$work/host/host"

echo "--- pkg-config"
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig:$work/prefix/lib/x86_64-linux-gnu/pkgconfig"
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++17 $flags "$host/host.cpp" -o "$work/host-pc" $(pkg-config --cflags --libs qageocvt64)
libdir=$(pkg-config --variable=libdir qageocvt64)
LD_LIBRARY_PATH="$libdir" "$work/host-pc"
