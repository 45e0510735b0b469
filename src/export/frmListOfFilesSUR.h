#pragma once

#include "platform/Form.h"

#include <QListWidget>

namespace kavro {

// The SURDATA export as the main menu hands over to it, like frmListOfFiles for the
// matrices files.
class frmListOfFilesSUR : public Form {
    Q_OBJECT

public:
    frmListOfFilesSUR();

    void Form_Load() override;

    QListWidget* lstFiles = nullptr;

private:
    void ExportSurData();
};

} // namespace kavro
