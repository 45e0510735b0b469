#pragma once

#include "files/SurFile.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <array>
#include <functional>
#include <optional>

namespace kavro {

// "Matrices": the six check lists and the 25 rating items, during the lesson and when
// editing a saved matrices file. The form's controls are the only holder of the answers.
class frmMatrices : public Form, public SurAnswers {
    Q_OBJECT

public:
    frmMatrices();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Command1_Click(); // "&Return" / "&Save"
    void Command6_Click(); // "E&xit"
    void Timer1_Timer();

    // SurAnswers
    bool isChecked(int list, int index) const override;
    QString otherText() const override;
    int chosenOption(int item) const override;

    qint16 iCallingRoutine = 0; // 0 class activity screen, 1 live question form, 2 main menu
    bool bOK = false;

    CommandButton* Command1 = nullptr;
    CommandButton* Command6 = nullptr;
    QLineEdit* lblOfftask = nullptr;
    CommandButton* cmdOfftaskActive = nullptr;
    FormTimer* Timer1 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    std::array<CheckArray*, 7> Check{};    // Check[1]..Check[6]
    QLineEdit* Text5 = nullptr;
    std::array<OptionArray*, 26> Option{}; // Option[1]..Option[25]

    void Check1_Click(int index);

    // Shows the live question form again after "&Return" in mode 1; set by that form.
    // Empty: the class activity screen is shown instead.
    static std::function<void()> showLiveQuestionForm;

private:
    QWidget* buildChecklists();
    QWidget* buildItems(int first, int last);
    void readFile();
    void applyContent(const SurContent& content);
    bool save(); // false when the file could not be written (the user was told)
    // "Save changes?" before the form goes: false when the form stays, because the
    // observer pressed Escape or the file could not be written.
    bool savedOrLeftUnsaved();
    void returnToLesson();

    qint16 blinkPhase = 0;
    bool replacing = false;               // unloading to make room for the next file
    std::optional<SurContent> preread;    // the next file, already read by "E&xit"
};

} // namespace kavro
