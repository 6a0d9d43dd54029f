/*
 * Describes a raster file as labelled lines of text. RunInfoVerb opens the first band as a source
 * and wraps it in the platform's raster; size, extent, cell size and pixel type come from the
 * raster's interfaces, while the band count, stored no-data value, scaling and mask come from the
 * source itself. When the source cannot be opened, DescribeWithoutABand asks GDAL directly for
 * what it can tell. Both gather the whole text before they call Print, so an error on the way
 * leaves no partial description.
 */
#include <cpl_string.h>
#include <gdal.h>
#include <algorithm>

#include <cmath>
#include <stdexcept>
#include <string>

#include "contract/host_contract.h"
#include "hosts/cli/verbs/verbs.h"
#include "hosts/common/gdal_raster_source.h"
#include "hosts/common/read_plan.h"
#include "platform/raster/raster_band.h"
#include "platform/raster/raster_props.h"

namespace cli {
namespace {

using host::ShortestText;

std::string GeoTransformText(const std::array<double, 6>& gt) {
    std::string text;
    for (const double term : gt) text += (text.empty() ? "" : ", ") + ShortestText(term);
    return text;
}

// A band's no-data value as GDAL holds it: a 64-bit integer one with every digit, which no
// double may hold; none when the band has none.
std::optional<std::string> NoDataText(const host::GdalRasterSource& band) {
    // The integer forms are asked first because a double has 53 bits of precision:
    // 9007199254740993 would come out as 9007199254740992.
    if (const std::optional<std::int64_t> value = band.NoDataAsInt64()) return std::to_string(*value);
    if (const std::optional<std::uint64_t> value = band.NoDataAsUInt64()) return std::to_string(*value);
    if (const std::optional<double> value = band.NoData()) return ShortestText(*value);
    return std::nullopt;
}

// One line on a band other than the first: its cell type and no-data value.
std::string BandLine(const std::string& input, int number) {
    const std::shared_ptr<host::GdalRasterSource> band = host::GdalRasterSource::Open(input, number);
    std::string label = "band " + std::to_string(number) + ":";
    // Pads to 13 characters, the column where the values of the other lines start. "band 2:" has 7
    // and gets 6 spaces; a label that already fills 13 or more still gets one.
    label.resize(std::max<std::size_t>(label.size() + 1, 13), ' ');
    return label + "GDAL " + band->GdalTypeName() + ", no-data " + NoDataText(*band).value_or("none") + "\n";
}

void Print(const std::string& text, std::FILE* out) {
    // The flush brings out errors that fputs can miss while the text only sits in the stream's
    // buffer, such as a full disk.
    if (std::fputs(text.c_str(), out) < 0 || std::fflush(out) != 0) {
        throw CommandError("cannot write to standard output");
    }
}

// What GDAL opens of a file whose first band the exports cannot take (it has none, or its cells
// are of no type), with why: `refusal` is the source's reason. False when GDAL opens nothing.
bool DescribeWithoutABand(const std::string& input, const std::string& refusal, std::FILE* out) {
    const host::GdalRasterSource::Dataset dataset(
        GDALOpenEx(input.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    if (!dataset) return false;
    const char* driver = GDALGetDriverShortName(GDALGetDatasetDriver(dataset.get()));
    std::string text;
    text += "file:        " + input + " (" + (driver != nullptr ? driver : "") + ")\n";
    text += "bands:       " + std::to_string(GDALGetRasterCount(dataset.get())) + "\n";
    const std::string prefix = input + ": ";
    // The "file:" line has already named the input, so a reason that starts with "INPUT: " loses
    // that prefix; any other is printed whole.
    text +=
        "export:      not possible: " + (refusal.starts_with(prefix) ? refusal.substr(prefix.size()) : refusal) + "\n";
    // GDAL gives a null-terminated list of KEY=value strings that the dataset owns, so it is not
    // freed here and must be read while `dataset` is open. It is null when there are no
    // subdatasets.
    char** subdatasets = GDALGetMetadata(dataset.get(), "SUBDATASETS");
    for (char** item = subdatasets; item != nullptr && *item != nullptr; ++item) {
        const std::string entry = *item;
        const std::size_t equals = entry.find('=');
        // Each subdataset has a _NAME and a _DESC entry, and only the name can be opened. The
        // split is at the first "=", so a name that holds another one stays whole.
        if (equals == std::string::npos || !entry.substr(0, equals).ends_with("_NAME")) continue;
        text += "subdataset:  " + entry.substr(equals + 1) + " (an INPUT of its own)\n";
    }
    Print(text, out);
    return true;
}

}  // namespace

void RunInfoVerb(const InfoRequest& request, std::FILE* out) {
    std::shared_ptr<host::GdalRasterSource> source;
    try {
        source = host::GdalRasterSource::Open(request.input);
    } catch (const std::runtime_error& error) {
        // A description printed here counts as success. If GDAL opens nothing either, the source's
        // own error goes on to the caller.
        if (DescribeWithoutABand(request.input, error.what(), out)) return;
        throw;
    }
    // Declared before the raster and its interfaces, so that it is destroyed after they have been
    // released.
    const host::PlatformSession session = CommandSession();
    const platform::ComPtr<platform::IRaster> raster = platform::CreateRaster(source);
    const auto props = raster.As<platform::IRasterProps>();
    // Cell size, pixel type and no-data value are read from the first band, at index 0; width,
    // height and extent are read from the raster.
    const auto band = raster.As<platform::IRasterBandCollection>()->Item(0).As<platform::IRasterProps>();
    const platform::ComPtr<platform::IEnvelope> extent = props->Extent();
    const platform::ComPtr<platform::IPnt> cell = band->MeanCellSize();
    const platform::PixelType type = band->PixelType();
    const double no_data = band->NoDataValue().ToDouble();
    const bool refused = !source->Refusal().empty();

    std::string text;
    text += "file:        " + request.input + " (" + source->DriverName() + ")\n";
    text += "width:       " + std::to_string(props->Width()) + "\n";
    text += "height:      " + std::to_string(props->Height()) + "\n";
    text += "bands:       " + std::to_string(source->BandCount()) +
            (source->BandCount() > 1 ? " (the first is exported; export -b BAND for another)\n" : "\n");
    // GDAL numbers bands from 1, and the first is described by the lines further down. BandLine
    // opens the file anew for each of the others.
    for (int number = 2; number <= source->BandCount(); ++number) text += BandLine(request.input, number);
    if (refused) {
        text +=
            "extent:      none the exports can use (geotransform " + GeoTransformText(*source->GeoTransform()) + ")\n";
    } else {
        text += "extent:      xmin " + ShortestText(extent->XMin()) + "  ymin " + ShortestText(extent->YMin()) +
                "  xmax " + ShortestText(extent->XMax()) + "  ymax " + ShortestText(extent->YMax());
        text += source->Georeferenced() ? "\n" : "  (no geotransform: unit cells from 0, 0)\n";
        text += "cell size:   " + ShortestText(cell->X()) + " x " + ShortestText(cell->Y()) + "\n";
    }
    text += "pixel type:  " + std::string(platform::PixelTypeName(type)) + " (" +
            std::to_string(static_cast<std::int32_t>(type)) + "), GDAL " + source->GdalTypeName() + "\n";
    // A stored value is printed exactly. Without one, the line shows what the platform's band
    // gives instead; a NaN there compares unequal to every number, itself included.
    if (const std::optional<std::string> exact = NoDataText(*source)) {
        text += "no-data:     " + *exact + "\n";
    } else {
        text += "no-data:     none; cells are compared with " + ShortestText(no_data) +
                (std::isnan(no_data) ? ", which equals no cell\n" : ", which no cell holds\n");
    }
    if (const std::optional<std::array<double, 2>> scaling = source->ScaleAndOffset()) {
        text += "scale:       " + ShortestText((*scaling)[0]) + ", offset " + ShortestText((*scaling)[1]) +
                " (the exports write the stored values)\n";
    }
    if (const std::optional<std::string> mask = source->MaskBand()) {
        text += "mask band:   " + *mask + " (the exports ignore it)\n";
    }
    // A refused raster gets this one line and no reading plans. Otherwise a line appears only for
    // a format whose whole grid cannot be read, so no "export:" line means that no format was
    // refused.
    if (refused) {
        text += "export:      not possible: " + source->Refusal() + "\n";
    } else {
        // A grid the exports take may still be too large to read whole in some formats.
        for (const std::string_view format :
             {tallowmere::kZmapGridFormat, tallowmere::kZmapXyzFormat, tallowmere::kGxfFormat}) {
            const host::ReadPlan plan = host::PlanReading(raster, format, false);
            const std::string refusal = host::RefusalOf(plan, raster, request.input, false, "--subset");
            if (!refusal.empty())
                text += "export:      " + std::string(format) + " not possible as a whole grid: " + refusal + "\n";
        }
    }
    Print(text, out);
}

}  // namespace cli
