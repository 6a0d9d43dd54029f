/*
 * Runs one of three raster exports as a Processing algorithm, chosen by the format given at
 * construction. processAlgorithm reads the parameters, makes sure a platform session is running,
 * fills an ExportOrder and hands it to a ScriptedExport with the layer's raster. The job talks
 * back through FeedbackDoor, which passes on progress and cancel and collects error texts. The
 * order of calls matters: the input is checked before Run, and Commit comes last, after a run that
 * was written and not cancelled. Failures leave as QgsProcessingException.
 */
#include "hosts/qgis/processing/export_algorithm.h"

#include <qgsapplication.h>
#include <qgsexception.h>
#include <qgsprocessingfeedback.h>
#include <qgsprocessingparameters.h>
#include <qgsproviderregistry.h>
#include <qgsrasterlayer.h>

#include <QLocale>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "contract/host_contract.h"
#include "hosts/common/gdal_raster_source.h"
#include "hosts/common/platform_session.h"
#include "hosts/common/read_plan.h"
#include "hosts/common/scripted_export.h"
#include "hosts/qgis/plugin/user_settings.h"
#include "hosts/qgis/raster/layer_raster.h"
#include "platform/com/com_error.h"
#include "platform/com/registration_store.h"
#include "platform/runtime/user_locale.h"

namespace qgishost {
namespace {

const QString kInput = QStringLiteral("INPUT");
const QString kBand = QStringLiteral("BAND");
const QString kExtent = QStringLiteral("EXTENT");
const QString kLayerName = QStringLiteral("LAYER_NAME");
const QString kOutput = QStringLiteral("OUTPUT");

// What tells the three exports apart: the algorithm's name, the file the format is, and the
// extension of its files, as the add-in's save-file dialog offers it.
struct FormatNames {
    // The key NamesOf compares, and also the format text shown in the display name and the help.
    std::string_view format;
    const char* name;
    const char* file;
    const char* extension;
};

constexpr std::array<FormatNames, 3> kFormats{{
    {tallowmere::kZmapGridFormat, "zmapgrid", "a ZMAP grid", "dat"},
    {tallowmere::kZmapXyzFormat, "zmapxyz", "a ZMAP XYZ point file", "dat"},
    {tallowmere::kGxfFormat, "gxf", "a GXF grid", "gxf"},
}};

// The constructor looks its format up here, so an unknown one throws before an algorithm exists
// and the later lookups by format_ find their row. The reference points into the constant table
// and stays valid.
const FormatNames& NamesOf(std::string_view format) {
    for (const FormatNames& names : kFormats) {
        if (names.format == format) return names;
    }
    throw std::invalid_argument("no export writes the format " + std::string(format));
}

// The algorithm as the scripted export's door: the feedback's progress and cancel, warnings as
// the feedback's warnings, error boxes kept for the message of the failure.
class FeedbackDoor final : public host::ExportDoor {
public:
    // The feedback may be null: warnings and progress are then dropped and Stopped answers false,
    // while errors are still collected.
    explicit FeedbackDoor(QgsProcessingFeedback* feedback) : feedback_(feedback) {}

    void Box(const std::string& text, bool warning) override {
        if (!warning) {
            errors_.push_back(host::OneLine(host::PlainBoxText(text)));
        } else if (feedback_ != nullptr) {
            feedback_->pushWarning(QString::fromStdString(host::OneLine(host::PlainBoxText(text))));
        }
    }
    void Progress(double done, const std::string& message) override {
        if (feedback_ == nullptr) return;
        // The text is sent on a change only, so a run of calls with one message moves the bar
        // without repeating the line. As message_ starts empty, an empty first message sends
        // nothing.
        if (message != message_) {
            message_ = message;
            feedback_->setProgressText(QString::fromStdString(message));
        }
        // The export counts from 0 to 1 and QGIS in percent: 0.25 becomes 25.
        feedback_->setProgress(100.0 * done);
    }
    bool Stopped() override { return feedback_ != nullptr && feedback_->isCanceled(); }

    const std::vector<std::string>& Errors() const noexcept { return errors_; }

private:
    QgsProcessingFeedback* feedback_;
    std::string message_;
    std::vector<std::string> errors_;
};

// QgsProcessingException does not derive from std::exception, so a Fail inside processAlgorithm's
// try block passes its handlers and reaches QGIS with its message unchanged.
[[noreturn]] void Fail(const std::string& message) { throw QgsProcessingException(QString::fromStdString(message)); }

// The file a layer's provider reads, as the user knows it: GDAL's name of the dataset for the
// GDAL provider, the path of the provider's source for the others that have one, else the
// source itself.
std::string LayerFile(const QgsRasterLayer& layer) {
    // A GDAL source may carry options after a bar: "/data/a.tif|option:X=Y" gives "/data/a.tif".
    if (layer.providerType() == QLatin1String("gdal")) {
        return layer.source().section(QLatin1Char('|'), 0, 0).toStdString();
    }
    const QString path = QgsProviderRegistry::instance()
                             ->decodeUri(layer.providerType(), layer.source())
                             .value(QStringLiteral("path"))
                             .toString();
    return (path.isEmpty() ? layer.source() : path).toStdString();
}

// The raster an export reads of a layer's band, with the files it reads.
host::ExportInput LayerInput(QgsRasterLayer& layer, int band) {
    host::ExportInput input;
    input.source = OpenLayerRaster(layer, band);
    // A GDAL source can list its files and tell whether a read failed; for others the layer's own
    // file stands in and read_failed stays unset. The lambda shares ownership of the source, so it
    // can be called for as long as it is kept.
    if (const auto gdal = std::dynamic_pointer_cast<host::GdalRasterSource>(input.source)) {
        input.files = gdal->Files();
        input.read_failed = [gdal] { return gdal->ReadFailed(); };
    } else {
        input.files = {LayerFile(layer)};
    }
    return input;
}

// The text of an extent's edge as a person types it into the dialog's boxes: the shortest that
// reads back as the same number, with the user's decimal separator.
std::string EdgeText(double value) {
    std::string text = host::ShortestText(value);
    const std::string& separator = platform::CurrentUserLocale().decimal_separator;
    // With a comma as separator, 1234.5 becomes "1234,5"; a whole number such as 1200 has no point
    // and stays as it is.
    if (const std::size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator);
    return text;
}

// The session of the run: the plugin's when it runs (on this thread), else `own`, started with
// QGIS's locale and a registration store that keeps nothing beyond the run.
void StartSessionUnlessRunning(std::optional<host::PlatformSession>& own) {
    // A session already running is used as it is and `own` stays empty, so the caller's optional
    // ends a session only if this function started it. One running on another thread is refused.
    if (host::PlatformSession::Running()) {
        if (!host::PlatformSession::RunningOnThisThread())
            Fail("the Tallowmere exports run on QGIS's main thread only");
        return;
    }
    own.emplace(std::make_shared<platform::MemoryRegistrationStore>(), QgisUserLocale(QLocale()));
}

}  // namespace

ExportAlgorithm::ExportAlgorithm(std::string_view format) : format_(NamesOf(format).format) {}

QString ExportAlgorithm::name() const { return QString::fromLatin1(NamesOf(format_).name); }

QString ExportAlgorithm::displayName() const {
    return QStringLiteral("Convert to %1").arg(QString::fromStdString(format_));
}

QString ExportAlgorithm::group() const { return QStringLiteral("Grid Conversion Tools"); }

QString ExportAlgorithm::groupId() const { return QStringLiteral("gridconversion"); }

QStringList ExportAlgorithm::tags() const {
    return {QStringLiteral("zmap"), QStringLiteral("gxf"),    QStringLiteral("ascii"),
            QStringLiteral("grid"), QStringLiteral("export"), QStringLiteral("convert")};
}

QString ExportAlgorithm::shortHelpString() const {
    const FormatNames& names = NamesOf(format_);
    // The second marker stands twice in the text, and one argument fills both places.
    return QStringLiteral(
               "<p>Converts a raster layer to %1 (\"%2\"), cell by cell, as the Tallowmere button's Convert does: "
               "the Whole Grid, or the Subset Extent snapped to whole cells.</p>"
               "<p><b>Band</b>: the band exported, which the export sees as the layer's first (1 by default).</p>"
               "<p><b>Subset extent</b>: when given, only the cells of this rectangle are exported; it is in the "
               "layer's coordinate system, and an extent in another one is transformed into it. A rectangle that "
               "covers no cell of the layer is refused.</p>"
               "<p><b>Layer name</b>: the name in the file's header; the layer's name when empty. Characters that "
               "Windows-1252, the files' code page, cannot hold are written as \"?\".</p>"
               "<p><b>Output file</b>: the export is written to a new file beside it, which takes its place only once "
               "the export is whole: a failed or cancelled export leaves no file, and an earlier one as it was.</p>"
               "<p>The file has the same bytes as the one <code>tallowmere export -f \"%2\"</code> writes.</p>")
        .arg(QString::fromLatin1(names.file), QString::fromStdString(format_));
}

QgsProcessingAlgorithm::Flags ExportAlgorithm::flags() const {
    // Without this flag QGIS may run the algorithm on a background thread, where
    // StartSessionUnlessRunning would refuse a plugin session that belongs to the main thread.
    return QgsProcessingAlgorithm::flags() | QgsProcessingAlgorithm::FlagNoThreading;
}

void ExportAlgorithm::initAlgorithm(const QVariantMap&) {
    const FormatNames& names = NamesOf(format_);
    addParameter(new QgsProcessingParameterRasterLayer(kInput, QStringLiteral("Raster layer")));
    // Tied to the INPUT parameter, so the bands offered are those of the chosen layer. It is
    // optional, and band 1 is used when none is given.
    addParameter(new QgsProcessingParameterBand(kBand, QStringLiteral("Band"), 1, kInput, true));
    addParameter(new QgsProcessingParameterExtent(kExtent, QStringLiteral("Subset extent"), QVariant(), true));
    addParameter(new QgsProcessingParameterString(kLayerName, QStringLiteral("Layer name in the file's header"),
                                                  QVariant(), false, true));
    addParameter(new QgsProcessingParameterFileDestination(kOutput, QStringLiteral("Output file"),
                                                           QStringLiteral("DATA file (*.%1)").arg(names.extension)));
}

ExportAlgorithm* ExportAlgorithm::createInstance() const { return new ExportAlgorithm(format_); }

QVariantMap ExportAlgorithm::processAlgorithm(const QVariantMap& parameters, QgsProcessingContext& context,
                                              QgsProcessingFeedback* feedback) {
    QgsRasterLayer* layer = parameterAsRasterLayer(parameters, kInput, context);
    if (layer == nullptr) throw QgsProcessingException(invalidRasterError(parameters, kInput));
    const int band = parameterAsInt(parameters, kBand, context);
    const QString given_name = parameterAsString(parameters, kLayerName, context);
    const QString output = parameterAsFileOutput(parameters, kOutput, context);
    // Asking with the layer's CRS makes QGIS transform an extent given in another one. With no
    // extent given the rectangle is null, which below means the whole grid.
    const QgsRectangle extent = parameterAsExtent(parameters, kExtent, context, layer->crs());

    FeedbackDoor door(feedback);
    try {
        // Declared first in the block so that it is destroyed last, after the job and the input
        // that work under it. It also has to start before EdgeText asks for the current locale's
        // separator.
        std::optional<host::PlatformSession> session;
        StartSessionUnlessRunning(session);
        host::ExportOrder order;
        order.input = LayerFile(*layer);
        order.format = format_;
        if (!extent.isNull()) {
            // The order is x minimum, x maximum, y minimum, y maximum: an extent from (0, 50) to
            // (100, 80) gives "0", "100", "50", "80".
            order.subset = std::array<std::string, 4>{EdgeText(extent.xMinimum()), EdgeText(extent.xMaximum()),
                                                      EdgeText(extent.yMinimum()), EdgeText(extent.yMaximum())};
        }
        order.subset_name = kExtent.toStdString();
        // An empty name falls back to the layer's name in QGIS.
        order.layer_name = (given_name.isEmpty() ? layer->name() : given_name).toStdString();
        order.output = output.toStdString();
        order.overwrite = true;  // QGIS has asked whether to replace the file the user chose
        order.threads = QgsApplication::maxThreads();
        host::ScriptedExport job(std::move(order), door);
        // Asked before the run, because the message for a stopped export needs to say whether an
        // earlier file was there to be left as it was.
        const bool replaces = job.Replaces();
        const host::ExportInput input = LayerInput(*layer, band);
        job.CheckInput(input);

        const host::ExportOutcome outcome = job.Run(input);
        // The door is asked once more, so a cancel that comes after the job's last look still ends
        // here, before Commit, even if the result says Written.
        if (outcome.result == host::ExportOutcome::Result::Stopped || door.Stopped()) {
            Fail("stopped: the export did not finish and " + output.toStdString() +
                 (replaces ? " was left as it was" : " was not written"));
        }
        if (outcome.result != host::ExportOutcome::Result::Written) {
            std::string message;
            // The door's error boxes come first, then the outcome's problems, then its message,
            // one to a line. Errors "a" and "b" with the message "c" give three lines; the newline
            // is added only once there is text before it. If all are empty, a general text is
            // used.
            for (const std::vector<std::string>* lines : {&door.Errors(), &outcome.problems}) {
                for (const std::string& line : *lines) message += (message.empty() ? "" : "\n") + line;
            }
            if (!outcome.message.empty()) message += (message.empty() ? "" : "\n") + outcome.message;
            Fail(message.empty() ? "the export failed" : message);
        }
        // Reached only by a written export that was not cancelled, since both branches above
        // throw.
        job.Commit();
    } catch (const host::ExportRefused& refusal) {
        Fail(refusal.what());
    } catch (const platform::ComError& error) {
        Fail(error.Description());
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    QVariantMap outputs;
    // Processing looks results up by the output parameter's name, so the key has to be the one
    // declared in initAlgorithm.
    outputs.insert(kOutput, output);
    return outputs;
}

}  // namespace qgishost
