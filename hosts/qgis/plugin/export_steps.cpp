#include "hosts/qgis/plugin/export_steps.h"

#include "platform/carto/layer.h"
#include "platform/forms/controls.h"
#include "platform/raster/raster_props.h"

namespace qgishost {

std::int64_t ExportSteps(platform::Form& dialog, platform::IApplication& app) {
    const auto* format = platform::ControlCast<platform::ComboBox>(dialog.FindControl("comboDataType"));
    if (format == nullptr) return 0;
    const platform::ComPtr<platform::ILayer> layer = app.Document().As<platform::IMxDocument>()->SelectedLayer();
    if (!layer || !layer.Is<platform::IRasterLayer>()) return 0;
    const auto props = layer.As<platform::IRasterLayer>()->Raster().As<platform::IRasterProps>();
    // GXF walks row by row; the ZMAP formats column by column.
    return format->Text() == "GXF ASCII" ? props->Height() : props->Width();
}

}  // namespace qgishost
