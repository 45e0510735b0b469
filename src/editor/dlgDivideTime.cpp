/*
 * Splits a segment's whole seconds in two, with the second part as the only input. Typing, the
 * arrow buttons and the Up and Down keys all end in a change of the second box's text, and the
 * change handler alone turns that text into Sg2ndSec and refreshes the first box. The opener sets
 * totSec before the load, since both the starting texts and the range test use it. Afterwards bOK
 * tells whether Sg2ndSec counts.
 */
#include "dlgDivideTime.h"

#include "platform/NumericText.h"
#include "platform/Rounding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <cmath>

namespace kavro {

namespace {

QFont boxFont(const QWidget* w)
{
    QFont f = w->font();
    f.setPointSize(12);
    return f;
}

QLabel* boldLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

dlgDivideTime::dlgDivideTime()
{
    setObjectName(QStringLiteral("dlgDivideTime"));
    setWindowTitle(QStringLiteral("Divide time between two segments"));

    Label1 = boldLabel(QStringLiteral("First segment (sec)"), QStringLiteral("Label1"), this);
    Label2 = boldLabel(QStringLiteral("Second segment (sec)"), QStringLiteral("Label2"), this);
    txtFirstSg = new QLineEdit(this);
    txtFirstSg->setObjectName(QStringLiteral("txtFirstSg"));
    txtFirstSg->setFont(boxFont(txtFirstSg));
    // It shows what is left for the first part; only the second box is read.
    txtFirstSg->setReadOnly(true);
    txtSecondSg = new QLineEdit(this);
    txtSecondSg->setObjectName(QStringLiteral("txtSecondSg"));
    txtSecondSg->setFont(boxFont(txtSecondSg));
    // A key that would leave no share of the segment in the box is refused.
    txtSecondSg->setValidator(new EntryValidator([this](const QString& text) { return shareOf(text).has_value(); }, txtSecondSg));
    UpDown1Up = new QToolButton(this);
    UpDown1Up->setObjectName(QStringLiteral("UpDown1Up"));
    UpDown1Up->setArrowType(Qt::UpArrow);
    // Without focus on the arrows, clicking them leaves the cursor in the second box; auto-repeat
    // sends further clicks while the button is held down.
    UpDown1Up->setFocusPolicy(Qt::NoFocus);
    UpDown1Up->setAutoRepeat(true);
    UpDown1Down = new QToolButton(this);
    UpDown1Down->setObjectName(QStringLiteral("UpDown1Down"));
    UpDown1Down->setArrowType(Qt::DownArrow);
    UpDown1Down->setFocusPolicy(Qt::NoFocus);
    UpDown1Down->setAutoRepeat(true);
    OKButton = new CommandButton(QStringLiteral("&OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new CommandButton(QStringLiteral("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* upDown = new QVBoxLayout;
    upDown->setSpacing(0);
    upDown->addWidget(UpDown1Up);
    upDown->addWidget(UpDown1Down);
    auto* second = new QHBoxLayout;
    second->setSpacing(0);
    second->addWidget(txtSecondSg);
    second->addLayout(upDown);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(txtFirstSg, 1, 0);
    grid->addLayout(second, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtFirstSg, txtSecondSg);
    setTabOrder(txtSecondSg, OKButton);
    setTabOrder(OKButton, CancelButton);

    connect(txtSecondSg, &QLineEdit::textChanged, this, [this] { txtSecondSg_Change(); });
    connect(UpDown1Up, &QToolButton::clicked, this, [this] { UpDown1_Step(1); });
    connect(UpDown1Down, &QToolButton::clicked, this, [this] { UpDown1_Step(-1); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    OnKeyDown(txtSecondSg, [this](int& keyCode, Qt::KeyboardModifiers) {
        if (keyCode == Qt::Key_Up || keyCode == Qt::Key_Down) {
            UpDown1_Step(keyCode == Qt::Key_Up ? 1 : -1);
            // A zero key code marks the key as used, so the box does not act on it as well.
            keyCode = 0;
        }
    });
}

void dlgDivideTime::Form_Load()
{
    bOK = false;
    Sg2ndSec = 0;
    // Set directly, because the change handler does not run below when the second box already
    // reads "0".
    txtFirstSg->setText(QString::number(totSec));
    txtSecondSg->setText(QStringLiteral("0"));
    txtSecondSg->setFocus();
    txtSecondSg->selectAll();
}

// Gives the seconds after rounding, or nothing when the text is no number or falls outside
// 0..totSec. A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is tested
// on the rounded value, so with totSec 10 the text "10.4" is accepted as 10 and "10.6" is refused
// as 11.
std::optional<qint32> dlgDivideTime::shareOf(const QString& text) const
{
    const std::optional<double> number = ParseNumber(text);
    if (!number)
        return std::nullopt;
    const double v = RoundHalfEven(*number);
    // Tested while still a double: a number too large for 32 bits must be refused before the cast.
    if (v < 0 || v > double(totSec))
        return std::nullopt;
    return qint32(v);
}

void dlgDivideTime::txtSecondSg_Change()
{
    // The text stays as typed while the rounded value is kept: with totSec 90, "30.4" stores 30
    // and the first box shows 60. The two parts therefore add up to totSec after each accepted
    // change.
    if (const std::optional<qint32> v = shareOf(txtSecondSg->text())) {
        Sg2ndSec = *v;
        txtFirstSg->setText(QString::number(totSec - Sg2ndSec));
        return;
    }
    // A text put in from code that is no share: the last accepted number comes back (its
    // own change is accepted).
    txtSecondSg->setText(QString::number(Sg2ndSec));
}

void dlgDivideTime::UpDown1_Step(int step)
{
    // Counts from the stored seconds, not from the text, so one step up from "30.4" gives 31. The
    // sum is made in 64 bits because adding 1 to the largest 32-bit value would overflow.
    const qint64 next = qint64(Sg2ndSec) + step;
    if (next < 0 || next > totSec)
        return;
    txtSecondSg->setText(QString::number(next));
}

void dlgDivideTime::OKButton_Click()
{
    bOK = true;
    Hide();
}

// bOK keeps the false that Form_Load gave it. Sg2ndSec may still hold an edited number, so it
// means something only together with bOK.
void dlgDivideTime::CancelButton_Click()
{
    Hide();
}

} // namespace kavro
