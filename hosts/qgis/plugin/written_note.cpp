/*
 * Builds the success note from a file's path, with the folder as link target and the full path as
 * its text.
 */
#include "hosts/qgis/plugin/written_note.h"

#include <qgsmessagebar.h>

#include <QFileInfo>
#include <QUrl>

#include "hosts/qgis/plugin/plugin_identity.h"

namespace qgishost {

void TellFileInPlace(QgsMessageBar& bar, const QString& path) {
    const QFileInfo file(path);
    const QString folder = QUrl::fromLocalFile(file.absolutePath()).toString(QUrl::FullyEncoded);
    // Both texts go in by one arg call, so percent signs in the encoded folder are not taken for
    // place markers.
    bar.pushMessage(PluginName(),
                    QObject::tr("The export is in place: <a href=\"%1\">%2</a>")
                        .arg(folder.toHtmlEscaped(), file.absoluteFilePath().toHtmlEscaped()),
                    Qgis::MessageLevel::Success);
}

}  // namespace qgishost
