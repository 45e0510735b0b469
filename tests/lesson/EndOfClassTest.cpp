#include "ChildProcess.h"
#include "LessonFixture.h"

#include "app/Main.h"
#include "app/frmSplash.h"
#include "files/AuditLog.h"
#include "files/NotesFile.h"
#include "lesson/dlgFieldNote.h"
#include "lesson/frmAboutInputBox.h"
#include "lesson/frmAdjust.h"
#include "lesson/frmMatrices.h"
#include "platform/FileError.h"
#include "platform/Form.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include <cerrno>

using namespace kavro;
using kavro::test::DataFile;
using kavro::test::LessonFixture;
using kavro::test::PressAccessKey;
using kavro::test::ReadBytes;

// Whole lessons, from the start of the program to the end of class, compared byte for byte
// with files worked out by hand.
class EndOfClass : public LessonFixture {
protected:
    void SetUp() override
    {
        LessonFixture::SetUp();
        // The data folder comes from "options", as on an observer's laptop.
        kavro::test::WriteBytes(programPath(QStringLiteral("options")),
                                QDir::toNativeSeparators(dataFolder.path()).toLocal8Bit() + "\r\n");
    }

    void yes(const char* question) { prompts.message(QString::fromLatin1(question), MsgAnswer::Yes); }

    // The program starts at 09:00:00; the observation at 09:00:20. Three episodes: a lecture
    // with an about text, an adjusted clock and two estimates (one correcting the class
    // size), then a student presentation; a writing segment with its codes, a field note and
    // an estimate, then group work whose estimate is skipped; and a short third episode.
    void recordLesson()
    {
        Main();
        frmSplash* menu = Forms::loaded<frmSplash>();
        ASSERT_TRUE(menu);
        EXPECT_EQ(gDataPath, QDir::toNativeSeparators(dataFolder.path()));
        press(menu->cmdStart);
        frmInput1& input = Forms::get<frmInput1>();
        ASSERT_TRUE(input.isVisible());
        tick(20);
        activate(&input);
        typeInto(input.txtInitials, QStringLiteral("AB"));
        for (auto [box, text] : {std::pair{input.txtSchoolNum, "7"}, std::pair{input.txtClassNum, "2"},
                                 std::pair{input.txtObservNum, "3"}, std::pair{input.txtNumStudents, "25"}}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), box);
            QTest::keyClicks(box, QString::fromLatin1(text));
        }
        input.Timer1_Timer();
        QTest::keyClick(input.txtNumStudents, Qt::Key_Return); // to Start
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(gClassAct);
        activate(gClassAct);
        frmClassAct& s = screen();

        // Episode 1.
        describe(QStringLiteral("Lecture on poems"));
        tick(10);
        choose(4);
        prompts.modal(QStringLiteral("frmAboutInputBox"), [](QObject* w) {
            auto* about = static_cast<frmAboutInputBox*>(w);
            QTest::keyClicks(about->txtAboutData, QStringLiteral("Sonnets"));
            about->Command1->click();
        });
        PressAccessKey(s.Command9);
        tick(80);
        prompts.modal(QStringLiteral("frmAdjust"), [](QObject* w) {
            auto* adjust = static_cast<frmAdjust*>(w);
            EXPECT_EQ(adjust->Slider1->maximum(), 180);
            adjust->Slider1->setValue(60);
            adjust->cmdOK->click();
        });
        PressAccessKey(s.Command1);
        tick(40);
        expectEstimate(QStringLiteral("5"));
        press(s.cmdOfftaskActive); // its caption, and with it its access key, blinks
        tick(30);
        yes("Start New Segment?");
        expectEstimate(QStringLiteral("4"), QStringLiteral("24"));
        PressAccessKey(s.cmdStartNewSg);
        choose(7);
        s.Option3->setValue(0, true);
        s.Option4->setValue(1, true);
        s.Option5->setValue(1, true);
        tick(60);
        yes("Start New Episode?");
        PressAccessKey(s.cmdStartNewEp);

        // Episode 2.
        describe(QStringLiteral("Writing"));
        tick(10);
        choose(15);
        s.Option1->setValue(1, true);
        s.Combo1->setEditText(QStringLiteral("homework"));
        s.Combo2->setEditText(QStringLiteral("report"));
        tick(30);
        prompts.modal(QStringLiteral("dlgFieldNote"), [](QObject* w) {
            auto* note = static_cast<dlgFieldNote*>(w);
            QTest::keyClicks(note->Text1, QStringLiteral("Noisy class"));
            note->OKButton->click();
        });
        PressAccessKey(s.cmdFieldNote);
        tick(50);
        yes("Start New Segment?");
        expectEstimate(QStringLiteral("2"));
        PressAccessKey(s.cmdStartNewSg);
        choose(17);
        s.Option2->setValue(3, true);
        tick(90);
        yes("Start New Episode?");
        expectSkippedEstimate();
        PressAccessKey(s.cmdStartNewEp);

        // Episode 3.
        describe(QStringLiteral("Review"));
        tick(5);
        choose(1);
        tick(55);
    }

    void endClass(MsgAnswer matricesDone)
    {
        prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes, MsgButtons::YesNo, MsgAnswer::No);
        prompts.message(QStringLiteral("Have you finished Matrices?"), matricesDone, MsgButtons::YesNo, MsgAnswer::Yes);
        if (matricesDone == MsgAnswer::Yes)
            prompts.end();
        PressAccessKey(screen().cmdQuit);
    }

    QByteArray file(const char* relative) const { return ReadBytes(dataPath(QString::fromLatin1(relative))); }
    static QByteArray fixture(const char* name) { return ReadBytes(DataFile(QStringLiteral("lesson/") + QLatin1String(name))); }
};

TEST_F(EndOfClass, AWholeLessonLeavesItsFourFiles)
{
    recordLesson();
    endClass(MsgAnswer::Yes);
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(file("EPS/7/2/7-2-3.eps"), fixture("lesson-7-2-3.eps"));
    EXPECT_EQ(file("NTE/7/2/7-2-3.nte"), fixture("lesson-7-2-3.nte"));
    EXPECT_EQ(file("BAK/7/2/7-2-3.bak"), fixture("lesson-7-2-3.bak"));
    EXPECT_EQ(file("SUR/7/2/7-2-3.sur"), fixture("lesson-7-2-3-empty.sur"));
    EXPECT_TRUE(gClassEnded);
}

TEST_F(EndOfClass, MatricesFinishedAfterTheEndOfClass)
{
    recordLesson();
    endClass(MsgAnswer::No);
    EXPECT_FALSE(ProgramEnded());
    EXPECT_EQ(file("EPS/7/2/7-2-3.eps"), fixture("lesson-7-2-3.eps"));
    EXPECT_EQ(file("BAK/7/2/7-2-3.bak"), fixture("lesson-7-2-3.bak"));
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("SUR/7/2/7-2-3.sur"))));

    // Only the matrices and the end button are left.
    frmClassAct& s = screen();
    tick(1);
    EXPECT_EQ(s.cmdQuit->text(), QStringLiteral("E&xit"));
    for (QWidget* gone : {static_cast<QWidget*>(s.Command1), static_cast<QWidget*>(s.Frame1),
                          static_cast<QWidget*>(s.Frame6), static_cast<QWidget*>(s.cmdFieldNote),
                          static_cast<QWidget*>(s.lblEpiTime), static_cast<QWidget*>(s.lblSegTime)})
        EXPECT_FALSE(gone->isVisible()) << gone->objectName().toStdString();
    EXPECT_FALSE(s.Frame2->isEnabled());
    EXPECT_FALSE(s.Frame3->isEnabled());
    EXPECT_TRUE(s.cmdQuit->isEnabled());
    EXPECT_EQ(s.lblCurrTime->text(), QStringLiteral(" 09:08:01").replace(u':', QStringLiteral(" : ")));
    const QSize size = s.size();

    press(s.Command7);
    frmMatrices* m = Forms::loaded<frmMatrices>();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isVisible());
    EXPECT_FALSE(s.isVisible());
    (*m->Check[1])[1]->setChecked(true);
    (*m->Check[1])[9]->setChecked(true);
    m->Text5->setText(QStringLiteral("field trip"));
    m->Option[3]->setValue(0, true);
    m->Option[16]->setValue(4, true);
    m->Option[25]->setValue(2, true);
    press(m->Command1); // "&Return"
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.size(), size) << "the screen is where the observer left it";

    prompts.end();
    press(s.cmdQuit); // "E&xit"
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(file("SUR/7/2/7-2-3.sur"), fixture("lesson-7-2-3-answered.sur"));
}

// A short lesson for the failures: one episode of procedures.
class EndOfClassFailures : public EndOfClass {
protected:
    void shortLesson()
    {
        startLesson();
        describe(QStringLiteral("Only"));
        choose(1);
        tick(60);
        screen().Timer3_Timer();
    }
    // A file where the EPS folder should be: the episode file cannot be written, also for
    // root.
    QString blockEpisodeFolder()
    {
        const QString blocker = dataPath(QStringLiteral("EPS"));
        kavro::test::WriteBytes(blocker, "in the way");
        return blocker;
    }
};

TEST_F(EndOfClassFailures, AFileThatCannotBeWrittenIsTriedAgain)
{
    shortLesson();
    const QString blocker = blockEpisodeFolder();
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes);
    prompts.messageStartingWith(QStringLiteral("The episode file could not be written.\n") + blocker, MsgAnswer::No);
    prompts.message(QStringLiteral("The episode file has not been written: what it would hold is lost when the "
                                   "program ends.\n\nGo on without it?"),
                    MsgAnswer::No, MsgButtons::YesNo, MsgAnswer::No);
    prompts.messageStartingWith(QStringLiteral("The episode file could not be written."), MsgAnswer::Yes)
        .thenDo([blocker] { QFile::remove(blocker); });
    prompts.message(QStringLiteral("Have you finished Matrices?"), MsgAnswer::Yes);
    prompts.end();
    press(screen().cmdQuit);
    EXPECT_TRUE(ProgramEnded());
    const QByteArray eps = file("EPS/7/2/7-2-3.eps");
    EXPECT_TRUE(eps.startsWith("********* Kavro 4.11 EPS file *********\r\n"));
    EXPECT_TRUE(eps.contains("Only\r\n"));
    EXPECT_EQ(file("NTE/7/2/7-2-3.nte"), QByteArray("\r\n"));
    EXPECT_TRUE(file("BAK/7/2/7-2-3.bak").endsWith("LOG OFF: 09:01:00\r\n"));
    EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("SUR/7/2/7-2-3.sur"))));
}

// "ulimit -f 1": the program, started as it always is, is not ended when the log reaches
// the limit. It says why the log could not be written and the lesson goes on; the episode
// file that does not fit either is tried again once there is room, and nothing is lost.
TEST_F(EndOfClassFailures, AFileSizeLimitIsAFullDiskAndTheLessonGoesOn)
{
    kavro::test::ExpectInChildProcess([&] {
        kavro::test::StartLikeTheProgram();
        kavro::test::LimitFileSize(1024);
        const QString description = QStringLiteral("Warm up ") + QString(1200, u'x');
        const QString tooLarge = QStringLiteral(": ") + SystemReason(EFBIG);
        startLesson();
        // The description reaches the log when the observer leaves it for the activity.
        prompts.message(QStringLiteral("The audit log could not be written.\n") +
                        dataPath(QStringLiteral("BAK/7/2/7-2-3.bak")) + tooLarge +
                        QStringLiteral("\n\nThe lesson goes on; the episode file is written at the end of class."));
        describe(description);
        choose(1);
        tick(60);
        screen().Timer3_Timer();
        prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes);
        prompts.message(QStringLiteral("The episode file could not be written.\n") +
                            dataPath(QStringLiteral("EPS/7/2/7-2-3.eps")) + tooLarge + QStringLiteral("\n\nTry again?"),
                        MsgAnswer::Yes)
            .thenDo(kavro::test::LiftFileSizeLimit);
        prompts.message(QStringLiteral("Have you finished Matrices?"), MsgAnswer::Yes);
        prompts.end();
        press(screen().cmdQuit);
        prompts.verifyDone();
        EXPECT_TRUE(ProgramEnded());
        EXPECT_TRUE(file("EPS/7/2/7-2-3.eps").contains(description.toLatin1() + "\r\n"));
        // The line that did not fit is not there in part; the lines after it are.
        const QByteArray log = file("BAK/7/2/7-2-3.bak");
        EXPECT_FALSE(log.contains("Warm up")) << log.toStdString();
        EXPECT_TRUE(log.endsWith("\r\nLOG OFF: 09:01:00\r\n")) << log.toStdString();
    });
}

TEST_F(EndOfClassFailures, GivingAFileUpStillWritesTheOthers)
{
    shortLesson();
    blockEpisodeFolder();
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes);
    prompts.messageStartingWith(QStringLiteral("The episode file could not be written."), MsgAnswer::No);
    prompts.messageStartingWith(QStringLiteral("The episode file has not been written"), MsgAnswer::Yes);
    prompts.message(QStringLiteral("Have you finished Matrices?"), MsgAnswer::Yes);
    prompts.end();
    press(screen().cmdQuit);
    EXPECT_TRUE(ProgramEnded());
    EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("NTE/7/2/7-2-3.nte"))));
    EXPECT_TRUE(file("BAK/7/2/7-2-3.bak").endsWith("LOG OFF: 09:01:00\r\n"));
    EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("SUR/7/2/7-2-3.sur"))));
}

// Field notes too large for "FIELDNOTES" to open again are not written: the end of class
// says so as it does for any file it cannot write, and writes the others.
TEST_F(EndOfClassFailures, NotesTooLargeToBeOpenedAgainAreNotWritten)
{
    shortLesson();
    prompts.modal(QStringLiteral("dlgFieldNote"), [](QObject* w) {
        auto* note = static_cast<dlgFieldNote*>(w);
        // Lines of 1022 characters, 1024 bytes each in the file with their CR LF, and one more.
        note->setNoteText(QStringList(int(kMaxNotesFileBytes / 1024), QString(1022, u'x')).join(u'\n') + u'x');
        note->OKButton->click();
    });
    PressAccessKey(screen().cmdFieldNote);
    const QString nte = dataPath(QStringLiteral("NTE/7/2/7-2-3.nte"));
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes);
    prompts.message(QStringLiteral("The notes file could not be written.\n") + nte +
                        QStringLiteral(": the notes file would be 16777217 bytes long, more than the 16777216 bytes "
                                       "(16 MiB) that \"FIELDNOTES\" reads; nothing was written\n\nTry again?"),
                    MsgAnswer::No);
    prompts.messageStartingWith(QStringLiteral("The notes file has not been written"), MsgAnswer::Yes);
    prompts.message(QStringLiteral("Have you finished Matrices?"), MsgAnswer::Yes);
    prompts.end();
    press(screen().cmdQuit);
    EXPECT_TRUE(ProgramEnded());
    EXPECT_FALSE(QFile::exists(nte));
    EXPECT_TRUE(file("EPS/7/2/7-2-3.eps").contains("Only\r\n"));
    EXPECT_TRUE(file("BAK/7/2/7-2-3.bak").endsWith("LOG OFF: 09:01:00\r\n"));
    EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("SUR/7/2/7-2-3.sur"))));
}

TEST_F(EndOfClassFailures, AnEmptiedIdentificationStopsTheEndBeforeAnythingCloses)
{
    shortLesson();
    screen().txtClassNum->clear();
    prompts.message(QStringLiteral("The School #, Class # and Observer # must be whole numbers from -32768 to 32767 "
                                   "before the class can end."));
    press(screen().cmdQuit);
    EXPECT_EQ(colEpisodes->item(1)->segments()->count(), 0); // the segment still runs
    EXPECT_FALSE(gClassEnded);
}

TEST_F(EndOfClassFailures, ClosingTheWindowInTheExitStateWritesTheMatrices)
{
    shortLesson();
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes);
    prompts.message(QStringLiteral("Have you finished Matrices?"), MsgAnswer::No);
    press(screen().cmdQuit);
    prompts.end();
    screen().close();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("SUR/7/2/7-2-3.sur"))));
}

TEST_F(EndOfClassFailures, NothingIsLoggedAfterTheLogOffLine)
{
    shortLesson();
    // The end button pressed by its access key: the focus stays in the edited description.
    typeInto(screen().txtEpisodeName, QStringLiteral(" and more"));
    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes);
    prompts.message(QStringLiteral("Have you finished Matrices?"), MsgAnswer::No);
    screen().cmdQuit->click();
    EXPECT_FALSE(screen().Frame1->isVisible());
    EXPECT_TRUE(file("BAK/7/2/7-2-3.bak").endsWith("\r\nLOG OFF: 09:01:00\r\n"));
    EXPECT_EQ(colEpisodes->item(1)->Descript(), QStringLiteral("Only and more"));
}
