#pragma once

#include <gdal_priv.h>

#include <string>

namespace gdal_host {

// What a write-only driver's CreateCopy gives back, as GDAL expects a dataset of it: the written
// file, named and listed, with the source's size and placement (a subset's file holds fewer
// cells), and no band: GDAL cannot read the file back through it.
class WrittenFile final : public GDALDataset {
public:
    WrittenFile(const std::string& path, GDALDataset& source);

    CPLErr GetGeoTransform(double* transform) override;
    char** GetFileList() override;

private:
    double transform_[6] = {0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    bool placed_ = false;
};

}  // namespace gdal_host
