#pragma once

#include "ScriptedPrompts.h"

#include "platform/QtPromptHandler.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QFileSystemModel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kavro::test {

// The program's own Qt file dialog, input box and message box, as the observer meets
// them, with every other prompt still answered from the script. The test says beforehand what the observer
// does in the dialog; the action runs once the dialog is open and must close it.
class RealDialogs final : public PromptHandler {
public:
    explicit RealDialogs(ScriptedPrompts& script)
        : m_script(script)
    {
    }

    // What the observer does in the next file dialog.
    void inFileDialog(std::function<void(QFileDialog&)> act) { m_fileActs.push_back(std::move(act)); }
    // What the observer does in the next input box.
    void inInputBox(std::function<void(QInputDialog&)> act) { m_inputActs.push_back(std::move(act)); }
    // What the observer does in the next message box; what it asked is in shownMessages().
    void inMessageBox(std::function<void(QMessageBox&)> act) { m_messageActs.push_back(std::move(act)); }

    const std::optional<FileDialogRequest>& lastFileDialog() const { return m_lastFile; }
    bool pending() const { return !m_fileActs.empty() || !m_inputActs.empty() || !m_messageActs.empty(); }

    MsgAnswer messageBox(const MessageBoxRequest& request) override
    {
        if (m_messageActs.empty())
            return m_script.messageBox(request);
        m_shownMessages.push_back(request);
        actOnModal<QMessageBox>(takeFirst(m_messageActs));
        return m_qt.messageBox(request);
    }
    // The message boxes shown for real.
    const std::vector<MessageBoxRequest>& shownMessages() const { return m_shownMessages; }
    QString inputBox(const InputBoxRequest& request) override
    {
        if (m_inputActs.empty())
            return m_script.inputBox(request);
        actOnModal<QInputDialog>(takeFirst(m_inputActs));
        return m_qt.inputBox(request);
    }
    FileDialogResult openFileDialog(const FileDialogRequest& request) override
    {
        m_lastFile = request;
        if (m_fileActs.empty()) {
            ADD_FAILURE() << "a file dialog nobody meant to use";
            return {};
        }
        actOnModal<QFileDialog>(takeFirst(m_fileActs));
        return m_qt.openFileDialog(request);
    }
    void showModal(QObject* window) override { m_script.showModal(window); }
    void endProgram() override { m_script.endProgram(); }

    // The box the observer types into.
    static QLineEdit* fileNameBox(QFileDialog& dialog)
    {
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(box, nullptr);
        return box;
    }
    // Puts `text` into the name box (as pasted: typed a key at a time, the dialog's own
    // completion would take over) and presses Enter: opens a file, or moves into a folder.
    static void typeAndEnter(QFileDialog& dialog, const QString& text)
    {
        QLineEdit* box = fileNameBox(dialog);
        if (!box)
            return;
        box->setFocus();
        box->selectAll();
        box->insert(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Moves into `folder` through the name box and waits, as the observer would, until the
    // dialog lists it: a name typed before that is not found in it.
    static void enterFolder(QFileDialog& dialog, const QString& folder)
    {
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        QSignalSpy listed(model, &QFileSystemModel::directoryLoaded);
        typeAndEnter(dialog, folder);
        EXPECT_EQ(QDir::toNativeSeparators(dialog.directory().absolutePath()), folder);
        while (!listed.contains(QVariantList{QDir::fromNativeSeparators(folder)})) {
            if (!listed.wait(10000)) {
                ADD_FAILURE() << "the dialog never listed " << folder.toStdString();
                return;
            }
        }
    }
    static void cancel(QDialog& dialog)
    {
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QPushButton* cancelButton = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        EXPECT_NE(cancelButton, nullptr);
        if (cancelButton)
            QTest::mouseClick(cancelButton, Qt::LeftButton);
        else
            dialog.reject();
    }

    // Runs `act` as soon as the dialog's own event loop runs; a dialog of another kind is
    // turned down so that the test cannot hang.
    template <typename Dialog>
    static void actOnModal(std::function<void(Dialog&)> act)
    {
        QTimer::singleShot(0, qApp, [act = std::move(act)] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the expected dialog is not open";
                if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    other->reject();
                return;
            }
            // Offscreen nothing makes the new window the active one by itself.
            QApplication::setActiveWindow(dialog);
            act(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is still open after the observer's action";
                dialog->reject();
            }
        });
    }

private:
    template <typename T>
    static T takeFirst(std::vector<T>& list)
    {
        T first = std::move(list.front());
        list.erase(list.begin());
        return first;
    }

    ScriptedPrompts& m_script;
    QtPromptHandler m_qt;
    std::vector<std::function<void(QFileDialog&)>> m_fileActs;
    std::vector<std::function<void(QInputDialog&)>> m_inputActs;
    std::vector<std::function<void(QMessageBox&)>> m_messageActs;
    std::vector<MessageBoxRequest> m_shownMessages;
    std::optional<FileDialogRequest> m_lastFile;
};

} // namespace kavro::test
