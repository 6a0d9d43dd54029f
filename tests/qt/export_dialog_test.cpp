// The export dialog as real widgets: what it shows, how it answers the person, and how its
// showings begin and end.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "tests/qt/qt_session.h"

namespace qt_test {
namespace {

using ExportDialogWindowTest = QtSession;

// A widget as the dialog's design places it, in pixels within its container.
struct Placed {
    const char* name;
    const char* container;
    const char* class_name;
    QRect geometry;
    const char* caption;
};

const std::vector<Placed> kDesign{
    {"framDataType", "frmTallowmere", "QGroupBox", {200, 8, 313, 41}, "Data Type"},
    {"comboDataType", "framDataType", "QComboBox", {64, 16, 225, 21}, nullptr},
    {"framExportType", "frmTallowmere", "QGroupBox", {16, 8, 161, 41}, "Export Type"},
    {"optExportType(2)", "framExportType", "QRadioButton", {96, 16, 57, 17}, "Subset"},
    {"optExportType(1)", "framExportType", "QRadioButton", {8, 16, 73, 17}, "Whole Grid"},
    {"txtYmax", "frmTallowmere", "QLineEdit", {256, 120, 129, 25}, nullptr},
    {"txtYmin", "frmTallowmere", "QLineEdit", {72, 120, 129, 25}, nullptr},
    {"cmdCancel", "frmTallowmere", "QPushButton", {120, 184, 73, 25}, "Cancel"},
    {"cmdConvert", "frmTallowmere", "QPushButton", {16, 184, 73, 25}, "Convert"},
    {"framSubset", "frmTallowmere", "QGroupBox", {16, 56, 497, 113}, "Subset Extent"},
    {"cmdInteractive", "framSubset", "QPushButton", {392, 24, 81, 25}, "Interactive "},
    {"txtXmax", "framSubset", "QLineEdit", {240, 24, 129, 25}, nullptr},
    {"txtXmin", "framSubset", "QLineEdit", {56, 24, 129, 25}, nullptr},
    {"Label4", "framSubset", "QLabel", {208, 72, 33, 17}, "YMax:"},
    {"Label3", "framSubset", "QLabel", {24, 72, 33, 17}, "YMin:"},
    {"Label2", "framSubset", "QLabel", {208, 32, 33, 17}, "XMax:"},
    {"Label1", "framSubset", "QLabel", {24, 32, 33, 17}, "XMin:"},
};

QString CaptionOf(const QWidget& widget) {
    if (auto* frame = qobject_cast<const QGroupBox*>(&widget)) return frame->title();
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    return {};
}

const std::vector<QString> kControlsThatTakeFocus{
    "cmdConvert", "cmdCancel",      "txtXmin",          "txtXmax",          "txtYmin",
    "txtYmax",    "cmdInteractive", "optExportType(1)", "optExportType(2)", "comboDataType"};

// What the person sees of the controls that change: which are enabled, the boxes' texts, the
// chosen option and where the focus is.
struct Look {
    std::set<QString> disabled;
    std::vector<QString> boxes;  // txtXmin, txtXmax, txtYmin, txtYmax
    const char* chosen;
    const char* focus;
};

const std::set<QString> kWholeGridDisabled{"txtXmin", "txtXmax", "txtYmin", "txtYmax", "cmdInteractive"};

void ExpectLook(const QWidget& window, const Look& look, const std::string& after) {
    SCOPED_TRACE("after " + after);
    for (const QString& name : kControlsThatTakeFocus) {
        EXPECT_EQ(Child(window, name).isEnabled(), look.disabled.count(name) == 0) << name.toStdString();
    }
    const std::vector<QString> boxes{"txtXmin", "txtXmax", "txtYmin", "txtYmax"};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(Child<QLineEdit>(window, boxes[i]).text(), look.boxes[i]) << boxes[i].toStdString();
    }
    EXPECT_TRUE(Child<QRadioButton>(window, look.chosen).isChecked());
    EXPECT_EQ(FocusName(), look.focus);
}

TEST_F(ExportDialogWindowTest, FirstShowingIsTheDesignedDialogOverTheMainWindow) {
    person_.When<QDialog>({.name = "frmTallowmere"}, [&](QDialog& window) {
        EXPECT_EQ(window.windowTitle(), "Tallowmere Conversion Tool");
        EXPECT_EQ(window.size(), QSize(578, 227));
        EXPECT_EQ(window.parentWidget(), &main_window_);
        EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
        for (const Placed& placed : kDesign) {
            SCOPED_TRACE(placed.name);
            const QWidget& widget = Child(window, placed.name);
            EXPECT_STREQ(widget.metaObject()->className(), placed.class_name);
            EXPECT_EQ(widget.parentWidget()->objectName(), placed.container);
            EXPECT_EQ(widget.geometry(), placed.geometry);
            EXPECT_TRUE(widget.isVisible());
            if (placed.caption != nullptr) {
                EXPECT_EQ(CaptionOf(widget), placed.caption);
            }
        }
        // The two boxes of the second row lie over the frame and take its clicks.
        for (const char* name : {"txtYmin", "txtYmax"}) {
            const QWidget& box = Child(window, name);
            EXPECT_EQ(window.childAt(box.geometry().center()), &box) << name;
        }
        const auto& combo = Child<QComboBox>(window, "comboDataType");
        EXPECT_TRUE(combo.isEditable());
        EXPECT_EQ(combo.currentText(), "ZMAP GRID");
        EXPECT_EQ(combo.currentIndex(), -1);
        ASSERT_EQ(combo.count(), 3);
        EXPECT_EQ(combo.itemText(0), "ZMAP GRID");
        EXPECT_EQ(combo.itemText(1), "ZMAP XYZ");
        EXPECT_EQ(combo.itemText(2), "GXF ASCII");
        EXPECT_FALSE(Child<QRadioButton>(window, "optExportType(2)").isChecked());
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->objectName().toStdString();
        }
        ExpectLook(window, {kWholeGridDisabled, {"", "", "", ""}, "optExportType(1)", "cmdConvert"}, "the first load");
        Click(Child(window, "cmdCancel"));
    });
    Dialog().ShowModal();
    EXPECT_TRUE(person_.Done());
}

TEST_F(ExportDialogWindowTest, TheTabOrderIsTheTabIndexOrder) {
    person_.When<QDialog>({.name = "frmTallowmere"}, [&](QDialog& window) {
        std::vector<QString> chain;
        QWidget* widget = &Child(window, "cmdConvert");
        do {
            if (widget->focusPolicy() != Qt::NoFocus && !widget->objectName().isEmpty() && widget != &window &&
                widget->focusProxy() == nullptr) {
                chain.push_back(widget->objectName());
            }
            widget = widget->nextInFocusChain();
        } while (widget != &Child(window, "cmdConvert"));
        EXPECT_EQ(chain, kControlsThatTakeFocus);
        // With "Whole Grid" chosen the Tab key skips the disabled boxes and Interactive, and
        // within the options stops at the chosen one only.
        std::vector<QString> tabbed{FocusName()};
        for (int i = 0; i < 4; ++i) {
            Press(Qt::Key_Tab);
            tabbed.push_back(FocusName());
        }
        EXPECT_EQ(tabbed,
                  (std::vector<QString>{"cmdConvert", "cmdCancel", "optExportType(1)", "comboDataType", "cmdConvert"}));
        Click(Child(window, "cmdCancel"));
    });
    Dialog().ShowModal();
}

TEST_F(ExportDialogWindowTest, EachHandlerLeavesTheStatesAndTheFocusOfTheDesign) {
    const std::set<QString> none;
    person_.When<QDialog>({.name = "frmTallowmere"}, [&](QDialog& window) {
        Click(Child(window, "optExportType(2)"));
        ExpectLook(window, {none, {"", "", "", ""}, "optExportType(2)", "optExportType(2)"}, "choosing Subset");
        TypeOver(Child(window, "txtXmin"), "1000");
        TypeOver(Child(window, "txtYmax"), "-2.5");
        EXPECT_EQ(Dialog().txtXmin->Text(), "1000");
        EXPECT_EQ(Dialog().txtYmax->Text(), "-2.5");
        Click(Child(window, "optExportType(1)"));
        ExpectLook(window, {kWholeGridDisabled, {"", "", "", ""}, "optExportType(1)", "optExportType(1)"},
                   "choosing Whole Grid");
        EXPECT_EQ(Dialog().txtXmin->Text(), "");
        Click(Child(window, "optExportType(2)"));
        TypeOver(Child(window, "txtXmax"), "1075");
        Click(Child(window, "cmdCancel"));
    });
    Dialog().ShowModal();
    EXPECT_FALSE(Dialog().Application()) << "Cancel releases the application";
    EXPECT_EQ(Dialog().txtXmax->Text(), "");

    // Shown again after Cancel: "Subset" still chosen, the boxes empty and enabled, the focus
    // where the person left it.
    person_.When<QDialog>({.name = "frmTallowmere"}, [&](QDialog& window) {
        ExpectLook(window, {none, {"", "", "", ""}, "optExportType(2)", "cmdCancel"}, "Cancel");
        Click(Child(window, "cmdInteractive"));
    });
    Dialog().ShowModal();

    // Hidden by Interactive, the window shows what the tool writes into the boxes, and the next
    // showing opens with it.
    QWidget& window = Child(main_window_, "frmTallowmere");
    EXPECT_FALSE(window.isVisible());
    Dialog().txtXmin->PutText("1025");
    Dialog().txtXmax->PutText("1075");
    Dialog().txtYmin->PutText("5000");
    Dialog().txtYmax->PutText("5050");
    EXPECT_EQ(Child<QLineEdit>(window, "txtYmax").text(), "5050");
    person_.When<QDialog>({.name = "frmTallowmere"}, [&](QDialog& shown) {
        EXPECT_EQ(&shown, &window);
        ExpectLook(shown, {none, {"1025", "1075", "5000", "5050"}, "optExportType(2)", "cmdInteractive"},
                   "Interactive and the tool's drag");
        Click(Child(shown, "cmdCancel"));
    });
    Dialog().ShowModal();
    EXPECT_TRUE(person_.Done());
}

TEST_F(ExportDialogWindowTest, EnterAndEscapePressNothingAndTheCloseBoxUnloads) {
    std::map<QString, int> clicks;
    person_.When<QDialog>({.name = "frmTallowmere"}, [&](QDialog& window) {
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            QObject::connect(button, &QPushButton::clicked, [&clicks, button] { ++clicks[button->objectName()]; });
        }
        Click(Child(window, "optExportType(2)"));
        TypeOver(Child(window, "txtXmin"), "1000");
        for (const char* focus : {"txtXmin", "comboDataType", "cmdConvert", "cmdCancel"}) {
            Child(window, focus).setFocus();
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                Press(key);
                EXPECT_TRUE(window.isVisible()) << focus << " " << key;
            }
        }
        EXPECT_TRUE(clicks.empty());
        EXPECT_EQ(Child<QComboBox>(window, "comboDataType").count(), 3) << "Enter adds nothing to the list";
        window.close();
    });
    Dialog().ShowModal();
    EXPECT_TRUE(person_.Done());
    EXPECT_FALSE(Dialog().IsLoaded()) << "the close box unloads the form";
    EXPECT_TRUE(Dialog().Application()) << "the form's own members stay";
    DeleteLaterWidgets();
    EXPECT_EQ(main_window_.findChild<QWidget*>("frmTallowmere"), nullptr);

    // The next showing starts from the loaded state again, in a new window.
    person_.When<QDialog>({.name = "frmTallowmere"}, [&](QDialog& window) {
        ExpectLook(window, {kWholeGridDisabled, {"", "", "", ""}, "optExportType(1)", "cmdConvert"}, "closing");
        Click(Child(window, "cmdCancel"));
    });
    Dialog().ShowModal();
}

// How the host draws its windows: the style sheet of the main window the dialog belongs to, and
// the application's font.
struct HostLook {
    const char* name;
    QString main_window_style_sheet;
    std::optional<QFont> application_font;
};

// The style sheet QGIS gives its main window when its user has chosen a font size other than
// the application font's (Settings > Options > General > Font size): a font for every widget,
// which outranks any font a widget is given, before the rest of QGIS's look.
QString QgisStyleSheetWithFontSize(int points) {
    return QStringLiteral("* { font: %1pt \"Sans Serif\"} QGroupBox{ font-weight: 600; }").arg(points);
}

// Qt's offscreen platform as it is, and QGIS's look: its application font (its default 9-point
// "Sans Serif") and the style sheet QGIS gives its main window, which makes group box titles
// bold and keeps a window's font from its children; also with the font sizes a QGIS user may
// choose, smaller and larger than the form's.
const HostLook kHostLooks[] = {
    {"offscreen", {}, std::nullopt},
    {"qgis", QStringLiteral("QGroupBox{ font-weight: 600; }"), QFont(QStringLiteral("Sans Serif"), 9)},
    {"qgis_8pt", QgisStyleSheetWithFontSize(8), QFont(QStringLiteral("Sans Serif"), 9)},
    {"qgis_11pt", QgisStyleSheetWithFontSize(11), QFont(QStringLiteral("Sans Serif"), 9)},
    {"qgis_14pt", QgisStyleSheetWithFontSize(14), QFont(QStringLiteral("Sans Serif"), 9)},
};

// Whether a left-aligned caption (an option button's, a label's, a frame's title) shows whole:
// the widget drawn four times as wide shows nothing beyond its own width but what its empty
// right side shows.
bool ShowsWhole(QWidget& widget) {
    const QSize size = widget.size();
    widget.resize(4 * size.width(), size.height());
    const QImage wide = widget.grab().toImage();
    widget.resize(size);
    const int empty = wide.width() - 8;  // clear of a frame's right edge
    for (int x = size.width(); x < empty; ++x) {
        for (int y = 0; y < wide.height(); ++y) {
            if (wide.pixel(x, y) != wide.pixel(empty, y)) return false;
        }
    }
    return true;
}

// Whether a command button's centred caption fits within its frame.
bool FitsItsFrame(const QPushButton& button) {
    QStyleOptionButton drawn;
    drawn.initFrom(&button);
    drawn.text = button.text();
    const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &drawn, &button);
    return button.fontMetrics().horizontalAdvance(button.text()) <= room.width();
}

class CaptionTest : public QtSession, public testing::WithParamInterface<HostLook> {
protected:
    CaptionTest() : application_font_(QApplication::font()) {
        main_window_.setStyleSheet(GetParam().main_window_style_sheet);
        if (GetParam().application_font) QApplication::setFont(*GetParam().application_font);
    }
    ~CaptionTest() override { QApplication::setFont(application_font_); }

private:
    QFont application_font_;
};

TEST_P(CaptionTest, EveryCaptionShowsWholeInTheDesignsPlaces) {
    person_.When<QDialog>({.name = "frmTallowmere"}, [&](QDialog& window) {
        for (const Placed& placed : kDesign) {
            if (placed.caption == nullptr) continue;
            QWidget& widget = Child(window, placed.name);
            SCOPED_TRACE(placed.name);
            EXPECT_EQ(widget.geometry(), placed.geometry);
            const int pixels = widget.font().pixelSize();
            EXPECT_TRUE(pixels >= 8 && pixels <= 11) << pixels << " pixels";
            EXPECT_EQ(widget.font().family(), QApplication::font().family());
            if (auto* button = qobject_cast<QPushButton*>(&widget)) {
                EXPECT_TRUE(FitsItsFrame(*button));
            } else {
                EXPECT_TRUE(ShowsWhole(widget));
            }
        }
        // Every widget of the dialog has the one font, boxes and lists too.
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            EXPECT_EQ(widget->font().pixelSize(), window.font().pixelSize()) << widget->objectName().toStdString();
        }
        Click(Child(window, "cmdCancel"));
    });
    Dialog().ShowModal();
    EXPECT_TRUE(person_.Done());
}

INSTANTIATE_TEST_SUITE_P(HostLooks, CaptionTest, testing::ValuesIn(kHostLooks),
                         [](const testing::TestParamInfo<HostLook>& look) { return look.param.name; });

}  // namespace
}  // namespace qt_test
