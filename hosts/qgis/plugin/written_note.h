#pragma once

#include <QString>

class QgsMessageBar;

namespace qgishost {

// Tells on QGIS's message bar that an export's file is in place: its path, as a link that opens
// its folder. For the button's flow, once the file written aside has taken OUTPUT's place.
void TellFileInPlace(QgsMessageBar& bar, const QString& path);

}  // namespace qgishost
