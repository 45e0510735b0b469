#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QLabel>
#include <QLineEdit>

namespace kavro {

// "Offtask": one estimate of the number of students off task, opened modally.
class frmOfftask : public Form {
    Q_OBJECT

public:
    frmOfftask();
    ~frmOfftask() override;

    void Form_Load() override;
    void Command1_Click(); // "&OK"
    void Command2_Click(); // "&Skip"

    QLineEdit* Text1 = nullptr; // students off task
    QLineEdit* Text3 = nullptr; // corrected number of students
    CommandButton* Command1 = nullptr;
    CommandButton* Command2 = nullptr;

    QLabel* Label1 = nullptr; // "Enter:"
    QLabel* Label2 = nullptr; // caption of Text1
    QLabel* Label3 = nullptr; // caption of Text3

private:
    struct Box;
    void gotFocus(Box& box, Qt::FocusReason reason);
    void lostFocus(Box& box, Qt::FocusReason reason);
    void Text1_KeyDown(int& keyCode);
    void Text3_KeyDown(int& keyCode);

    struct Private;
    Private* d;
};

} // namespace kavro
