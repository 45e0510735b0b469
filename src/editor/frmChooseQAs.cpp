/*
 * Deals an episode's questions out between two lists and reports the numbers of those in the
 * second. Each row's text carries its question number in front, and that prefix is the only link
 * back to the question: it gives the sort order, survives each move and is parsed again for the
 * result. The opener sets episode before the load, which puts all questions in the first list.
 */
#include "frmChooseQAs.h"

#include "platform/NumericText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kavro {

namespace {

QListWidget* sortedList(const QString& name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    // A row added later goes straight to its sorted place, so moving questions back and forth
    // keeps them in question order.
    list->setSortingEnabled(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumSize(260, 240);
    return list;
}

} // namespace

frmChooseQAs::frmChooseQAs()
{
    setObjectName(QStringLiteral("frmChooseQAs"));
    setWindowTitle(QStringLiteral("Divide questions between two episodes"));

    Label1 = new QLabel(QStringLiteral("First episode"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Second episode"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    lstEp1st = sortedList(QStringLiteral("lstEp1st"), this);
    lstEp2nd = sortedList(QStringLiteral("lstEp2nd"), this);
    Command1 = new CommandButton(QStringLiteral("--->"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new CommandButton(QStringLiteral("<---"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    OKButton = new CommandButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new CommandButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(Command1);
    arrows->addWidget(Command2);
    arrows->addStretch(1);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(lstEp1st, 1, 0);
    grid->addLayout(arrows, 1, 1);
    grid->addWidget(lstEp2nd, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void frmChooseQAs::Form_Load()
{
    bOK = false;
    lstEp1st->clear();
    lstEp2nd->clear();
    // Without an episode both lists stay empty and the result is an empty list.
    if (!episode)
        return;
    const QuestionList& questions = *episode->questions();
    // Zero-padded numbers sort alphabetically in question order.
    const int width = int(QString::number(questions.count()).size());
    // Questions count from 1. With 12 of them the width is 2, so the second starts with "02." and
    // sorts before "10.". The question text goes in last, so a "%1" inside it is not taken for a
    // placeholder.
    for (int i = 1; i <= questions.count(); ++i)
        lstEp1st->addItem(QStringLiteral("%1.%2").arg(i, width, 10, QLatin1Char('0')).arg(questions.item(i)->question()));
    if (lstEp1st->count() > 0) {
        lstEp1st->setCurrentRow(0);
        lstEp1st->item(0)->setSelected(true);
    }
}

void frmChooseQAs::moveSelected(QListWidget* from, QListWidget* to)
{
    const QList<QListWidgetItem*> selected = from->selectedItems();
    for (QListWidgetItem* item : selected) {
        const QString text = item->text();
        // takeItem hands the row over to the caller, who must delete it; the text is copied first
        // for that reason. The row number is looked up anew for each item because every removal
        // shifts the rows below.
        delete from->takeItem(from->row(item));
        to->addItem(text);
    }
}

void frmChooseQAs::Command1_Click()
{
    moveSelected(lstEp1st, lstEp2nd);
}

void frmChooseQAs::Command2_Click()
{
    moveSelected(lstEp2nd, lstEp1st);
}

void frmChooseQAs::OKButton_Click()
{
    bOK = true;
    Hide();
}

void frmChooseQAs::CancelButton_Click()
{
    Hide();
}

// Reads only what stands before the first dot, so dots in the question do no harm: "07.Why 3.5?"
// gives 7. A text without a number there gives 0, which no question has.
qint16 frmChooseQAs::ListboxItemIndex(const QString& s)
{
    return ParseInt16(s.section(QLatin1Char('.'), 0, 0)).value_or(0);
}

// The numbers come out ascending, since the list is sorted. bOK is not looked at here, so the
// caller has to check it.
QList<int> frmChooseQAs::secondEpisodeQuestions() const
{
    QList<int> numbers;
    for (int row = 0; row < lstEp2nd->count(); ++row)
        numbers.append(ListboxItemIndex(lstEp2nd->item(row)->text()));
    return numbers;
}

} // namespace kavro
