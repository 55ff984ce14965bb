// geocvt grid plot: the three file formats, the refusal of any other, the colours
// of the cells in each palette (blank where a node has no value), the system in
// the subtitle, the control points' labels and hull; and the round ticks and the
// hull behind them.
#include <qageocvt/QaAltCvt.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ConvexHull.h"
#include "NiceTicks.h"
#include "PlotLayout.h"
#include "PlotSurface.h"
#include "RunTool.h"
#include "height/GridColourMap.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

using qageocvt::test::readFile;
using qageocvt::test::runGeocvtLine;
using qageocvt::test::TempDir;
using qageocvt::test::ToolResult;

namespace {

// Most of the tests run the geocvt command line, let it write into a temporary directory and read
// the result back: as leading bytes, as SVG text or as single PNG pixels. The PNG tests also call
// layoutPlot in this process with the same grid geometry, so that page size and cell positions
// come from the layout and not from fixed pixel numbers. The two PlotGeometry tests at the end
// call niceTicks and convexHull directly and compare with values worked by hand. The constants
// below initialise in the order they are defined, so kExamples has to stay ahead of the two built
// from it.
const std::string kExamples = QAGEOCVT_EXAMPLES;
const std::string kGrid = kExamples + "/height-grid.grd";
// Begins with a space because it is appended straight after the quoted output path.
const std::string kWithPoints = " --points '" + kExamples + "/height-points-wgs84.txt' --crs '" +
                                kExamples + "/wgs84-geodetic.gcd'";

// The -1 defaults lie outside 0 .. 255, so a pixel that could not be read prints as -1,-1,-1 and
// matches no expected colour.
struct Rgb {
  int r = -1, g = -1, b = -1;
};

// The colour of one pixel of a PNG file, read back through cairo.
Rgb pixelAt(const std::string& png, geocvt::PagePoint at) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  Rgb c;
  // Page units become pixels, and the cast picks the pixel that contains the point.
  const int x = static_cast<int>(at.x * geocvt::kPngPixelsPerUnit);
  const int y = static_cast<int>(at.y * geocvt::kPngPixelsPerUnit);
  // For a missing or broken file cairo returns an error surface, not null, so the status is tested
  // before the data is touched. The bounds keep a point off the page from reading outside the
  // buffer.
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS && x >= 0 && y >= 0 &&
      x < cairo_image_surface_get_width(image) && y < cairo_image_surface_get_height(image)) {
    // The stride counts bytes and may include padding, so the row is found on the byte pointer
    // before the cast to 32-bit pixels.
    const unsigned char* row =
        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    // Cairo stores a pixel as one native-endian word with red in bits 16 to 23, so shifts work on
    // either byte order: 0xfffde725 gives 253,231,37. Alpha is dropped; the channels are
    // premultiplied, so they equal the colour where the page is opaque.
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    c = {static_cast<int>(p >> 16 & 0xff), static_cast<int>(p >> 8 & 0xff),
         static_cast<int>(p & 0xff)};
  }
  cairo_surface_destroy(image);
  return c;
}

// Comparing strings spares Rgb an operator== and makes a failed check print readable channel
// values.
std::string text(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The g.PNG row shows that the extension is matched without regard to case.
TEST(GridPlot, EachFormatByItsExtension) {
  TempDir dir;
  const struct {
    const char* name;
    std::string magic;
  } rows[] = {
      {"g.png", std::string("\x89PNG\r\n\x1a\n", 8)},
      {"g.PNG", std::string("\x89PNG\r\n\x1a\n", 8)},
      {"g.svg", "<?xml"},
      {"g.pdf", "%PDF-"},
  };
  for (const auto& row : rows) {
    const ToolResult run =
        runGeocvtLine("grid plot '" + kGrid + "' -o '" + dir.file(row.name) + "'");
    ASSERT_EQ(run.exitCode, 0) << row.name << ": " << run.err;
    const std::string bytes = readFile(dir.file(row.name));
    EXPECT_EQ(bytes.substr(0, row.magic.size()), row.magic) << row.name;
  }
  const std::string svg = readFile(dir.file("g.svg"));
  EXPECT_NE(svg.find("<title>height-grid.grd</title>"), std::string::npos);
  EXPECT_NE(svg.find("85 \u00d7 75 nodes"), std::string::npos) << "the subtitle's text";

  // The PNG is the page of the layout, kPngPixelsPerUnit pixels per page unit.
  CQaAltCvt grid;
  ASSERT_EQ(grid.Load4File(kGrid.c_str()), 1);
  // The view's own values stay empty: origin, steps and node counts are what the layout needs
  // here, and the values pointer just takes the last output of Get_Cvt_Par.
  qageocvt::GridView view;
  float* values = nullptr;
  grid.Get_Cvt_Par(&view.lon0, &view.lat0, &view.dLon, &view.dLat, &view.nLon, &view.nLat, &values);
  const auto layout = geocvt::layoutPlot(view);
  ASSERT_TRUE(layout.has_value());
  cairo_surface_t* png = cairo_image_surface_create_from_png(dir.file("g.png").c_str());
  const int scale = geocvt::kPngPixelsPerUnit;
  // The page is rounded up to whole units before scaling. With a scale of 2, a width of 640.2
  // would give 1282 pixels, where scaling first would give 1281. An error surface has width 0 and
  // so fails here without a crash.
  EXPECT_EQ(cairo_image_surface_get_width(png),
            static_cast<int>(std::ceil(layout->pageWidth)) * scale);
  EXPECT_EQ(cairo_image_surface_get_height(png),
            static_cast<int>(std::ceil(layout->pageHeight)) * scale);
  cairo_surface_destroy(png);
}

TEST(GridPlot, AnUnknownExtensionIsRefused) {
  TempDir dir;
  // The last two names have no dot; "png" shows that a name equal to an extension does not count
  // as having one.
  for (const char* name : {"g.jpg", "g", "png"}) {
    const ToolResult run = runGeocvtLine("grid plot '" + kGrid + "' -o '" + dir.file(name) + "'");
    EXPECT_EQ(run.exitCode, 2) << name;
    EXPECT_NE(run.err.find("must end in .png, .svg or .pdf"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(dir.file(name)), "") << name << " is not written";
  }
}

TEST(GridPlot, CellsInThePaletteAndBlankWithoutValue) {
  TempDir dir;
  // 4 x 3 nodes, values 0 .. 11 from the south-west, (1, 1) without a value.
  std::vector<float> values(12);
  for (int k = 0; k < 12; ++k) values[k] = static_cast<float>(k);
  // Values run row by row from the south, so node (i, j) has index 4 * j + i: index 5 is (1, 1), 6
  // is (2, 1) and 11 is (3, 2). 9999 marks a node without value.
  values[5] = 9999;
  CQaAltCvt grid;
  grid.Set_Cvt_Par(110, 30, 0.5, 0.5, 4, 3, values.data());
  const std::string path = dir.file("holes.grd");
  ASSERT_EQ(grid.Save2File(path.c_str()), 1);
  // Must repeat the parameters given to Set_Cvt_Par, or nodeCentre would point at other pixels
  // than those the tool paints for the saved file.
  const qageocvt::GridView view{110, 30, 0.5, 0.5, 4, 3, values};
  const auto layout = geocvt::layoutPlot(view);
  ASSERT_TRUE(layout.has_value());

  // The empty option covers the default palette, and "Rainbow" shows that the name is read without
  // regard to case while the report prints it in lower case.
  const struct {
    const char* option;
    qageocvt::GridPalette palette;
    const char* name;
    Rgb smallest, largest;  // the ends of the palette
  } palettes[] = {
      {"", qageocvt::GridPalette::viridis, "viridis", {68, 1, 84}, {253, 231, 37}},
      {" --palette cividis",
       qageocvt::GridPalette::cividis,
       "cividis",
       {0, 34, 78},
       {254, 232, 56}},
      {" --palette Rainbow",
       qageocvt::GridPalette::rainbow,
       "rainbow",
       {40, 60, 200},
       {210, 40, 40}},
  };
  for (const auto& palette : palettes) {
    const std::string png = dir.file(std::string(palette.name) + ".png");
    const ToolResult run =
        runGeocvtLine("grid plot '" + path + "' -o '" + png + "'" + palette.option);
    ASSERT_EQ(run.exitCode, 0) << palette.option << ": " << run.err;
    EXPECT_NE(run.out.find(std::string("colours (") + palette.name + ")"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("1 nodes without value"), std::string::npos) << run.out;
    // The range is 0 to 11 because the marker must not count as a value. If 9999 were taken as the
    // largest, node (3, 2) would land near the start of the palette and its row below would fail.
    const auto middle = qageocvt::gridValueColour(6, 0, 11, palette.palette);
    ASSERT_TRUE(middle.has_value());
    const struct {
      int i, j;
      Rgb expected;
      const char* source;
    } rows[] = {
        {1, 1, {255, 255, 255}, "no value: the white page"},
        {0, 0, palette.smallest, "0, the smallest: the palette's first colour"},
        {3, 2, palette.largest, "11, the largest: the palette's last colour"},
        {2, 1, {middle->r, middle->g, middle->b}, "6: gridValueColour(6, 0, 11)"},
    };
    for (const auto& row : rows) {
      // The centre of a cell is sampled, away from blended edges, which allows an exact
      // comparison.
      const Rgb got = pixelAt(png, layout->nodeCentre(view, row.i, row.j));
      EXPECT_EQ(text(got), text(row.expected))
          << palette.name << ", node " << row.i << "," << row.j << ": " << row.source;
    }
  }
  const ToolResult unknown =
      runGeocvtLine("grid plot '" + path + "' -o '" + dir.file("x.png") + "' --palette jet");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("jet"), std::string::npos) << unknown.err;
}

TEST(GridPlot, TheSubtitleNamesTheSystemOfCrs) {
  TempDir dir;
  const std::string svg = dir.file("s.svg");
  // One row names a definition file and the other an EPSG code. The ">" and "</" in the expected
  // text pin down the whole content of the element, so extra words before or after would fail.
  const struct {
    std::string crs;
    const char* named;
  } rows[] = {
      {"'" + kExamples + "/wgs84-geodetic.gcd'", ">Coordinate system: WGS84 longitude/latitude</"},
      {"EPSG:4490", ">Coordinate system: China2000 longitude/latitude on China 2000</"},
  };
  for (const auto& row : rows) {
    const ToolResult run =
        runGeocvtLine("grid plot '" + kGrid + "' -o '" + svg + "' --crs " + row.crs);
    ASSERT_EQ(run.exitCode, 0) << row.crs << ": " << run.err;
    EXPECT_NE(readFile(svg).find(row.named), std::string::npos) << row.crs;
  }
  const ToolResult plain = runGeocvtLine("grid plot '" + kGrid + "' -o '" + svg + "'");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(readFile(svg).find("WGS84"), std::string::npos) << "no system without --crs";
}

TEST(GridPlot, PointsWithLabelsAndTheirHull) {
  TempDir dir;
  const std::string svg = dir.file("p.svg");
  ToolResult run = runGeocvtLine("grid plot '" + kGrid + "' -o '" + svg + "'" + kWithPoints);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string plain = readFile(svg);
  EXPECT_NE(plain.find("stroke-dasharray"), std::string::npos) << "the hull is dashed";
  // The ">" ties the ID to the start of a text element and the space ends it, so a longer ID with
  // the same beginning would not match.
  EXPECT_EQ(plain.find(">H06 "), std::string::npos) << "no labels without --labels";

  run = runGeocvtLine("grid plot '" + kGrid + "' -o '" + svg + "'" + kWithPoints + " --labels");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string labelled = readFile(svg);
  // grid build lists H06 0.004732 and H11 0.010380 for this grid.
  EXPECT_NE(labelled.find(">H06 +0.005</text>"), std::string::npos);
  // Labels carry a sign and three decimals: 0.010380 becomes +0.010 with its last zero kept.
  EXPECT_NE(labelled.find(">H11 +0.010</text>"), std::string::npos);

  run = runGeocvtLine("grid plot '" + kGrid + "' -o '" + svg + "' --labels");
  EXPECT_EQ(run.exitCode, 2) << "--labels needs --points";
}

TEST(GridPlot, LabelsThatAreNotUtf8OrHoldControlCharactersStillMakeAWellFormedPicture) {
  // IDs in GBK (B1 B1 BE A9), with a control character, a lone lead byte; a grid
  // file name that is not UTF-8.
  TempDir dir;
  const std::string points = readFile(kExamples + "/height-points-wgs84.txt");
  std::string edited;
  const std::string ids[] = {"\xb1\xb1\xbe\xa9", "H\x02", "X\xe5"};
  std::size_t k = 0, at = 0;
  // Walks the lines that end in a newline; text after the last newline would be dropped.
  for (std::size_t next; (next = points.find('\n', at)) != std::string::npos; at = next + 1) {
    const std::string line = points.substr(at, next - at);
    // The first three lines that start with H get a new ID and keep everything from their first
    // space on, so the coordinates are unchanged. Such a line must contain a space, otherwise
    // substr throws.
    edited +=
        (k < 3 && line.starts_with("H") ? ids[k++] + line.substr(line.find(' ')) : line) + "\n";
  }
  // Fewer than three matching lines would leave some of the bad IDs untested.
  ASSERT_EQ(k, 3u);
  qageocvt::test::writeFile(dir.file("ids.txt"), edited);
  const std::string grid = dir.file("grid\xff.grd");
  qageocvt::test::writeFile(grid, readFile(kGrid));
  const std::string svg = dir.file("p.svg");
  const ToolResult run =
      runGeocvtLine("grid plot '" + grid + "' -o '" + svg + "' --points '" + dir.file("ids.txt") +
                    "' --crs '" + kExamples + "/wgs84-geodetic.gcd' --labels");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // One replacement character stands for each bad byte, hence four for the four GBK bytes.
  EXPECT_NE(run.err.find("point \ufffd\ufffd\ufffd\ufffd: its ID holds bytes"), std::string::npos)
      << run.err;
  // Byte 02 is valid UTF-8 but not allowed in XML 1.0, so it has to be replaced as well.
  EXPECT_NE(run.err.find("point H\ufffd: its ID"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("file name holds bytes that are not UTF-8"), std::string::npos) << run.err;
  // The parser raises an error on malformed XML, which gives a non-zero exit status; 2>&1 brings
  // its message into the output shown on failure.
  const auto parsed = qageocvt::test::runCommand(
      "/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as t; t.parse(sys.argv[1])' '" + svg +
      "' 2>&1");
  EXPECT_EQ(parsed.status, 0) << "the SVG is well-formed: " << parsed.output;
  EXPECT_NE(readFile(svg).find(">H\ufffd "), std::string::npos) << "the label keeps its place";
}

TEST(PlotGeometry, RoundTicks) {
  // The range is divided by wanted - 1 intervals and the step rounded up to a round number; ticks
  // are the multiples of that step inside the range. For the second row 3.75 / 10 = 0.375 becomes
  // 0.5, giving 8 ticks from 37.5 to 41, so wanted is a target and not an exact count.
  const struct {
    double low, high;
    int wanted;
    std::vector<double> expected;
    int decimals;
    const char* source;
  } rows[] = {
      {113.975, 118.225, 6, {114, 115, 116, 117, 118}, 0, "hand: 4.25 / 5 = 0.85 -> 1"},
      {37.475, 41.225, 11, {37.5, 38, 38.5, 39, 39.5, 40, 40.5, 41}, 1, "hand: 0.375 -> 0.5"},
      {-11.96, -7.93, 12, {-11.5, -11, -10.5, -10, -9.5, -9, -8.5, -8}, 1, "hand: 0.366 -> 0.5"},
      {-0.3, 0.25, 4, {-0.2, 0, 0.2}, 1, "hand: 0.183 -> 0.2, zero exact"},
      {5, 5, 6, {}, 0, "an empty range"},
  };
  for (const auto& row : rows) {
    const geocvt::Ticks t = geocvt::niceTicks(row.low, row.high, row.wanted);
    // Has to stop the test on a mismatch, since the loop indexes both lists by the same k.
    ASSERT_EQ(t.values.size(), row.expected.size()) << row.source;
    for (std::size_t k = 0; k < t.values.size(); ++k)
      EXPECT_NEAR(t.values[k], row.expected[k], 1e-12) << row.source << " tick " << k;
    // Without ticks the number of decimals has no meaning and is left unchecked.
    if (!row.expected.empty()) EXPECT_EQ(t.decimals, row.decimals) << row.source;
  }
}

TEST(PlotGeometry, ConvexHull) {
  using geocvt::PlanePoint;
  // A square with an inner point, a point on an edge and a repeated corner.
  const std::vector<PlanePoint> points = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}, {1, 0}, {2, 2}};
  const std::vector<PlanePoint> hull = geocvt::convexHull(points);
  // Fixes the order too: counter-clockwise from the lower left corner, with the first corner not
  // repeated at the end. (1, 1) and (1, 0) drop out and (2, 2) appears once.
  const std::vector<PlanePoint> expected = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};  // hand
  ASSERT_EQ(hull.size(), expected.size());
  for (std::size_t k = 0; k < hull.size(); ++k)
    EXPECT_TRUE(hull[k].x == expected[k].x && hull[k].y == expected[k].y)
        << "corner " << k << ": " << hull[k].x << "," << hull[k].y;
  // The middle point (1, 1) is dropped, so a caller can receive a hull of two points that encloses
  // no area.
  const std::vector<PlanePoint> line = {{0, 0}, {1, 1}, {3, 3}};
  EXPECT_EQ(geocvt::convexHull(line).size(), 2u) << "collinear: the two ends";
}

}  // namespace
