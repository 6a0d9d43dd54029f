#pragma once

#include <optional>

#include <QWidget>

#include <gtest/gtest.h>

#include "dialog/frm_tallowmere.h"
#include "hosts/qt/qt_backends.h"
#include "tests/qt/person.h"
#include "tests/support/export_session.h"

namespace qt_test {

// The application's window handle as the headless host gives it.
inline constexpr std::int32_t kMainWindowHandle = 0x1000;

// A headless host (map, memory rasters, scratch folder as the temporary directory) whose windows
// are shown by the Qt backends, over a main window that owns them, with a scripted person in
// front of the screen. The export dialog starts unloaded and holds the host's application.
class QtSession : public testing::Test {
protected:
    QtSession() {
        main_window_.setObjectName(QStringLiteral("mainWindow"));
        main_window_.setGeometry(0, 0, 1000, 700);
        main_window_.show();
        InstallQtBackends();
        Dialog().Unload();
        Dialog().init(session_.Host().App());
    }

    ~QtSession() override {
        Dialog().Unload();
        Dialog().init(nullptr);
        RemoveQtBackends();
        DeleteLaterWidgets();
    }

    static tallowmere::frmTallowmere& Dialog() { return tallowmere::frmTallowmere::Instance(); }

    void InstallQtBackends() {
        forms_.emplace(&main_window_, QStringLiteral("Tallowmere"));
        progress_.emplace(
            [this](std::int32_t window) { return window == kMainWindowHandle ? &main_window_ : nullptr; });
    }
    // The headless host's own backends come back.
    void RemoveQtBackends() {
        progress_.reset();
        forms_.reset();
    }

    exports_test::ExportSession session_;
    QWidget main_window_;
    std::optional<qt_host::QtForms> forms_;
    std::optional<qt_host::QtProgress> progress_;
    Person person_;
};

}  // namespace qt_test
