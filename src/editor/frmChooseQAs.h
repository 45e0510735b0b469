#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"
#include "record/Episode.h"

#include <QLabel>
#include <QListWidget>

namespace kavro {

// "Divide questions between two episodes": which questions of an episode being split go
// to its second part.
class frmChooseQAs : public Form {
    Q_OBJECT

public:
    frmChooseQAs();

    void Form_Load() override;
    void Command1_Click(); // "--->"
    void Command2_Click(); // "<---"
    void OKButton_Click();
    void CancelButton_Click();

    // The number before the first "." of a row.
    static qint16 ListboxItemIndex(const QString& s);
    // The question numbers of the second list, top to bottom (in number order).
    QList<int> secondEpisodeQuestions() const;

    // Set by the opener before the load: the episode whose questions are divided.
    EpisodeRef episode;
    bool bOK = false;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstEp1st = nullptr;
    QListWidget* lstEp2nd = nullptr;
    CommandButton* Command1 = nullptr;
    CommandButton* Command2 = nullptr;
    CommandButton* OKButton = nullptr;
    CommandButton* CancelButton = nullptr;

private:
    static void moveSelected(QListWidget* from, QListWidget* to);
};

} // namespace kavro
