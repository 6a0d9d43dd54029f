#include "hosts/qgis/plugin/export_steps.h"

#include "hosts/common/read_plan.h"
#include "platform/carto/layer.h"
#include "platform/forms/controls.h"

namespace qgishost {

std::int64_t ExportSteps(platform::Form& dialog, platform::IApplication& app) {
    const auto* format = platform::ControlCast<platform::ComboBox>(dialog.FindControl("comboDataType"));
    if (format == nullptr) return 0;
    const platform::ComPtr<platform::ILayer> layer = app.Document().As<platform::IMxDocument>()->SelectedLayer();
    if (!layer || !layer.Is<platform::IRasterLayer>()) return 0;
    // The steps do not depend on the export being a subset: the raster is narrowed already.
    return host::PlanReading(layer.As<platform::IRasterLayer>()->Raster(), format->Text(), false).steps;
}

}  // namespace qgishost
