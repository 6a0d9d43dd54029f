// The host tests' program: QGIS's application without its main window, on Qt's offscreen
// platform, with a throw-away settings profile, around the GoogleTest run.
#include <gtest/gtest.h>
#include <cpl_conv.h>
#include <qgsapplication.h>

#include <QByteArray>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    const QTemporaryDir profile;
    int result = 1;
    {
        QgsApplication application(argc, argv, true, profile.path());
        // QGIS would look for its providers beside the test program otherwise.
        QgsApplication::setPrefixPath(QStringLiteral(QGIS_PREFIX), true);
        QgsApplication::initQgis();
        // QGIS keeps GDAL datasets open in a pool after their layers go; no side files are
        // written into test folders that are gone by the time those datasets close.
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
        result = RUN_ALL_TESTS();
        QgsApplication::exitQgis();
    }
    return result;
}
