#include <algorithm>
#include <cmath>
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

#include "hosts/common/whole_job_progress.h"
#include "hosts/qt/qt_backends.h"
#include "platform/framework/progress_backend.h"
#include "platform/framework/progressor.h"

namespace qt_host {
namespace internal {
namespace {

// How often, at most, an add-in that keeps updating its dialog lets the application process its
// events: often enough to paint and to see Cancel, rarely enough to cost the run nothing.
constexpr qint64 kEventsEveryMs = 40;

// The bar of a whole job runs over this many parts, so that it moves smoothly on large grids.
constexpr int kWholeJobParts = 1000;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The dialog a person sees. Its Cancel (also its close box and Escape) tells the tracker once.
// Its bar measures the whole job when the job's steps are known, else the range the add-in sets.
class ProgressWindow final : public QDialog {
public:
    ProgressWindow(QWidget* parent, platform::ITrackCancel* tracker, std::int64_t expected_steps)
        : QDialog(parent), tracker_(tracker), job_(expected_steps) {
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
        if (job_.KnowsTotal()) {
            bar_->setRange(0, kWholeJobParts);
            bar_->setValue(0);
        }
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
                if (job_.KnowsTotal()) break;
                bar_->setRange(state.min_range, std::max(state.min_range, state.max_range));
                bar_->setValue(state.position);
                break;
            case ProgressChange::StepValue: break;
            case ProgressChange::Step:
                if (!job_.KnowsTotal()) bar_->setValue(state.position);
                break;
            case ProgressChange::Show:
                show();
                activateWindow();
                events_.invalidate();
                break;
            case ProgressChange::Hide: break;
        }
        job_.Take(state, change);
        if (job_.KnowsTotal()) {
            bar_->setValue(static_cast<int>(std::floor(job_.Done() * kWholeJobParts)));
        }
        if (change == ProgressChange::Hide) hide();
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
        job_.Stop();
        cancel_->setEnabled(false);
    }

    platform::ITrackCancel* tracker_;  // the dialog's, which outlives its view
    host::WholeJobProgress job_;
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
    ProgressWindowView(QWidget* parent, platform::ITrackCancel* tracker, std::int64_t expected_steps)
        : window_(new ProgressWindow(parent, tracker, expected_steps)) {}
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
        return std::make_unique<ProgressWindowView>(parent, tracker, std::exchange(expected_steps_, 0));
    }

    void ExpectSteps(std::int64_t total) noexcept { expected_steps_ = total; }

private:
    WindowLookup window_of_;
    std::int64_t expected_steps_ = 0;  // of the next dialog
    platform::ProgressBackend* replaced_;
};

}  // namespace internal

QtProgress::QtProgress(WindowLookup window_of)
    : windows_(std::make_unique<internal::ProgressWindows>(std::move(window_of))) {}

QtProgress::~QtProgress() = default;

void QtProgress::ExpectSteps(std::int64_t total) noexcept { windows_->ExpectSteps(total); }

}  // namespace qt_host
