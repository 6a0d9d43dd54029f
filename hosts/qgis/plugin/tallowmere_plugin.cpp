#include "hosts/qgis/plugin/tallowmere_plugin.h"

#include <qgisinterface.h>
#include <qgsapplication.h>
#include <qgsmapcanvas.h>
#include <qgsmessagebar.h>
#include <qgsmessagelog.h>

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QToolBar>

#include <exception>
#include <string>

#include "contract/host_contract.h"
#include "hosts/common/aside_saves.h"
#include "hosts/common/scripted_export.h"
#include "hosts/qgis/carto/qgis_application.h"
#include "hosts/qgis/plugin/export_steps.h"
#include "hosts/qgis/plugin/plugin_identity.h"
#include "hosts/qgis/plugin/user_settings.h"
#include "hosts/qgis/plugin/written_note.h"
#include "hosts/qgis/processing/tallowmere_provider.h"
#include "hosts/qgis/raster/layer_raster.h"
#include "hosts/qgis/tool/button_map_tool.h"
#include "hosts/qt/qt_backends.h"
#include "platform/com/com_error.h"
#include "platform/com/file_registration_store.h"
#include "platform/runtime/threads.h"

namespace qgishost {
namespace {

// One of the command's texts; a member that fails raises ComError with its HRESULT.
QString CommandText(platform::ICommand& command, platform::HRESULT (platform::ICommand::*member)(std::string*),
                    const char* name) {
    std::string text;
    platform::ThrowIfFailed((command.*member)(&text), std::string("The button's ") + name + " failed");
    return QString::fromStdString(text);
}

}  // namespace

TallowmerePlugin::TallowmerePlugin(QgisInterface* iface)
    : QgisPlugin(PluginName(), PluginDescription(), PluginCategory(), PluginVersion(), QgisPlugin::UI), iface_(iface) {}

TallowmerePlugin::~TallowmerePlugin() { unload(); }

void TallowmerePlugin::initGui() {
    if (started_) return;
    started_ = true;
    // A box without a title of its own is titled by the add-in's name, as the runtime titles it
    // by its project's.
    qt_host::SaveDialogHooks save_dialog;
    save_dialog.start_folder = [] { return LastSaveFolder(); };
    save_dialog.chosen = [this](const std::string& chosen, platform::Form* dialog) { SaveFileChosen(chosen, dialog); };
    forms_ = std::make_unique<qt_host::QtForms>(iface_->mainWindow(), PluginName(), std::move(save_dialog));
    progress_ =
        std::make_unique<qt_host::QtProgress>([this](std::int32_t window) { return windows_.WindowOf(window); });
    // The file chosen in the save dialog is written aside and put in place only by a whole export.
    asides_ = std::make_unique<host::AsideSaves>([iface = iface_] { return LayerFiles(iface->activeLayer()); },
                                                 [this](const std::string& path) {
                                                     if (QgsMessageBar* bar = iface_->messageBar()) {
                                                         TellFileInPlace(
                                                             *bar, QFile::decodeName(QByteArray::fromStdString(path)));
                                                     }
                                                 });
    QgisContext context;
    context.canvas = iface_->mapCanvas();
    context.current_layer = [iface = iface_] { return iface->activeLayer(); };
    context.window_handle = windows_.HandleOf(iface_->mainWindow());
    application_ = platform::MakeObject<Application>(std::move(context));
    try {
        platform_.emplace(std::make_shared<platform::FileRegistrationStore>(UserRegistrationStoreFile()),
                          QgisUserLocale(QLocale()));
        // The exports keep no more threads busy than QGIS's own setting allows (-1: no limit
        // set, one for each core).
        platform::SetThreadLimit(QgsApplication::maxThreads());
        button_.emplace(host::AddInLibraryPath(), tallowmere::kClsTallowmereProgId, application_.Get());
        AddButton();
        provider_held_ = HoldProcessingProvider();
    } catch (const platform::ComError& error) {
        Tell(tr("The Tallowmere button cannot be added: %1 (error %2)")
                 .arg(QString::fromStdString(error.Description()))
                 .arg(error.Number()));
        unload();
    } catch (const std::exception& error) {
        // Nothing unwinds into QGIS: a folder that cannot be read, say, is told like the rest.
        Tell(tr("The Tallowmere button cannot be added: %1").arg(QString::fromUtf8(error.what())));
        unload();
    }
}

void TallowmerePlugin::AddButton() {
    platform::ICommand& command = button_->Command();
    category_ = CommandText(command, &platform::ICommand::Category, "Category");
    bool enabled = true;
    platform::ThrowIfFailed(command.Enabled(&enabled), "The button's Enabled failed");

    toolbar_ = iface_->addToolBar(category_);
    toolbar_->setObjectName(category_);
    action_ = new QAction(QIcon(PluginIconPath()), CommandText(command, &platform::ICommand::Caption, "Caption"),
                          iface_->mainWindow());
    action_->setObjectName(CommandText(command, &platform::ICommand::Name, "Name"));
    action_->setToolTip(CommandText(command, &platform::ICommand::Tooltip, "Tooltip"));
    action_->setStatusTip(CommandText(command, &platform::ICommand::Message, "Message"));
    action_->setCheckable(true);
    action_->setEnabled(enabled);
    connect(action_, &QAction::triggered, this, &TallowmerePlugin::Click);
    toolbar_->addAction(action_);
    iface_->addPluginToRasterMenu(category_, action_);

    tool_ = new ButtonMapTool(iface_->mapCanvas(), platform::ComPtr<platform::ITool>(&button_->Tool()));
    tool_->setAction(action_);
}

void TallowmerePlugin::Click() {
    QgsMapCanvas* canvas = iface_->mapCanvas();
    const host::ExportSlot slot;
    if (!slot.Held()) {
        action_->setChecked(canvas->mapTool() == tool_);
        if (QgsMessageBar* bar = iface_->messageBar()) {
            bar->pushMessage(PluginName(), tr("The button is not available now: %1.").arg(host::ExportSlot::kBusy),
                             Qgis::MessageLevel::Warning);
        }
        return;
    }
    if (canvas->mapTool() != tool_) canvas->setMapTool(tool_);
    action_->setChecked(true);  // a click on the checked action would uncheck it
    const platform::HRESULT result = button_->Command().OnClick();
    if (platform::Failed(result)) {
        Tell(tr("The Tallowmere button's click failed (error 0x%1).")
                 .arg(static_cast<std::uint32_t>(result), 8, 16, QLatin1Char('0')));
    }
}

void TallowmerePlugin::SaveFileChosen(const std::string& chosen, platform::Form* dialog) noexcept {
    try {
        RememberSaveFolder(chosen);
        progress_->ExpectSteps(dialog != nullptr && application_ ? ExportSteps(*dialog, *application_) : 0);
    } catch (...) {
        // Without the steps the bar shows each block's range; nothing else depends on them.
        progress_->ExpectSteps(0);
    }
}

void TallowmerePlugin::Tell(const QString& text) {
    QgsMessageLog::logMessage(text, PluginName(), Qgis::MessageLevel::Critical);
    if (QgsMessageBar* bar = iface_->messageBar()) bar->pushMessage(PluginName(), text, Qgis::MessageLevel::Critical);
}

void TallowmerePlugin::unload() {
    if (!started_) return;
    started_ = false;
    if (provider_held_) ReleaseProcessingProvider();
    provider_held_ = false;
    if (!tool_.isNull()) {
        if (QgsMapCanvas* canvas = iface_->mapCanvas(); canvas != nullptr && canvas->mapTool() == tool_) {
            canvas->unsetMapTool(tool_);
        }
        delete tool_.data();
    }
    if (!action_.isNull()) {
        iface_->removePluginRasterMenu(category_, action_);
        delete action_.data();
    }
    delete toolbar_.data();
    // The add-in's windows go with its library, while the backends still show them; the platform
    // is put back once the library is gone.
    button_.reset();
    platform_.reset();
    application_ = nullptr;
    asides_.reset();
    progress_.reset();
    forms_.reset();
}

}  // namespace qgishost
