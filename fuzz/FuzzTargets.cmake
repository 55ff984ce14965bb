# The fuzz targets: name, its source in fuzz/ and its seed corpus in
# fuzz/corpus/<corpus>. Read by fuzz/CMakeLists.txt (libFuzzer builds) and by
# tests/fuzz/CMakeLists.txt (the corpora replayed as ordinary tests).
set(QAGEOCVT_FUZZ_TARGETS
  geoid_file height_points grid_build gcd_file par7_file par7_points point_table convert_run
  shapefile)

set(QAGEOCVT_FUZZ_SOURCES_geoid_file GeoidFileFuzz.cpp)
set(QAGEOCVT_FUZZ_SOURCES_height_points HeightPointFileFuzz.cpp)
set(QAGEOCVT_FUZZ_SOURCES_grid_build GridBuildFuzz.cpp)
set(QAGEOCVT_FUZZ_SOURCES_gcd_file GeoCvtFileFuzz.cpp)
set(QAGEOCVT_FUZZ_SOURCES_par7_file Par7FileFuzz.cpp)
set(QAGEOCVT_FUZZ_SOURCES_par7_points Par7ControlPointsFuzz.cpp)
set(QAGEOCVT_FUZZ_SOURCES_point_table PointTableFuzz.cpp)
set(QAGEOCVT_FUZZ_SOURCES_convert_run ConvertRunFuzz.cpp)
set(QAGEOCVT_FUZZ_SOURCES_shapefile ShapefileFuzz.cpp ShapefileFuzzInput.cpp)

set(QAGEOCVT_FUZZ_CORPUS_geoid_file geoid)
set(QAGEOCVT_FUZZ_CORPUS_height_points height-points)
set(QAGEOCVT_FUZZ_CORPUS_grid_build height-points)
set(QAGEOCVT_FUZZ_CORPUS_gcd_file gcd)
set(QAGEOCVT_FUZZ_CORPUS_par7_file par7)
set(QAGEOCVT_FUZZ_CORPUS_par7_points par7-points)
set(QAGEOCVT_FUZZ_CORPUS_point_table point-table)
set(QAGEOCVT_FUZZ_CORPUS_convert_run points)
set(QAGEOCVT_FUZZ_CORPUS_shapefile shapefile)
