#include "BadEntries.h"
#include "LessonFixture.h"

#include "files/AuditLog.h"
#include "files/EpsFileReader.h"
#include "files/NotesFile.h"
#include "files/SurFile.h"
#include "lesson/dlgFieldNote.h"
#include "lesson/frmAboutInputBox.h"
#include "lesson/frmMatrices.h"
#include "platform/Cp1252.h"
#include "platform/Form.h"
#include "platform/TextFile.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

using namespace kavro;
using kavro::test::LessonFixture;

// What an observer may type or paste where the program expects something else: number
// boxes refuse anything but a 16-bit number, and no text makes a file that the program's
// own readers refuse.
class BadInput : public LessonFixture {
protected:
    static QStringList notNumbers() { return test::NotSixteenBitNumbers(); }

    // The entry replaces the box's text as a paste would; then Tab.
    void enter(QLineEdit* box, const QString& entry)
    {
        focus(box);
        box->selectAll();
        box->insert(entry);
        QTest::keyClick(box, Qt::Key_Tab);
    }
};

TEST_F(BadInput, TheIdentificationFormRefusesWhatIsNotANumber)
{
    frmInput1& f = Forms::get<frmInput1>();
    activate(&f);
    const std::array<QLineEdit*, 4> boxes = {f.txtSchoolNum, f.txtClassNum, f.txtObservNum, f.txtNumStudents};
    const QStringList valid = {QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("25")};
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        for (const QString& entry : notNumbers()) {
            SCOPED_TRACE(boxes[b]->objectName().toStdString() + " <" + entry.toStdString() + ">");
            for (std::size_t i = 0; i < boxes.size(); ++i)
                boxes[i]->setText(valid[qsizetype(i)]);
            enter(boxes[b], entry);
            // Refused silently: the box is emptied and keeps the focus; nothing else moves.
            EXPECT_TRUE(boxes[b]->text().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), boxes[b]);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (i != b) {
                    EXPECT_EQ(boxes[i]->text(), valid[qsizetype(i)]);
                }
            }
            f.Timer1_Timer();
            EXPECT_FALSE(f.Command1->isEnabled());
        }
    }
}

TEST_F(BadInput, TheLessonScreenRefusesWhatIsNotANumber)
{
    startLesson();
    frmClassAct& s = screen();
    const QString log = gBakFile;
    const qsizetype logLines = bakLines().size();
    const std::array<QLineEdit*, 4> boxes = {s.txtSchoolNum, s.txtClassNum, s.txtObservNum, s.txtNumStudents};
    for (QLineEdit* box : boxes) {
        const QString before = box->text();
        for (const QString& entry : notNumbers()) {
            SCOPED_TRACE(box->objectName().toStdString() + " <" + entry.toStdString() + ">");
            enter(box, entry);
            EXPECT_TRUE(box->text().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), box);
            // The log keeps its name and gets no line.
            EXPECT_EQ(gBakFile, log);
            EXPECT_EQ(bakLines().size(), logLines);
            // The number typed again, the lesson goes on as before.
            enter(box, before);
            EXPECT_EQ(box->text(), before);
            EXPECT_NE(QApplication::focusWidget(), box);
        }
    }
    EXPECT_EQ(gBakFile, log);
    EXPECT_EQ(bakLines().size(), logLines);
}

namespace {

// Texts that reach the files: line ends of every kind, tabs, quotes and commas, characters
// outside the code page, a very long text.
QStringList HostileTexts()
{
    return {QStringLiteral("two\r\nlines"),
            QStringLiteral("bare\nfeed and bare\rreturn"),
            QStringLiteral("\r\n\r\nonly line ends\r\n"),
            QStringLiteral("\ttabbed\t"),
            QStringLiteral("\"quoted\", with, commas"),
            QStringLiteral("caf\u00e9 \u20ac \u65e5\u672c \U0001F600"),
            QString(5000, u'w')};
}

// A text as a line of a file reads back: each run of line ends one blank, a character
// outside the code page "?".
QString AsOneLine(const QString& text)
{
    QString line = text;
    line.replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" "));
    return DecodeCp1252(EncodeCp1252(line));
}

} // namespace

TEST_F(BadInput, NoTypedTextMakesAFileTheProgramCannotRead)
{
    const QStringList texts = HostileTexts();
    // The initials are the one text in double quotes.
    frmInput1& input = Forms::get<frmInput1>();
    activate(&input);
    focus(input.txtInitials);
    input.txtInitials->insert(QStringLiteral("A\"B, C\r\nD"));
    startLesson(input.txtInitials->text());
    frmClassAct& s = screen();

    // Episode k: the description, the about text and a field note are the k-th text.
    for (qsizetype k = 0; k < texts.size(); ++k) {
        if (k > 0) {
            s.Timer3_Timer();
            prompts.message(QStringLiteral("Start New Episode?"), MsgAnswer::Yes, MsgButtons::YesNo, MsgAnswer::Yes);
            press(s.cmdStartNewEp);
        }
        describe(QStringLiteral("E")); // the first key offers the activities
        s.txtEpisodeName->insert(texts[k]);
        tick(5);
        choose(12);
        const QString about = texts[k];
        prompts.modal(QStringLiteral("frmAboutInputBox"), [about](QObject* w) {
            auto* box = static_cast<frmAboutInputBox*>(w);
            box->txtAboutData->insertPlainText(about);
            box->Command1->click();
        });
        press(s.Command9);
        prompts.modal(QStringLiteral("dlgFieldNote"), [about](QObject* w) {
            auto* note = static_cast<dlgFieldNote*>(w);
            note->Text1->insertPlainText(about);
            note->OKButton->click();
        });
        press(s.cmdFieldNote);
        tick(20);
    }
    const QString initials = s.txtInitials->text();
    std::vector<QString> descriptions;
    for (int e = 1; e <= colEpisodes->count(); ++e)
        descriptions.push_back(colEpisodes->item(e)->Descript());

    prompts.message(QStringLiteral("Verify END OF CLASS"), MsgAnswer::Yes, MsgButtons::YesNo, MsgAnswer::No);
    prompts.message(QStringLiteral("Have you finished Matrices?"), MsgAnswer::No, MsgButtons::YesNo, MsgAnswer::Yes);
    press(s.cmdQuit);
    press(s.Command7);
    frmMatrices* m = Forms::loaded<frmMatrices>();
    ASSERT_TRUE(m);
    (*m->Check[1])[9]->setChecked(true);
    focus(m->Text5);
    m->Text5->insert(texts.join(QString()));
    const QString other = m->Text5->text();
    press(m->Command1);
    prompts.end();
    press(s.cmdQuit);
    ASSERT_TRUE(ProgramEnded());

    SilentEpsReadHooks hooks;
    const EpsObservation eps = ReadEpsFile(dataPath(QStringLiteral("EPS/7/2/7-2-3.eps")), hooks);
    ASSERT_EQ(eps.episodes->count(), texts.size());
    EXPECT_EQ(eps.initials.toText(), AsOneLine(initials).replace(u'"', u'\''));
    for (qsizetype k = 0; k < texts.size(); ++k) {
        SCOPED_TRACE(texts[k].left(40).toStdString());
        const EpisodeRef episode = eps.episodes->item(int(k + 1));
        EXPECT_EQ(episode->Descript(), AsOneLine(descriptions[std::size_t(k)]));
        ASSERT_EQ(episode->segments()->count(), 1);
        EXPECT_FALSE(episode->segments()->item(1)->aboutdata().isEmpty());
    }

    // The notes read back as they were written, every line break a CR LF.
    const QString notesPath = dataPath(QStringLiteral("NTE/7/2/7-2-3.nte"));
    TextFileWriter again;
    again.writeLine(ReadNotesFile(notesPath));
    EXPECT_EQ(again.bytes(), test::ReadBytes(notesPath));

    const SurContent sur = ReadSurFile(dataPath(QStringLiteral("SUR/7/2/7-2-3.sur")));
    EXPECT_TRUE(sur.otherGiven);
    EXPECT_EQ(sur.otherText, AsOneLine(other));
}
