#pragma once

#include <memory>
#include <string>

#include "hosts/common/map_document.h"
#include "hosts/common/platform_session.h"
#include "hosts/headless/forms/headless_forms.h"
#include "hosts/headless/progress/progress_recorder.h"
#include "platform/com/com_ptr.h"
#include "platform/raster/raster_source.h"

namespace headless {

// The whole in-process host for one test or one run: an application with its map document, the
// platform's classes, an in-memory registration store, the scripted user with the recorder of
// what was shown, the progress recorder, English locale settings and a clock fixed at
// 22 Feb 2005 9:05. One at a time per process; it puts everything back as it goes.
class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    platform::ComPtr<host::Application> App() const { return app_; }
    host::MapDocument& Map() { return app_->Map(); }
    ScriptedUser& User() { return forms_.User(); }
    const FormsRecorder& Shown() const { return forms_.Recorder(); }
    ProgressRecorder& Progress() { return progress_; }

    // Adds a layer to the document and gives its index.
    std::size_t AddRasterLayer(const std::string& name, std::shared_ptr<platform::RasterSource> source);
    std::size_t AddFeatureLayer(const std::string& name);
    // Adds a raster layer and highlights it.
    std::size_t SelectRasterLayer(const std::string& name, std::shared_ptr<platform::RasterSource> source);

private:
    host::PlatformSession session_;
    HeadlessForms forms_;
    ProgressRecorder progress_;
    platform::ComPtr<host::Application> app_;
};

}  // namespace headless
