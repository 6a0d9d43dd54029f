/*
 * Takes size and geotransform from the source once, at construction, so later queries need no
 * source.
 */
#include "hosts/gdal/drivers/written_file.h"

#include <cpl_string.h>

#include <cstring>

namespace gdal_host {

WrittenFile::WrittenFile(const std::string& path, GDALDataset& source) {
    SetDescription(path.c_str());
    nRasterXSize = source.GetRasterXSize();
    nRasterYSize = source.GetRasterYSize();
    placed_ = source.GetGeoTransform(transform_) == CE_None;
}

// Fills all six terms even when it returns CE_Failure.
CPLErr WrittenFile::GetGeoTransform(double* transform) {
    std::memcpy(transform, transform_, sizeof transform_);
    return placed_ ? CE_None : CE_Failure;
}

// The caller frees this list with CSLDestroy.
char** WrittenFile::GetFileList() { return CSLAddString(nullptr, GetDescription()); }

}  // namespace gdal_host
