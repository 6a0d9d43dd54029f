#include "hosts/qt/internal/form_window.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include "platform/forms/controls.h"
#include "platform/forms/option_button.h"

namespace qt_host::internal {
namespace {

using platform::Control;
using platform::ControlCast;
using platform::ControlKind;
using platform::ControlProperty;

// A form's controls are laid out for an 8-point font at 96 dots per inch, 11 pixels high,
// whatever the desktop's font size; a style or font that draws wider takes a smaller size, down
// to 8 pixels, so that the captions fit their controls. The family is the application's.
constexpr int kDesignFontPixels = 11;
constexpr int kSmallestFontPixels = 8;

int Pixels(std::int32_t twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / platform::kTwipsPerPixel));
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// A style sheet that gives a window and every widget in it one font.
QString FontStyleSheet(const QString& family, int pixels) {
    QString quoted = family;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QStringLiteral("* { font-family: \"%1\"; font-size: %2px; }").arg(quoted).arg(pixels);
}

// The form's class name, as the forms runtime names a form: the unqualified name of its type.
QString FormClassName(const platform::Form& form) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeid(form).name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(form).name();
    if (const std::size_t scope = name.rfind("::"); scope != std::string::npos) name.erase(0, scope + 2);
    return Text(name);
}

QString ObjectName(const Control& control) {
    QString name = Text(control.Name());
    if (control.Index()) name += QStringLiteral("(%1)").arg(*control.Index());
    return name;
}

bool TakesFocus(ControlKind kind) {
    return kind == ControlKind::ComboBox || kind == ControlKind::OptionButton || kind == ControlKind::TextBox ||
           kind == ControlKind::CommandButton;
}

// An option button, exclusive within its container, so that a click only ever chooses it. Code
// may clear it alone.
class OptionWidget final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

    void Clear() {
        // An auto-exclusive button refuses to be cleared while it is the chosen one.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
    }
};

// Counts a change of the model being shown, so that the widgets' signals it causes are not
// taken for a person's actions.
class Mirroring {
public:
    explicit Mirroring(int& depth) : depth_(depth) { ++depth_; }
    ~Mirroring() { --depth_; }
    Mirroring(const Mirroring&) = delete;
    Mirroring& operator=(const Mirroring&) = delete;

private:
    int& depth_;
};

// Whether the caption of a captioned widget fits the room its style draws it in: beside a radio
// button's indicator, within a push button's frame, within a label's margins, and for a group
// box's title within the box less the title's offset from the box's edge on either side.
bool CaptionFits(const QWidget& widget) {
    const QFontMetrics metrics = widget.fontMetrics();
    const QStyle& style = *widget.style();
    const auto fits_beside_its_decoration = [&](const QAbstractButton& button, QStyle::SubElement contents) {
        QStyleOptionButton drawn;
        drawn.initFrom(&button);
        drawn.text = button.text();
        return metrics.horizontalAdvance(button.text()) <= style.subElementRect(contents, &drawn, &button).width();
    };
    if (auto* option = qobject_cast<const QRadioButton*>(&widget)) {
        return fits_beside_its_decoration(*option, QStyle::SE_RadioButtonContents);
    }
    if (auto* button = qobject_cast<const QPushButton*>(&widget)) {
        return fits_beside_its_decoration(*button, QStyle::SE_PushButtonContents);
    }
    if (auto* label = qobject_cast<const QLabel*>(&widget)) {
        // A label without a frame has no indent.
        return metrics.horizontalAdvance(label->text()) <= label->contentsRect().width() - 2 * label->margin();
    }
    if (auto* frame = qobject_cast<const QGroupBox*>(&widget)) {
        QStyleOptionGroupBox drawn;
        drawn.initFrom(frame);
        drawn.text = frame->title();
        drawn.textAlignment = frame->alignment();
        drawn.lineWidth = 1;
        drawn.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = style.subControlRect(QStyle::CC_GroupBox, &drawn, QStyle::SC_GroupBoxLabel, frame);
        return title.left() + metrics.horizontalAdvance(frame->title()) <= frame->width() - std::max(title.left(), 0);
    }
    return true;
}

}  // namespace

FormWindow::FormWindow(platform::Form& form, QWidget* owner, FailureReport report)
    : QDialog(owner), form_(&form), report_(std::move(report)) {
    const Mirroring mirroring(mirroring_);
    setObjectName(FormClassName(form));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);
    for (const auto& control : form.Controls()) {
        QWidget* widget = MakeWidget(*control);
        if (widget == nullptr) continue;
        widget->setObjectName(ObjectName(*control));
        widgets_.emplace(control.get(), widget);
        controls_.emplace(widget, control.get());
        if (TakesFocus(control->Kind())) widget->installEventFilter(this);
        ShowEverything(*control, *widget);
        Connect(*control, widget);
    }
    // Frames lie beneath the controls that overlap them, whatever the order of creation.
    for (const auto& [control, widget] : widgets_) {
        if (control->Kind() == ControlKind::Frame) widget->lower();
    }
    ShowTabOrder();
    FitFont();
    ShowFormProperty(platform::FormProperty::Caption);
    ShowFormProperty(platform::FormProperty::ClientWidth);
    ShowFocus();
}

FormWindow::~FormWindow() {
    form_ = nullptr;
    if (!showing_.isNull()) showing_->exit();
}

QWidget* FormWindow::MakeWidget(Control& control) {
    QWidget* container = this;
    if (control.Container() != nullptr) container = widgets_.at(control.Container());
    switch (control.Kind()) {
        case ControlKind::Frame: return new QGroupBox(container);
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(container);
            combo->setEditable(true);
            // The text is exactly what the person typed or chose: no completion, no new items.
            combo->setCompleter(nullptr);
            combo->setInsertPolicy(QComboBox::NoInsert);
            return combo;
        }
        case ControlKind::OptionButton: return new OptionWidget(container);
        case ControlKind::TextBox: return new QLineEdit(container);
        case ControlKind::CommandButton: {
            auto* button = new QPushButton(container);
            // No default button: Enter presses nothing.
            button->setAutoDefault(false);
            button->setDefault(false);
            return button;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(container);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::CommonDialog: return nullptr;
    }
    return nullptr;
}

void FormWindow::Connect(Control& control, QWidget* widget) {
    if (auto* box = ControlCast<platform::TextBox>(&control)) {
        connect(static_cast<QLineEdit*>(widget), &QLineEdit::textEdited, this,
                [this, box](const QString& text) { Act([&] { box->PutText(text.toStdString()); }); });
    } else if (auto* combo = ControlCast<platform::ComboBox>(&control)) {
        auto* view = static_cast<QComboBox*>(widget);
        connect(view, &QComboBox::editTextChanged, this,
                [this, combo](const QString& text) { Act([&] { combo->PutText(text.toStdString()); }); });
        connect(view, QOverload<int>::of(&QComboBox::activated), this,
                [this, combo](int item) { Act([&] { combo->PutListIndex(item); }); });
    } else if (auto* option = ControlCast<platform::OptionButton>(&control)) {
        connect(static_cast<QRadioButton*>(widget), &QRadioButton::toggled, this, [this, option](bool checked) {
            if (checked) Act([&] { option->PutValue(true); });
        });
    } else if (auto* button = ControlCast<platform::CommandButton>(&control)) {
        connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                [this, button] { Act([&] { button->Click(); }); });
    }
}

template <class Action>
void FormWindow::Act(Action&& action) {
    if (form_ == nullptr || mirroring_ > 0) return;
    try {
        action();
    } catch (...) {
        report_(std::current_exception());
    }
}

void FormWindow::BeginShowing(QEventLoop& loop) {
    showing_ = &loop;
    // Focused before it is shown, so that the window opens with the model's focus.
    ShowFocus();
    show();
    activateWindow();
}

void FormWindow::EndShowing() {
    if (!showing_.isNull()) showing_->exit();
    showing_ = nullptr;
    hide();
}

void FormWindow::Discard() {
    EndShowing();
    form_ = nullptr;
    widgets_.clear();
    controls_.clear();
    setObjectName(QString());
    deleteLater();
}

void FormWindow::ShowFormProperty(platform::FormProperty property) {
    if (form_ == nullptr) return;
    const Mirroring mirroring(mirroring_);
    switch (property) {
        case platform::FormProperty::Caption: setWindowTitle(Text(form_->Caption())); break;
        case platform::FormProperty::ClientWidth:
        case platform::FormProperty::ClientHeight:
            setFixedSize(Pixels(form_->ClientWidth()), Pixels(form_->ClientHeight()));
            break;
        case platform::FormProperty::ActiveControl: ShowFocus(); break;
    }
}

void FormWindow::ShowControlProperty(Control& control, ControlProperty property) {
    const auto found = widgets_.find(&control);
    if (found == widgets_.end()) return;
    QWidget& widget = *found->second;
    const Mirroring mirroring(mirroring_);
    switch (property) {
        case ControlProperty::Caption:
            ShowCaption(control, widget);
            FitFont();
            break;
        case ControlProperty::Text: ShowText(control, widget); break;
        case ControlProperty::List: ShowList(control, widget); break;
        case ControlProperty::ListIndex: ShowListIndex(control, widget); break;
        case ControlProperty::Value: ShowValue(control, widget); break;
        case ControlProperty::Left:
        case ControlProperty::Top:
        case ControlProperty::Width:
        case ControlProperty::Height: ShowGeometry(control, widget); break;
        case ControlProperty::TabIndex: ShowTabOrder(); break;
        case ControlProperty::Enabled: widget.setEnabled(control.Enabled()); break;
        case ControlProperty::Visible: widget.setVisible(control.Visible()); break;
    }
}

void FormWindow::ShowEverything(Control& control, QWidget& widget) {
    ShowCaption(control, widget);
    if (control.Kind() == ControlKind::ComboBox) {
        ShowList(control, widget);  // the list, then the chosen item and the text
    } else {
        ShowText(control, widget);
    }
    ShowValue(control, widget);
    ShowGeometry(control, widget);
    widget.setEnabled(control.Enabled());
    if (!control.Visible()) widget.hide();
}

void FormWindow::ShowCaption(Control& control, QWidget& widget) {
    if (auto* frame = ControlCast<platform::Frame>(&control)) {
        static_cast<QGroupBox&>(widget).setTitle(Text(frame->Caption()));
    } else if (auto* option = ControlCast<platform::OptionButton>(&control)) {
        static_cast<QAbstractButton&>(widget).setText(Text(option->Caption()));
    } else if (auto* button = ControlCast<platform::CommandButton>(&control)) {
        static_cast<QAbstractButton&>(widget).setText(Text(button->Caption()));
    } else if (auto* label = ControlCast<platform::Label>(&control)) {
        static_cast<QLabel&>(widget).setText(Text(label->Caption()));
    }
}

bool FormWindow::CaptionsFit() const {
    for (const auto& [control, widget] : widgets_) {
        if (!CaptionFits(*widget)) return false;
    }
    return true;
}

void FormWindow::FitFont() {
    // The font goes in as the window's own style sheet: a style sheet on the owner (QGIS gives
    // its main window one, with a font for every widget once its user has chosen a font size)
    // outranks any font a widget is given, and only the window's own style sheet outranks it.
    const QString family = QApplication::font().family();
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    for (int pixels = kDesignFontPixels; pixels >= kSmallestFontPixels; --pixels) {
        setStyleSheet(FontStyleSheet(family, pixels));
        // A widget takes the style sheet's font when it is polished.
        ensurePolished();
        for (QWidget* widget : widgets) widget->ensurePolished();
        if (CaptionsFit()) return;
    }
}

void FormWindow::ShowText(Control& control, QWidget& widget) {
    // Only a text that differs is put in, so that the cursor of a person typing stays put.
    if (auto* box = ControlCast<platform::TextBox>(&control)) {
        auto& edit = static_cast<QLineEdit&>(widget);
        if (edit.text() != Text(box->Text())) edit.setText(Text(box->Text()));
    } else if (auto* combo = ControlCast<platform::ComboBox>(&control)) {
        auto& view = static_cast<QComboBox&>(widget);
        if (view.currentText() != Text(combo->Text())) view.setEditText(Text(combo->Text()));
    }
}

void FormWindow::ShowList(Control& control, QWidget& widget) {
    auto* combo = ControlCast<platform::ComboBox>(&control);
    if (combo == nullptr) return;
    auto& view = static_cast<QComboBox&>(widget);
    view.clear();
    for (std::int32_t item = 0; item < combo->ListCount(); ++item) view.addItem(Text(combo->List(item)));
    ShowListIndex(control, widget);
}

void FormWindow::ShowListIndex(Control& control, QWidget& widget) {
    auto* combo = ControlCast<platform::ComboBox>(&control);
    if (combo == nullptr) return;
    // Choosing an item puts its text in; the model's text is what counts.
    static_cast<QComboBox&>(widget).setCurrentIndex(combo->ListIndex());
    ShowText(control, widget);
}

void FormWindow::ShowValue(Control& control, QWidget& widget) {
    auto* option = ControlCast<platform::OptionButton>(&control);
    if (option == nullptr) return;
    auto& button = static_cast<OptionWidget&>(widget);
    if (option->Value()) {
        button.setChecked(true);
    } else {
        button.Clear();
    }
}

void FormWindow::ShowGeometry(Control& control, QWidget& widget) {
    widget.setGeometry(Pixels(control.Left()), Pixels(control.Top()), Pixels(control.Width()),
                       Pixels(control.Height()));
}

void FormWindow::ShowTabOrder() {
    std::vector<std::pair<const Control*, QWidget*>> chain;
    for (const auto& control : form_->Controls()) {
        const auto found = widgets_.find(control.get());
        if (found != widgets_.end() && TakesFocus(control->Kind())) chain.emplace_back(found->first, found->second);
    }
    std::stable_sort(chain.begin(), chain.end(),
                     [](const auto& a, const auto& b) { return a.first->TabIndex() < b.first->TabIndex(); });
    for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1].second, chain[i].second);
}

void FormWindow::ShowFocus() {
    const auto found = widgets_.find(form_->ActiveControl());
    if (found == widgets_.end()) return;
    if (!found->second->hasFocus()) found->second->setFocus(Qt::OtherFocusReason);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The model decides: unloading the form ends the showing and discards this window.
    event->ignore();
    Act([this] { form_->Unload(); });
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter: event->accept(); return;  // no default or cancel button
        default: QDialog::keyPressEvent(event);
    }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    // The person moved the focus (or Qt moved it off a control just disabled): the model follows.
    if (event->type() == QEvent::FocusIn && form_ != nullptr) {
        const auto found = controls_.find(watched);
        if (found != controls_.end() && form_->IsShown() && found->second->CanTakeFocus() &&
            form_->ActiveControl() != found->second) {
            try {
                found->second->SetFocus();
            } catch (...) {
                report_(std::current_exception());
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qt_host::internal
