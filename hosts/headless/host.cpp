#include "hosts/headless/host.h"

#include "platform/classes/platform_classes.h"
#include "platform/com/server_libraries.h"
#include "platform/raster/raster.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/sequential_file.h"

namespace headless {

Host::Host()
    : replaced_store_(platform::SetRegistrationStore(std::make_shared<platform::MemoryRegistrationStore>())),
      replaced_locale_(platform::CurrentUserLocale()),
      app_(platform::MakeObject<Application>()) {
    platform::RegisterPlatformClasses();
    platform::SetUserLocale(platform::UserLocale{});
    platform::SetFixedClock(platform::LocalTime{2005, 2, 22, 9, 5, 0});
}

Host::~Host() {
    platform::CloseAll();
    platform::SetFixedClock(std::nullopt);
    platform::SetUserLocale(replaced_locale_);
    platform::UnregisterPlatformClasses();
    platform::SetRegistrationStore(replaced_store_);
}

std::size_t Host::AddRasterLayer(const std::string& name, std::shared_ptr<platform::RasterSource> source) {
    return Map().AddLayer(platform::MakeObject<RasterLayer>(name, platform::CreateRaster(std::move(source))));
}

std::size_t Host::AddFeatureLayer(const std::string& name) {
    return Map().AddLayer(platform::MakeObject<FeatureLayer>(name));
}

std::size_t Host::SelectRasterLayer(const std::string& name, std::shared_ptr<platform::RasterSource> source) {
    const std::size_t index = AddRasterLayer(name, std::move(source));
    Map().SelectLayer(index);
    return index;
}

}  // namespace headless
