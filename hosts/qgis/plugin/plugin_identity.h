#pragma once

#include <QString>

namespace qgishost {

// How the plugin presents itself in QGIS's plugin manager, before and after it is loaded.
inline QString PluginName() { return QStringLiteral("Tallowmere"); }
inline QString PluginDescription() {
    return QStringLiteral(
        "Writes the first band of a raster layer as a ZMAP grid, a ZMAP XYZ point file or a GXF "
        "grid, whole or a rectangle dragged on the map, snapped to whole cells.");
}
inline QString PluginCategory() { return QStringLiteral("Raster"); }
inline QString PluginVersion() { return QStringLiteral(TALLOWMERE_VERSION); }
inline QString PluginIconPath() { return QStringLiteral(":/tallowmere/tallowmere.svg"); }

}  // namespace qgishost
