#include "hosts/cli/gdal/gdal_library.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>

namespace cli {
namespace {

constexpr GIntBig kBlockCacheBytes = GIntBig{8} << 20;

}  // namespace

GdalLibrary::GdalLibrary() {
    CPLSetErrorHandler(CPLQuietErrorHandler);
    GDALAllRegister();
    // The exports read each block once, west to east or top to bottom, so GDAL's block cache
    // (by default a share of the machine's memory) buys nothing beyond the tiles two neighbouring
    // blocks share; a small one keeps the command's memory to about one block. A user's
    // GDAL_CACHEMAX still rules.
    if (CPLGetConfigOption("GDAL_CACHEMAX", nullptr) == nullptr) GDALSetCacheMax64(kBlockCacheBytes);
}

GdalLibrary::~GdalLibrary() { GDALDestroy(); }

}  // namespace cli
