#pragma once

#include <qgsprocessingalgorithm.h>

#include <string>
#include <string_view>

namespace qgishost {

// One of the add-in's three exports as a QGIS Processing algorithm (`tallowmere:zmapgrid`,
// `tallowmere:zmapxyz`, `tallowmere:gxf`), for the toolbox, the batch dialog, models and
// qgis_process. It runs the scripted export of hosts/common, as the command does: the add-in's
// button clicked over a map of the one layer, its dialog answered from the parameters, the file
// written aside and put in OUTPUT's place only once the export ran without an error box. The
// add-in's dialog and boxes are never shown: the scripted export installs its own backends while
// it runs.
//
// Parameters: INPUT, a raster layer; BAND, the band exported (1 by default), which the add-in
// sees as the layer's first; EXTENT, optional, the subset, in the layer's coordinate system or
// transformed into it from the one it carries; LAYER_NAME, optional, the name in the file's header
// (the layer's name by default); OUTPUT, the file, which is replaced when it exists.
//
// It runs on QGIS's main thread (FlagNoThreading), the thread of the platform session: the
// platform's backends are the process's. It borrows the session of the QGIS plugin when one runs
// and starts its own for the run otherwise (under qgis_process, which loads no C++ plugin). The
// feedback gets the whole job's progress and its cancel stops the export, which then leaves no
// file. A refusal, a failure, a stop and an export the button's click holds the process's one
// export place for raise QgsProcessingException with the plain message; OUTPUT is then as it was.
class ExportAlgorithm final : public QgsProcessingAlgorithm {
public:
    // `format` is one of the dialog's format texts (host contract).
    explicit ExportAlgorithm(std::string_view format);

    QString name() const override;
    QString displayName() const override;
    QString group() const override;
    QString groupId() const override;
    QStringList tags() const override;
    QString shortHelpString() const override;
    Flags flags() const override;
    void initAlgorithm(const QVariantMap& configuration = QVariantMap()) override;

protected:
    ExportAlgorithm* createInstance() const override;
    QVariantMap processAlgorithm(const QVariantMap& parameters, QgsProcessingContext& context,
                                 QgsProcessingFeedback* feedback) override;

private:
    std::string format_;
};

}  // namespace qgishost
