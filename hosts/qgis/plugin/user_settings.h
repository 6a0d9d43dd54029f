#pragma once

#include <filesystem>
#include <string>

#include <QString>

#include "platform/runtime/user_locale.h"

class QLocale;

namespace qgishost {

// The user's locale as QGIS has it (QGIS makes its own locale setting Qt's default at its start):
// its decimal separator and its month abbreviations, which the extent boxes and the add-in's
// dates follow.
platform::UserLocale QgisUserLocale(const QLocale& locale);

// The user's registration store, so that the add-in's registration lasts from one QGIS session
// to the next as it would in the host platform's registry: tallowmere/classes.reg in the user's
// configuration folder ($XDG_CONFIG_HOME, by default ~/.config), whose folder is made when it is
// missing. Raises ComError REGDB_E_WRITEREGDB, naming the folder, when it cannot be made.
std::filesystem::path UserRegistrationStoreFile();

// The folder of the file last chosen in the add-in's save dialog, kept in QGIS's settings
// (tallowmere/lastSaveFolder) from one session to the next, so that the dialog opens there; empty
// before the first choice.
QString LastSaveFolder();
void RememberSaveFolder(const std::string& chosen_file);

}  // namespace qgishost
