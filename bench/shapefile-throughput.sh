#!/usr/bin/env bash
# geocvt convert on a polyline shapefile of 1,000,000 vertices (1,000 lines of
# 1,000 vertices in Beijing54 Gauss-Kruger, central meridian 117°) into WGS84
# UTM zone 50N, beside GDAL's ogr2ogr reprojecting the same file with the same
# chain as PROJ strings. Run after building the default preset:
#   bench/shapefile-throughput.sh [LINES] [VERTICES_PER_LINE]
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-1000}
per_line=${2:-1000}
geocvt=build/default/tools/geocvt/geocvt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A polyline shapefile written directly (layout: ESRI Shapefile Technical
# Description), with one integer attribute per line.
/usr/bin/python3 - "$work/lines" "$lines" "$per_line" <<'PY'
import random, struct, sys
base, lines, per = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(7)
records, index, offset = [], [], 50
for i in range(lines):
    x0, y0 = random.uniform(400000, 560000), random.uniform(4300000, 4500000)
    pts = [(x0 + 10.0 * k, y0 + 5.0 * k + random.uniform(-1, 1)) for k in range(per)]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    body = struct.pack('<i4dii', 3, min(xs), min(ys), max(xs), max(ys), 1, per)
    body += struct.pack('<i', 0) + b''.join(struct.pack('<2d', *p) for p in pts)
    records.append(struct.pack('>2i', i + 1, len(body) // 2) + body)
    index.append(struct.pack('>2i', offset, len(body) // 2))
    offset += 4 + len(body) // 2
def header(words):
    return struct.pack('>7i', 9994, 0, 0, 0, 0, 0, words) + struct.pack('<2i4d4d', 1000, 3,
        400000, 4300000, 570000, 4510000, 0, 0, 0, 0)
with open(base + '.shp', 'wb') as f:
    f.write(header(offset)); f.writelines(records)
with open(base + '.shx', 'wb') as f:
    f.write(header(50 + 4 * lines)); f.writelines(index)
with open(base + '.dbf', 'wb') as f:
    f.write(struct.pack('<4BIHH20x', 3, 126, 12, 16, lines, 32 + 32 + 1, 1 + 10))
    f.write(struct.pack('<11sc4xBB14x', b'id', b'N', 10, 0) + b'\r')
    f.writelines(b' ' + b'%10d' % i for i in range(lines))
    f.write(b'\x1a')
PY

# Wall-clock and CPU (user + system) seconds of a command; on a shared machine
# the CPU time is the fairer figure.
TIMEFORMAT='%R %U %S'
seconds() { { time "$@" > /dev/null 2>&1; } 2>&1 | awk '{ printf "%s %.3f", $1, $2 + $3 }'; }

vertices=$((lines * per_line))
ours=$(seconds "$geocvt" convert --from examples/beijing54-gk20.gcd --to examples/wgs84-utm50n.gcd \
  -i "$work/lines.shp" -o "$work/ours.shp")
theirs=$(seconds ogr2ogr -f 'ESRI Shapefile' \
  -s_srs '+proj=tmerc +lat_0=0 +lon_0=117 +k=1 +x_0=500000 +y_0=0 +ellps=krass +towgs84=0,0,0 +units=m +no_defs' \
  -t_srs '+proj=utm +zone=50 +datum=WGS84 +units=m +no_defs' "$work/theirs.shp" "$work/lines.shp")

printf '%-36s %9s %9s %16s\n' "run ($vertices vertices)" "wall s" "CPU s" "vertices/CPU s"
for row in "geocvt convert -i .shp -o .shp|$ours" "ogr2ogr -s_srs ... -t_srs ...|$theirs"; do
  name=${row%|*} t=${row#*|}
  wall=${t% *} cpu=${t#* }
  printf '%-36s %9.3f %9.3f %16.0f\n' "$name" "$wall" "$cpu" "$(echo "$vertices / $cpu" | bc -l)"
done
printf 'geocvt / ogr2ogr throughput (CPU): %.2fx\n' "$(echo "${theirs#* } / ${ours#* }" | bc -l)"
