#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace kavro {

// "Start a New Observation": the class identification before a lesson.
class frmInput1 : public Form {
    Q_OBJECT

public:
    frmInput1();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    void Timer1_Timer();
    void Command1_Click(); // "&Start"
    void Command2_Click(); // "&Reset"

    QLineEdit* txtInitials = nullptr;
    QLineEdit* txtSchoolNum = nullptr;
    QLineEdit* txtClassNum = nullptr;
    QLineEdit* txtObservNum = nullptr;
    QLineEdit* txtNumStudents = nullptr;
    CommandButton* Command1 = nullptr;
    CommandButton* Command2 = nullptr;
    QLabel* Label6 = nullptr; // the warning about an existing episode file
    FormTimer* Timer1 = nullptr;

    // Shows the main menu, where the data folder is set; set by the menu at start-up.
    static std::function<void()> showMainMenu;

private:
    void buildControls();
};

} // namespace kavro
