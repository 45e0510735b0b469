/*
 * Puts the episode editor in front of a test and works it through real mouse and key events. SetUp
 * installs the main menu and points gDataPath at a temporary folder. A fixture is copied there,
 * its path is kept in epsPath, and the menu's button is pressed with the file dialog's answer
 * already scripted, since the dialog is answered within that press. The helpers below then act on
 * the form that the press has loaded.
 */
#include "EditorFixture.h"

#include "app/frmSplash.h"
#include "platform/Form.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace kavro::test {

void EditorFixture::SetUp()
{
    KavroTest::SetUp();
    InstallMainMenu();
    ASSERT_TRUE(dataFolder.isValid());
    gDataPath = QDir::toNativeSeparators(dataFolder.path());
}

QString EditorFixture::copyFixture(const char* name, const QString& folder)
{
    if (!folder.isEmpty()) {
        EXPECT_TRUE(QDir(dataFolder.path()).mkpath(folder));
    }
    const QString path = QDir::toNativeSeparators(
        dataFolder.filePath(folder.isEmpty() ? QLatin1String(name) : folder + u'/' + QLatin1String(name)));
    // QFile::copy never overwrites, so a copy of the same name made earlier in the test has to go
    // first; with none there, the failed removal does not matter.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(DataFile(QStringLiteral("eps-reader/") + QLatin1String(name)), path));
    // QFile::copy also carries the permissions over, so a fixture that is read-only in the source
    // tree would give a copy the editor cannot save to.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void EditorFixture::expectFileChosen(const QString& path)
{
    prompts.fileDialog(QStringLiteral("EPS files (*.EPS)|*.EPS"),
                       {path, QFileInfo(path).fileName(), QDir::toNativeSeparators(QFileInfo(path).absolutePath())});
}

void EditorFixture::expectFileDialogCancelled()
{
    prompts.fileDialog(QStringLiteral("EPS files (*.EPS)|*.EPS"), {QString(), QString(), gDataPath});
}

frmClassEdit& EditorFixture::open(const char* name, const std::function<void()>& whileLoading)
{
    return openCopy(copyFixture(name), whileLoading);
}

frmClassEdit& EditorFixture::openCopy(const QString& path, const std::function<void()>& whileLoading)
{
    epsPath = path;
    frmSplash& menu = Forms::get<frmSplash>();
    menu.Show();
    expectFileChosen(epsPath);
    // Run after the file dialog is scripted and before the press, so that its prompts queue up
    // behind the dialog, in the order the editor asks them.
    if (whileLoading)
        whileLoading();
    press(menu.Command1);
    frmClassEdit* edit = Forms::loaded<frmClassEdit>();
    EXPECT_NE(edit, nullptr);
    if (edit && !ProgramEnded())
        ActivateWindow(edit);
    return *edit;
}

frmClassEdit& EditorFixture::editor()
{
    frmClassEdit* edit = Forms::loaded<frmClassEdit>();
    EXPECT_NE(edit, nullptr);
    return *edit;
}

void EditorFixture::press(QPushButton* button)
{
    EXPECT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

void EditorFixture::click(ListView* list, int row, Qt::KeyboardModifiers modifiers)
{
    QTreeWidgetItem* item = list->row(row);
    ASSERT_NE(item, nullptr) << "row " << row;
    const QRect area = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, area.center());
}

void EditorFixture::chooseByKeys(QComboBox* box, int index)
{
    box->setFocus();
    // The direction is worked out anew at each key. After 40 keys the loop gives up, so a box that
    // does not move fails the check below instead of hanging the test.
    for (int guard = 0; box->currentIndex() != index && guard < 40; ++guard)
        QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(box->currentIndex(), index) << box->objectName().toStdString();
}

void EditorFixture::typeInto(QWidget* control, const QString& text)
{
    control->setFocus();
    QTest::keyClicks(control, text);
}

QStringList EditorFixture::rows(const ListView* list)
{
    QStringList texts;
    for (int i = 1; i <= list->rowCount(); ++i)
        texts << list->row(i)->text(0);
    return texts;
}

QByteArray CrLfLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

} // namespace kavro::test
