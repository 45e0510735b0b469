/*
 * Sets up and drives the tests of the report windows. SetUp fills the shared record state with
 * observation 12-3-1 and installs the recording printer. A window's print then lands in
 * RecordingPrinter::print, which renders the document to a PDF in memory and keeps the pages,
 * their sizes and, on request, their images for the test to look at.
 */
#include "ReportWindowTest.h"

#include "record/ActivityTable.h"
#include "record/SharedState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>

namespace kavro::test {

PrintOutcome RecordingPrinter::print(PrintDocument& document)
{
    Print print;
    print.title = document.title();
    {
        // The buffer writes into print.pdf and the PDF is finished when the writer is destroyed,
        // so this scope must end before `print` is moved into the list.
        QBuffer file(&print.pdf);
        file.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&file);
        PreparePdf(pdf, document);
        const RenderOutcome rendered = RenderDocument(document, pdf);
        EXPECT_TRUE(rendered.ok) << rendered.error.toStdString();
        print.room = rendered.room;
        print.pages = rendered.pages;
    }
    for (std::size_t i = 0; keepImages && i < print.pages.size(); ++i) {
        QImage image(print.pages[i].size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        document.paintPage(int(i), painter);
        print.images.push_back(image);
    }
    prints.push_back(std::move(print));
    return outcome;
}

void ReportWindowTest::SetUp()
{
    KavroTest::SetUp();
    InitActivityTables();
    gSchoolNum = FieldValue::number(12);
    gClassNum = FieldValue::number(3);
    gObservNum = FieldValue::number(1);
    gInitials = FieldValue::text(QStringLiteral("ABC"));
    gObsDate = QStringLiteral("03-02-2026");
    SetPrintHandler(&printer);
}

void ReportWindowTest::TearDown()
{
    // The printer is a member of this fixture, so the handler is cleared before it could point to
    // a destroyed object.
    SetPrintHandler(nullptr);
    KavroTest::TearDown();
}

void ReportWindowTest::observation(const std::vector<EpisodeRef>& episodes)
{
    ClearCollection(*colEpisodes);
    for (const EpisodeRef& e : episodes)
        colEpisodes->add(e);
}

void ReportWindowTest::enter(QWidget* button)
{
    ActivateWindow(button->window());
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
}

void ReportWindowTest::accessKey(QPushButton* button)
{
    ActivateWindow(button->window());
    PressAccessKey(button);
}

void ReportWindowTest::click(QWidget* button)
{
    ActivateWindow(button->window());
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace kavro::test
