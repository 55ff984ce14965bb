// One fuzz input as a shapefile, and the run of geocvt's shapefile path on it.
// The input starts with two little-endian 32-bit sizes: that many bytes of .shp,
// then that many bytes of .shx; the rest is the .dbf.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qageocvt::fuzz {

// Writes the three files of the input into the process's folder (created on
// first use) and returns the .shp path.
std::string writeShapefileInput(const std::uint8_t* data, std::size_t size);

// Opens the shapefile as geocvt convert does and, when it is accepted, converts
// it from Gauss-Kruger to UTM into memory. Aborts when a result breaks its
// promises (a refusal without a reason, shapes lost).
void convertShapefileInput(const std::uint8_t* data, std::size_t size);

}  // namespace qageocvt::fuzz
