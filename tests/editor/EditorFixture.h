#pragma once

#include "KavroTest.h"
#include "Windows.h"

#include "editor/frmClassEdit.h"

#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace kavro::test {

// The episode editor opened as the observer opens it: a copy of a file of
// tests/data/eps-reader in a temporary data folder, chosen through the main menu's
// "&Edit Eps Files".
class EditorFixture : public KavroTest {
protected:
    void SetUp() override;

    // Copies the fixture into the data folder (or a folder in it) and returns the copy's path.
    QString copyFixture(const char* name, const QString& folder = {});
    // Opens the copy of the fixture through the main menu; the editor is the active window.
    // `whileLoading` scripts what the editor asks as it reads the file.
    frmClassEdit& open(const char* name, const std::function<void()>& whileLoading = {});
    // The same with a file copied already.
    frmClassEdit& openCopy(const QString& path, const std::function<void()>& whileLoading = {});
    // The dialog of the main menu's "&Edit Eps Files" answered with the file, or cancelled.
    void expectFileChosen(const QString& path);
    void expectFileDialogCancelled();

    frmClassEdit& editor();
    static void press(QPushButton* button);
    static void click(ListView* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Moves a drop-down list's choice with the arrow keys, as the observer does.
    static void chooseByKeys(QComboBox* box, int index);
    static void typeInto(QWidget* control, const QString& text);
    static QStringList rows(const ListView* list);

    QTemporaryDir dataFolder;
    QString epsPath;
};

// The lines joined with CR LF, each ended by one.
QByteArray CrLfLines(const QStringList& lines);

} // namespace kavro::test
