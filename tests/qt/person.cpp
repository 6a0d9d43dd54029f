/*
 * Drives modal Qt widgets from a queue of steps while the code under test blocks in nested event
 * loops. Queue arms a timer when its step is the only one; Poll then checks the active modal
 * widget at each tick, arms the next step and only afterwards acts. An exception or an expired
 * deadline leads to GiveUp, which empties the queue and closes modal widgets. The free functions
 * send the input events that steps use.
 */
#include "tests/qt/person.h"

#include <exception>
#include <stdexcept>

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace qt_test {

// Long enough never to be reached by a step whose widget comes.
constexpr int kStepDeadlineMs = 2000;

Person::~Person() {
    EXPECT_TRUE(steps_.empty()) << "the person still waits for " << (steps_.empty() ? "" : steps_.front().what);
}

bool Person::Matches(const QWidget& widget, const Wanted& wanted) {
    return (wanted.name == nullptr || widget.objectName() == QLatin1String(wanted.name)) &&
           (wanted.title == nullptr || widget.windowTitle() == QLatin1String(wanted.title));
}

std::string Person::Describe(const char* class_name, const Wanted& wanted) {
    std::string what = class_name;
    if (wanted.name != nullptr) what += std::string(" named ") + wanted.name;
    if (wanted.title != nullptr) what += std::string(" titled ") + wanted.title;
    return what;
}

void Person::Queue(std::string what, bool clicks_only, std::function<bool(QWidget&)> matches,
                   std::function<void(QWidget&)> act) {
    steps_.push_back({std::move(what), clicks_only, std::move(matches), std::move(act)});
    if (steps_.size() == 1) Arm();
}

void Person::Arm() {
    if (steps_.empty()) return;
    deadline_.setRemainingTime(kStepDeadlineMs);
    // The lambda keeps a reference to its timer, so timers are held by pointer, unmoved when the
    // vector grows, and kept after use: Poll runs inside a timer's own signal.
    auto& timer = *timers_.emplace_back(std::make_unique<QTimer>());
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [this, &timer] { Poll(timer); });
    timer.start();
}

void Person::Poll(QTimer& timer) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible() && steps_.front().matches(*modal)) {
        // A person acts once the window holds the keyboard. The offscreen platform activates a
        // window only at its first showing; a person clicks into a window shown again.
        if (!steps_.front().clicks_only && QApplication::activeWindow() != modal) {
            QApplication::setActiveWindow(modal);
            return;
        }
        timer.stop();
        // The step leaves the queue and the next is armed before act runs, since act may not
        // return until a later step closes what it opened.
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        Arm();
        try {
            step.act(*modal);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "acting on the " << step.what << ": " << error.what();
            // The newest timer is the one armed for the next step, or this step's own when nothing
            // was armed since.
            GiveUp(*timers_.back());
        }
        return;
    }
    if (deadline_.hasExpired()) {
        ADD_FAILURE() << "no " << steps_.front().what << " became the active modal widget";
        GiveUp(timer);
    }
}

void Person::GiveUp(QTimer& timer) {
    steps_.clear();
    // The old slot would read the front of the now empty queue.
    QObject::disconnect(&timer, nullptr, nullptr, nullptr);
    QObject::connect(&timer, &QTimer::timeout, [&timer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            timer.stop();
            return;
        }
        modal->close();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    timer.start();
}

void Click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton); }

void ClickThroughWindow(QWidget& widget) {
    QWidget& window = *widget.window();
    // A button of 80 by 24 at (10, 20) in its window is clicked at (49, 31).
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, widget.mapTo(&window, widget.rect().center()));
}

void TypeOver(QWidget& box, const QString& text) {
    Click(box);
    // The click may give the focus to an inner widget, such as a combo box's line edit, so the
    // keys follow it.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &box;
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(target, text);
}

void Press(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) throw std::runtime_error("no widget has the keyboard focus");
    QTest::keyClick(focus, key);
}

QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QStringLiteral("(none)");
}

// deleteLater() only posts an event; asking for that type by name delivers it here, for all
// receivers.
void DeleteLaterWidgets() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace qt_test
