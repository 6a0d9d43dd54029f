// The eight functions by which QGIS finds, describes, creates and deletes a C++ plugin: the only
// symbols the plugin exports.
#include <qgis.h>
#include <qgisplugin.h>

#include "hosts/qgis/plugin/plugin_identity.h"
#include "hosts/qgis/plugin/tallowmere_plugin.h"

namespace {

// QGIS keeps the pointers these functions give, so the texts live as long as the library.
const QString kName = qgishost::PluginName();
const QString kDescription = qgishost::PluginDescription();
const QString kCategory = qgishost::PluginCategory();
const QString kVersion = qgishost::PluginVersion();
const QString kIcon = qgishost::PluginIconPath();

}  // namespace

QGISEXTERN QgisPlugin* classFactory(QgisInterface* iface) { return new qgishost::TallowmerePlugin(iface); }
QGISEXTERN const QString* name() { return &kName; }
QGISEXTERN const QString* description() { return &kDescription; }
QGISEXTERN const QString* category() { return &kCategory; }
QGISEXTERN const QString* version() { return &kVersion; }
QGISEXTERN const QString* icon() { return &kIcon; }
QGISEXTERN int type() { return QgisPlugin::UI; }
QGISEXTERN void unload(QgisPlugin* plugin) { delete plugin; }
