/*
 * Passes questions to the user, modal windows and the request to end on to one installed handler.
 * The MsgBox overloads work out the preselected button and the Escape answer where the caller gave
 * none, and meet in ask(), which fills in an empty title. The handler pointer and the ended flag
 * are shared by all calls. SetPromptHandler must come before the first prompt, because handler()
 * throws without one.
 */
#include "Prompt.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace kavro {

PromptHandler::~PromptHandler() = default;

const QString kProgramName = QStringLiteral("Kavro");

namespace {

PromptHandler* g_handler = nullptr;
bool g_ended = false;

PromptHandler& handler()
{
    if (!g_handler)
        throw std::logic_error("no prompt handler installed");
    return *g_handler;
}

MsgAnswer firstButton(MsgButtons buttons)
{
    // With no default label, the compiler can warn when a button set is added to the enum but not
    // here.
    switch (buttons) {
    case MsgButtons::OK:
    case MsgButtons::OKCancel:
        return MsgAnswer::OK;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    }
    return MsgAnswer::OK;
}

std::optional<MsgAnswer> escapeOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK:
        return MsgAnswer::OK;
    case MsgButtons::OKCancel:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Cancel;
    // Neither button is neutral, so Escape has no answer here unless the caller names one with
    // EscapeGives.
    case MsgButtons::YesNo:
        break;
    }
    return std::nullopt;
}

MsgAnswer ask(const QString& text, MsgButtons buttons, MsgAnswer preselected, std::optional<MsgAnswer> escape,
              const QString& title)
{
    return handler().messageBox({text, buttons, preselected, title.isEmpty() ? kProgramName : title, escape});
}

} // namespace

void SetPromptHandler(PromptHandler* h)
{
    g_handler = h;
}

MsgAnswer MsgBox(const QString& text, MsgButtons buttons, const QString& title)
{
    // A YesNo box asked this way has Yes preselected and does not react to Escape.
    return MsgBox(text, buttons, firstButton(buttons), title);
}

MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgAnswer preselected, const QString& title)
{
    return ask(text, buttons, preselected, escapeOf(buttons), title);
}

MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgAnswer preselected, EscapeGives escape,
                 const QString& title)
{
    return ask(text, buttons, preselected, escape.answer, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return handler().inputBox({prompt, title.isEmpty() ? kProgramName : title, defaultText});
}

FileDialogResult ShowOpenDialog(const QString& title, const QString& filter, const QString& initialFolder)
{
    return handler().openFileDialog({title, filter, initialFolder});
}

QString DataFolderAfterDialog(const FileDialogResult& result, const QString& before)
{
    const QString folder = result.fullPath.isEmpty()
                               ? result.folder
                               : QDir::toNativeSeparators(QFileInfo(result.fullPath).absolutePath());
    // This covers both cases: a chosen file whose folder has since gone gives `before` as well.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return before;
    return folder;
}

void ShowModal(QObject* window)
{
    handler().showModal(window);
}

void EndProgram()
{
    // Set before the handler runs, so that code it sets off while closing windows already sees
    // ProgramEnded() as true.
    g_ended = true;
    handler().endProgram();
}

bool ProgramEnded()
{
    return g_ended;
}

void ResetProgramEnded()
{
    g_ended = false;
}

} // namespace kavro
