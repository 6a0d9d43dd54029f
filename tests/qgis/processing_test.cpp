// The Processing algorithms of the QGIS host, as QGIS runs them: directly, as a model's child and
// one run for each row of a batch, each file compared with the one the `tallowmere` command writes
// for the same request (the ZMAP stamp's date and time lines apart); a stop, a refusal and a
// failure leave no file, and an earlier file as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qgsapplication.h>
#include <qgscoordinatetransform.h>
#include <qgsexception.h>
#include <qgsmessagebar.h>
#include <qgsmessagebaritem.h>
#include <qgsprocessingcontext.h>
#include <qgsprocessingfeedback.h>
#include <qgsprocessingmodelalgorithm.h>
#include <qgsprocessingregistry.h>
#include <qgsproject.h>
#include <qgsrasterlayer.h>

#include <QProcess>
#include <QTextBrowser>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/platform_session.h"
#include "hosts/common/read_plan.h"
#include "hosts/common/scripted_export.h"
#include "hosts/qgis/plugin/written_note.h"
#include "hosts/qgis/processing/tallowmere_provider.h"
#include "platform/com/registration_store.h"
#include "tests/qgis/qgis_test_support.h"
#include "tests/support/files.h"

namespace {

using support::FileBytes;
using support::ScratchFolder;
using testing::HasSubstr;

// Checks the export algorithms against the command line tool. The fixture writes two small rasters
// into a scratch folder and holds the provider for the length of a test. A test then runs an
// algorithm through QGIS's registry, asks the command for the same export into a second file and
// compares the two texts. Run turns each outcome into an optional message, so that success is
// nullopt and the failing runs are checked by their wording. Masked takes out the lines that
// depend on the clock, since the two files are made at different moments.
struct Algorithm {
    const char* id;
    const char* format;  // the command's -f
};

// Each row pairs the id under which QGIS finds an algorithm with the format name the command takes
// for the same file, so a loop over the table can drive both sides. A fourth algorithm needs a row
// here and a new count in the provider test.
constexpr Algorithm kAlgorithms[] = {
    {"tallowmere:zmapgrid", "ZMAP GRID"}, {"tallowmere:zmapxyz", "ZMAP XYZ"}, {"tallowmere:gxf", "GXF ASCII"}};

// A file's bytes with the lines of a ZMAP file's stamp, which tell the moment it was made, masked.
std::string Masked(const std::string& path) {
    std::string bytes = FileBytes(path);
    for (const char* stamp : {"FORMATTED FILE CREATION DATE", "FORMATTED FILE CREATION TIME"}) {
        const std::size_t at = bytes.find(stamp);
        // A file without the stamp is left as it is, so the same function serves the formats that
        // have none.
        if (at == std::string::npos) continue;
        // The search ends before the line feed, which stays, so a missing or extra line still
        // shows as a difference. With no line feed after the stamp, the count is larger than the
        // rest of the text and replace stops at its end.
        const std::size_t end = bytes.find('\n', at);
        bytes.replace(at, end - at, "<moment>");
    }
    return bytes;
}

// What the command writes for `arguments` (after "export -f FORMAT"), into `output`.
void CommandExport(const char* format, const std::vector<std::string>& arguments, const std::string& output) {
    // QProcess hands the arguments over as a list with no shell between, so a value with a space
    // such as "Depth model" stays one argument without quotes.
    QStringList line{QStringLiteral("export"), QStringLiteral("-f"), QString::fromLatin1(format)};
    for (const std::string& argument : arguments) line << QString::fromStdString(argument);
    line << QString::fromStdString(output);
    QProcess command;
    command.start(QStringLiteral(TALLOWMERE_COMMAND_PATH), line);
    // False when the command could not be started as well as when it runs past 60 seconds. An
    // ASSERT leaves only this function, so the calling test still goes on to its comparison.
    ASSERT_TRUE(command.waitForFinished(60000));
    ASSERT_EQ(command.exitCode(), 0) << command.readAllStandardError().toStdString();
}

// A feedback that cancels once the export has made some progress.
class CancellingFeedback final : public QgsProcessingFeedback {
public:
    CancellingFeedback() {
        // The lambda is called directly within the report of progress, so the cancel flag is
        // already set when the export carries on and next looks at it.
        QObject::connect(this, &QgsFeedback::progressChanged, [this](double done) {
            // A report of 0 does not count, so the cancel falls into an export that is under way
            // and not before its start.
            if (done > 0.0) cancel();
        });
    }
};

class ProcessingAlgorithms : public testing::Test {
protected:
    void SetUp() override {
        // Without the provider the registry knows none of the ids; a fatal failure here keeps the
        // test's body from running.
        ASSERT_TRUE(qgishost::HoldProcessingProvider());
        // 9 × 7 cells of 10 m from (500000, 5999960) to (500090, 6000030), a hole of no-data cells.
        std::vector<double> values;
        // Cells 4, 15, 26, 37, 48 and 59 get the no-data value; the others rise by 0.25 from 100
        // at cell 0 to 115.5 at cell 62, so no two of them are alike and a shifted or swapped cell
        // shows.
        for (int cell = 0; cell < 63; ++cell) values.push_back(cell % 11 == 4 ? -9999.0 : 100.0 + 0.25 * cell);
        support::TestRaster raster = qgis_test::Raster(9, 7, GDT_Float32, values);
        raster.no_data = -9999.0;
        support::WriteGeoTiff(dem_, raster);
        // Raster took its values by value, so the list is still whole here. The sign is turned
        // except on the -9999 cells: 100.25 becomes -100.25, which sets the second file's content
        // apart from the first's.
        for (double& value : values) value = value == -9999.0 ? value : -value;
        support::WriteGeoTiff(second_, qgis_test::Raster(9, 7, GDT_Float32, values));
    }
    // Gives back the hold that SetUp took; each hold needs its own release.
    void TearDown() override { qgishost::ReleaseProcessingProvider(); }

    // Runs `id` with `parameters`; gives the exception's message when it raised one.
    std::optional<std::string> Run(const char* id, const QVariantMap& parameters,
                                   QgsProcessingFeedback* feedback = nullptr) {
        // A new instance owned by this call, so nothing is carried from one run to the next.
        std::unique_ptr<QgsProcessingAlgorithm> algorithm(
            QgsApplication::processingRegistry()->createAlgorithmById(QString::fromLatin1(id)));
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and the missing algorithm is then reported as a message.
        EXPECT_NE(algorithm, nullptr) << id;
        if (algorithm == nullptr) return "no algorithm " + std::string(id);
        QgsProcessingFeedback quiet;
        bool ok = false;
        try {
            // The last argument tells QGIS not to catch exceptions itself. With its default the
            // exception would end in the log and only ok would be false, and the message the tests
            // look for would be lost.
            algorithm->run(parameters, context_, feedback != nullptr ? feedback : &quiet, &ok, {}, false);
        } catch (const QgsProcessingException& error) {
            return error.what().toStdString();
        }
        // A run can also end with ok false and no exception; it gets a text of its own so that it
        // is not taken for success.
        if (!ok) return "the run failed without a message";
        return std::nullopt;
    }

    // Only the two parameters that each run needs; band, extent and layer name stay at their
    // defaults unless a test adds them.
    QVariantMap Parameters(const std::string& input, const std::string& output) const {
        return {{QStringLiteral("INPUT"), QString::fromStdString(input)},
                {QStringLiteral("OUTPUT"), QString::fromStdString(output)}};
    }

    // Must stay ahead of the two paths, as members are initialised in the order they are declared
    // and both paths ask scratch_ for their names.
    ScratchFolder scratch_;
    const std::string dem_ = scratch_.File("dem.tif");
    const std::string second_ = scratch_.File("second.tif");
    // Declared last and so destroyed first: the layers in its temporary store go before scratch_
    // does.
    QgsProcessingContext context_;
};

TEST_F(ProcessingAlgorithms, TheProviderHasTheThreeExportsRunOnTheMainThreadAndIsRegisteredOnce) {
    QgsProcessingProvider* provider = QgsApplication::processingRegistry()->providerById(QStringLiteral("tallowmere"));
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->name(), QStringLiteral("Tallowmere"));
    ASSERT_EQ(provider->algorithms().size(), 3);
    for (const Algorithm& expected : kAlgorithms) {
        const QgsProcessingAlgorithm* algorithm =
            QgsApplication::processingRegistry()->algorithmById(QString::fromLatin1(expected.id));
        ASSERT_NE(algorithm, nullptr) << expected.id;
        // The flag makes QGIS run the algorithm on the main thread and not in a background task.
        EXPECT_TRUE(algorithm->flags() & QgsProcessingAlgorithm::FlagNoThreading);
        EXPECT_THAT(algorithm->shortHelpString().toStdString(), HasSubstr(expected.format));
        for (const char* name : {"INPUT", "BAND", "EXTENT", "LAYER_NAME", "OUTPUT"}) {
            EXPECT_NE(algorithm->parameterDefinition(QString::fromLatin1(name)), nullptr) << name;
        }
    }
    // A second holder (the Python plugin beside the C++ one) finds the same provider.
    ASSERT_TRUE(qgishost::HoldProcessingProvider());
    // The fixture still has its own hold, so this release must leave the provider registered; the
    // same pointer afterwards shows that it was not replaced either.
    qgishost::ReleaseProcessingProvider();
    EXPECT_EQ(QgsApplication::processingRegistry()->providerById(QStringLiteral("tallowmere")), provider);
}

TEST_F(ProcessingAlgorithms, EachWritesTheCommandsFileWholeAndForAnExtentInTheLayersSystemOrAnother) {
    auto layer = std::make_unique<QgsRasterLayer>(QString::fromStdString(dem_), QStringLiteral("Depth model"),
                                                  QStringLiteral("gdal"));
    ASSERT_TRUE(layer->isValid());
    // Read before the layer is handed over, since the unique_ptr is empty after release(). The
    // store owns the layer from then on, and INPUT finds it there by this id.
    const QString layer_id = layer->id();
    context_.temporaryLayerStore()->addMapLayer(layer.release());
    // The extent in degrees: it is the rectangle's bounding box in the layer's system that is exported.
    const QgsCoordinateReferenceSystem degrees(QStringLiteral("EPSG:4326"));
    // Cell borders lie at multiples of 10 m and no edge of this rectangle is on one, so both sides
    // have to snap it to whole cells.
    const QgsRectangle in_layer(500012.5, 5999977.0, 500071.0, 6000011.0);
    const QgsCoordinateTransform to_degrees(QgsCoordinateReferenceSystem(QStringLiteral("EPSG:32631")), degrees,
                                            QgsProject::instance());
    const QgsRectangle in_degrees = to_degrees.transformBoundingBox(in_layer);
    // A bounding box taken to degrees and back need not be the rectangle it began as, so the
    // command is given this one, which is what the algorithm works out from the degrees, and not
    // in_layer.
    const QgsRectangle back = to_degrees.transformBoundingBox(in_degrees, Qgis::TransformDirection::Reverse);
    // The order x minimum, x maximum, y minimum, y maximum is that of QGIS's extent text as well
    // as of the command's option; QgsRectangle's constructor takes both minimums first.
    auto texts = [](const QgsRectangle& r) {
        return std::vector<std::string>{host::ShortestText(r.xMinimum()), host::ShortestText(r.xMaximum()),
                                        host::ShortestText(r.yMinimum()), host::ShortestText(r.yMaximum())};
    };
    struct ExtentCase {
        const char* name;
        QVariant extent;
        std::vector<std::string> subset;  // the command's --subset
    };
    // An invalid QVariant with an empty subset stands for the whole raster: neither side is then
    // given a window. The degrees are written with 17 significant digits, enough for a double to
    // be read back as exactly the same number.
    const std::vector<ExtentCase> extents{
        {"whole", QVariant(), {}},
        {"layer", QStringLiteral("500012.5,500071,5999977,6000011"), texts(in_layer)},
        {"degrees",
         QStringLiteral("%1,%2,%3,%4 [EPSG:4326]")
             .arg(in_degrees.xMinimum(), 0, 'g', 17)
             .arg(in_degrees.xMaximum(), 0, 'g', 17)
             .arg(in_degrees.yMinimum(), 0, 'g', 17)
             .arg(in_degrees.yMaximum(), 0, 'g', 17),
         texts(back)},
    };
    for (const Algorithm& algorithm : kAlgorithms) {
        for (const ExtentCase& extent : extents) {
            SCOPED_TRACE(std::string(algorithm.id) + " " + extent.name);
            // The names depend on the extent alone, so the second and third algorithm write over
            // the files of the one before. That is why the command is given --overwrite.
            const std::string ours = scratch_.File(std::string(extent.name) + "-ours.txt");
            const std::string theirs = scratch_.File(std::string(extent.name) + "-theirs.txt");
            QVariantMap parameters = Parameters("", ours);
            parameters[QStringLiteral("INPUT")] = layer_id;
            if (extent.extent.isValid()) parameters[QStringLiteral("EXTENT")] = extent.extent;
            EXPECT_EQ(Run(algorithm.id, parameters), std::nullopt);
            // The command sees only dem.tif and has to be told the name, while the QGIS run is
            // given no LAYER_NAME and has just the layer to take it from.
            std::vector<std::string> arguments{"--overwrite", "--layer-name", "Depth model"};
            if (!extent.subset.empty()) {
                arguments.push_back("--subset");
                arguments.insert(arguments.end(), extent.subset.begin(), extent.subset.end());
            }
            arguments.push_back(dem_);
            CommandExport(algorithm.format, arguments, theirs);
            EXPECT_EQ(Masked(ours), Masked(theirs));
        }
    }
}

TEST_F(ProcessingAlgorithms, BandAndLayerNameAnswerAsTheCommandsOptions) {
    GDALDatasetH dataset =
        GDALCreate(GDALGetDriverByName("GTiff"), scratch_.File("bands.tif").c_str(), 3, 2, 2, GDT_Int16, nullptr);
    ASSERT_NE(dataset, nullptr);
    // In GDAL's order: left edge, cell width, rotation, top edge, rotation, cell height. The
    // height is negative as rows run from north to south, so the raster reaches from 6000030 down
    // to 6000010.
    std::array<double, 6> geotransform{500000.0, 10.0, 0.0, 6000030.0, 0.0, -10.0};
    GDALSetGeoTransform(dataset, geotransform.data());
    for (int band = 1; band <= 2; ++band) {
        std::vector<std::int16_t> cells{1, 2, 3, 4, 5, 6};
        // Band 1 holds 7, 14, up to 42 and band 2 holds 14, 28, up to 84. They differ in each
        // cell, so an export of the wrong band cannot pass.
        for (std::int16_t& cell : cells) cell = static_cast<std::int16_t>(cell * band * 7);
        EXPECT_EQ(
            GDALRasterIO(GDALGetRasterBand(dataset, band), GF_Write, 0, 0, 3, 2, cells.data(), 3, 2, GDT_Int16, 0, 0),
            CE_None);
    }
    // Closing writes the cells out to the file, so it has to come before either side opens it.
    GDALClose(dataset);
    QVariantMap parameters = Parameters(scratch_.File("bands.tif"), scratch_.File("ours.gxf"));
    parameters[QStringLiteral("BAND")] = 2;
    parameters[QStringLiteral("LAYER_NAME")] = QStringLiteral("Second band");

    EXPECT_EQ(Run("tallowmere:gxf", parameters), std::nullopt);

    CommandExport("gxf", {"-b", "2", "--layer-name", "Second band", scratch_.File("bands.tif")},
                  scratch_.File("theirs.gxf"));
    // Compared without masking, so the two GXF files must agree to the byte.
    EXPECT_EQ(FileBytes(scratch_.File("ours.gxf")), FileBytes(scratch_.File("theirs.gxf")));
    // Bands count from 1 and the file has two. If the run succeeded, value_or would give an empty
    // text and the check would fail.
    parameters[QStringLiteral("BAND")] = 3;
    EXPECT_THAT(Run("tallowmere:gxf", parameters).value_or(""), HasSubstr("has no band 3"));
}

TEST_F(ProcessingAlgorithms, AModelRunsAnExportAsItsChild) {
    QgsProcessingModelAlgorithm model(QStringLiteral("export"), QStringLiteral("tests"));
    QgsProcessingModelParameter input(QStringLiteral("raster"));
    // The model takes ownership of the parameter definition.
    model.addModelParameter(new QgsProcessingParameterRasterLayer(QStringLiteral("raster")), input);
    QgsProcessingModelChildAlgorithm child(QStringLiteral("tallowmere:zmapgrid"));
    // The child's id and the name of the model output together make the key "grid:written", under
    // which the run below takes the file's path and gives it back.
    child.setChildId(QStringLiteral("grid"));
    child.addParameterSources(QStringLiteral("INPUT"),
                              {QgsProcessingModelChildParameterSource::fromModelParameter(QStringLiteral("raster"))});
    child.addParameterSources(
        QStringLiteral("EXTENT"),
        {QgsProcessingModelChildParameterSource::fromStaticValue(QStringLiteral("500012,500071,5999977,6000011"))});
    QgsProcessingModelOutput written(QStringLiteral("written"));
    written.setChildId(QStringLiteral("grid"));
    written.setChildOutputName(QStringLiteral("OUTPUT"));
    child.setModelOutputs({{QStringLiteral("written"), written}});
    // The model keeps a copy of the child, so its sources and outputs have to be set before this
    // call.
    model.addChildAlgorithm(child);
    // The model's own set-up asks for no such flag; it comes from the child, and so the whole
    // model is kept on the main thread.
    EXPECT_TRUE(model.flags() & QgsProcessingAlgorithm::FlagNoThreading);
    const std::string ours = scratch_.File("model.dat");
    QgsProcessingFeedback feedback;
    bool ok = false;
    const QVariantMap results = model.run({{QStringLiteral("raster"), QString::fromStdString(dem_)},
                                           {QStringLiteral("grid:written"), QString::fromStdString(ours)}},
                                          context_, &feedback, &ok);

    // This run catches exceptions, as the default is, so a failed child shows only as ok being
    // false.
    ASSERT_TRUE(ok);
    EXPECT_EQ(results.value(QStringLiteral("grid:written")).toString().toStdString(), ours);
    CommandExport("ZMAP GRID", {"--subset", "500012", "500071", "5999977", "6000011", dem_}, scratch_.File("c.dat"));
    EXPECT_EQ(Masked(ours), Masked(scratch_.File("c.dat")));
}

// As the batch dialog runs one row after another: a new instance of the algorithm for each row.
TEST_F(ProcessingAlgorithms, ABatchOfTwoLayersWritesTheCommandsFiles) {
    const std::vector<std::string> inputs{dem_, second_};
    for (const std::string& input : inputs) {
        // The name is built on the input's, dem.tif.ours.xyz for the first, so the two rows do not
        // share an output and the command needs no --overwrite.
        const std::string ours = input + ".ours.xyz";
        EXPECT_EQ(Run("tallowmere:zmapxyz", Parameters(input, ours)), std::nullopt);
        CommandExport("ZMAP XYZ", {input}, input + ".theirs.xyz");
        EXPECT_EQ(Masked(ours), Masked(input + ".theirs.xyz")) << input;
    }
}

TEST_F(ProcessingAlgorithms, AStopARefusalAndAFailureLeaveNoFileAndAnEarlierOneAsItWas) {
    struct EndCase {
        const char* name;
        QVariant extent;
        std::string output;
        bool cancel;
        bool busy;
        // A part of the expected message, not the whole.
        std::string message;
    };
    const std::string earlier = scratch_.File("earlier.dat");
    const std::vector<EndCase> cases{
        {"cancelled", QVariant(), scratch_.File("new.dat"), true, false, "stopped: the export did not finish and"},
        {"cancelled over an earlier file", QVariant(), earlier, true, false, earlier + " was left as it was"},
        {"an extent beside the raster", QStringLiteral("0,10,0,10"), earlier, false, false,
         "the EXTENT window, x 0 to 20, y 0 to 20 once snapped to whole cells, lies outside"},
        {"a folder that is not there", QVariant(), scratch_.File("gone/new.dat"), false, false,
         "Path not found\ncould not write " + scratch_.File("gone/new.dat")},
        {"another export running", QVariant(), earlier, false, true, host::ExportSlot::kBusy},
    };
    for (const EndCase& end : cases) {
        SCOPED_TRACE(end.name);
        // Written again for each case, also where the output is another path, so that the checks
        // below start from the same folder every time.
        support::WriteFile(earlier, "an earlier export\n");
        QVariantMap parameters = Parameters(dem_, end.output);
        if (end.extent.isValid()) parameters[QStringLiteral("EXTENT")] = end.extent;
        // One for each case, as a feedback that has been cancelled stays cancelled.
        CancellingFeedback cancelling;
        std::optional<host::ExportSlot> taken;
        // Occupies the export slot until the end of this round, so that the algorithm meets it
        // taken.
        if (end.busy) taken.emplace();

        const std::optional<std::string> message =
            Run("tallowmere:gxf", parameters, end.cancel ? &cancelling : nullptr);

        EXPECT_THAT(message.value_or("no exception"), HasSubstr(end.message));
        EXPECT_EQ(FileBytes(earlier), "an earlier export\n");
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path())) {
            left.push_back(entry.path().filename().string());
        }
        // The whole folder is listed, so a partly written or temporary file under any name would
        // show, and so would a made "gone" folder. Side files of GDAL would count too; the test
        // program turns them off with GDAL_PAM_ENABLED. The order of a directory listing is not
        // fixed, hence the unordered match.
        EXPECT_THAT(left, testing::UnorderedElementsAre("dem.tif", "second.tif", "earlier.dat"));
    }
}

// Inside QGIS the plugin's session runs: the algorithm borrows it and leaves it running.
TEST_F(ProcessingAlgorithms, BorrowTheRunningPlatformSession) {
    // Its registrations are held in memory, so the test does not touch the user's own store. It
    // lives to the end of the test, past the run and the check after it.
    const host::PlatformSession session(std::make_shared<platform::MemoryRegistrationStore>(), {});

    EXPECT_EQ(Run("tallowmere:zmapgrid", Parameters(dem_, scratch_.File("borrowed.dat"))), std::nullopt);

    EXPECT_TRUE(host::PlatformSession::RunningOnThisThread());
    CommandExport("ZMAP GRID", {dem_}, scratch_.File("c.dat"));
    EXPECT_EQ(Masked(scratch_.File("borrowed.dat")), Masked(scratch_.File("c.dat")));
}

TEST(WrittenNote, LinksTheFilesPathToItsFolder) {
    QgsMessageBar bar;
    qgishost::TellFileInPlace(bar, QStringLiteral("/tmp/some folder/dem & co.dat"));

    ASSERT_NE(bar.currentItem(), nullptr);
    EXPECT_EQ(bar.currentItem()->level(), Qgis::MessageLevel::Success);
    const QString text = bar.currentItem()->text();
    // Two kinds of escaping meet here: the link is a URL to the folder, with the space as %20,
    // while the shown path is HTML text, where the space stays and the ampersand becomes an
    // entity.
    EXPECT_THAT(text.toStdString(),
                HasSubstr("<a href=\"file:///tmp/some%20folder\">/tmp/some folder/dem &amp; co.dat</a>"));
}

}  // namespace
