#include "KavroTest.h"
#include "Windows.h"

#include "platform/Controls.h"
#include "platform/ElidedLabel.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "platform/QtPromptHandler.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace kavro;
using kavro::test::HoldKey;
using kavro::test::KavroTest;

namespace {

int g_loads = 0;

class SampleForm : public Form {
public:
    SampleForm()
    {
        setObjectName(QStringLiteral("SampleForm"));
        auto* layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        ok = new CommandButton(QStringLiteral("&OK"), this);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this] { ++clicks; Hide(); });
    }
    void Form_Load() override { ++g_loads; }
    void Form_Unload(bool& cancel) override { cancel = refuseUnload; }
    void Form_KeyDown(int& keyCode, Qt::KeyboardModifiers) override { keyLog << QStringLiteral("form down %1").arg(keyCode); }
    void Form_KeyPress(int& keyAscii) override
    {
        keyLog << QStringLiteral("form press %1").arg(keyAscii);
        if (swallowEnter && keyAscii == 13)
            keyAscii = 0;
    }

    QLineEdit* first;
    QLineEdit* second;
    CommandButton* ok;
    int clicks = 0;
    QStringList keyLog;
    bool refuseUnload = false;
    bool swallowEnter = false;
};

void activate(QWidget* w)
{
    kavro::test::ActivateWindow(w);
}

} // namespace

class Widgets : public KavroTest {};

TEST_F(Widgets, FormsLoadOnFirstUseAndAfreshAfterUnload)
{
    g_loads = 0;
    EXPECT_EQ(Forms::loaded<SampleForm>(), nullptr);
    SampleForm& f = Forms::get<SampleForm>();
    Forms::get<SampleForm>();
    EXPECT_EQ(g_loads, 1);
    f.first->setText(QStringLiteral("kept"));
    f.refuseUnload = true;
    EXPECT_FALSE(Forms::unload<SampleForm>());
    EXPECT_EQ(Forms::loaded<SampleForm>(), &f);
    f.refuseUnload = false;
    EXPECT_TRUE(Forms::unload<SampleForm>());
    EXPECT_EQ(Forms::loaded<SampleForm>(), nullptr);
    EXPECT_TRUE(Forms::get<SampleForm>().first->text().isEmpty());
    EXPECT_EQ(g_loads, 2);
}

TEST_F(Widgets, TheCloseBoxRunsTheUnloadEvent)
{
    SampleForm& f = Forms::get<SampleForm>();
    activate(&f);
    f.refuseUnload = true;
    f.close();
    EXPECT_EQ(Forms::loaded<SampleForm>(), &f);
    EXPECT_TRUE(f.isVisible());
    f.refuseUnload = false;
    f.close();
    EXPECT_EQ(Forms::loaded<SampleForm>(), nullptr);
}

TEST_F(Widgets, AModalWindowIsDrivenByTheScript)
{
    prompts.modal(QStringLiteral("SampleForm"), [](QObject* w) {
        auto* f = static_cast<SampleForm*>(w);
        EXPECT_TRUE(f->isVisible());
        f->ok->setFocus();
        QTest::keyClick(f->ok, Qt::Key_Return); // Enter presses the focused button
    });
    SampleForm& f = Forms::get<SampleForm>();
    f.ShowModal();
    EXPECT_EQ(f.clicks, 1);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Widgets, KeyPreviewSeesKeysBeforeTheControls)
{
    SampleForm& f = Forms::get<SampleForm>();
    f.setKeyPreview(true);
    f.swallowEnter = true;
    activate(&f);
    f.ok->setFocus();
    QTest::keyClick(f.ok, Qt::Key_Return);
    EXPECT_EQ(f.clicks, 0);
    f.first->setFocus();
    QTest::keyClicks(f.first, QStringLiteral("ab"));
    EXPECT_EQ(f.first->text(), QStringLiteral("ab"));
}

TEST_F(Widgets, KeysReachFormAndControlInTheOriginalsOrder)
{
    SampleForm& f = Forms::get<SampleForm>();
    f.setKeyPreview(true);
    f.swallowEnter = true;
    OnKeyDown(f.first, [&](int& code, Qt::KeyboardModifiers) { f.keyLog << QStringLiteral("box down %1").arg(code); });
    OnKeyPress(f.first, [&](int& ascii) { f.keyLog << QStringLiteral("box press %1").arg(ascii); });
    activate(&f);
    f.first->setFocus();
    QTest::keyClick(f.first, Qt::Key_A);
    QTest::keyClick(f.first, Qt::Key_Return);
    QTest::keyClick(f.first, Qt::Key_Tab); // moves the focus, no handler sees it
    const QStringList expected = {
        QStringLiteral("form down %1").arg(Qt::Key_A), QStringLiteral("box down %1").arg(Qt::Key_A),
        QStringLiteral("form press 97"), QStringLiteral("box press 97"),
        QStringLiteral("form down %1").arg(Qt::Key_Return), QStringLiteral("box down %1").arg(Qt::Key_Return),
        QStringLiteral("form press 13"), // swallowed by the form: the box never sees the character
    };
    EXPECT_EQ(f.keyLog, expected);
    EXPECT_EQ(f.first->text(), QStringLiteral("a"));
    EXPECT_EQ(QApplication::focusWidget(), f.second);
}

TEST_F(Widgets, ControlHooksAndSimulatedTab)
{
    SampleForm& f = Forms::get<SampleForm>();
    activate(&f);
    QStringList events;
    OnGotFocus(f.second, [&] { events << QStringLiteral("got"); });
    OnLostFocus(f.first, [&] { events << QStringLiteral("lost"); });
    OnKeyDown(f.first, [&](int& code, Qt::KeyboardModifiers) {
        if (code == Qt::Key_Down) {
            code = 0;
            SendTab();
        }
    });
    OnKeyPress(f.first, [](int& ascii) {
        if (ascii == 13)
            ascii = 0;
        else if (ascii >= 'a' && ascii <= 'z')
            ascii -= 32; // the handler may hand on another character
    });
    f.first->setFocus();
    QTest::keyClicks(f.first, QStringLiteral("ab"));
    QTest::keyClick(f.first, Qt::Key_Return);
    EXPECT_EQ(f.first->text(), QStringLiteral("AB"));
    QTest::keyClick(f.first, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f.second);
    EXPECT_EQ(events, (QStringList{QStringLiteral("lost"), QStringLiteral("got")}));
    SendTab(true);
    EXPECT_EQ(QApplication::focusWidget(), f.first);
}

// An access key presses the button at once, as a click does: the box that had the focus
// is left first. A button that a click leaves without the focus keeps it from an access
// key too.
TEST_F(Widgets, AnAccessKeyPressesAsAClickDoes)
{
    SampleForm& f = Forms::get<SampleForm>();
    auto* go = new CommandButton(QStringLiteral("&Go"), &f);
    f.layout()->addWidget(go);
    activate(&f);
    QStringList events;
    OnLostFocus(f.first, [&] { events << QStringLiteral("left"); });
    QObject::connect(go, &QPushButton::clicked, &f, [&] { events << QStringLiteral("clicked"); });
    f.first->setFocus();
    QTest::keyClick(f.first, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(events, (QStringList{QStringLiteral("left"), QStringLiteral("clicked")}));
    EXPECT_EQ(QApplication::focusWidget(), go);

    go->setFocusPolicy(Qt::TabFocus);
    f.first->setFocus();
    events.clear();
    QTest::keyClick(f.first, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(events, QStringList{QStringLiteral("clicked")});
    EXPECT_EQ(QApplication::focusWidget(), f.first);

    // Held down, the access key and Enter on the focused button press it once; the
    // keyboard's repeats press nothing.
    events.clear();
    HoldKey(Qt::Key_G, Qt::AltModifier, 20);
    EXPECT_EQ(events, QStringList{QStringLiteral("clicked")});
    go->setFocus();
    events.clear();
    HoldKey(Qt::Key_Return, Qt::NoModifier, 20);
    EXPECT_EQ(events, QStringList{QStringLiteral("clicked")});
    events.clear();
    QTest::keyClick(go, Qt::Key_Return);
    QTest::keyClick(go, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(events, (QStringList{QStringLiteral("clicked"), QStringLiteral("clicked")})) << "each fresh press acts";
}

// An Alt+letter that no command takes at that moment types nothing into a text box: a
// command of that letter that is disabled or hidden, or no command at all. The form still
// sees the key first.
TEST_F(Widgets, AnAltLetterThatIsNoAccessKeyTypesNothing)
{
    SampleForm& f = Forms::get<SampleForm>();
    auto* go = new CommandButton(QStringLiteral("&Go"), &f);
    f.layout()->addWidget(go);
    auto* notes = new QPlainTextEdit(&f);
    f.layout()->addWidget(notes);
    f.setKeyPreview(true);
    activate(&f);
    int clicks = 0;
    QObject::connect(go, &QPushButton::clicked, &f, [&] { ++clicks; });

    go->setEnabled(false);
    f.first->setFocus();
    QTest::keyClicks(f.first, QStringLiteral("ab"));
    f.keyLog.clear();
    for (Qt::Key letter : {Qt::Key_G, Qt::Key_X, Qt::Key_5})
        QTest::keyClick(f.first, letter, Qt::AltModifier);
    EXPECT_EQ(f.first->text(), QStringLiteral("ab"));
    EXPECT_TRUE(f.keyLog.contains(QStringLiteral("form down %1").arg(int(Qt::Key_X))));
    go->hide();
    QTest::keyClick(f.first, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(f.first->text(), QStringLiteral("ab"));
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(notes->toPlainText(), QString());
    EXPECT_EQ(clicks, 0);

    // A command that takes its key still acts.
    go->show();
    go->setEnabled(true);
    f.first->setFocus();
    QTest::keyClick(f.first, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.first->text(), QStringLiteral("ab"));
}

// A box whose whole text is stored at every key must give back exactly what it was filled
// with: Qt's plain-text conversion would turn no-break spaces into blanks.
TEST_F(Widgets, BoxTextKeepsTheTextAsItWasFilled)
{
    SampleForm& f = Forms::get<SampleForm>();
    QPlainTextEdit plain(&f);
    QTextEdit rich(&f);
    const QString text = QStringLiteral("a\u00a0b\tc\nd");
    plain.setPlainText(text);
    rich.setPlainText(text);
    EXPECT_EQ(BoxText(plain), text);
    EXPECT_EQ(BoxText(rich), text);
}

// Two boxes that both refuse to be left empty, the second taking the focus from the
// first: the first is refused and keeps the focus, its text selected as it was; the
// second is neither told that it got the focus nor checked as it loses it again.
TEST_F(Widgets, ARefusedFocusLossSettles)
{
    SampleForm& f = Forms::get<SampleForm>();
    activate(&f);
    QStringList events;
    for (QLineEdit* box : {f.first, f.second}) {
        OnGotFocus(box, [&events, box] { events << QStringLiteral("got ") + box->objectName(); });
        OnLostFocus(box, [&events, box] {
            events << QStringLiteral("lost ") + box->objectName();
            if (box->text().isEmpty()) {
                box->setText(QStringLiteral("was"));
                box->selectAll();
                EXPECT_TRUE(RefuseFocusLoss(box));
            }
        });
    }
    f.first->setObjectName(QStringLiteral("first"));
    f.second->setObjectName(QStringLiteral("second"));
    f.first->setFocus();
    events.clear();
    f.second->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), f.first);
    EXPECT_EQ(events, QStringList{QStringLiteral("lost first")});
    EXPECT_EQ(f.first->selectedText(), QStringLiteral("was"));
    EXPECT_FALSE(RefusingFocusLoss());
    // Accepted now: the focus moves on.
    events.clear();
    f.second->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), f.second);
    EXPECT_EQ(events, (QStringList{QStringLiteral("lost first"), QStringLiteral("got second")}));
}

TEST_F(Widgets, ADestroyedFormRunsNoFocusHandler)
{
    auto* f = new SampleForm;
    activate(f);
    int lost = 0;
    OnLostFocus(f->first, [&lost] { ++lost; });
    f->first->setFocus();
    delete f;
    EXPECT_EQ(lost, 0);
}

TEST_F(Widgets, OptionArraysSelectOneOrNone)
{
    QWidget host;
    OptionArray options;
    QVector<int> clicks;
    options.onClick = [&](int i) { clicks << i; };
    for (int i = 0; i < 3; ++i)
        options.add(new QRadioButton(QString::number(i), &host));
    EXPECT_EQ(options.selected(), -1);
    options.setValue(1, true);
    options.setValue(2, true);
    EXPECT_EQ(options.selected(), 2);
    EXPECT_FALSE(options.value(1));
    options.clear();
    EXPECT_EQ(options.selected(), -1);
    host.show();
    QTest::mouseClick(options[0], Qt::LeftButton);
    QTest::mouseClick(options[0], Qt::LeftButton); // a click on the selected one keeps it
    EXPECT_EQ(options.selected(), 0);
    EXPECT_EQ(clicks, (QVector<int>{1, 2, 0}));
    // A click whose handler puts the earlier choice back leaves that one alone selected.
    options.onClick = [&](int i) {
        clicks << i;
        if (i == 2)
            options.setValue(0, true);
    };
    clicks.clear();
    QTest::mouseClick(options[2], Qt::LeftButton);
    EXPECT_TRUE(options.value(0));
    EXPECT_FALSE(options.value(1));
    EXPECT_FALSE(options.value(2));
    EXPECT_EQ(clicks, (QVector<int>{2, 0}));
}

TEST_F(Widgets, TimersTickOnlyWhenTheTestSaysSo)
{
    int ticks = 0;
    QObject owner;
    FormTimer t(&owner, 1, [&] { ++ticks; });
    t.setEnabled(true);
    EXPECT_TRUE(t.isEnabled());
    QTest::qWait(20);
    EXPECT_EQ(ticks, 0);
}

TEST_F(Widgets, SelectListItemLeavesExactlyOneRowSelected)
{
    ListView rows;
    for (int i = 1; i <= 4; ++i)
        rows.addRow({QString::number(i)});
    rows.setRowSelected(1, true);
    rows.setRowSelected(3, true);
    SelectListItem(rows, 0); // below 1: nothing changes
    EXPECT_TRUE(rows.isRowSelected(1));
    EXPECT_TRUE(rows.isRowSelected(3));
    SelectListItem(rows, 2);
    EXPECT_FALSE(rows.isRowSelected(1));
    EXPECT_TRUE(rows.isRowSelected(2));
    EXPECT_FALSE(rows.isRowSelected(3));
    EXPECT_EQ(rows.currentItem(), rows.row(2)) << "the keyboard goes on from the selected row";
    SelectListItem(rows, 9); // beyond the last row: none selected
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(rows.isRowSelected(i));
}

TEST_F(Widgets, AnElidedLabelShortensALongTextInTheMiddleAndNeverWidens)
{
    ElidedLabel label;
    const QString path = QStringLiteral("File: C:\\observations\\") + QString(120, u'x') + QStringLiteral("\\12-3-4.eps");
    label.setText(path);
    label.resize(300, label.sizeHint().height());
    label.show();
    EXPECT_LT(label.minimumSizeHint().width(), 300);
    EXPECT_EQ(label.sizeHint().width(), label.fontMetrics().horizontalAdvance(path));
    EXPECT_TRUE(label.isElided());
    EXPECT_EQ(label.wholeText(), path);
    EXPECT_TRUE(label.text().startsWith(QStringLiteral("File: C:")));
    EXPECT_TRUE(label.text().endsWith(QStringLiteral("12-3-4.eps")));
    EXPECT_TRUE(label.text().contains(u'\u2026'));
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), 300);
    EXPECT_EQ(label.toolTip(), path);

    // Room enough again: the whole text, and no tooltip.
    label.resize(label.sizeHint().width(), label.height());
    EXPECT_FALSE(label.isElided());
    EXPECT_EQ(label.text(), path);
    EXPECT_EQ(label.toolTip(), QString());

    // A short text is never shortened, however little room it is given.
    label.setText(QStringLiteral("Observer: AB"));
    EXPECT_EQ(label.minimumSizeHint().width(), label.sizeHint().width());
}

TEST(QtNameFilter, AlsoMatchesLowerCaseNames)
{
    EXPECT_EQ(QtNameFilter(QStringLiteral("EPS files (*.EPS)|*.EPS")), QStringLiteral("EPS files (*.EPS *.eps)"));
    EXPECT_EQ(QtNameFilter(QStringLiteral("TXT files (*.TXT)|*.TXT")), QStringLiteral("TXT files (*.TXT *.txt)"));
}
