#pragma once

#include <exception>
#include <functional>
#include <unordered_map>

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/forms_backend.h"

namespace qt_host::internal {

// Shows a failure of a handler that a person's action ran.
using FailureReport = std::function<void(std::exception_ptr)>;

// A loaded form as a QDialog, with a widget for each control that has a visible area, kept
// equal to the model both ways: the backend hands it every change of the model, and what the
// person does goes to the model. It holds the form and its controls only while the form is
// loaded; Discard lets go of them.
class FormWindow final : public QDialog {
public:
    FormWindow(platform::Form& form, QWidget* owner, FailureReport report);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // One modal showing: shows the window with the model's focus; `loop` runs the showing and
    // is ended by EndShowing (or by the window's destruction). The loop may end and go before
    // that, when the application quits: the window then forgets it.
    void BeginShowing(QEventLoop& loop);
    void EndShowing();
    // The form is being unloaded: the window lets go of it, hides and deletes itself once
    // control is back in the event loop (it may be inside one of its own widgets' signals).
    void Discard();

    void ShowFormProperty(platform::FormProperty property);
    void ShowControlProperty(platform::Control& control, platform::ControlProperty property);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeWidget(platform::Control& control);
    void Connect(platform::Control& control, QWidget* widget);
    void ShowEverything(platform::Control& control, QWidget& widget);
    void ShowCaption(platform::Control& control, QWidget& widget);
    void ShowText(platform::Control& control, QWidget& widget);
    void ShowList(platform::Control& control, QWidget& widget);
    void ShowListIndex(platform::Control& control, QWidget& widget);
    void ShowValue(platform::Control& control, QWidget& widget);
    void ShowGeometry(platform::Control& control, QWidget& widget);
    void ShowTabOrder();
    // The form's font size, or a smaller one where a caption would not fit its control.
    void FitFont();
    bool CaptionsFit() const;
    void ShowFocus();
    // Runs what a person did against the model, unless the change comes from the model itself
    // or the form is gone; a failure is reported, never thrown into Qt.
    template <class Action>
    void Act(Action&& action);

    platform::Form* form_;
    FailureReport report_;
    std::unordered_map<const platform::Control*, QWidget*> widgets_;
    std::unordered_map<const QObject*, platform::Control*> controls_;
    QPointer<QEventLoop> showing_;
    int mirroring_ = 0;  // > 0 while a change of the model is being shown
};

}  // namespace qt_host::internal
