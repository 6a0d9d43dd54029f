// The host tests' program: QGIS's application without its main window, on Qt's offscreen
// platform, with a throw-away settings profile, around the GoogleTest run.
#include <cpl_conv.h>
#include <gtest/gtest.h>
#include <qgsapplication.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <optional>

#include "tests/qgis/qgis_test_support.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    const QTemporaryDir profile;
    int result = 1;
    {
        std::optional<qgis_test::UncountedLeaks> qgis_start(std::in_place);
        QgsApplication application(argc, argv, true, profile.path());
        // QGIS would look for its providers beside the test program otherwise.
        QgsApplication::setPrefixPath(QStringLiteral(QGIS_PREFIX), true);
        QgsApplication::initQgis();
        qgis_start.reset();
        // QGIS keeps GDAL datasets open in a pool after their layers go; no side files are
        // written into test folders that are gone by the time those datasets close.
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
        result = RUN_ALL_TESTS();
        QgsApplication::exitQgis();
    }
    return result;
}
