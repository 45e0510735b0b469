/*
 * Takes the identification of an observation, opens its audit log and hands over to the class
 * activity screen. buildControls wires up the keyboard movement between the boxes and a timer that
 * keeps Start enabled only while identificationComplete accepts the entries. Command1_Click
 * repeats that check, normalizes the three numbers and builds the log's path from them. The log
 * has to be open before the first entry is made and the class activity screen is created. If a
 * file error occurs, the form keeps its entries for another try.
 */
#include "frmInput1.h"

#include "files/AuditLog.h"
#include "files/ObservationFiles.h"
#include "frmClassAct.h"
#include "platform/NumericText.h"
#include "platform/Prompt.h"
#include "record/SharedState.h"

#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kavro {

namespace {

// Setting the cursor after the focus also drops any selection, so typing goes on behind the
// existing text instead of replacing it.
void focusAtEnd(QLineEdit* box)
{
    box->setFocus();
    box->setCursorPosition(int(box->text().size()));
}

void reportAuditLogError(const FileError& e)
{
    MsgBox(QStringLiteral("The audit log could not be written.\n%1\n\nThe lesson goes on; the episode file is written at "
                          "the end of class.")
               .arg(e.message()),
           MsgButtons::OK);
}

} // namespace

frmInput1::frmInput1()
{
    setObjectName(QStringLiteral("frmInput1"));
    buildControls();
}

void frmInput1::buildControls()
{
    setWindowTitle(QStringLiteral("Start a New Observation"));
    // Wide enough for the whole caption in a window manager's title bar, beside its buttons.
    setMinimumWidth(320);
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    // Both widgets become children of the form, which deletes them; the returned pointers are not
    // to be deleted by hand.
    auto addRow = [this, grid](int row, const QString& caption, const char* name) {
        auto* label = new QLabel(caption, this);
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        return box;
    };
    txtInitials = addRow(0, QStringLiteral("Initials:"), "txtInitials");
    txtSchoolNum = addRow(1, QStringLiteral("School #:"), "txtSchoolNum");
    txtClassNum = addRow(2, QStringLiteral("Class #:"), "txtClassNum");
    txtObservNum = addRow(3, QStringLiteral("Observation #:"), "txtObservNum");
    txtNumStudents = addRow(4, QStringLiteral("# of students:"), "txtNumStudents");

    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont bold = Label6->font();
    bold.setBold(true);
    Label6->setFont(bold);
    root->addWidget(Label6);

    auto* buttons = new QHBoxLayout;
    Command1 = new CommandButton(QStringLiteral("&Start"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new CommandButton(QStringLiteral("&Reset"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    root->addLayout(buttons);

    // Each call puts the second widget directly after the first, so the calls must follow the
    // chain from top to bottom.
    setTabOrder(txtInitials, txtSchoolNum);
    setTabOrder(txtSchoolNum, txtClassNum);
    setTabOrder(txtClassNum, txtObservNum);
    setTabOrder(txtObservNum, txtNumStudents);
    setTabOrder(txtNumStudents, Command1);
    setTabOrder(Command1, Command2);

    // Polls every 100 ms rather than following each text change. Form_Load switches it on and a
    // successful Start switches it off.
    Timer1 = new FormTimer(this, 100, [this] { Timer1_Timer(); });

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // Enter or Down to the next box, Up to the previous one; Enter itself is swallowed.
    struct Step {
        QLineEdit* box;
        QLineEdit* next;
        QLineEdit* previous;
    };
    // Up from the initials wraps round to the number of students. That last box is not in the
    // table because leaving it also looks for an existing episode file.
    const Step steps[] = {
        {txtInitials, txtSchoolNum, txtNumStudents},
        {txtSchoolNum, txtClassNum, txtInitials},
        {txtClassNum, txtObservNum, txtSchoolNum},
        {txtObservNum, txtNumStudents, txtClassNum},
    };
    for (const Step& step : steps) {
        // The step is captured by value, since the handler outlives this local table.
        OnKeyDown(step.box, [step](int& code, Qt::KeyboardModifiers) {
            if (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Down) {
                focusAtEnd(step.next);
                code = 0;
            } else if (code == Qt::Key_Up) {
                focusAtEnd(step.previous);
                code = 0;
            }
        });
    }
    OnKeyDown(txtNumStudents, [this](int& code, Qt::KeyboardModifiers) {
        if (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Down) {
            // Before the observer starts, a word on an episode file of the same name.
            for (QLineEdit* box : {txtSchoolNum, txtClassNum, txtObservNum}) {
                // Text that is not a number stays as typed. Numbers are rewritten just as
                // Command1_Click does it, so the name looked up here matches the one the
                // observation will use.
                if (const auto normalized = NormalizedNumber(box->text()))
                    box->setText(*normalized);
            }
            const QString name = ObservationBaseName(txtSchoolNum->text(), txtClassNum->text(), txtObservNum->text())
                + KindExtension(FileKind::Eps);
            const QString path =
                ObservationPath(FileKind::Eps, txtSchoolNum->text(), txtClassNum->text(), txtObservNum->text());
            // This only warns and does not hold Start back; when no such file exists, the empty
            // text removes an earlier warning.
            Label6->setText(QFileInfo::exists(path) ? QStringLiteral("WARNING: ") + name + QStringLiteral(" already exits!")
                                                    : QString());
            // A disabled button cannot take the focus, so an incomplete identification leads back
            // to the first box.
            if (Command1->isEnabled())
                Command1->setFocus();
            else
                focusAtEnd(txtInitials);
            code = 0;
        } else if (code == Qt::Key_Up) {
            focusAtEnd(txtObservNum);
            code = 0;
        }
    });
    OnKeyDown(Command2, [this](int& code, Qt::KeyboardModifiers) {
        if (code == Qt::Key_Down) {
            focusAtEnd(txtInitials);
            code = 0;
        } else if (code == Qt::Key_Up) {
            // Kept from the button, which would hand the focus to "&Start".
            code = 0;
        }
    });
    for (QWidget* w : {static_cast<QWidget*>(txtInitials), static_cast<QWidget*>(txtSchoolNum),
                       static_cast<QWidget*>(txtClassNum), static_cast<QWidget*>(txtObservNum),
                       static_cast<QWidget*>(txtNumStudents), static_cast<QWidget*>(Command2)}) {
        // 13 is the carriage return that Enter produces as a character; 0 discards it. Start is
        // not in this list.
        OnKeyPress(w, [](int& ascii) {
            if (ascii == 13)
                ascii = 0;
        });
    }
    for (QLineEdit* box : {txtSchoolNum, txtClassNum, txtObservNum, txtNumStudents}) {
        // An empty box may be left, and switching to another window neither clears nor holds
        // anything. Other text that does not parse, such as "abc", is erased and the focus stays
        // in the box.
        OnLostFocus(box, [box](Qt::FocusReason reason) {
            if (!IsWindowChange(reason) && !box->text().isEmpty() && !ParseInt16(box->text())) {
                box->clear();
                RefuseFocusLoss(box);
            }
        });
    }
}

void frmInput1::Form_Load()
{
    Command1->setEnabled(false);
    Timer1->setEnabled(true);
    txtInitials->setFocus();
}

// Closing this form ends the whole program, so the ways to other screens use Hide instead.
void frmInput1::Form_Unload(bool& cancel)
{
    cancel = false;
    EndProgram();
}

namespace {

// The initials are not checked. School, class and observation need only parse, while the number of
// students must also be at least 1: a 0 may stay in its box, but Start remains disabled.
bool identificationComplete(const frmInput1& f)
{
    for (QLineEdit* box : {f.txtSchoolNum, f.txtClassNum, f.txtObservNum}) {
        if (!ParseInt16(box->text()))
            return false;
    }
    const auto students = ParseInt16(f.txtNumStudents->text());
    return students && *students >= 1;
}

} // namespace

// Empty until set from outside; Command1_Click tests it first, because calling an empty
// std::function throws.
std::function<void()> frmInput1::showMainMenu;

void frmInput1::Timer1_Timer()
{
    Command1->setEnabled(identificationComplete(*this));
}

void frmInput1::Command1_Click()
{
    // The timer may not have seen the last keystroke yet.
    if (!identificationComplete(*this))
        return;
    // The dereference relies on the check above: NormalizedNumber must give a value for each text
    // that ParseInt16 accepts.
    for (QLineEdit* box : {txtSchoolNum, txtClassNum, txtObservNum})
        box->setText(*NormalizedNumber(box->text()));
    const QString school = txtSchoolNum->text();
    const QString classNum = txtClassNum->text();
    const QString observation = txtObservNum->text();
    const QString logName = ObservationBaseName(school, classNum, observation) + KindExtension(FileKind::Bak);
    try {
        // The folders must exist before the log can be created in them, and the error handler is
        // in place before the log opens.
        CreateObservationFolders(FileKind::Bak, school, classNum);
        SetAuditLogErrorHandler(reportAuditLogError);
        OpenAuditLog(ObservationPath(FileKind::Bak, school, classNum, observation), LineStream::Mode::Truncate);
    } catch (const FileError& e) {
        // The data folder is the usual cause, and only the main menu can change it; the
        // identification stays typed in for the next "&New Observation".
        if (MsgBox(QStringLiteral("The observation cannot start: its audit log cannot be created.\n%1\n\n"
                                  "The data folder is set with \"Path\" in the main menu. Go back to the main menu?")
                       .arg(e.message()),
                   MsgButtons::YesNo, MsgAnswer::Yes, EscapeGives{MsgAnswer::No})
            == MsgAnswer::Yes) {
            if (showMainMenu) {
                showMainMenu();
                Hide();
            }
        }
        // Timer1 is still running here, so Start keeps following the boxes for the next attempt.
        return;
    }
    BakLogOn(logName, txtInitials->text(), txtNumStudents->text());
    // The global is set before Show, so code running while the screen opens can already reach it.
    // As a QPointer it becomes null once the screen is deleted.
    gClassAct = Forms::create<frmClassAct>();
    gClassAct->Show();
    Hide();
    Timer1->setEnabled(false);
}

// Start is not touched here; the next timer tick finds the boxes empty and disables it.
void frmInput1::Command2_Click()
{
    for (QLineEdit* box : {txtInitials, txtSchoolNum, txtClassNum, txtObservNum, txtNumStudents})
        box->clear();
    txtInitials->setFocus();
}

} // namespace kavro
