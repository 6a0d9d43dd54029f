/*
 * Carries per-user state between QGIS and the add-in: number and month texts, the place of the
 * registration store, and the last save folder. The functions share nothing but the settings key,
 * which must be the same for reading and writing.
 */
#include "hosts/qgis/plugin/user_settings.h"

#include <qgssettings.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QString>

#include <string>
#include <system_error>

#include "platform/com/com_error.h"

namespace qgishost {
namespace {

const QString kLastSaveFolderKey = QStringLiteral("tallowmere/lastSaveFolder");

}  // namespace

platform::UserLocale QgisUserLocale(const QLocale& locale) {
    platform::UserLocale settings;
    settings.decimal_separator = QString(locale.decimalPoint()).toStdString();
    // Qt counts months from 1 and the array from 0: January (1) goes to slot 0, December (12) to
    // slot 11.
    for (int month = 1; month <= 12; ++month) {
        settings.month_abbreviations[static_cast<std::size_t>(month - 1)] =
            locale.standaloneMonthName(month, QLocale::ShortFormat).toStdString();
    }
    return settings;
}

std::filesystem::path UserRegistrationStoreFile() {
    const std::filesystem::path folder =
        std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()) /
        "tallowmere";
    // With an error_code the call does not throw, and a folder already there is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw platform::ComError(
            platform::REGDB_E_WRITEREGDB,
            "The folder of the registration store, " + folder.string() + ", cannot be made: " + error.message() + ".");
    }
    return folder / "classes.reg";
}

QString LastSaveFolder() { return QgsSettings().value(kLastSaveFolderKey).toString(); }

void RememberSaveFolder(const std::string& chosen_file) {
    // Only the folder is kept: /data/out/a.dat is stored as /data/out.
    const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(chosen_file)));
    QgsSettings().setValue(kLastSaveFolderKey, QDir::toNativeSeparators(file.absolutePath()));
}

}  // namespace qgishost
