#include "frmOfftask.h"

#include "files/AuditLog.h"
#include "lesson/frmClassAct.h"
#include "platform/NumericText.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace kavro {

namespace {

bool CountAccepted(const QString& text)
{
    return ParseInt16(text).has_value();
}

bool ClassSizeAccepted(const QString& text)
{
    const std::optional<qint16> n = ParseInt16(text);
    return n && *n >= 1;
}

void CaretToEnd(QLineEdit* box)
{
    box->deselect();
    box->end(false);
}

} // namespace

struct frmOfftask::Box {
    QLineEdit* edit = nullptr;
    std::function<bool(const QString&)> accepts;
    QString atFocus; // the text when the box last took the focus
    // The focus left for another window or a popup: the text was not checked, so the
    // return of the focus must not take it as the text to fall back on.
    bool leftUnchecked = false;
};

struct frmOfftask::Private {
    QString classSize; // the class activity screen's number when the dialog loaded
    Box text1;
    Box text3;
};

frmOfftask::frmOfftask()
    : d(new Private)
{
    setObjectName(QStringLiteral("frmOfftask"));
    setWindowTitle(QStringLiteral("Offtask"));

    Label1 = new QLabel(QStringLiteral("Enter:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Students offtask:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Correct N          :"), this);
    Label3->setObjectName(QStringLiteral("Label3"));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    for (QLineEdit* box : {Text1, Text3})
        box->setMaximumWidth(80);

    Command1 = new CommandButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new CommandButton(QStringLiteral("&Skip"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // A click on a button leaves the focus in the box, so "&OK" checks what was typed
    // there instead of the text a refused box falls back on.
    for (CommandButton* b : {Command1, Command2})
        b->setFocusPolicy(Qt::TabFocus);

    auto* boxes = new QGridLayout;
    boxes->addWidget(Label1, 0, 0, 1, 2);
    boxes->addWidget(Label2, 1, 0);
    boxes->addWidget(Text1, 1, 1);
    boxes->addWidget(Label3, 2, 0);
    boxes->addWidget(Text3, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(Text1, Text3);
    setTabOrder(Text3, Command1);
    setTabOrder(Command1, Command2);

    d->text1.edit = Text1;
    d->text1.accepts = CountAccepted;
    d->text3.edit = Text3;
    d->text3.accepts = ClassSizeAccepted;
    for (Box* box : {&d->text1, &d->text3}) {
        OnGotFocus(box->edit, [this, box](Qt::FocusReason reason) { gotFocus(*box, reason); });
        OnLostFocus(box->edit, [this, box](Qt::FocusReason reason) { lostFocus(*box, reason); });
    }

    OnKeyDown(Text1, [this](int& code, Qt::KeyboardModifiers) { Text1_KeyDown(code); });
    OnKeyDown(Text3, [this](int& code, Qt::KeyboardModifiers) { Text3_KeyDown(code); });
    for (QLineEdit* box : {Text1, Text3}) {
        OnKeyPress(box, [](int& ascii) {
            if (ascii == 13)
                ascii = 0;
        });
    }

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

frmOfftask::~frmOfftask()
{
    delete d;
}

void frmOfftask::Form_Load()
{
    d->classSize = gClassAct ? gClassAct->txtNumStudents->text() : QString();
    Text1->setText(QStringLiteral("0"));
    Text1->selectAll();
    Text3->setText(d->classSize);
    Text3->selectAll();
    // Text1 has the focus when the dialog appears.
    d->text1.atFocus = Text1->text();
    d->text3.atFocus.clear();
    Text1->setFocus();
}

void frmOfftask::gotFocus(Box& box, Qt::FocusReason reason)
{
    if (IsWindowChange(reason)) {
        if (box.leftUnchecked) {
            box.leftUnchecked = false;
            return;
        }
    }
    box.leftUnchecked = false;
    box.atFocus = box.edit->text();
}

void frmOfftask::lostFocus(Box& box, Qt::FocusReason reason)
{
    if (IsWindowChange(reason)) {
        box.leftUnchecked = true;
        return;
    }
    if (box.accepts(box.edit->text()))
        return;
    // Refused silently: the text it had when it took the focus, and the focus back.
    box.edit->setText(box.atFocus);
    RefuseFocusLoss(box.edit);
    box.edit->selectAll();
}

void frmOfftask::Text1_KeyDown(int& keyCode)
{
    switch (keyCode) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (keyCode == Qt::Key_Down)
            keyCode = 0;
        SendTab();
        CaretToEnd(Text3);
        break;
    case Qt::Key_Up:
        keyCode = 0;
        SendTab();
        SendTab();
        CaretToEnd(Text3);
        break;
    default:
        break;
    }
}

void frmOfftask::Text3_KeyDown(int& keyCode)
{
    switch (keyCode) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        SendTab();
        break;
    case Qt::Key_Down:
        keyCode = 0;
        SendTab();
        break;
    case Qt::Key_Up:
        keyCode = 0;
        SendTab(true);
        CaretToEnd(Text1);
        break;
    default:
        break;
    }
}

void frmOfftask::Command1_Click()
{
    // The class activity screen's number may be 0, empty or never checked: no estimate
    // without a count and a class size of at least 1.
    for (Box* box : {&d->text1, &d->text3}) {
        if (!box->accepts(box->edit->text())) {
            box->edit->setFocus(Qt::OtherFocusReason);
            box->edit->selectAll();
            return;
        }
    }

    const QString offtask = Text1->text();
    const QString students = Text3->text();
    const float proportion = float(*ParseNumber(offtask)) / float(*ParseNumber(students));

    const qint16 group = gClassAct ? gClassAct->offtaskIndex : OfftaskGroup::NoneChosen;
    if (group == OfftaskGroup::QuestionAnswer)
        gCurOfftask->add(proportion);
    const int list = OfftaskGroup::EstimateList(group);
    if (list >= 1)
        gOfftaskEst[std::size_t(list)]->add(proportion);

    BakBlankLine();
    BakOfftask(proportion, offtask, students);
    BakBlankLine();
    if (students != d->classSize) {
        if (gClassAct)
            gClassAct->txtNumStudents->setText(students);
        BakReviseN(students);
    }

    Hide();
    unload();
}

void frmOfftask::Command2_Click()
{
    // Discarded like after "&OK": the next opening starts from 0 and the current class size.
    Hide();
    unload();
}

} // namespace kavro
