/*
 * Checks the time summary window and the question plot, on the screen and as printed. The time
 * summary test fills in durations and off-task shares and reads the list rows and the totals. The
 * plot tests bring an episode to a chosen number of questions, print it through the recording
 * printer and paginate a second PlotPages with the recorded room, to know which columns each page
 * holds. The episode is changed before the plot's Open, which also works out its stored spells
 * again.
 */
#include "ReportWindowTest.h"

#include "record/SharedState.h"
#include "reports/PlotRow.h"
#include "reports/QuestionPlot.h"
#include "reports/Twips.h"
#include "reports/frmQuestionPlot.h"
#include "reports/frmTimeSummary.h"

#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace kavro::test {
namespace {

// The list's rows count from 1 but the strings from 0, so RowsOf(list)[1] is the second row. A
// column without text leaves its separator standing, as in "Discipline|0:59|".
QStringList RowsOf(const ListView* list)
{
    QStringList rows;
    for (int i = 1; i <= list->rowCount(); ++i) {
        const QTreeWidgetItem* item = list->row(i);
        rows << (item->text(0) + u'|' + item->text(1) + u'|' + item->text(2));
    }
    return rows;
}

using TimeSummaryWindowTest = ReportWindowTest;

TEST_F(TimeSummaryWindowTest, ShowsTheLessonsTimesAndGoesBack)
{
    auto first = EpisodeOf({}, 30);
    auto second = EpisodeOf({}, 45);
    auto quiz = NewSegment();
    // 86390 seconds are 1439:50, ten seconds short of a day: the minutes run on past 60 and no
    // hours are split off.
    quiz->SetData(13, 86390, QString(), -1, -1, -1, -1, -1, -1, -1);
    second->segments()->add(quiz);
    auto discipline = NewSegment();
    discipline->SetData(2, 59, QString(), -1, -1, -1, -1, -1, -1, -1);
    second->segments()->add(discipline);
    observation({first, second});
    // The values all differ, so a row that read a wrong entry would be noticed: question/answer
    // shows entry 5, reading aloud entry 6 and small group work entry 7.
    gOfftaskAvg = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};

    frmTimeSummary& f = frmTimeSummary::Open(opener);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Time Summary"));
    EXPECT_EQ(ClippedCaptions(&f), QStringList());
    EXPECT_EQ(f.lblTitle->text(), QStringLiteral("Time Summary for School 12, Class 3, Observation 1"));
    EXPECT_EQ(f.lblDate->text(), QStringLiteral("Date of Observation: 03-02-2026"));
    EXPECT_EQ(f.lblObserver->text(), QStringLiteral("Observer: ABC"));

    EXPECT_EQ(f.ListView1->headerItem()->text(0), QStringLiteral("CLASSROOM MANAGMENT"));
    EXPECT_EQ(f.ListView1->headerItem()->text(1), QStringLiteral("MIN:SEC"));
    EXPECT_EQ(f.ListView1->headerItem()->text(2), QStringLiteral("OFFTASK"));
    EXPECT_EQ(RowsOf(f.ListView1), (QStringList{QStringLiteral("Procedures & directions|0:00|"),
                                                QStringLiteral("Discipline|0:59|"),
                                                QStringLiteral("Class interruption|0:00|")}));
    // The 30 and 45 seconds of the two episodes add up to 75, or 1:15.
    EXPECT_EQ(RowsOf(f.ListView2)[1], QStringLiteral("Question/Answer|1:15|0.500"));
    EXPECT_EQ(RowsOf(f.ListView2)[4], QStringLiteral("Reading aloud|0:00|0.600"));
    EXPECT_EQ(RowsOf(f.ListView3)[3], QStringLiteral("Small group and pairwork|0:00|0.700"));
    EXPECT_EQ(RowsOf(f.ListView4), QStringList{QStringLiteral("Test or quiz|1439:50|")});
    // 75 + 86390 = 86465 seconds, or 1441:05, so the quiz counts as instruction. With the 59
    // seconds of discipline the total is 86524, or 1442:04.
    EXPECT_EQ(f.lblInstructional->text(), QStringLiteral("1441:05"));
    EXPECT_EQ(f.lblNonInstructional->text(), QStringLiteral("0:59"));
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("1442:04"));

    // Every list shows all its rows and its longest name.
    for (ListView* list : {f.ListView1, f.ListView2, f.ListView3, f.ListView4}) {
        const QRect last = list->visualItemRect(list->row(list->rowCount()));
        EXPECT_LE(last.bottom(), list->viewport()->height()) << list->objectName().toStdString();
        EXPECT_GE(list->columnWidth(0), list->fontMetrics().horizontalAdvance(list->row(1)->text(0)))
            << list->objectName().toStdString();
    }

    accessKey(f.Command2);
    ASSERT_EQ(printer.prints.size(), 1u);
    EXPECT_EQ(printer.prints[0].title, QStringLiteral("Time Summary"));
    ASSERT_EQ(printer.prints[0].pages.size(), 1u);
    EXPECT_EQ(printer.prints[0].pages[0].size, f.size());

    enter(f.Command1);
    EXPECT_EQ(opener.shown, 1);
    EXPECT_EQ(Forms::loaded<frmTimeSummary>(), nullptr);

    frmTimeSummary& again = frmTimeSummary::Open(opener);
    again.close();
    EXPECT_EQ(opener.shown, 2);
    EXPECT_EQ(Forms::loaded<frmTimeSummary>(), nullptr);
}

class PlotWindowTest : public ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        // Ten questions, a spell from 3 to 5; the stored spells are stale.
        auto e = EpisodeOf({"TYNNRN.U", "TYANHY.E", "SYNTR.CU", "SNA.....", "SYNNR.OU", "TYNNRN.U", "TNNNR...",
                            "TYNNRN.U", "TYNNRN.U", "TYNNRN.U"});
        // A stored spell from 1 to 9 tells a window that took it over from one that works the
        // spells out again. Questions 3 to 5 are the ones whose coding begins with S.
        e->DSpell_s()->add(1);
        e->DSpell_e()->add(9);
        observation({EpisodeOf({"TYNNRN.U"}), e});
        opener.episode = 2;
    }
};

TEST_F(PlotWindowTest, RowsOfTheEpisodeWithFreshSpells)
{
    frmQuestionPlot& f = frmQuestionPlot::Open(opener);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Question Plot"));
    EXPECT_EQ(ClippedCaptions(&f), QStringList());
    EXPECT_EQ(f.Label1->text(), QStringLiteral("12-3-1 Episode 2"));
    EXPECT_EQ(f.Label7->text(), QStringLiteral("Total Number of Questions: 10"));

    const Episode& e = *colEpisodes->item(2);
    // Whole lists are compared, so the stale entries must be gone and not just joined by the fresh
    // ones. They are read after Open, because opening rewrites them.
    EXPECT_EQ(std::vector<qint32>(e.DSpell_s()->begin(), e.DSpell_s()->end()), std::vector<qint32>{3});
    EXPECT_EQ(std::vector<qint32>(e.DSpell_e()->begin(), e.DSpell_e()->end()), std::vector<qint32>{5});

    const QStringList rows = QuestionPlotRows(*e.questions(), *e.DSpell_s(), *e.DSpell_e());
    for (int k = 0; k < kPlotRowCount; ++k)
        EXPECT_EQ(f.Label2[std::size_t(k)]->text(), rows[k]) << "row " << k;
    // The bars stand outside the spell: for questions 3 to 5 the opening one is in column 2, the
    // underscores are in 3 to 5 and the closing one is in column 6.
    EXPECT_EQ(f.Label2[kSpellRow]->text(), QStringLiteral(" |___|"));
    EXPECT_EQ(f.Label2[kNumberRow]->text(), QStringLiteral("1234567890"));
    EXPECT_EQ(f.Label2[5]->text(), QStringLiteral(" ") + kFullBlock + QString(8, u' '));

    // Every row's columns stand in the same places.
    const int cell = f.Label2[0]->cellWidth();
    for (PlotRow* row : f.Label2) {
        EXPECT_EQ(row->x(), Px(1440));
        EXPECT_EQ(row->cellWidth(), cell);
    }
    EXPECT_EQ(f.Label4[0]->text(), QStringLiteral("H"));
    EXPECT_EQ(f.Label5->text(), QStringLiteral("T"));
}

TEST_F(PlotWindowTest, RowsFollowTheWindowsWidth)
{
    frmQuestionPlot& f = frmQuestionPlot::Open(opener);
    ActivateWindow(&f);
    for (int width : {Px(8196), Px(12000), f.minimumWidth()}) {
        f.resize(width, f.height());
        // Lets a resize that is still pending reach the rows before their widths are read.
        QCoreApplication::processEvents();
        for (PlotRow* row : f.Label2)
            EXPECT_EQ(row->width(), Px(PlotRowWidth(ToTwips(f.width())))) << width;
    }
    EXPECT_GE(f.minimumWidth(), f.Label1->x() + f.Label1->width());
}

// Adds questions to the plot's episode until it has `count`.
void GrowTo(int count)
{
    Episode& e = *colEpisodes->item(2);
    const char* const codings[] = {"SYNNR.OU", "TYANHY.E", "TNNNR...", "TYNTRN.U"};
    // Goes on from the questions there are and removes none, so a smaller `count` changes nothing.
    // The coding follows the index: after the fixture's ten the next is i = 10, and 10 % 4 = 2
    // picks "TNNNR...".
    for (int i = e.nQAs(); i < count; ++i)
        e.questions()->add(Coded(codings[i % 4]));
}

TEST_F(PlotWindowTest, PrintsOnAsManyPagesAsTheColumnsNeedAtTheScreensSize)
{
    GrowTo(300);
    frmQuestionPlot& f = frmQuestionPlot::Open(opener);
    ActivateWindow(&f);
    const QSize shown = f.page->size();
    const QImage before = f.page->grab().toImage();
    printer.keepImages = true;
    accessKey(f.Command1);
    ASSERT_EQ(printer.prints.size(), 1u);
    const RecordingPrinter::Print& print = printer.prints[0];
    EXPECT_EQ(print.title, QStringLiteral("Question Plot"));
    ASSERT_GE(print.pages.size(), 3u);
    // The \b keeps /Pages, the node that lists the pages, out of the count.
    EXPECT_EQ(QString::fromLatin1(print.pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))),
              int(print.pages.size()));

    // The columns follow each other from page to page, as many on each as the paper holds.
    PlotPages pages(f);
    // paginate() works out which columns go on which page, so it comes before the other questions
    // asked of `pages`. Given the same room it must arrive at the number of pages printed.
    ASSERT_EQ(pages.paginate(print.room), int(print.pages.size()));
    const int cell = f.Label2[0]->cellWidth();
    int next = 0;
    for (std::size_t p = 0; p < print.pages.size(); ++p) {
        const PlacedPage& page = print.pages[p];
        // Each page at the window's size on the screen, none shrunk, all of it on the paper.
        EXPECT_DOUBLE_EQ(page.scale, 12.5) << "page " << p;
        EXPECT_EQ(page.size, pages.pageSize(int(p))) << "page " << p;
        EXPECT_LE(page.size.width(), print.room.width()) << "page " << p;
        EXPECT_LE(page.size.height(), print.room.height()) << "page " << p;
        EXPECT_EQ(page.size.height(), shown.height()) << "page " << p;
        EXPECT_EQ(pages.firstColumnOf(int(p)), next) << "page " << p;
        next += pages.columnsOn(int(p));
        // The last page is left out, as it holds whatever remains and may have room to spare.
        if (p + 1 < print.pages.size()) {
            // One column more and the margin after the rows would not fit.
            EXPECT_GT(Px(1440) + (pages.columnsOn(int(p)) + 1) * cell + Px(120), print.room.width()) << "page " << p;
        }
    }
    EXPECT_EQ(next, 300);
    // Pages and columns are passed counted from 0 but printed counted from 1: page 1 reads "page
    // 2" and starts with the question after the columnsOn(0) of the first page.
    EXPECT_EQ(pages.pageCaption(1), QStringLiteral("Questions %1 to %2, page 2 of %3")
                                        .arg(pages.columnsOn(0) + 1)
                                        .arg(pages.columnsOn(0) + pages.columnsOn(1))
                                        .arg(print.pages.size()));

    // The title, the headings and the row letters stand on every page as on the first; the
    // rows differ.
    const QRect headings(0, 0, Px(1440), shown.height());
    const QRect rows(Px(1440), Px(840), 50 * cell, Px(5775 - 840));
    for (std::size_t p = 1; p < print.images.size(); ++p) {
        EXPECT_EQ(print.images[p].copy(headings), print.images[0].copy(headings)) << "page " << p;
        EXPECT_NE(print.images[p].copy(rows), print.images[p - 1].copy(rows)) << "page " << p;
    }

    // The window is as it was.
    EXPECT_EQ(f.page->size(), shown);
    EXPECT_EQ(f.Label2[0]->width(), Px(PlotRowWidth(ToTwips(f.width()))));
    EXPECT_EQ(f.page->grab().toImage(), before);
}

// A spell ending at the last question closes with a bar one column after the questions:
// it is printed in the last page's margin, names no question of its own and, when the
// questions fill their last page, starts no page of its own.
TEST_F(PlotWindowTest, ASpellEndingAtTheLastQuestionPrintsItsBarOnTheLastPage)
{
    GrowTo(300);
    frmQuestionPlot* f = &frmQuestionPlot::Open(opener);
    accessKey(f->Command1);
    ASSERT_EQ(printer.prints.size(), 1u);
    const QSize room = printer.prints[0].room;
    // The first print serves to learn how many columns a full page takes. 300 questions need more
    // than one page, so the first page is full and gives that number.
    const int perPage = [&] {
        PlotPages pages(*f);
        pages.paginate(room);
        return pages.columnsOn(0);
    }();
    f->close();

    const int cell = f->Label2[0]->cellWidth();
    // 300 is an ordinary length; 2 * perPage fills the last page to its last column, so the
    // closing bar has no column left there and must go into the margin.
    for (const int count : {300, 2 * perPage}) {
        SCOPED_TRACE(count);
        QuestionList& questions = *colEpisodes->item(2)->questions();
        ClearCollection(questions);
        // Three student questions at the end make a spell that ends at the last one: 297 and 3 for
        // a count of 300. GrowTo only adds, hence the clearing before it.
        GrowTo(count - 3);
        for (int i = 0; i < 3; ++i)
            questions.add(Coded("SYNNR.OU"));
        printer.prints.clear();
        printer.keepImages = true;
        f = &frmQuestionPlot::Open(opener);
        // The closing bar takes one column more than the questions, 301 for 300.
        ASSERT_EQ(f->Label2[kSpellRow]->text().size(), count + 1);
        accessKey(f->Command1);
        ASSERT_EQ(printer.prints.size(), 1u);
        const RecordingPrinter::Print& print = printer.prints[0];
        PlotPages pages(*f);
        const int pageCount = pages.paginate(print.room);
        ASSERT_EQ(int(print.pages.size()), pageCount);
        // Rounded up: 2 * perPage questions give (3 * perPage - 1) / perPage = 2 pages. Were the
        // bar counted as a column, there would be a third.
        EXPECT_EQ(pageCount, (count + perPage - 1) / perPage);
        EXPECT_EQ(pages.firstColumnOf(pageCount - 1) + pages.columnsOn(pageCount - 1), count);
        EXPECT_TRUE(pages.pageCaption(pageCount - 1).contains(QStringLiteral(" to %1, page ").arg(count)))
            << pages.pageCaption(pageCount - 1).toStdString();

        // The bar stands in the column after the last question of the last page.
        const QImage& lastPage = print.images.back();
        const int barLeft = Px(1440) + pages.columnsOn(pageCount - 1) * cell;
        bool inked = false;
        // The page may end before the bar's column does, so x is held to the image as well; a
        // single dark pixel in this strip is enough.
        for (int x = barLeft; x < barLeft + cell && x < lastPage.width(); ++x) {
            for (int y = Px(5160); y < Px(5160 + 255); ++y)
                inked = inked || qGray(lastPage.pixel(x, y)) < 128;
        }
        EXPECT_TRUE(inked);
        f->close();
    }
}

TEST_F(PlotWindowTest, TenThousandQuestionsPrintPageByPage)
{
    GrowTo(10000);
    frmQuestionPlot& f = frmQuestionPlot::Open(opener);
    EXPECT_EQ(ClippedCaptions(&f), QStringList());
    EXPECT_EQ(f.Label7->text(), QStringLiteral("Total Number of Questions: 10000"));
    accessKey(f.Command1);
    ASSERT_EQ(printer.prints.size(), 1u);
    const RecordingPrinter::Print& print = printer.prints[0];
    PlotPages pages(f);
    const int count = pages.paginate(print.room);
    ASSERT_EQ(int(print.pages.size()), count);
    // The last page's first column, counted from 0, plus its own columns gives the number of all
    // columns, so no question is lost at the end.
    EXPECT_EQ(pages.firstColumnOf(count - 1) + pages.columnsOn(count - 1), 10000);
    // No page larger than the paper: nothing is drawn at the size of the whole plot. Each
    // says which questions it holds, in full.
    for (std::size_t p = 0; p < print.pages.size(); ++p) {
        const PlacedPage& page = print.pages[p];
        EXPECT_DOUBLE_EQ(page.scale, 12.5);
        EXPECT_LE(page.size.width(), print.room.width());
        const QString caption = pages.pageCaption(int(p));
        EXPECT_TRUE(caption.startsWith(QStringLiteral("Questions %1 to ").arg(pages.firstColumnOf(int(p)) + 1)));
        // The caption starts 5400 twips from the left, so even a last page with few columns must
        // be wide enough for it.
        EXPECT_LE(Px(5400) + f.page->fontMetrics().horizontalAdvance(caption), page.size.width())
            << caption.toStdString();
    }
    // arg() fills every place marked %2 at once, so the count is passed once and appears twice.
    EXPECT_EQ(pages.pageCaption(count - 1), QStringLiteral("Questions %1 to 10000, page %2 of %2")
                                                .arg(pages.firstColumnOf(count - 1) + 1)
                                                .arg(count));
    // Vector drawing: a few kilobytes a page, not a picture of it.
    EXPECT_LT(print.pdf.size(), 20000 * count);
}

TEST_F(PlotWindowTest, BackAndCloseBoxShowTheOpener)
{
    // Enter, the access key and the close box each get a window of their own, since each way
    // unloads it.
    frmQuestionPlot& f = frmQuestionPlot::Open(opener);
    enter(f.Command2);
    EXPECT_EQ(opener.shown, 1);
    EXPECT_EQ(Forms::loaded<frmQuestionPlot>(), nullptr);

    frmQuestionPlot& again = frmQuestionPlot::Open(opener);
    accessKey(again.Command2);
    EXPECT_EQ(opener.shown, 2);
    EXPECT_EQ(Forms::loaded<frmQuestionPlot>(), nullptr);

    frmQuestionPlot& third = frmQuestionPlot::Open(opener);
    ActivateWindow(&third);
    third.close();
    EXPECT_EQ(opener.shown, 3);
    EXPECT_EQ(Forms::loaded<frmQuestionPlot>(), nullptr);
}

TEST_F(PlotWindowTest, EpisodeWithoutQuestions)
{
    ClearCollection(*colEpisodes->item(2)->questions());
    frmQuestionPlot& f = frmQuestionPlot::Open(opener);
    // With no questions the total is still written, as 0, while the rows stay empty.
    EXPECT_EQ(f.Label7->text(), QStringLiteral("Total Number of Questions: 0"));
    for (PlotRow* row : f.Label2)
        EXPECT_TRUE(row->text().isEmpty());
}

// The page a real printer gets: the window drawn once onto a PDF page.
TEST_F(PlotWindowTest, RealPdfHoldsOnePageWithTheWindow)
{
    frmQuestionPlot& f = frmQuestionPlot::Open(opener);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Without a window it writes a page with nothing on it, the measure for the size of the other
    // file.
    auto print = [&](const QString& name, QWidget* window) {
        const QString path = folder.filePath(name);
        {
            // The PDF is finished when the writer is destroyed, so this scope must end before the
            // bytes are read.
            QPdfWriter pdf(path);
            pdf.setResolution(600);
            if (window) {
                WindowImage image(*window);
                const RenderOutcome rendered = RenderDocument(image, pdf);
                EXPECT_TRUE(rendered.ok) << rendered.error.toStdString();
            } else {
                // Beginning to paint is enough to give the file its page.
                QPainter blank(&pdf);
            }
        }
        return ReadBytes(path);
    };
    const QByteArray page = print(QStringLiteral("plot.pdf"), f.page);
    const QByteArray blank = print(QStringLiteral("blank.pdf"), nullptr);
    ASSERT_TRUE(page.startsWith("%PDF"));
    EXPECT_EQ(QString::fromLatin1(page).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 1);
    EXPECT_TRUE(page.contains("/Font"));
    // The blank file holds what a PDF needs in any case, so the surplus must come from the drawing
    // of the window.
    EXPECT_GT(page.size(), blank.size() + 2000);
}

} // namespace
} // namespace kavro::test
