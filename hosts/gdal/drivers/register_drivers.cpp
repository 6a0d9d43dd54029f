// The plugin GDAL loads at every start: three drivers that write the exports, and the reader of
// ZMAP XYZ files. Registering them loads nothing of Tallowmere; the library that runs the exports
// (and with it the platform and, per export, the add-in) is loaded when the first export starts.
#include <cpl_vsi.h>
#include <dlfcn.h>
#include <gdal_priv.h>

#include <array>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "contract/host_contract.h"
#include "hosts/gdal/drivers/export_library.h"
#include "hosts/gdal/drivers/written_file.h"
#include "hosts/gdal/zmap_xyz/zmap_xyz_reader.h"

namespace gdal_host {
namespace {

struct DriverFacts {
    const char* name;
    const char* long_name;
    std::string_view format;  // the export dialog's
    const char* extension;    // none: choosing a driver by extension never picks it
};

// Only GXF has no writer in GDAL: the ZMAP drivers claim no extension, so that ".dat" and ".xyz"
// stay GDAL's ZMap and XYZ drivers' when GDAL or QGIS choose by extension.
constexpr std::array<DriverFacts, 3> kDrivers{{
    {"TallowmereZMAP", "ZMAP grid (Tallowmere's writer)", tallowmere::kZmapGridFormat, nullptr},
    {"TallowmereZMAPXYZ", "ZMAP XYZ point file (Tallowmere's writer and reader)", tallowmere::kZmapXyzFormat, nullptr},
    {"TallowmereGXF", "GXF ASCII grid (Tallowmere's writer)", tallowmere::kGxfFormat, "gxf"},
}};
constexpr std::size_t kZmapXyz = 1;

constexpr const char* kHelpTopic = "README.md#gdal-drivers";

constexpr const char* kCreationOptions =
    "<CreationOptionList>"
    "<Option name='LAYER_NAME' type='string' description='The name in the file header; by default the output "
    "file name without its extension'/>"
    "<Option name='SUBSET' type='string' description='xmin,xmax,ymin,ymax: a rectangle in map units, snapped "
    "to whole cells; by default the whole grid'/>"
    "<Option name='THREADS' type='string' description='How many threads the export may keep busy: a number or "
    "ALL_CPUS; by default GDAL_NUM_THREADS, else the cores'/>"
    "</CreationOptionList>";

// The folders this plugin's own library search path names, its run path's $ORIGIN made this
// plugin's folder: the loader's own list for the plugin. (A dlopen by bare name would search the
// calling object's run path, but a library that wraps dlopen, as the sanitizers' runtimes do,
// becomes the caller.)
std::vector<std::string> SearchFolders() {
    std::vector<std::string> folders;
    Dl_info self_info{};
    if (dladdr(reinterpret_cast<const void*>(&SearchFolders), &self_info) == 0) return folders;
    void* self = dlopen(self_info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (self == nullptr) return folders;
    Dl_serinfo size{};
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0) {
        std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
        auto* paths = reinterpret_cast<Dl_serinfo*>(buffer.data());
        *paths = size;
        if (dlinfo(self, RTLD_DI_SERINFOSIZE, paths) == 0 && dlinfo(self, RTLD_DI_SERINFO, paths) == 0) {
            for (unsigned i = 0; i < paths->dls_cnt; ++i) folders.emplace_back(paths->dls_serpath[i].dls_name);
        }
    }
    dlclose(self);
    return folders;
}

// The export library's entry point, loaded once and kept for the process's life; null, reported
// with CPLError, when it cannot be loaded.
ExportEntry LoadExportEntry(const char* driver) {
    static std::mutex loading;
    static ExportEntry entry = nullptr;
    const std::lock_guard lock(loading);
    if (entry != nullptr) return entry;
    // In the first folder of the plugin's search path that holds it: its run path leads to the
    // folder of the add-in and its platform library.
    std::string searched;
    for (const std::string& folder : SearchFolders()) {
        const std::string path = folder + "/" + kExportLibraryName;
        VSIStatBufL status;
        if (VSIStatL(path.c_str(), &status) != 0) {
            searched += (searched.empty() ? "" : ", ") + folder;
            continue;
        }
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            CPLError(CE_Failure, CPLE_AppDefined, "%s cannot load its export library: %s", driver, dlerror());
            return nullptr;
        }
        entry = reinterpret_cast<ExportEntry>(dlsym(library, kExportEntryName));
        if (entry == nullptr) {
            CPLError(CE_Failure, CPLE_AppDefined, "%s: %s has no entry point %s", driver, path.c_str(),
                     kExportEntryName);
        }
        return entry;
    }
    CPLError(CE_Failure, CPLE_AppDefined, "%s cannot find its export library %s in %s", driver, kExportLibraryName,
             searched.c_str());
    return nullptr;
}

template <std::size_t kDriver>
GDALDataset* CreateCopy(const char* output, GDALDataset* source, int /*strict*/, char** options,
                        GDALProgressFunc progress, void* progress_data) {
    const DriverFacts& facts = kDrivers[kDriver];
    const ExportEntry run = LoadExportEntry(facts.name);
    if (run == nullptr) return nullptr;
    const std::string format(facts.format);
    const ExportCall call{facts.name,   format.c_str(),
                          output,       GDALDataset::ToHandle(source),
                          options,      progress != nullptr ? progress : GDALDummyProgress,
                          progress_data};
    if (run(&call) == FALSE) return nullptr;
    if (kDriver == kZmapXyz) {
        GDALOpenInfo written(output, GA_ReadOnly);
        return OpenZmapXyz(&written);
    }
    return new WrittenFile(output, *source);
}

template <std::size_t kDriver>
void Register() {
    const DriverFacts& facts = kDrivers[kDriver];
    if (GDALGetDriverByName(facts.name) != nullptr) return;
    auto* driver = new GDALDriver();
    driver->SetDescription(facts.name);
    driver->SetMetadataItem(GDAL_DCAP_RASTER, "YES");
    driver->SetMetadataItem(GDAL_DCAP_CREATECOPY, "YES");
    driver->SetMetadataItem(GDAL_DMD_LONGNAME, facts.long_name);
    driver->SetMetadataItem(GDAL_DMD_HELPTOPIC, kHelpTopic);
    driver->SetMetadataItem(GDAL_DMD_CREATIONOPTIONLIST, kCreationOptions);
    if (facts.extension != nullptr) driver->SetMetadataItem(GDAL_DMD_EXTENSION, facts.extension);
    driver->pfnCreateCopy = CreateCopy<kDriver>;
    if (kDriver == kZmapXyz) {
        driver->SetMetadataItem(GDAL_DCAP_VIRTUALIO, "YES");
        driver->pfnIdentify = [](GDALOpenInfo* open_info) { return IdentifyZmapXyz(open_info) ? TRUE : FALSE; };
        driver->pfnOpen = OpenZmapXyz;
    }
    GetGDALDriverManager()->RegisterDriver(driver);
}

}  // namespace
}  // namespace gdal_host

extern "C" void GDALRegister_Tallowmere() {
    if (!GDAL_CHECK_VERSION("Tallowmere")) return;
    gdal_host::Register<0>();
    gdal_host::Register<1>();
    gdal_host::Register<2>();
}
