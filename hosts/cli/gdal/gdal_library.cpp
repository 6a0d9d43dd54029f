#include "hosts/cli/gdal/gdal_library.h"

#include <cpl_error.h>
#include <gdal.h>

namespace cli {

GdalLibrary::GdalLibrary() {
    CPLSetErrorHandler(CPLQuietErrorHandler);
    GDALAllRegister();
}

GdalLibrary::~GdalLibrary() { GDALDestroy(); }

}  // namespace cli
