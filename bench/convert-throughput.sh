#!/usr/bin/env bash
# geocvt convert throughput on a 1,000,000-line file beside PROJ's cct on the
# same file. Run after building the default preset:
#   bench/convert-throughput.sh [LINES]
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-1000000}
geocvt=build/default/tools/geocvt/geocvt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$lines" 'BEGIN { srand(7); for (i = 0; i < n; i++)
  printf "%.10f %.10f %.4f\n", 114 + 6 * rand(), 20 + 30 * rand(), 1000 * rand() }' > "$work/points.txt"

seconds() { local start end; start=$(date +%s.%N); "$@" > /dev/null; end=$(date +%s.%N); echo "$end - $start" | bc -l; }

ours=$(seconds "$geocvt" convert --from examples/wgs84-geodetic.gcd --to examples/wgs84-utm50n.gcd -i "$work/points.txt")
cct_direct=$(seconds cct -d 4 +proj=utm +zone=50 +ellps=WGS84 "$work/points.txt")
cct_chain=$(seconds cct -d 4 +proj=pipeline +step +proj=cart +ellps=WGS84 +step +inv +proj=cart +ellps=WGS84 +step +proj=utm +zone=50 +ellps=WGS84 "$work/points.txt")

printf '%-44s %10s %14s\n' "run ($lines lines)" "seconds" "points/second"
for row in "geocvt convert (WGS84 geodetic -> UTM 50N)|$ours" "cct +proj=utm|$cct_direct" "cct cart, inverse cart, utm|$cct_chain"; do
  name=${row%|*} t=${row#*|}
  printf '%-44s %10.3f %14.0f\n' "$name" "$t" "$(echo "$lines / $t" | bc -l)"
done
printf 'geocvt / cct +proj=utm throughput: %.2fx\n' "$(echo "$cct_direct / $ours" | bc -l)"
