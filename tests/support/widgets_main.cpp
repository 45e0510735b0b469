/*
 * Runs the gtest suite under a QApplication, with hooks that activate a prompt's window and clear
 * forms away.
 */
#include "Hooks.h"
#include "ScriptedPrompts.h"

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QApplication>
#include <QPointer>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace kavro::test {

void ResetTestHooks()
{
    FormTimer::setAutomatic(false);
    ScriptedPrompts::presentModal = [](QObject* object) -> std::function<void()> {
        auto* window = qobject_cast<QWidget*>(object);
        if (!window)
            return {};
        // Becomes null if that window is destroyed before the returned function hands activation
        // back.
        QPointer<QWidget> previous = QApplication::activeWindow();
        window->show();
        QApplication::setActiveWindow(window);
        return [previous] {
            if (previous && previous->isVisible())
                QApplication::setActiveWindow(previous);
        };
    };
}

void CleanUpWindows()
{
    Forms::destroyAll();
    // Objects given to deleteLater wait for an event loop; delivering their events here destroys
    // them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace kavro::test

int main(int argc, char** argv)
{
    // Tests never need a screen, also when the test list is read at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen during construction, so the variable must be set before.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
