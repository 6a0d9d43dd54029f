// Exports run by a person through the real widgets write what the headless host's exports write.
#include <optional>
#include <string>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include "tests/qt/qt_session.h"
#include "tests/support/tiny_grid.h"

namespace qt_test {
namespace {

using exports_test::ExportChoice;
using WidgetExportTest = QtSession;

// The person answers the save dialog with `path`, typed into its file name box.
void SaveAs(Person& person, const std::string& path) {
    person.When<QFileDialog>({}, [path](QFileDialog& dialog) {
        TypeOver(Child(dialog, "fileNameEdit"), QString::fromStdString(path));
        Click(*Child<QDialogButtonBox>(dialog, "buttonBox").button(QDialogButtonBox::Save));
    });
}

TEST_F(WidgetExportTest, ExportsThroughTheWidgetsWriteTheHeadlessHostsBytes) {
    session_.SelectGrid(exports_test::TinyGrid(), exports_test::TinyValues());
    const exports_test::ExtentBoxes boxes = exports_test::TinyWindowBoxes();
    const ExportChoice& whole = exports_test::kGxf;
    const ExportChoice& subset = exports_test::kZmapXyzSubset;
    int convert_clicks = 0;

    person_.When<QDialog>({.name = "frmTallowmere"}, [&](QDialog& window) {
        QObject::connect(&Child<QPushButton>(window, "cmdConvert"), &QPushButton::clicked, [&] { ++convert_clicks; });
        Click(Child(window, "optExportType(2)"));
        const char* names[] = {"txtXmin", "txtXmax", "txtYmin", "txtYmax"};
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            TypeOver(Child(window, names[i]), QString::fromStdString(boxes[i]));
        }
        // "ZMAP XYZ", the second item of the list, chosen with the keyboard.
        Click(*Child<QComboBox>(window, "comboDataType").lineEdit());
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        EXPECT_EQ(Child<QComboBox>(window, "comboDataType").currentText(), subset.format);
        Click(Child(window, "cmdConvert"));
    });
    SaveAs(person_, session_.PathOf("subset.dat"));
    // While the export runs, the export dialog takes no input: this click goes nowhere.
    person_.When<QDialog>({.name = "ProgressDialog", .clicks_only = true}, [&](QDialog& progress) {
        EXPECT_EQ(progress.parentWidget(), &main_window_);
        ClickThroughWindow(Child(Child(main_window_, "frmTallowmere"), "cmdConvert"));
    });
    person_.When<QDialog>({.name = "frmTallowmere"}, [&](QDialog& window) {
        Click(Child(window, "optExportType(1)"));
        TypeOver(*Child<QComboBox>(window, "comboDataType").lineEdit(), whole.format);
        Click(Child(window, "cmdConvert"));
    });
    SaveAs(person_, session_.PathOf("whole.gxf"));
    // A message box would come before the dialog is the active modal widget again.
    person_.When<QDialog>({.name = "frmTallowmere"}, [&](QDialog& window) { Click(Child(window, "cmdCancel")); });
    Dialog().ShowModal();
    EXPECT_TRUE(person_.Done());
    EXPECT_EQ(convert_clicks, 2) << "the click while the progress dialog was up went nowhere";

    RemoveQtBackends();
    const std::optional<std::string> whole_through_widgets = support::ReadFile(session_.PathOf("whole.gxf"));
    const std::optional<std::string> subset_through_widgets = support::ReadFile(session_.PathOf("subset.dat"));
    ASSERT_TRUE(whole_through_widgets && subset_through_widgets);
    Dialog().init(session_.Host().App());
    EXPECT_EQ(whole_through_widgets, session_.ConvertTo(whole, "headless.gxf"));
    Dialog().init(session_.Host().App());
    EXPECT_EQ(subset_through_widgets, session_.ConvertTo(subset, "headless.dat", boxes));
}

TEST_F(WidgetExportTest, CancelInTheProgressDialogStopsTheExportAndTheDialogStaysForTheNext) {
    session_.SelectGrid(exports_test::TinyGrid(), exports_test::TinyValues());
    person_.When<QDialog>({.name = "frmTallowmere"}, [](QDialog& window) { Click(Child(window, "cmdConvert")); });
    SaveAs(person_, session_.PathOf("cancelled.dat"));
    person_.When<QDialog>({.name = "ProgressDialog", .clicks_only = true},
                          [](QDialog& progress) { Click(Child(progress, "cancel")); });
    // No box follows: the dialog is the active modal widget again.
    person_.When<QDialog>({.name = "frmTallowmere"}, [&](QDialog& window) {
        EXPECT_FALSE(support::ReadFile(session_.PathOf("cancelled.dat"))) << "the partly written file is gone";
        EXPECT_EQ(main_window_.findChild<QWidget*>("ProgressDialog"), nullptr);
        Click(Child(window, "cmdCancel"));
    });
    Dialog().ShowModal();
    EXPECT_TRUE(person_.Done());
}

}  // namespace
}  // namespace qt_test
