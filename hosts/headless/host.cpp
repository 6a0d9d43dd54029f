/*
 * Builds the in-process application with its session and recorders, and gives short ways to add
 * layers to its map. The members depend on their declaration order: the session, forms and
 * progress backends exist before the application is made, and outlive it on destruction.
 */
#include "hosts/headless/host.h"

#include "platform/com/registration_store.h"
#include "platform/raster/raster.h"
#include "platform/runtime/clock.h"

namespace headless {

Host::Host()
    : session_(std::make_shared<platform::MemoryRegistrationStore>(), platform::UserLocale{}),
      app_(platform::MakeObject<host::Application>()) {
    platform::SetFixedClock(platform::LocalTime{2005, 2, 22, 9, 5, 0});
}

// This body runs before the members are destroyed, so the application and the backends go down
// with the fixed clock already cleared.
Host::~Host() { platform::SetFixedClock(std::nullopt); }

std::size_t Host::AddRasterLayer(const std::string& name, std::shared_ptr<platform::RasterSource> source) {
    return Map().AddLayer(platform::MakeObject<host::RasterLayer>(name, platform::CreateRaster(std::move(source))));
}

std::size_t Host::AddFeatureLayer(const std::string& name) {
    return Map().AddLayer(platform::MakeObject<host::FeatureLayer>(name));
}

std::size_t Host::SelectRasterLayer(const std::string& name, std::shared_ptr<platform::RasterSource> source) {
    const std::size_t index = AddRasterLayer(name, std::move(source));
    Map().SelectLayer(index);
    return index;
}

}  // namespace headless
