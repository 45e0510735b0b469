#pragma once

#include "Prompt.h"

namespace kavro {

// The input box shows at least this many average characters: a whole folder path.
inline constexpr int kInputBoxMinimumChars = 72;

// The prompts of the running program: Qt's message box, input dialog and file dialog.
class QtPromptHandler final : public PromptHandler {
public:
    MsgAnswer messageBox(const MessageBoxRequest& request) override;
    QString inputBox(const InputBoxRequest& request) override;
    FileDialogResult openFileDialog(const FileDialogRequest& request) override;
    void showModal(QObject* window) override;
    void endProgram() override;
};

// "EPS files (*.EPS)|*.EPS" -> "EPS files (*.EPS *.eps)": the patterns of the original
// filter also match lower-case names, which is what a case-sensitive file system needs.
QString QtNameFilter(const QString& filter);

} // namespace kavro
