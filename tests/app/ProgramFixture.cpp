/*
 * Builds the program's windows for a test and opens the episode editor as a user would: openEditor
 * activates the menu, scripts the file dialog's answer, then clicks, leaving the copy's path in
 * epsPath.
 */
#include "ProgramFixture.h"

#include "app/frmSplash.h"
#include "platform/Form.h"
#include "questions/ClassActQuestionCaller.h"
#include "record/SharedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace kavro::test {

void ProgramFixture::SetUp()
{
    LiveFormFixture::SetUp();
    InstallMainMenu();
    InstallClassActQuestionEditor();
}

void ProgramFixture::TearDown()
{
    LiveFormFixture::TearDown();
}

frmSplash& ProgramFixture::menu()
{
    frmSplash& m = Forms::get<frmSplash>();
    activate(&m);
    return m;
}

frmClassEdit& ProgramFixture::openEditor(const char* name, const std::function<void()>& whileLoading)
{
    epsPath = QDir::toNativeSeparators(dataFolder.filePath(QStringLiteral("12-3-1.eps")));
    // QFile::copy does not overwrite, so a copy from an earlier call must go first.
    QFile::remove(epsPath);
    EXPECT_TRUE(QFile::copy(DataFile(QStringLiteral("eps-reader/") + QLatin1String(name)), epsPath));
    // The copy takes on the source's permissions, so a read-only data file would give a read-only
    // copy.
    QFile::setPermissions(epsPath, QFile::ReadOwner | QFile::WriteOwner);
    frmSplash& m = menu();
    // Scripted before the click, because the editor is expected to be loaded once the click
    // returns.
    prompts.fileDialog(QStringLiteral("EPS files (*.EPS)|*.EPS"),
                       {epsPath, QFileInfo(epsPath).fileName(), QDir::toNativeSeparators(dataFolder.path())});
    if (whileLoading)
        whileLoading();
    QTest::mouseClick(m.Command1, Qt::LeftButton);
    frmClassEdit* editor = Forms::loaded<frmClassEdit>();
    EXPECT_NE(editor, nullptr);
    if (editor)
        activate(editor);
    return *editor;
}

QRect ProgramFixture::outer(const QWidget* window)
{
    return window->frameGeometry();
}

QRect ProgramFixture::screenArea()
{
    // Leaves out space reserved by panels or docks.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace kavro::test
