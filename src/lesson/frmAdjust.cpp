/*
 * Corrects how long the running segment has lasted by moving its start. Form_Load turns the
 * seconds since gSegStartTimer into a slider position, the slider keeps Text1 in step, and
 * cmdOK_Click works out from the final position how far gSegStartTimer and gEpStartTimer have to
 * move. Both start times are shared with the class screen, whose clocks read them. Cancel unloads
 * the dialog and leaves them alone.
 */
#include "frmAdjust.h"

#include "files/AuditLog.h"
#include "platform/Clock.h"
#include "platform/Rounding.h"
#include "record/SharedState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>

namespace kavro {

frmAdjust::frmAdjust()
{
    setObjectName(QStringLiteral("frmAdjust"));
    setWindowTitle(QStringLiteral("Adjust Segment Time"));

    Label3 = new QLabel(QStringLiteral("Number of seconds since segment started:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setMaximumWidth(80);

    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setMinimum(0);
    Slider1->setMaximum(0);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setMinimumWidth(360);

    Label1 = new QLabel(QStringLiteral("0"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cmdOK = new CommandButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new CommandButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* elapsed = new QHBoxLayout;
    elapsed->addWidget(Label3);
    elapsed->addWidget(Text1);
    elapsed->addStretch(1);

    auto* ends = new QHBoxLayout;
    ends->addWidget(Label1);
    ends->addStretch(1);
    ends->addWidget(Label2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(elapsed);
    layout->addWidget(Slider1);
    layout->addLayout(ends);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, Slider1);
    setTabOrder(Slider1, Text1);

    connect(Slider1, &QSlider::valueChanged, this, [this](int value) { Text1->setText(QString::number(value)); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmAdjust::Form_Load()
{
    const qint32 elapsed = WrapSeconds(Timer() - gSegStartTimer);
    // The slider holds 16-bit values: a segment longer than half of that range gets the
    // whole range, so that it can still be shortened.
    const std::optional<qint16> doubled = ToInt16(2.0 * double(elapsed));
    // With 300 s elapsed the range is 0 to 600, so the thumb starts in the middle. With 20000 s
    // the double does not fit and the range ends at 32767.
    const int maximum = doubled ? int(*doubled) : int(std::numeric_limits<qint16>::max());
    const int value = doubled ? int(elapsed) : std::min(int(elapsed), maximum);
    const int minimum = 0;
    const int tick = int(RoundHalfEven(double(maximum - minimum) / 20.0));

    Slider1->setRange(minimum, maximum);
    Slider1->setTickInterval(tick);
    // For a segment of 5 s the tick rounds to 0 (10 / 20 = 0.5, half to even), so the page step is
    // held at 1 or more.
    Slider1->setPageStep(std::max(tick, 1));
    Slider1->setValue(value);
    // At 40000 s the thumb stands at 32767, and the other 7233 s are kept for cmdOK_Click to add
    // back.
    m_beyondReach = elapsed - Slider1->value();
    Label2->setText(QString::number(maximum));
    // Set directly, since valueChanged is not emitted when the slider already stood at the value,
    // as with 0 s elapsed.
    Text1->setText(QString::number(Slider1->value()));
    cmdOK->setFocus();
}

void frmAdjust::cmdOK_Click()
{
    float elapsed = Timer() - gSegStartTimer;
    if (elapsed < 0)
        elapsed += 86400.0f;
    // How far the thumb moved from the present: a thumb left alone changes nothing, also
    // on a segment too long for the slider to show it whole.
    const float shift = elapsed - float(Slider1->value() + m_beyondReach);
    // With the thumb at 240 when 300 s have passed, shift is 60: both starts move 60 s later and
    // the segment counts 240 s. The same shift for both keeps the segment's place in the episode.
    gEpStartTimer += shift;
    gSegStartTimer += shift;
    BakAdjustTime(shift);
    unload();
}

void frmAdjust::cmdCancel_Click()
{
    unload();
}

} // namespace kavro
