#!/usr/bin/env bash
# Makes the example shapefiles in Beijing54 Gauss-Kruger (central meridian 117°,
# examples/beijing54-gk20.gcd) with GDAL's ogr2ogr from WKT in CSV: the survey
# marks of examples/points-beijing54-gk20.txt as 3D points, a road as a polyline
# and a parcel with a courtyard as a polygon with a hole. Attributes are UTF-8
# (a .cpg says so). The files are committed; this script documents them.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  echo 'WKT,id,name,height'
  awk '!/^#/ && NF == 4 {
    printf "\"POINT Z (%s %s %s)\",%s,%s,%s\n", $2, $3, $4, $1, "标志" ++n, $4
  }' ../points-beijing54-gk20.txt
} >"$work/marks.csv"

cat >"$work/road.csv" <<'CSV'
WKT,name,lanes
"LINESTRING (418918.2073 4473538.1002,444788.2338 4465118.3744,447903.6267 4470547.0424,477023.299 4463257.2619)",北环路,4
"MULTILINESTRING ((415256.5916 4409261.4595,423716.617 4407124.5886,455477.2742 4433466.7676),(476942.8541 4397428.9333,478148.0937 4409476.3688,482868.9375 4408398.7987))",South road,2
CSV

cat >"$work/parcel.csv" <<'CSV'
WKT,parcel,area_ha
"POLYGON ((440000 4430000,460000 4430000,460000 4450000,440000 4450000,440000 4430000),(445000 4435000,445000 4445000,455000 4445000,455000 4435000,445000 4435000))",P-001 院落,30000
CSV

for name in marks road parcel; do
  rm -f "beijing54-gk20-$name".{shp,shx,dbf,cpg,prj}
  ogr2ogr -f 'ESRI Shapefile' -lco ENCODING=UTF-8 -oo GEOM_POSSIBLE_NAMES=WKT \
    -oo KEEP_GEOM_COLUMNS=NO -oo AUTODETECT_TYPE=YES "beijing54-gk20-$name.shp" "$work/$name.csv"
done
