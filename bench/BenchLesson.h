#pragma once

// What the live-lesson benchmarks share: prompts that answer themselves, and a lesson
// started as the observer starts one.

#include "lesson/frmClassAct.h"
#include "lesson/frmInput1.h"
#include "platform/Form.h"
#include "platform/Prompt.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"

#include <QDir>
#include <QString>

namespace kavro::bench {

// Every question answered with its first button; no window is shown modally.
class QuietPrompts final : public PromptHandler {
public:
    MsgAnswer messageBox(const MessageBoxRequest& r) override
    {
        return r.buttons == MsgButtons::YesNo || r.buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::OK;
    }
    QString inputBox(const InputBoxRequest&) override { return {}; }
    FileDialogResult openFileDialog(const FileDialogRequest& r) override { return {{}, {}, r.initialFolder}; }
    void showModal(QObject*) override {}
    void endProgram() override {}
};

// The tables filled and lesson 7-2-3 started through the identification form, its files
// in `dataFolder`; gives the class activity screen.
inline frmClassAct& StartBenchLesson(const QString& dataFolder)
{
    gDataPath = QDir::toNativeSeparators(dataFolder);
    InitActivityTables();
    InitDimCaptions();
    frmInput1& input = Forms::get<frmInput1>();
    input.txtInitials->setText(QStringLiteral("AB"));
    input.txtSchoolNum->setText(QStringLiteral("7"));
    input.txtClassNum->setText(QStringLiteral("2"));
    input.txtObservNum->setText(QStringLiteral("3"));
    input.txtNumStudents->setText(QStringLiteral("25"));
    input.Timer1_Timer();
    input.Command1_Click();
    return *gClassAct;
}

} // namespace kavro::bench
