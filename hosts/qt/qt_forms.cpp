#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#include "hosts/qt/internal/form_window.h"
#include "hosts/qt/qt_backends.h"
#include "platform/com/com_error.h"
#include "platform/runtime/host_path.h"

namespace qt_host {
namespace internal {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The runtime's line breaks (CR LF, a CR or a LF alone) as the line feeds a Qt label breaks at.
QString Lines(const std::string& text) {
    QString lines = Text(text);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

// The runtime's filter, "Description | pattern[;pattern...]" pairs joined by "|", as Qt's name
// filters "Description (pattern pattern)". A description that already ends with its patterns in
// parentheses is kept as it is; an unpaired description is dropped, as the runtime drops it.
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = Text(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) pattern = pattern.trimmed();
        const QString listed = QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
        if (description.isEmpty()) {
            filters << listed;
        } else if (description.endsWith(listed)) {
            filters << description;
        } else {
            filters << description + QLatin1Char(' ') + listed;
        }
    }
    return filters;
}

// A path as the add-in wrote it, as one of this system; as it is when it names no place here.
QString LocalPath(const std::string& path) {
    try {
        return QFile::decodeName(QByteArray::fromStdString(platform::ResolveHostPath(path)));
    } catch (const platform::ComError&) {
        return QFile::decodeName(QByteArray::fromStdString(path));
    }
}

// The folder the save dialog opens in: the one asked for, or the current one, as the system's
// dialog does when no folder or one that does not exist is asked for.
QString StartFolder(const std::string& init_dir) {
    if (!init_dir.empty()) {
        const QString folder = LocalPath(init_dir);
        if (QDir(folder).exists()) return folder;
    }
    return QDir::currentPath();
}

QMessageBox::Icon IconOf(platform::MsgBoxIcon icon) {
    switch (icon) {
        case platform::MsgBoxIcon::None: return QMessageBox::NoIcon;
        case platform::MsgBoxIcon::Question: return QMessageBox::Question;
        case platform::MsgBoxIcon::Exclamation: return QMessageBox::Warning;
        case platform::MsgBoxIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// How the runtime reports an error that no handler caught.
QString FailureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const platform::ComError& error) {
        return QStringLiteral("Run-time error '%1':\n\n%2").arg(error.Number()).arg(Lines(error.Description()));
    } catch (const std::exception& error) {
        return Lines(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

}  // namespace

class FormsMirror final : public platform::FormsBackend {
public:
    FormsMirror(QWidget* owner, QString application_name, SaveDialogHooks save_dialog)
        : owner_(owner),
          application_name_(std::move(application_name)),
          save_dialog_(std::move(save_dialog)),
          replaced_(platform::SetFormsBackend(this)) {}

    ~FormsMirror() override {
        platform::SetFormsBackend(replaced_);
        for (auto& [form, window] : windows_) delete window.data();
    }

    FormsMirror(const FormsMirror&) = delete;
    FormsMirror& operator=(const FormsMirror&) = delete;

    void ShowModal(platform::Form& form) override {
        const QPointer<FormWindow> window = &WindowOf(form);
        QEventLoop loop;
        window->BeginShowing(loop);
        showing_.push_back(&form);
        // The window may be gone when the loop returns: nothing here touches it afterwards.
        if (form.IsShown()) loop.exec();
        showing_.pop_back();
    }

    void FormLoaded(platform::Form& form) override { WindowOf(form); }

    void ShowingEnded(platform::Form& form) override {
        if (FormWindow* window = Existing(form)) window->EndShowing();
    }

    void FormUnloading(platform::Form& form) override {
        if (FormWindow* window = Existing(form)) window->Discard();
        windows_.erase(&form);
    }

    void FormChanged(platform::Form& form, platform::FormProperty property) override {
        if (FormWindow* window = Existing(form)) window->ShowFormProperty(property);
    }

    void ControlChanged(platform::Control& control, platform::ControlProperty property) override {
        if (FormWindow* window = Existing(control.Parent())) window->ShowControlProperty(control, property);
    }

    platform::MsgBoxResult ShowMessageBox(const platform::MessageBoxRequest& request) override {
        const bool yes_no = request.buttons == platform::MsgBoxButtons::YesNo;
        QMessageBox box(IconOf(request.icon), request.title ? Text(*request.title) : ApplicationName(),
                        Lines(request.text), yes_no ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                        BoxParent());
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        const int answer = box.exec();
        if (!yes_no) return platform::kMsgBoxOk;
        return answer == QMessageBox::Yes ? platform::kMsgBoxYes : platform::kMsgBoxNo;
    }

    std::optional<std::string> ShowSaveDialog(const platform::SaveDialogSettings& settings) override {
        QFileDialog dialog(BoxParent(), Text(settings.dialog_title));
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The runtime asks before a file is replaced, when the flags tell it to (ConfirmOverwrite).
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const QStringList filters = NameFilters(settings.filter);
        if (!filters.isEmpty()) dialog.setNameFilters(filters);
        const QString host_folder = save_dialog_.start_folder ? save_dialog_.start_folder() : QString();
        dialog.setDirectory(!host_folder.isEmpty() && QDir(host_folder).exists() ? host_folder
                                                                                 : StartFolder(settings.init_dir));
        if (resume_at_) {
            dialog.selectFile(*std::exchange(resume_at_, std::nullopt));
        } else if (settings.file_name.find_first_of("/\\") != std::string::npos) {
            dialog.selectFile(LocalPath(settings.file_name));
        } else {
            dialog.selectFile(Text(settings.file_name));
        }
        prompt_title_ = dialog.windowTitle();
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty()) return std::nullopt;
        std::string path = QFile::encodeName(chosen.front()).toStdString();
        if (save_dialog_.chosen) save_dialog_.chosen(path, showing_.empty() ? nullptr : showing_.back());
        return path;
    }

    bool ConfirmOverwrite(const std::string& path) override {
        const QString local = QFile::decodeName(QByteArray::fromStdString(path));
        QMessageBox box(QMessageBox::Warning, prompt_title_,
                        QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(local),
                        QMessageBox::Yes | QMessageBox::No, BoxParent());
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        box.setDefaultButton(QMessageBox::No);
        const bool replace = box.exec() == QMessageBox::Yes;
        // A No returns to the save dialog, which then opens where the person left it.
        if (!replace) resume_at_ = local;
        return replace;
    }

private:
    FormWindow* Existing(platform::Form& form) const {
        const auto found = windows_.find(&form);
        return found != windows_.end() ? found->second.data() : nullptr;
    }

    // The form's window, made when the form has none yet (also for a form that was loaded before
    // this backend came, or whose window went with its owner).
    FormWindow& WindowOf(platform::Form& form) {
        if (FormWindow* window = Existing(form)) return *window;
        auto* window = new FormWindow(form, owner_, [this](std::exception_ptr failure) { Report(failure); });
        windows_[&form] = window;
        return *window;
    }

    // Boxes and dialogs go above the window the person is working in.
    QWidget* BoxParent() const {
        if (QWidget* modal = QApplication::activeModalWidget()) return modal;
        return owner_.data();
    }

    QString ApplicationName() const {
        return application_name_.isEmpty() ? QGuiApplication::applicationDisplayName() : application_name_;
    }

    void Report(std::exception_ptr failure) {
        QMessageBox box(QMessageBox::Critical, ApplicationName(), FailureText(std::move(failure)), QMessageBox::Ok,
                        BoxParent());
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }

    QPointer<QWidget> owner_;
    QString application_name_;
    SaveDialogHooks save_dialog_;
    std::vector<platform::Form*> showing_;  // the forms whose showings run, the innermost last
    std::unordered_map<const platform::Form*, QPointer<FormWindow>> windows_;
    QString prompt_title_;              // the title of the last save dialog, for its overwrite prompt
    std::optional<QString> resume_at_;  // where the next save dialog opens after a No to the prompt
    platform::FormsBackend* replaced_;
};

}  // namespace internal

QtForms::QtForms(QWidget* owner, QString application_name, SaveDialogHooks save_dialog)
    : mirror_(std::make_unique<internal::FormsMirror>(owner, std::move(application_name), std::move(save_dialog))) {}

QtForms::~QtForms() = default;

}  // namespace qt_host
