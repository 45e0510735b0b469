#pragma once

#include "KavroTest.h"
#include "ReportData.h"
#include "Windows.h"

#include "platform/Print.h"
#include "reports/ReportOpener.h"

#include <QByteArray>
#include <QImage>
#include <QPushButton>
#include <QSize>
#include <QString>

#include <vector>

namespace kavro::test {

// Prints into a PDF in memory, on paper as the running program's PDF has it, instead of
// on a printer, and keeps what it printed; answers with `outcome`.
class RecordingPrinter final : public PrintHandler {
public:
    struct Print {
        QString title;
        QSize room; // the paper's printable area in the window's pixels
        std::vector<PlacedPage> pages;
        std::vector<QImage> images; // each page at the window's size, when `keepImages`
        QByteArray pdf;
    };

    PrintOutcome print(PrintDocument& document) override;

    std::vector<Print> prints;
    PrintOutcome outcome;
    bool keepImages = false;
};

// The window that opened a report: the episode it stands on, and how often it was shown
// again or asked to refresh its description.
class StandInOpener final : public ReportOpener {
public:
    qint16 reportEpisode() const override { return episode; }
    void showReportOpener() override { ++shown; }
    void refreshEpisodeDescription() override { ++refreshed; }

    qint16 episode = 1;
    int shown = 0;
    int refreshed = 0;
};

// An observation 12-3-1 in colEpisodes, the stand-in opener on its episode 1, and the
// recording printer.
class ReportWindowTest : public KavroTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts these episodes into colEpisodes.
    void observation(const std::vector<EpisodeRef>& episodes);
    // The button pressed with Enter, as it has the focus.
    static void enter(QWidget* button);
    static void click(QWidget* button);
    // The button pressed by its access key in its window, made the active one.
    static void accessKey(QPushButton* button);

    StandInOpener opener;
    RecordingPrinter printer;
};

} // namespace kavro::test
