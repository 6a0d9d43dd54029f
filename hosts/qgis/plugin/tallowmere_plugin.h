#pragma once

#include <qgisplugin.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "hosts/common/add_in.h"
#include "hosts/common/platform_session.h"
#include "hosts/qgis/carto/window_handles.h"
#include "platform/com/com_ptr.h"

class QAction;
class QToolBar;
class QgisInterface;

namespace host {
class AsideSaves;
}  // namespace host

namespace platform {
class Form;
}  // namespace platform

namespace qt_host {
class QtForms;
class QtProgress;
}  // namespace qt_host

namespace qgishost {

class Application;
class ButtonMapTool;

// The plugin: the add-in's button in QGIS.
//
// initGui installs the Qt backends of the add-in's windows (the forms parented to QGIS's main
// window, progress dialogs over the window of the handle they are given), starts the platform
// session (the user's file-backed registration store, QGIS's locale), loads the add-in from its
// library beside the platform library and creates the button by its ProgID, hands it an
// application over QGIS's current layer and map canvas, and puts the button in: a toolbar titled by the command's
// category (also its object name) with one checkable action (object name the command's name, text its caption, tooltip
// and status tip its tooltip and message, the project's icon), the same action in the Raster menu under the category.
// Triggering the action makes the button the canvas's map tool and calls OnClick; another tool taking over unchecks it.
// The click holds the process's one export place (host::ExportSlot): while a Processing algorithm
// of the add-in runs, it is refused with a note on the message bar. The boxes' number texts follow
// QGIS's locale. The add-in's save dialog opens in the folder of the file last chosen in it (kept
// in QGIS's settings), the add-in's suggested name kept; the file chosen is written aside and put
// in place only by a whole export, which the message bar then names; the progress dialog of the
// export measures the whole job. initGui holds the Processing provider too
// (HoldProcessingProvider).
//
// unload takes all of it away again, in the reverse order, down to the add-in's library, which
// the process unloads once nothing uses it.
class TallowmerePlugin final : public QObject, public QgisPlugin {
    Q_OBJECT

public:
    explicit TallowmerePlugin(QgisInterface* iface);
    ~TallowmerePlugin() override;

    void initGui() override;
    void unload() override;

private:
    void AddButton();
    void Click();
    void SaveFileChosen(const std::string& chosen, platform::Form* dialog) noexcept;
    void Tell(const QString& text);

    QgisInterface* iface_;
    WindowHandles windows_;
    std::unique_ptr<qt_host::QtForms> forms_;
    std::unique_ptr<qt_host::QtProgress> progress_;
    std::unique_ptr<host::AsideSaves> asides_;
    bool started_ = false;
    platform::ComPtr<Application> application_;
    std::optional<host::PlatformSession> platform_;
    std::optional<host::AddIn> button_;
    QString category_;
    QPointer<QToolBar> toolbar_;
    QPointer<QAction> action_;
    QPointer<ButtonMapTool> tool_;
    bool provider_held_ = false;
};

}  // namespace qgishost
