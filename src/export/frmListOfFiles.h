#pragma once

#include "platform/Form.h"

#include <QListWidget>

namespace kavro {

// The EPSDATA export as the main menu hands over to it: loading the form exports the
// observations of the chosen list file (gListFileName) into the data folder, tells how it
// went and ends the program. The form is never seen.
class frmListOfFiles : public Form {
    Q_OBJECT

public:
    frmListOfFiles();

    void Form_Load() override;

    QListWidget* lstFiles = nullptr;

private:
    void ExportEpsData();
};

} // namespace kavro
