/*
 * Plays the user for the program's prompts. A test queues the steps it expects with chained calls;
 * each prompt is then recorded and handed to take, which removes the front step and compares kind
 * and text. The handler answers from that step or, if there is none to use, with a fallback that
 * lets the program go on while the test fails. verifyDone reports the steps left over at the end.
 */
#include "ScriptedPrompts.h"

#include <QMetaObject>
#include <QPointer>
#include <QVariant>

#include <gtest/gtest.h>

namespace kavro::test {

// Shared by all instances and empty until set; showModal then simply calls the window's "show".
std::function<std::function<void()>(QObject*)> ScriptedPrompts::presentModal;

const char* KindName(ScriptedPrompts::Kind kind)
{
    switch (kind) {
    case ScriptedPrompts::Kind::Message:
        return "message box";
    case ScriptedPrompts::Kind::Input:
        return "input box";
    case ScriptedPrompts::Kind::FileDialog:
        return "file dialog";
    case ScriptedPrompts::Kind::Modal:
        return "modal window";
    case ScriptedPrompts::Kind::End:
        return "end of the program";
    }
    return "?";
}

// Buttons, preselected answer and title stay unset here, and messageBox compares only those that
// are set.
ScriptedPrompts& ScriptedPrompts::message(const QString& text, MsgAnswer answer)
{
    Step s{Kind::Message, text};
    s.answer = answer;
    m_script.push_back(std::move(s));
    return *this;
}

ScriptedPrompts& ScriptedPrompts::message(const QString& text, MsgAnswer answer, MsgButtons buttons,
                                          MsgAnswer preselected, const QString& title)
{
    Step s{Kind::Message, text};
    s.answer = answer;
    s.buttons = buttons;
    s.preselected = preselected;
    s.title = title;
    m_script.push_back(std::move(s));
    return *this;
}

ScriptedPrompts& ScriptedPrompts::messageStartingWith(const QString& prefix, MsgAnswer answer)
{
    Step s{Kind::Message, prefix};
    s.answer = answer;
    s.prefixOnly = true;
    m_script.push_back(std::move(s));
    return *this;
}

ScriptedPrompts& ScriptedPrompts::escape(const QString& text)
{
    Step s{Kind::Message, text};
    s.escape = true;
    // No answer is stored: messageBox returns the one the request itself names for Escape.
    m_script.push_back(std::move(s));
    return *this;
}

ScriptedPrompts& ScriptedPrompts::escapeStartingWith(const QString& prefix)
{
    escape(prefix);
    // Changes the step that escape has just put at the back.
    m_script.back().prefixOnly = true;
    return *this;
}

ScriptedPrompts& ScriptedPrompts::thenDo(std::function<void()> action)
{
    // Belongs to the step queued last, so it must follow that step in the chain. Only messageBox
    // runs it; with an empty script there is no step to hold it.
    if (!m_script.empty())
        m_script.back().action = std::move(action);
    return *this;
}

ScriptedPrompts& ScriptedPrompts::input(const QString& prompt, const QString& answer)
{
    Step s{Kind::Input, prompt};
    s.inputAnswer = answer;
    m_script.push_back(std::move(s));
    return *this;
}

ScriptedPrompts& ScriptedPrompts::fileDialog(const QString& filter, const FileDialogResult& result)
{
    Step s{Kind::FileDialog, filter};
    s.fileResult = result;
    m_script.push_back(std::move(s));
    return *this;
}

ScriptedPrompts& ScriptedPrompts::modal(const QString& windowName, std::function<void(QObject*)> drive)
{
    Step s{Kind::Modal, windowName};
    s.drive = std::move(drive);
    m_script.push_back(std::move(s));
    return *this;
}

ScriptedPrompts& ScriptedPrompts::end()
{
    m_script.push_back(Step{Kind::End, QString()});
    return *this;
}

void ScriptedPrompts::verifyDone()
{
    for (const Step& s : m_script)
        ADD_FAILURE() << "expected " << KindName(s.kind) << " \"" << s.text.toStdString() << "\" never came";
    // Cleared so that a second call does not report the same steps again.
    m_script.clear();
}

std::optional<ScriptedPrompts::Step> ScriptedPrompts::take(Kind kind, const QString& what)
{
    if (m_script.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(kind) << ": \"" << what.toStdString() << "\"";
        return std::nullopt;
    }
    Step s = std::move(m_script.front());
    // The step is used up even when it does not match, so the next prompt is compared with the
    // step after it.
    m_script.pop_front();
    if (s.kind != kind) {
        ADD_FAILURE() << "expected " << KindName(s.kind) << " \"" << s.text.toStdString() << "\", got "
                      << KindName(kind) << " \"" << what.toStdString() << "\"";
        // A step of another kind holds no fitting answer, so the caller falls back. A wrong text
        // below also fails the test, but its step is still returned and answers the prompt.
        return std::nullopt;
    }
    const bool matches = s.prefixOnly ? what.startsWith(s.text) : s.text == what;
    // An End step carries no text of its own, so its kind alone decides.
    if (kind != Kind::End && !matches) {
        ADD_FAILURE() << KindName(kind) << ": expected \"" << s.text.toStdString() << "\", got \""
                      << what.toStdString() << "\"";
    }
    return s;
}

MsgAnswer ScriptedPrompts::messageBox(const MessageBoxRequest& request)
{
    Asked a{Kind::Message, request, {}, {}, {}};
    // Recorded before the script is consulted, so asked() also lists prompts that nobody expected.
    m_asked.push_back(a);
    auto step = take(Kind::Message, request.text);
    if (!step) {
        // Nobody expected it: answer as the close box would, or the first harmless way.
        if (request.escape)
            return *request.escape;
        return request.buttons == MsgButtons::OK ? MsgAnswer::OK : MsgAnswer::Cancel;
    }
    if (step->buttons) {
        EXPECT_EQ(int(*step->buttons), int(request.buttons)) << "buttons of \"" << request.text.toStdString() << "\"";
    }
    if (step->preselected) {
        EXPECT_EQ(int(*step->preselected), int(request.preselected))
            << "preselected button of \"" << request.text.toStdString() << "\"";
    }
    if (step->title) {
        EXPECT_EQ(step->title->toStdString(), request.title.toStdString())
            << "title of \"" << request.text.toStdString() << "\"";
    }
    // Runs before the answer is returned, so the program finds the changed situation when it goes
    // on.
    if (step->action)
        step->action();
    if (step->escape) {
        // Without an Escape answer in the request there is nothing to pass on: the test fails and
        // Cancel lets the program continue.
        if (!request.escape) {
            ADD_FAILURE() << "Escape does nothing on \"" << request.text.toStdString() << "\"";
            return MsgAnswer::Cancel;
        }
        return *request.escape;
    }
    return step->answer;
}

QString ScriptedPrompts::inputBox(const InputBoxRequest& request)
{
    Asked a{Kind::Input, {}, request, {}, {}};
    m_asked.push_back(a);
    auto step = take(Kind::Input, request.prompt);
    // An unexpected input box gets an empty string.
    return step ? step->inputAnswer : QString();
}

FileDialogResult ScriptedPrompts::openFileDialog(const FileDialogRequest& request)
{
    Asked a{Kind::FileDialog, {}, {}, request, {}};
    m_asked.push_back(a);
    auto step = take(Kind::FileDialog, request.filter);
    // An unexpected dialog gets empty strings and the initial folder from its own request.
    if (!step)
        return FileDialogResult{QString(), QString(), request.initialFolder};
    return step->fileResult;
}

void ScriptedPrompts::showModal(QObject* window)
{
    const QString name = window ? window->objectName() : QString();
    Asked a{Kind::Modal, {}, {}, {}, name};
    m_asked.push_back(a);
    auto step = take(Kind::Modal, name);
    // A null window is still recorded and uses up its step, but there is nothing to show or drive.
    if (!window)
        return;
    // The window may go away while it is driven: forms delete themselves when they unload.
    QPointer<QObject> guard(window);
    std::function<void()> restore;
    if (presentModal)
        restore = presentModal(window);
    else
        QMetaObject::invokeMethod(window, "show");
    if (step && step->drive)
        step->drive(window);
    // The guard is null once the window has been deleted, so the property is read only from a
    // living object. A window still visible is hidden either way, but counts as left open only if
    // a step was there to close it.
    if (guard && guard->property("visible").toBool()) {
        if (step)
            ADD_FAILURE() << "modal window \"" << name.toStdString() << "\" was left open";
        QMetaObject::invokeMethod(window, "hide");
    }
    // Comes last, when the window is hidden or gone, because it may hand the activation back to
    // another window.
    if (restore)
        restore();
}

void ScriptedPrompts::endProgram()
{
    Asked a{Kind::End, {}, {}, {}, {}};
    m_asked.push_back(a);
    // The result is dropped: ending the program needs no answer, only the check that it was
    // expected now.
    take(Kind::End, QStringLiteral("end of the program"));
}

} // namespace kavro::test
