// geocvt grid build|info|plot and convert --geoid, run as the installed tool is.
#include <qageocvt/QaAltCvt.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

using qageocvt::test::readFile;
using qageocvt::test::runGeocvtLine;
using qageocvt::test::TempDir;
using qageocvt::test::ToolResult;
using qageocvt::test::writeFile;

namespace {

const std::string kExamples = QAGEOCVT_EXAMPLES;
const std::string kGeodetic = kExamples + "/wgs84-geodetic.gcd";
const std::string kUtm = kExamples + "/wgs84-utm50n.gcd";
const std::string kPoints = kExamples + "/height-points-wgs84.txt";

std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

TEST(GridCommand, BuildInfoAndPlotTheExample) {
  TempDir dir;
  const std::string grid = dir.file("g.grd");
  const ToolResult build =
      runGeocvtLine("grid build --crs " + quoted(kGeodetic) + " -i " + quoted(kPoints) +
                    " --spacing 0.05 --fill-mean -o " + quoted(grid));
  ASSERT_EQ(build.exitCode, 0) << build.err;
  EXPECT_NE(build.out.find("grid: 85 x 75 nodes"), std::string::npos) << build.out;
  EXPECT_NE(build.out.find("RMS of 36 residuals: "), std::string::npos) << build.out;
  EXPECT_NE(build.out.find("  H17 "), std::string::npos) << build.out;
  // The committed example grid is the same computation, the library's and the
  // calculator dialog's.
  EXPECT_EQ(readFile(grid), readFile(kExamples + "/height-grid.grd"));

  const ToolResult info = runGeocvtLine("grid info " + quoted(grid));
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("grid: 85 x 75 nodes"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("nodes without value (beyond 1000 m, 9998 included, or not finite): 0 "
                          "of 6375"),
            std::string::npos)
      << info.out;

  const std::string png = dir.file("g.png");
  const ToolResult plot =
      runGeocvtLine("grid plot " + quoted(grid) + " -o " + quoted(png) + " --points " +
                    quoted(kPoints) + " --crs " + quoted(kGeodetic));
  ASSERT_EQ(plot.exitCode, 0) << plot.err;
  EXPECT_NE(plot.out.find("36 control points"), std::string::npos) << plot.out;
  EXPECT_EQ(readFile(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST(GridCommand, DefaultSpacingComesFromThePoints) {
  TempDir dir;
  const ToolResult build = runGeocvtLine("grid build --crs " + quoted(kGeodetic) + " -i " +
                                         quoted(kPoints) + " -o " + quoted(dir.file("g.grd")));
  ASSERT_EQ(build.exitCode, 0) << build.err;
  // Extent 3.5 degrees in latitude: 3.5 / 30 = 0.11666 cut to 0.11666.
  EXPECT_NE(build.out.find("spacing requested: 0.11666 x 0.11666"), std::string::npos) << build.out;
}

TEST(GridCommand, BuildRefusals) {
  TempDir dir;
  writeFile(dir.file("two.txt"), "a 116 39 1 0\nb 116.1 39 1 0\n");
  writeFile(dir.file("line.txt"), "a 116 39 1 0\nb 116.1 39.1 1 0\nc 116.2 39.2 1 0\n");
  writeFile(dir.file("text.txt"), "not a point file\n");
  writeFile(dir.file("far.txt"),
            "a 400000 4400000 1 0\nb 450000 4400000 1 0\nc 3500000 4420000 1 0\n"
            "d 420000 4450000 1 0\n");
  writeFile(dir.file("near.txt"),
            "a 400000 4400000 1 0\nb 450000 4400000 1 0\nd 420000 4450000 1 0\n");
  struct Case {
    const char* name;
    std::string arguments;
    const char* error;
  };
  const std::string crs = " --crs " + quoted(kGeodetic) + " -o " + quoted(dir.file("x.grd"));
  const Case cases[] = {
      {"two points", "-i " + quoted(dir.file("two.txt")) + crs, "Points less 3 ,Please append"},
      {"collinear", "-i " + quoted(dir.file("line.txt")) + crs, "[3]The GPC is invalidate."},
      {"not a point file", "-i " + quoted(dir.file("text.txt")) + crs, "holds no control point"},
      {"missing file", "-i " + quoted(dir.file("absent.txt")) + crs, "cannot read"},
      {"spacing out of range", "-i " + quoted(kPoints) + crs + " --spacing 0",
       "--spacing must lie"},
      {"spacing not a number", "-i " + quoted(kPoints) + crs + " --spacing 1,x",
       "--spacing must be"},
      {"point outside the projection",
       "-i " + quoted(dir.file("far.txt")) + " --crs " + quoted(kUtm) + " -o x",
       "[1]The GPC is invalidate. (point c cannot be converted in"},
      {"spacing below the angular step",
       "-i " + quoted(dir.file("near.txt")) + " --crs " + quoted(kUtm) + " -o x --spacing 0.01",
       "the control points give no grid"},
  };
  for (const Case& c : cases) {
    const ToolResult run = runGeocvtLine("grid build " + c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << c.name << ": " << run.err;
  }
  std::ifstream absent(dir.file("x.grd"));
  EXPECT_FALSE(absent.good());
}

// The figure after a label in the build's report ("origin: longitude " -> -180.0098).
double reported(const std::string& out, const std::string& label) {
  const std::size_t at = out.find(label);
  return at == std::string::npos ? std::nan("") : std::atof(out.c_str() + at + label.size());
}

// Grids whose margin reaches west of -180 or south of -90 degrees, or whose
// spacing is huge, lie where their points are: the residuals are small, not the
// whole correction (about 30 m or 10 m here).
TEST(GridCommand, BuildAtTheEdgesOfTheAngleRangeKeepsTheGridInPlace) {
  TempDir dir;
  // Constant correction 30 m: every node holds 30, every residual is 0.
  writeFile(dir.file("dateline.txt"),
            "a -179.99 10 130 100\nb -179.9 10 130 100\nc -179.95 10.1 130 100\n");
  writeFile(dir.file("pole.txt"),
            "a 20 -89.99 130 100\nb 20.1 -89.99 130 100\n"
            "c 20.05 -89.9 130 100\n");
  struct Case {
    const char* name;
    std::string points, spacing;
    const char* label;
    double expected, tolerance;  // of the label's figure
    double maxRms;
  };
  const Case cases[] = {
      // hand: -179.99 less two margins of 0.00999 degree, cut to 0.0001
      {"west of -180", dir.file("dateline.txt"), "0.01", "origin: longitude ", -180.0098, 1e-3,
       1e-4},
      // hand: -89.99 less two margins of 0.00999 degree
      {"south of -90", dir.file("pole.txt"), "0.01", "latitude ", -90.0099, 1e-3, 1e-4},
      // hand: 5 x 5 nodes 100 degrees apart around the example; the residuals
      // are the spread of the corrections around their mean (about 1 m)
      {"spacing 1000", kPoints, "1000", "spacing: ", 100.0, 1e-3, 2.0},
  };
  for (const Case& c : cases) {
    const ToolResult run =
        runGeocvtLine("grid build --crs " + quoted(kGeodetic) + " -i " + quoted(c.points) +
                      " --spacing " + c.spacing + " -o " + quoted(dir.file("g.grd")));
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    const double figure = reported(run.out, c.label);
    EXPECT_NEAR(figure, c.expected, c.tolerance) << c.name << ": " << run.out;
    const std::size_t rms = run.out.find("RMS of ");
    ASSERT_NE(rms, std::string::npos) << c.name;
    const double value = reported(run.out.substr(rms), "residuals: ");
    EXPECT_LT(value, c.maxRms) << c.name << ": " << run.out;
  }
}

// A grid that gives its own control points no correction is refused: no geoid
// has a correction beyond 1000 m, and 9998 m or more marks nodes without value.
TEST(GridCommand, BuildRefusesAGridWithoutCorrectionAtItsPoints) {
  TempDir dir;
  for (const char* correction : {"10000", "2000"}) {
    const std::string c = correction;
    writeFile(dir.file("big.txt"),
              "a 116 39 " + c + " 0\nb 116.1 39 " + c + " 0\nc 116.05 39.1 " + c + " 0\n");
    const std::string grid = dir.file("big.grd");
    const ToolResult run =
        runGeocvtLine("grid build --crs " + quoted(kGeodetic) + " -i " +
                      quoted(dir.file("big.txt")) + " --spacing 0.01 -o " + quoted(grid));
    EXPECT_EQ(run.exitCode, 2) << c << ": " << run.out;
    EXPECT_NE(run.err.find("point a gets no correction from the grid built from it"),
              std::string::npos)
        << c << ": " << run.err;
    std::ifstream absent(grid);
    EXPECT_FALSE(absent.good()) << c << ": nothing is written";
  }
}

// With too little memory for the grid's values, the refusal names memory, not
// the spacing, and nothing is written.
TEST(GridCommand, BuildWithoutMemoryForTheGridSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any such limit allows";
#endif
  TempDir dir;
  // hand: the example's 4.2 x 3.7 degrees every 0.0002 degree, about 21000 x
  // 18500 nodes (1.5 GB), in an address space of 200 MB
  const ToolResult run = qageocvt::test::runGeocvtWithAddressLimit(
      200000, {"grid", "build", "--crs", kGeodetic, "-i", kPoints, "--spacing", "0.0002", "-o",
               dir.file("g.grd")});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("not enough memory for the grid's"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("g.grd")));
}

// Output lines "ID x y z" by ID.
std::vector<std::vector<std::string>> fields(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> f;
    std::string w;
    while (words >> w) f.push_back(w);
    if (!f.empty()) lines.push_back(f);
  }
  return lines;
}

TEST(GridCommand, ConvertToLocalHeightsAndBack) {
  TempDir dir;
  const std::string grid = kExamples + "/height-grid.grd";
  writeFile(dir.file("in.txt"),
            "BJ01 116.3912757 39.906628 44.25\nFAR 100.0 10.0 5.0\nHD01 116.8 40.6 310.7\n");
  const ToolResult local =
      runGeocvtLine("convert --from " + quoted(kGeodetic) + " --to " + quoted(kGeodetic) + " -i " +
                    quoted(dir.file("in.txt")) + " --geoid " + quoted(grid) + " --height local");
  EXPECT_EQ(local.exitCode, 1) << local.err;
  EXPECT_NE(local.err.find("line 2: no correction"), std::string::npos) << local.err;
  const auto lines = fields(local.out);
  ASSERT_EQ(lines.size(), 2u) << local.out;

  // The expected local heights from the library itself: h - N at the point.
  CQaAltCvt cvt;
  ASSERT_EQ(cvt.Load4File(grid.c_str()), 1);
  const double in[][3] = {{116.3912757, 39.906628, 44.25}, {116.8, 40.6, 310.7}};
  for (int k = 0; k < 2; ++k) {
    const double n = cvt.Get_Alt2Geo(in[k][0], in[k][1]);
    EXPECT_LT(n, -5.0) << "row " << k;  // the example's corrections lie near -10 m
    EXPECT_NEAR(std::atof(lines[k][3].c_str()), in[k][2] - n, 1e-4) << lines[k][0];
  }

  writeFile(dir.file("local.txt"), local.out);
  const ToolResult back = runGeocvtLine("convert --from " + quoted(kGeodetic) + " --to " +
                                        quoted(kGeodetic) + " -i " + quoted(dir.file("local.txt")) +
                                        " --geoid " + quoted(grid) + " --height ellipsoidal");
  ASSERT_EQ(back.exitCode, 0) << back.err;
  const auto again = fields(back.out);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_NEAR(std::atof(again[0][3].c_str()), 44.25, 2e-4);
  EXPECT_NEAR(std::atof(again[1][3].c_str()), 310.7, 2e-4);
}

// A right triangle of points 0.2 degree a side, corrections 10, 11 and 12 m
// (mean 11), spacing 0.01 degree. The grid reaches the triangle's bounding box
// and two nodes more, so its north-east corner lies far outside the points'
// hull: there build leaves the nodes without value unless --fill-mean fills
// them with the mean. P lies about 11 cells outside the hull, Q inside it.
TEST(GridCommand, NodesBeyondTheHullHaveNoValueUnlessFilledWithTheMean) {
  TempDir dir;
  writeFile(dir.file("t.txt"), "a 116 39 110 100\nb 116.2 39 111 100\nc 116 39.2 112 100\n");
  writeFile(dir.file("in.txt"), "P 116.18 39.18 100\nQ 116.05 39.05 100\n");
  struct Row {
    const char* what;
    const char* flag;
    const char* built;    // in build's report
    const char* info;     // in info's report, or null for no fill line
    int convertExit;      // of convert --geoid on P and Q
    const char* pHeight;  // P's local height, or null when P fails
  };
  const Row rows[] = {
      {"default", "", "without value", nullptr, 1, nullptr},
      // hand: the mean 11 at every corner of P's cell, 100 - 11
      {"--fill-mean", " --fill-mean", "holding the mean correction",
       "nodes holding the border's value 11.000000", 0, "89.0000"},
  };
  for (const Row& row : rows) {
    const std::string grid = dir.file("g.grd");
    const ToolResult build =
        runGeocvtLine("grid build --crs " + quoted(kGeodetic) + " -i " + quoted(dir.file("t.txt")) +
                      " --spacing 0.01" + row.flag + " -o " + quoted(grid));
    ASSERT_EQ(build.exitCode, 0) << row.what << ": " << build.err;
    const std::string beyond = "nodes more than one cell outside the points' hull: ";
    const std::size_t at = build.out.find(beyond);
    ASSERT_NE(at, std::string::npos) << row.what << ": " << build.out;
    EXPECT_GT(std::atoi(build.out.c_str() + at + beyond.size()), 100) << row.what;
    EXPECT_NE(build.out.find(row.built, at), std::string::npos) << row.what << ": " << build.out;

    const ToolResult info = runGeocvtLine("grid info " + quoted(grid));
    const std::string empty = "nodes without value (beyond 1000 m, 9998 included, or not finite): ";
    const std::size_t counted = info.out.find(empty);
    ASSERT_NE(counted, std::string::npos) << row.what << ": " << info.out;
    EXPECT_EQ(std::atoi(info.out.c_str() + counted + empty.size()) > 0, row.info == nullptr)
        << row.what << ": " << info.out;
    EXPECT_EQ(info.out.find("nodes holding the border's value") != std::string::npos,
              row.info != nullptr)
        << row.what << ": " << info.out;
    if (row.info) EXPECT_NE(info.out.find(row.info), std::string::npos) << info.out;

    const ToolResult local = runGeocvtLine("convert --from " + quoted(kGeodetic) + " --to " +
                                           quoted(kGeodetic) + " -i " + quoted(dir.file("in.txt")) +
                                           " --geoid " + quoted(grid) + " --height local");
    EXPECT_EQ(local.exitCode, row.convertExit) << row.what << ": " << local.err;
    const auto lines = fields(local.out);
    ASSERT_EQ(lines.size(), row.pHeight ? 2u : 1u) << row.what << ": " << local.out;
    if (row.pHeight)
      EXPECT_EQ(lines[0][3], row.pHeight) << row.what;
    else
      EXPECT_NE(local.err.find("line 1: no correction"), std::string::npos) << local.err;
    EXPECT_EQ(lines.back()[0], "Q") << row.what;
  }
}

TEST(GridCommand, ConvertGeoidOptionsAreChecked) {
  TempDir dir;
  writeFile(dir.file("short.grd"), "too short");
  const std::string base = "convert --from " + quoted(kGeodetic) + " --to " + quoted(kUtm) +
                           " -i " + quoted(kExamples + "/points-wgs84.txt");
  struct Case {
    const char* name;
    std::string arguments;
    const char* error;
  };
  const Case cases[] = {
      {"geoid without height", " --geoid " + quoted(kExamples + "/height-grid.grd"), "requires"},
      {"height without geoid", " --height local", "requires"},
      {"bad height", " --geoid x --height orthometric", "--height"},
      {"missing grid", " --geoid " + quoted(dir.file("absent.grd")) + " --height local",
       "cannot read height grid"},
      {"short grid", " --geoid " + quoted(dir.file("short.grd")) + " --height local",
       "holds no complete grid"},
  };
  for (const Case& c : cases) {
    const ToolResult run = runGeocvtLine(base + c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << c.name << ": " << run.err;
  }
  const ToolResult info = runGeocvtLine("grid info " + quoted(dir.file("short.grd")));
  EXPECT_EQ(info.exitCode, 2);
  EXPECT_NE(info.err.find("holds no complete grid"), std::string::npos) << info.err;
}

TEST(GridCommand, BuildWritesIntoAFifoAndKeepsAnOutputsMode) {
  TempDir dir;
  const std::string build = "grid build --crs " + quoted(kGeodetic) + " -i " + quoted(kPoints) +
                            " --spacing 0.05 --fill-mean -o ";
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader is there first, so geocvt's open does not wait; the grid (25 kB)
  // fits the pipe's buffer.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const ToolResult piped = runGeocvtLine(build + quoted(fifo));
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  std::string received(1 << 16, '\0');
  const ssize_t n = ::read(reader, received.data(), received.size());
  ::close(reader);
  received.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  EXPECT_EQ(received, readFile(kExamples + "/height-grid.grd")) << "the grid went to the reader";
  struct stat info {};
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO is not replaced by a file";

  const std::string grid = dir.file("g.grd");
  writeFile(grid, "old");
  ASSERT_EQ(::chmod(grid.c_str(), 0600), 0);
  ASSERT_EQ(runGeocvtLine(build + quoted(grid)).exitCode, 0);
  ASSERT_EQ(::stat(grid.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

}  // namespace

namespace {

// geocvt's exit status with its standard output on /dev/full (writes fail with
// ENOSPC) and its standard error discarded.
int exitStatusOnAFullStandardOutput(std::vector<std::string> args) {
  return qageocvt::test::runInChild([&args] {
    const int full = ::open("/dev/full", O_WRONLY);
    const int null = ::open("/dev/null", O_WRONLY);
    if (full < 0 || null < 0 || ::dup2(full, 1) < 0 || ::dup2(null, 2) < 0) return 100;
    args.insert(args.begin(), GEOCVT_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(GEOCVT_BINARY, argv.data());
    return 101;
  });
}

TEST(GeocvtOutput, ALostStandardOutputIsAFailure) {
  const std::string gcp = kExamples + "/beijing54-gk20-wgs84-utm50n.gcp";
  const std::vector<std::string> runs[] = {
      {"grid", "info", kExamples + "/height-grid.grd"},
      {"par7", "solve", "--src", kExamples + "/beijing54-gk20.gcd", "--dst",
       kExamples + "/wgs84-utm50n.gcd", "-i", gcp},
      {"convert", "--from", kGeodetic, "--to", kGeodetic, "-i", kExamples + "/points-wgs84.txt"},
      {"--help"},
      {"convert", "--help"},
  };
  for (const auto& args : runs)
    EXPECT_EQ(exitStatusOnAFullStandardOutput(args), 2) << args[0] << " " << args[1];
}

TEST(GridCommand, InterruptedSavesLeaveNoNamedTemporary) {
  // The grid files are written by the library's own saves. Where O_TMPFILE is
  // missing (the fault shim refuses it) they use named temporaries, which SIGINT
  // at their first write must remove, the old file kept.
  struct Row {
    const char* what;
    std::vector<std::string> args;  // -o and the output follow
    const char* output;
  };
  const Row rows[] = {
      {"grid build",
       {"grid", "build", "--crs", kGeodetic, "-i", kPoints, "--spacing", "0.05"},
       "g.grd"},
      {"grid export", {"grid", "export", kExamples + "/height-grid.grd"}, "g.gtx"},
  };
  for (const Row& row : rows) {
    TempDir dir;
    const std::string output = dir.file(row.output);
    writeFile(output, "old");
    std::vector<std::string> args = row.args;
    args.push_back("-o");
    args.push_back(output);
    const auto r = qageocvt::test::runGeocvtWithFaults(
        {"QA_FAULT_NO_TMPFILE=1", "QA_FAULT_SIGINT_WRITE=1"}, args);
    EXPECT_NE(r.err.find("qa-fault: fired"), std::string::npos) << row.what << ": " << r.err;
    EXPECT_EQ(r.exitCode, 128 + SIGINT) << row.what << ": " << r.err;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{row.output}) << row.what;
    EXPECT_EQ(readFile(output), "old") << row.what;
  }
}

TEST(GridCommand, WriteFailuresGiveTheSystemsReason) {
  // Each unwritable output, for grid build and grid plot alike: the message
  // names the file and the reason the system gave (strerror of the errno that
  // the case produces).
  TempDir dir;
  const std::string readOnly = dir.file("read-only");
  writeFile(readOnly + ".grd", "old");
  writeFile(readOnly + ".png", "old");
  ::chmod((readOnly + ".grd").c_str(), 0444);
  ::chmod((readOnly + ".png").c_str(), 0444);
  std::filesystem::create_directory(dir.file("folder.grd"));
  std::filesystem::create_directory(dir.file("folder.png"));
  struct Row {
    const char* what;
    std::string base;  // the extension is the command's
    int error;
  };
  std::vector<Row> rows = {{"a missing folder", dir.file("none/out"), ENOENT},
                           {"a read-only file", readOnly, EACCES},
                           {"a folder of that name", dir.file("folder"), EISDIR}};
  // A link to /dev/full, so that the output keeps its extension.
  if (::symlink("/dev/full", dir.file("full.grd").c_str()) == 0 &&
      ::symlink("/dev/full", dir.file("full.png").c_str()) == 0 &&
      std::filesystem::is_character_file("/dev/full"))
    rows.push_back({"a full device", dir.file("full"), ENOSPC});
  const std::vector<std::string> build = {"grid",  "build",     "--crs", kGeodetic, "-i",
                                          kPoints, "--spacing", "0.05",  "-o"};
  const std::vector<std::string> plot = {"grid", "plot", kExamples + "/height-grid.grd", "-o"};
  for (const Row& row : rows) {
    for (const auto& [command, extension] :
         {std::pair{build, std::string(".grd")}, std::pair{plot, std::string(".png")}}) {
      const std::string output = row.base + extension;
      std::vector<std::string> args = command;
      args.push_back(output);
      const ToolResult r = qageocvt::test::runGeocvt(args);
      const std::string expected = "cannot write " + output + ": " + std::strerror(row.error);
      EXPECT_EQ(r.exitCode, 2) << row.what << ", " << command[1] << ": " << r.err;
      EXPECT_NE(r.err.find(expected), std::string::npos)
          << row.what << ", " << command[1] << ": " << r.err;
    }
  }
}

TEST(GridCommand, OutputThatIsAnInputIsRefused) {
  // The output names an input under another name (a hard link, so that each
  // command's extension fits): refused, the input unchanged.
  TempDir dir;
  const std::string points = dir.file("points.txt"), grid = dir.file("g.grd");
  writeFile(points, readFile(kPoints));
  writeFile(grid, readFile(kExamples + "/height-grid.grd"));
  for (const char* name : {"points.grd", "g.gtx", "g.png"}) {
    const std::string target = std::string(name) == "points.grd" ? points : grid;
    ASSERT_EQ(::link(target.c_str(), dir.file(name).c_str()), 0) << name;
  }
  struct Row {
    const char* what;
    std::vector<std::string> args;
    std::string input;
  };
  const Row rows[] = {
      {"grid build",
       {"grid", "build", "--crs", kGeodetic, "-i", points, "-o", dir.file("points.grd")},
       points},
      {"grid export", {"grid", "export", grid, "-o", dir.file("g.gtx")}, grid},
      {"grid plot", {"grid", "plot", grid, "-o", dir.file("g.png")}, grid},
  };
  for (const Row& row : rows) {
    const std::string before = readFile(row.input);
    const ToolResult r = qageocvt::test::runGeocvt(row.args);
    EXPECT_EQ(r.exitCode, 2) << row.what << ": " << r.err;
    EXPECT_NE(r.err.find("is the input file"), std::string::npos) << row.what << ": " << r.err;
    EXPECT_EQ(readFile(row.input), before) << row.what;
  }
}

}  // namespace
