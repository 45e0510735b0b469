#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Prompt.h"

#include <QLabel>

namespace kavro {

// The folders in which "EPSDATA" and "SURDATA" start their file dialogs.
extern const QString kEpsDataFolder; // "n:\disc\tellmar\eps"
extern const QString kSurDataFolder; // "n:\disc\tellmar\sur"

// The main menu.
class frmSplash : public Form {
    Q_OBJECT

public:
    frmSplash();

    void Form_Load() override;
    void Timer1_Timer();

    void cmdStart_Click(); // "&New Observation"
    // "&Edit Eps Files"; also the episode editor's "Edit Another File?", which calls
    // RestoreDataFolder when it then cannot read the file chosen.
    void Command1_Click();
    void Command2_Click(); // "&Cancel"
    void Command3_Click(); // "&Matrices"
    void Command4_Click(); // "EPSDATA"
    void Command5_Click(); // "SURDATA"
    void Command6_Click(); // "Path"
    void Command7_Click(); // "FIELDNOTES"

    CommandButton* cmdStart = nullptr;
    CommandButton* Command1 = nullptr;
    CommandButton* Command2 = nullptr;
    CommandButton* Command3 = nullptr;
    CommandButton* Command4 = nullptr;
    CommandButton* Command5 = nullptr;
    CommandButton* Command6 = nullptr;
    CommandButton* Command7 = nullptr;
    QLabel* lblProductName = nullptr; // "Kavro 4.11"
    QLabel* lblDate = nullptr;        // "mm-dd-yy"
    QLabel* lblTime = nullptr;        // "hh:mm:ss"
    FormTimer* Timer1 = nullptr;

protected:
    // The menu's close box ends the program like "&Cancel".
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    // ChooseFile (files/FileChoice.h), with the full path and the bare file name (both
    // empty when cancelled) into the menu's shared results.
    static void chooseFile(const QString& filter, QString& fullPath, QString& fileTitle,
                           const QString& initialFolder = QString());
    void exportList(const QString& exportFolder);
};

// Lets the windows that go back to the main menu's commands reach them: the class
// identification shows the menu, the episode editor chooses its next file with it.
void InstallMainMenu();

} // namespace kavro
