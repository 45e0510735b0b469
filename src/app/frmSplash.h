#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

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
    void Command1_Click(); // "&Edit Eps Files"; also the episode editor's "Edit Another File?"
    void Command2_Click(); // "&Cancel"
    void Command3_Click(); // "&Matrices"; also the matrices form's "Edit Another File?"
    void Command4_Click(); // "EPSDATA"
    void Command5_Click(); // "SURDATA"
    void Command6_Click(); // "Path"
    void Command7_Click(); // "FIELDNOTES"; also the question editor's "Fieldnotes"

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
    // The menu's file dialog; afterwards the data folder is the folder the dialog ended in.
    // Gives the full path and the bare file name, both empty when cancelled.
    void chooseFile(const QString& filter, QString& fullPath, QString& fileTitle);
};

} // namespace kavro
