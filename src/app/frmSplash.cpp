#include "frmSplash.h"

#include "Main.h"

#include "editor/frmClassEdit.h"
#include "export/frmListOfFiles.h"
#include "export/frmListOfFilesSUR.h"
#include "files/FileChoice.h"
#include "files/OptionsFile.h"
#include "files/Version.h"
#include "lesson/dlgFieldNote.h"
#include "lesson/frmInput1.h"
#include "lesson/frmMatrices.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/FileError.h"
#include "platform/NumberFormat.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "record/SharedState.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <optional>

namespace kavro {

const QString kEpsDataFolder = QStringLiteral("n:\\disc\\tellmar\\eps");
const QString kSurDataFolder = QStringLiteral("n:\\disc\\tellmar\\sur");

namespace {

CommandButton* button(const QString& caption, QWidget* parent, const char* name)
{
    auto* b = new CommandButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(44);
    b->setMinimumWidth(118);
    return b;
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

frmSplash::frmSplash()
{
    buildControls();
}

void frmSplash::buildControls()
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(kProgramName);

    lblProductName = label(this, "lblProductName");
    QFont productFont = lblProductName->font();
    productFont.setPointSize(26);
    productFont.setBold(true);
    lblProductName->setFont(productFont);

    lblDate = label(this, "lblDate");
    lblTime = label(this, "lblTime");
    QFont clockFont = lblDate->font();
    clockFont.setPointSize(12);
    lblDate->setFont(clockFont);
    lblTime->setFont(clockFont);
    lblDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Creation order is the tab order: the row from left to right, then "FIELDNOTES".
    cmdStart = button(QStringLiteral("&New Observation"), this, "cmdStart");
    Command1 = button(QStringLiteral("&Edit Eps Files"), this, "Command1");
    Command3 = button(QStringLiteral("&Matrices"), this, "Command3");
    Command4 = button(QStringLiteral("EPSDATA"), this, "Command4");
    Command5 = button(QStringLiteral("SURDATA"), this, "Command5");
    Command6 = button(QStringLiteral("Path"), this, "Command6");
    Command2 = button(QStringLiteral("&Cancel"), this, "Command2");
    Command7 = button(QStringLiteral("FIELDNOTES"), this, "Command7");

    auto* heading = new QHBoxLayout;
    heading->addWidget(lblProductName, 1, Qt::AlignLeft | Qt::AlignVCenter);
    auto* clock = new QVBoxLayout;
    clock->addWidget(lblDate);
    clock->addWidget(lblTime);
    heading->addLayout(clock);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QGridLayout;
    buttons->setHorizontalSpacing(8);
    buttons->setVerticalSpacing(8);
    buttons->addWidget(Command7, 0, 0);
    CommandButton* const row[] = {cmdStart, Command1, Command3, Command4, Command5, Command6, Command2};
    for (int column = 0; column < 7; ++column)
        buttons->addWidget(row[column], 1, column);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 18);
    layout->setSpacing(12);
    layout->addLayout(heading);
    layout->addWidget(rule);
    layout->addLayout(buttons);

    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });

    Timer1 = new FormTimer(this, 1000, [this] { Timer1_Timer(); });
    Timer1->setObjectName(QStringLiteral("Timer1"));
}

void frmSplash::Form_Load()
{
    lblProductName->setText(QStringLiteral("Kavro ") + VersionText());
    lblDate->setText(FormatDate(Today(), QStringLiteral("mm-dd-yy")));
    lblTime->setText(FormatTime(TimeOfDay(), QStringLiteral("hh:mm:ss")));
    gInitStartTime = lblTime->text();
    Timer1->setEnabled(true);
}

void frmSplash::Timer1_Timer()
{
    lblTime->setText(FormatTime(TimeOfDay(), QStringLiteral("hh:mm:ss")));
}

void frmSplash::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Command2_Click();
}

void frmSplash::chooseFile(const QString& filter, QString& fullPath, QString& fileTitle, const QString& initialFolder)
{
    const FileDialogResult result = ChooseFile(filter, initialFolder);
    fullPath = result.fullPath;
    fileTitle = result.fileTitle;
}

void InstallMainMenu()
{
    frmInput1::showMainMenu = [] { Forms::get<frmSplash>().Show(); };
    frmClassEdit::chooseAnotherFile = [](const QPoint& place) {
        frmSplash& menu = Forms::get<frmSplash>();
        menu.move(place);
        menu.Command1_Click();
        Forms::unload<frmSplash>();
    };
}

void frmSplash::cmdStart_Click()
{
    Forms::get<frmInput1>().Show();
    unload();
}

void frmSplash::Command1_Click()
{
    chooseFile(QStringLiteral("EPS files (*.EPS)|*.EPS"), gEpsFileName, gEpsFileTitle);
    if (gEpsFileTitle.isEmpty())
        return;
    // The editor reads the file as it loads; when it is already open (choosing its next
    // file) this only brings it forward.
    frmClassEdit& editor = Forms::get<frmClassEdit>();
    if (ProgramEnded())
        return;
    editor.Show();
    unload();
}

void frmSplash::Command2_Click()
{
    EndProgram();
}

void frmSplash::Command3_Click()
{
    chooseFile(QStringLiteral("SUR files (*.SUR)|*.SUR"), gSurFileName, gSurFileTitle);
    if (gSurFileTitle.isEmpty())
        return;
    frmMatrices& matrices = Forms::get<frmMatrices>([](frmMatrices& f) { f.iCallingRoutine = 2; });
    if (matrices.bOK) {
        matrices.Show();
        unload();
    } else {
        // The matrices form has already said why it cannot use the file.
        matrices.unload();
        RestoreDataFolder();
    }
}

void frmSplash::exportList(const QString& exportFolder)
{
    // The export folder is only a first offer: where it is not there the observer starts
    // from the data folder, and a cancel leaves that as it was.
    chooseFile(QStringLiteral("TXT files (*.TXT)|*.TXT"), gListFileName, gListFileTitle,
               QFileInfo(exportFolder).isDir() ? exportFolder : gDataPath);
}

void frmSplash::Command4_Click()
{
    exportList(kEpsDataFolder);
    if (gListFileTitle.isEmpty())
        return;
    // Loading the list form runs the export, tells how it went and ends the program.
    Forms::get<frmListOfFiles>();
}

void frmSplash::Command5_Click()
{
    exportList(kSurDataFolder);
    if (gListFileTitle.isEmpty())
        return;
    // Loading the list form runs the export, tells how it went and ends the program.
    Forms::get<frmListOfFilesSUR>();
}

namespace {

// "options" is Windows-1252 text: a name it cannot hold would come back as another folder.
bool fitsOptions(const QString& folder)
{
    return DecodeCp1252(EncodeCp1252(folder)) == folder;
}

// The answer to "Path" as a folder that exists, made when the observer wants it; nothing
// when it is refused or not made (the observer was told).
std::optional<QString> existingFolder(const QString& answer)
{
    // Kept as a whole path: a relative one would rest on where the program is.
    const QString folder = DataFolderNamed(answer);
    const QFileInfo info(folder);
    if (info.isDir())
        return folder;
    if (info.exists()) {
        MsgBox(folder + QStringLiteral("\nis a file, not a folder. The data folder stays ") + gDataPath + u'.');
        return std::nullopt;
    }
    if (MsgBox(QStringLiteral("The folder ") + folder + QStringLiteral(" does not exist.\nCreate it?"),
               MsgButtons::YesNo, MsgAnswer::Yes, EscapeGives{MsgAnswer::No}) == MsgAnswer::No)
        return std::nullopt;
    try {
        CreateFolderLevels(folder);
    } catch (const FileError& e) {
        MsgBox(QStringLiteral("The folder could not be created.\n") + e.message() +
               QStringLiteral("\nThe data folder stays ") + gDataPath + u'.');
        return std::nullopt;
    }
    return folder;
}

} // namespace

void frmSplash::Command6_Click()
{
    const QString current = OptionsDataFolder().value_or(gDataPath);
    // Blanks around a pasted path are not part of it; blanks alone are no answer.
    const QString answer =
        InputBox(QStringLiteral("Enter a new path"), QStringLiteral("Default path"), current).trimmed();
    if (answer.isEmpty())
        return;
    const std::optional<QString> folder = existingFolder(answer);
    if (!folder)
        return;
    gDataPath = *folder;
    if (!fitsOptions(*folder)) {
        MsgBox(QStringLiteral("The data folder is ") + *folder +
               QStringLiteral(" until the program ends, but it cannot be kept for the next start: \"options\" "
                              "cannot hold some characters of its name."));
        return;
    }
    try {
        WriteOptionsFile(OptionsFilePath(), *folder);
    } catch (const FileError& e) {
        MsgBox(QStringLiteral("The data folder could not be kept for the next start.\n") + e.message());
    }
}

void frmSplash::Command7_Click()
{
    dlgFieldNote::OpenNotesFile();
}

} // namespace kavro
