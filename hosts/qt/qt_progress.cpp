#include <algorithm>
#include <memory>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "hosts/qt/qt_backends.h"
#include "platform/framework/progress_backend.h"
#include "platform/framework/progressor.h"

namespace qt_host {
namespace internal {
namespace {

// How often, at most, an add-in that keeps updating its dialog lets the application process its
// events: often enough to paint and to see Cancel, rarely enough to cost the run nothing.
constexpr qint64 kEventsEveryMs = 40;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The dialog a person sees. Its Cancel (also its close box and Escape) tells the tracker once.
class ProgressWindow final : public QDialog {
public:
    ProgressWindow(QWidget* parent, platform::ITrackCancel* tracker) : QDialog(parent), tracker_(tracker) {
        setObjectName(QStringLiteral("ProgressDialog"));
        setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
        setWindowModality(Qt::WindowModal);
        setMinimumWidth(380);
        description_->setObjectName(QStringLiteral("description"));
        message_->setObjectName(QStringLiteral("message"));
        bar_->setObjectName(QStringLiteral("bar"));
        cancel_->setObjectName(QStringLiteral("cancel"));
        for (QLabel* label : {description_, message_}) {
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
        }
        cancel_->setAutoDefault(false);
        cancel_->setEnabled(false);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cancel_);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(description_);
        layout->addWidget(message_);
        layout->addWidget(bar_);
        layout->addLayout(buttons);
        connect(cancel_, &QPushButton::clicked, this, [this] { PressCancel(); });
    }

    void ShowChange(const platform::ProgressState& state, platform::ProgressChange change) {
        using platform::ProgressChange;
        switch (change) {
            case ProgressChange::Title: setWindowTitle(Text(state.title)); break;
            case ProgressChange::Description: description_->setText(Text(state.description)); break;
            case ProgressChange::Message: {
                // The add-in sets the message at every step, mostly to the same text.
                const QString message = Text(state.message);
                if (message_->text() != message) message_->setText(message);
                break;
            }
            case ProgressChange::CancelEnabled: cancel_->setEnabled(state.cancel_enabled && !cancelled_); break;
            case ProgressChange::Animation: break;  // no animation is drawn
            case ProgressChange::MinRange:
            case ProgressChange::MaxRange:
                bar_->setRange(state.min_range, std::max(state.min_range, state.max_range));
                bar_->setValue(state.position);
                break;
            case ProgressChange::StepValue: break;
            case ProgressChange::Step: bar_->setValue(state.position); break;
            case ProgressChange::Show:
                show();
                activateWindow();
                events_.invalidate();
                break;
            case ProgressChange::Hide: hide(); break;
        }
        if (isVisible() && (!events_.isValid() || events_.hasExpired(kEventsEveryMs))) {
            events_.start();
            QApplication::processEvents();
        }
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (cancel_->isEnabled()) PressCancel();
    }

    void reject() override {
        if (cancel_->isEnabled()) PressCancel();
    }

private:
    void PressCancel() {
        if (cancelled_ || tracker_ == nullptr) return;
        try {
            tracker_->Cancel();
        } catch (...) {
            return;  // the tracker did not take it; the button stays for another try
        }
        cancelled_ = true;
        cancel_->setEnabled(false);
    }

    platform::ITrackCancel* tracker_;  // the dialog's, which outlives its view
    QLabel* description_ = new QLabel(this);
    QLabel* message_ = new QLabel(this);
    QProgressBar* bar_ = new QProgressBar(this);
    QPushButton* cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    QElapsedTimer events_;
    bool cancelled_ = false;
};

// One progress dialog's view: its window, which goes when the dialog goes.
class ProgressWindowView final : public platform::ProgressView {
public:
    ProgressWindowView(QWidget* parent, platform::ITrackCancel* tracker)
        : window_(new ProgressWindow(parent, tracker)) {}
    ~ProgressWindowView() override { delete window_.data(); }
    ProgressWindowView(const ProgressWindowView&) = delete;
    ProgressWindowView& operator=(const ProgressWindowView&) = delete;

    void Changed(const platform::ProgressState& state, platform::ProgressChange change) override {
        if (window_) window_->ShowChange(state, change);
    }

private:
    QPointer<ProgressWindow> window_;  // gone early if its parent is deleted first
};

}  // namespace

class ProgressWindows final : public platform::ProgressBackend {
public:
    explicit ProgressWindows(WindowLookup window_of)
        : window_of_(std::move(window_of)), replaced_(platform::CurrentProgressBackend()) {
        platform::SetProgressBackend(this);
    }
    ~ProgressWindows() override { platform::SetProgressBackend(replaced_); }
    ProgressWindows(const ProgressWindows&) = delete;
    ProgressWindows& operator=(const ProgressWindows&) = delete;

    std::unique_ptr<platform::ProgressView> Open(platform::ITrackCancel* tracker, std::int32_t window) override {
        QWidget* parent = window_of_ ? window_of_(window) : nullptr;
        if (parent == nullptr) parent = QApplication::activeModalWidget();
        return std::make_unique<ProgressWindowView>(parent, tracker);
    }

private:
    WindowLookup window_of_;
    platform::ProgressBackend* replaced_;
};

}  // namespace internal

QtProgress::QtProgress(WindowLookup window_of)
    : windows_(std::make_unique<internal::ProgressWindows>(std::move(window_of))) {}

QtProgress::~QtProgress() = default;

}  // namespace qt_host
