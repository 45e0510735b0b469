#include "ReportWindowTest.h"

#include "record/ActivityTable.h"
#include "record/SharedState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace kavro::test {

PrintOutcome RecordingPrinter::printWindow(QWidget& window)
{
    pages.push_back({window.objectName(), window.size()});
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
