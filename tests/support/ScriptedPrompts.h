#pragma once

#include "platform/Prompt.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace kavro::test {

// Answers the program's prompts from a script, in order, and records what was asked.
// A prompt that the script does not expect at that point fails the current test.
class ScriptedPrompts final : public PromptHandler {
public:
    enum class Kind { Message, Input, FileDialog, Modal, End };

    struct Asked {
        Kind kind;
        MessageBoxRequest message;   // Kind::Message
        InputBoxRequest input;       // Kind::Input
        FileDialogRequest file;      // Kind::FileDialog
        QString windowName;          // Kind::Modal: the window's object name
    };

    // The next prompt is a message box with exactly this text; it is answered with
    // `answer`. The longer form also checks the buttons, the preselected one and the title.
    ScriptedPrompts& message(const QString& text, MsgAnswer answer = MsgAnswer::OK);
    ScriptedPrompts& message(const QString& text, MsgAnswer answer, MsgButtons buttons, MsgAnswer preselected,
                             const QString& title = kProgramName);
    // A message box whose text begins with `prefix` (for texts that end in a system's
    // reason, which the test cannot know).
    ScriptedPrompts& messageStartingWith(const QString& prefix, MsgAnswer answer = MsgAnswer::OK);
    // The next prompt is a message box with this text, and the observer presses Escape (or
    // its close box, which answers the same): it gets what the question says Escape gives.
    // A question on which Escape does nothing fails the test. What Escape gave is in
    // asked().
    ScriptedPrompts& escape(const QString& text);
    ScriptedPrompts& escapeStartingWith(const QString& prefix);
    // What the user does before answering (mend a full disk, say), run when that message comes.
    ScriptedPrompts& thenDo(std::function<void()> action);
    ScriptedPrompts& input(const QString& prompt, const QString& answer);
    ScriptedPrompts& fileDialog(const QString& filter, const FileDialogResult& result);
    // The next prompt shows this window modally; `drive` gets the shown window and must
    // close it (hide or unload), as the user would.
    ScriptedPrompts& modal(const QString& windowName, std::function<void(QObject* window)> drive);
    ScriptedPrompts& end();

    // How a modal window is put before the user and taken away again: the widget tests
    // show and activate it, and give the activation back to the window that had it.
    // Returns what to do once the window is closed.
    static std::function<std::function<void()>(QObject* window)> presentModal;

    const std::vector<Asked>& asked() const { return m_asked; }
    bool pending() const { return !m_script.empty(); }
    // Fails the test for every step of the script that was never reached.
    void verifyDone();

    MsgAnswer messageBox(const MessageBoxRequest& request) override;
    QString inputBox(const InputBoxRequest& request) override;
    FileDialogResult openFileDialog(const FileDialogRequest& request) override;
    void showModal(QObject* window) override;
    void endProgram() override;

private:
    struct Step {
        Step(Kind k, const QString& t)
            : kind(k)
            , text(t)
        {
        }
        Kind kind;
        QString text; // message text, input prompt, filter or window name
        bool prefixOnly = false;
        bool escape = false;
        MsgAnswer answer = MsgAnswer::OK;
        std::optional<MsgButtons> buttons;
        std::optional<MsgAnswer> preselected;
        std::optional<QString> title;
        QString inputAnswer;
        FileDialogResult fileResult;
        std::function<void(QObject*)> drive;
        std::function<void()> action;
    };

    std::optional<Step> take(Kind kind, const QString& what);

    std::deque<Step> m_script;
    std::vector<Asked> m_asked;
};

const char* KindName(ScriptedPrompts::Kind kind);

} // namespace kavro::test
