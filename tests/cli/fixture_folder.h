#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace cli_test {

constexpr const char* kEarlierExport = "an earlier export\n";
constexpr mode_t kEarlierMode = 0604;

// Fills `folder` with what the command's cases work on, all small:
//   good.tif        3 x 2 Float32 cells, x 1000 to 1030, y 1980 to 2000, cells of 10
//   good.vrt        a virtual raster over good.tif
//   outer.vrt       a virtual raster over inner.vrt, a virtual raster over good.tif
//   good.zip, good.tif.gz, good.tar: good.tif in a zip archive, gzip-compressed, in a tar archive
//   sidecar.tif     a copy of good.tif with a side-car file, sidecar.tif.aux.xml
//   link.tif        a symbolic link to good.tif; hard.tif, a hard link to it
//   complex.tif     2 x 2 CFloat32 cells
//   rotated.tif, south-up.tif, nan.vrt (its origin not a number): placed so that no export can
//   cut.tif         a GeoTIFF whose cells are cut off, so that reading them fails
//   huge.vrt        2000000000 x 2000000000 Float32 cells of 1, from (0, 0), too many for a
//                   block of any export of the whole grid
//   notes.txt       a text file
//   earlier.dat     an earlier export (kEarlierExport, mode kEarlierMode); earlier-link.dat, a
//                   symbolic link to it; dangling.dat, a symbolic link to made.dat, which does
//                   not exist
//   folder/         an empty folder; tmp/, the folder the command is given as TMPDIR
void WriteFixtureFiles(const std::filesystem::path& folder);

}  // namespace cli_test
