#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace qt_test {

// Which modal widget a step waits for: one of the class it acts on, with this object name and
// window title where they are given. A step that types waits until the window holds the
// keyboard; one that only clicks acts as soon as the window is shown (a progress dialog may get
// a single chance to process events while the add-in runs).
struct Wanted {
    const char* name = nullptr;
    const char* title = nullptr;
    bool clicks_only = false;
};

// A person at the screen, scripted as steps. A step waits until the active modal widget is the
// one it wants, then acts on it. Each step polls from a timer of its own, armed once the step
// before it has begun, so that it runs inside whichever nested event loop is running by then. A
// step that fails (throws) fails the test; one that finds nothing within a long deadline fails it
// too; after a failure the person closes every modal widget, so that a broken test ends, not hangs.
class Person {
public:
    Person() = default;
    ~Person();
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    template <class W>
    void When(Wanted wanted, std::function<void(W&)> act) {
        Queue(
            Describe(W::staticMetaObject.className(), wanted), wanted.clicks_only,
            [wanted](QWidget& widget) { return qobject_cast<W*>(&widget) != nullptr && Matches(widget, wanted); },
            [act = std::move(act)](QWidget& widget) { act(*qobject_cast<W*>(&widget)); });
    }

    // Every step has run.
    bool Done() const { return steps_.empty(); }

private:
    struct Step {
        std::string what;
        bool clicks_only;
        std::function<bool(QWidget&)> matches;
        std::function<void(QWidget&)> act;
    };

    static bool Matches(const QWidget& widget, const Wanted& wanted);
    static std::string Describe(const char* class_name, const Wanted& wanted);
    void Queue(std::string what, bool clicks_only, std::function<bool(QWidget&)> matches,
               std::function<void(QWidget&)> act);
    void Arm();
    void Poll(QTimer& timer);
    // Ends the script: the person closes every modal widget, polling from `timer`.
    void GiveUp(QTimer& timer);

    std::deque<Step> steps_;
    std::vector<std::unique_ptr<QTimer>> timers_;
    QDeadlineTimer deadline_;
};

// The child widget of that object name and class; throws when there is none.
template <class W = QWidget>
W& Child(const QWidget& window, const QString& name) {
    W* child = window.findChild<W*>(name);
    if (child == nullptr) {
        throw std::runtime_error("no " + name.toStdString() + " in " + window.objectName().toStdString());
    }
    return *child;
}

// What a person's hands do: a click in the middle of a widget; a click into a box, all its text
// chosen and `text` typed over it.
void Click(QWidget& widget);
// The same click through the window system, which keeps input from a window that a modal one
// blocks.
void ClickThroughWindow(QWidget& widget);
void TypeOver(QWidget& box, const QString& text);
// A key pressed where the keyboard focus is.
void Press(Qt::Key key);

// The object name of the widget with the keyboard focus.
QString FocusName();

// Deletes the widgets whose deletion waits for the event loop.
void DeleteLaterWidgets();

}  // namespace qt_test
