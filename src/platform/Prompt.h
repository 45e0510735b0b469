#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace kavro {

// Everything through which the program asks the user something, or leaves: message
// boxes, the input box, the file-open dialog, showing a window modally, ending the
// program. The running program answers with Qt's dialogs; tests install a handler that
// answers from a script.

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgAnswer { OK, Cancel, Yes, No };

struct MessageBoxRequest {
    QString text;
    MsgButtons buttons = MsgButtons::OK;
    MsgAnswer preselected = MsgAnswer::OK;
    QString title;
    // What Escape and the close box answer. Cancel on a Yes/No question is neither Yes
    // nor No: the question is taken back and its caller goes on as before it asked.
    // Nothing: Escape does nothing and the box cannot be closed, only answered.
    std::optional<MsgAnswer> escape;
};

// What Escape and the close box give on a question, named where it is asked. They never
// give the answer that throws work away or ends something.
struct EscapeGives {
    MsgAnswer answer;
};

struct InputBoxRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

struct FileDialogRequest {
    QString title;
    QString filter;        // "EPS files (*.EPS)|*.EPS"
    QString initialFolder;
};

struct FileDialogResult {
    QString fullPath;  // empty when cancelled
    QString fileTitle; // bare file name, empty when cancelled
    QString folder;    // the folder the dialog was showing when it closed, also on cancel;
                       // empty when the dialog cannot tell
};

// The folder that becomes the data folder once a file dialog has closed. Every dialog of
// the program goes through this one rule:
// - a file was chosen: the file's own folder, wherever the dialog was showing (a full
//   path typed into the name box leaves the dialog where it was);
// - cancelled: the folder the dialog was showing;
// - `before` (the data folder when the dialog opened) where that folder is unknown or
//   does not exist: the data folder never becomes a folder that is not there.
// A file that is then refused as unreadable must give the caller's data folder back
// (RestoreDataFolder, which every file choice of the program offers).
QString DataFolderAfterDialog(const FileDialogResult& result, const QString& before);

class PromptHandler {
public:
    virtual ~PromptHandler();
    virtual MsgAnswer messageBox(const MessageBoxRequest& request) = 0;
    virtual QString inputBox(const InputBoxRequest& request) = 0; // Cancel gives ""
    virtual FileDialogResult openFileDialog(const FileDialogRequest& request) = 0;
    // Shows the window and returns once it is hidden or destroyed.
    virtual void showModal(QObject* window) = 0;
    virtual void endProgram() = 0;
};

// The caller keeps ownership; nullptr removes the handler (every prompt then fails loudly).
void SetPromptHandler(PromptHandler* handler);

extern const QString kProgramName; // "Kavro"

// A title left empty becomes the program's name. The preselected button defaults to the
// first one of the set. Escape gives OK on a message and Cancel where there is a Cancel
// button; a Yes/No question says what Escape gives, or Escape does nothing on it.
MsgAnswer MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OK, const QString& title = QString());
MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgAnswer preselected, const QString& title = QString());
MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgAnswer preselected, EscapeGives escape,
                 const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
FileDialogResult ShowOpenDialog(const QString& title, const QString& filter, const QString& initialFolder);
void ShowModal(QObject* window);
// Asks the program to end. It returns to the caller, which must return at once: nothing
// after it may touch the observation.
void EndProgram();
bool ProgramEnded(); // EndProgram() has been called
void ResetProgramEnded();

} // namespace kavro
