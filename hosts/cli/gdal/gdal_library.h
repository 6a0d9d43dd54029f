#pragma once

namespace cli {

// GDAL for the life of one command: every driver registered, GDAL's own error printing turned
// off (the command words each failure itself from GDAL's last error message), and at the end
// every driver and cache GDAL holds let go. Create one, before any dataset is opened, and keep
// it until the last one is closed.
class GdalLibrary {
public:
    GdalLibrary();
    ~GdalLibrary();
    GdalLibrary(const GdalLibrary&) = delete;
    GdalLibrary& operator=(const GdalLibrary&) = delete;
};

}  // namespace cli
