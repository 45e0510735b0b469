#pragma once

#include "platform/Controls.h"
#include "platform/ElidedLabel.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "questions/QuestionEditorCaller.h"
#include "record/Collection.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <functional>

namespace kavro {

class SegmentData;
class Episode;
class ListDragDrop;

// The episode editor: a saved observation (colEpisodes and the header of its file, read
// by the load event from gEpsFileName) reviewed and corrected after the lesson. One
// episode is the current one (oldEpIndex) and one of its segments the current segment
// (oldSgIndex); the coding panel always shows and edits the current segment.
class frmClassEdit : public Form, public QuestionEditorCaller {
    Q_OBJECT

public:
    frmClassEdit();
    ~frmClassEdit() override;

    void Form_Load() override;
    // The close box leaves the editor as "&Quit" does.
    void Form_Unload(bool& cancel) override;
    void Form_KeyPress(int& keyAscii) override;

    // 1-based index in colEpisodes of the current episode; -1 makes the next GetEpisode
    // show its episode again. Read by the question editor and the report windows.
    qint16 oldEpIndex = -1;

    // Display. GetEpisode and GetSegment do nothing for the index already current.
    void GetEpisode(qint16 newIndex);
    void GetSegment(qint16 ep, qint16 sg);
    void FillEpisodeList();
    void FillSegmentList(qint16 ep);
    void SelectEpisodeRow(qint16 idx);
    void SelectSegmentRow(qint16 idx);
    // What depends on the current episode's questions, for windows that changed them.
    void UpdateCmdButtonStatus();
    // Every label that shows figures of the current episode or of the observation:
    // headline (activity, questions, review mark), duration, segment count, dialogic
    // spells, the two report buttons and the episode count. Whoever changes the episode
    // or segment lists calls it.
    void RefreshEpisodeLabels();
    void ShowEpisodeDuration(qint32 seconds);
    void EnableStatsButton(bool b);
    // The 1-based numbers of the selected rows, ascending.
    CollectionRef<qint16> GetSelectedItems(const ListView& items) const;
    static float CalcDuration(const Collection<std::shared_ptr<SegmentData>>& col);
    qint16 currentSegment() const { return oldSgIndex; }

    // Commands.
    void Command1_Click(); // "&Edit Q/A"
    void Command7_Click(); // "Proo&f"
    void Command4_Click(); // "&Save"
    void Command5_Click(); // "&Timer"
    void cmdQuit_Click();  // "&Quit"
    // "Edit Another File?" Yes: the main menu's "&Edit Eps Files", run with the menu loaded
    // but not shown at the editor's place, sets gEpsFileName and gEpsFileTitle (empty when
    // no file was chosen). Set by the main menu at start-up.
    static std::function<void(const QPoint& place)> chooseAnotherFile;
    // Report windows and restructuring.
    void Command2_Click(); // "&Time Summary Screen"
    void Command3_Click(); // "&Calculate Statistics"
    void Command6_Click(); // "Q &Plot"
    void cmdSplitSg_Click(); // "Sp&lit Sg."
    void cmdMergeSg_Click(); // "&Merge Sg."
    void cmdSplitEp_Click(); // "Sp&lit Ep."
    void cmdMergeEp_Click(); // "&Merge Ep."
    // Drops of the selected segments on a row of either list (0: no row under the
    // pointer): into another episode, or to another place in the current one.
    void listViewEp_DragDrop(int row);
    void listViewSg_DragDrop(int row);
    ListDragDrop* segmentDrag() const { return m_drag; }
    // 200 ms: enables the restructuring buttons by the selection.
    void Timer1_Timer();

    // Coding panel handlers.
    void cmbActivityCoding_Click();
    void cmboSubCat_Click();
    void cmbSrc_Click();
    void cmbCog_Click();
    void cmbSeatOrg_Click();
    void optGrp_Click(int index);
    void optOrg_Click(int index);
    void optPrep_Click(int index);

    // The question editor's caller 2.
    qint16 questionEditorEpisode() const override { return oldEpIndex; }
    void questionEditorReturned() override;
    void refreshEpisodeDescription() override;
    void openFieldNotes() override;

    bool bFormLoaded = false;

    // Controls, named as on the screen.
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;  // episode duration
    QLabel* Label2 = nullptr;  // segment count
    QLabel* Label3 = nullptr;  // "Segment(s) in Episode :"
    QLabel* Label4 = nullptr;  // "Activity Coding :"
    QLabel* Label5 = nullptr;  // "About :"
    QLabel* Label6 = nullptr;  // "Episode Description:"
    ElidedLabel* Label7 = nullptr; // observer
    ElidedLabel* Label8 = nullptr; // file
    QLabel* Label9 = nullptr;  // "List of Episodes :"
    QLabel* Label10 = nullptr; // headline
    ElidedLabel* Label11 = nullptr; // date
    ElidedLabel* Label12 = nullptr; // number of episodes
    QLabel* Label13 = nullptr; // "Duration of segment n:"
    QLabel* Label14 = nullptr; // " second(s)"
    QLabel* Label15 = nullptr; // "Organization:"
    QLabel* Label16 = nullptr; // "Cognitive level:"
    QLabel* Label17 = nullptr; // "Source:"
    QLabel* lblDSpells = nullptr;
    QLabel* lblSubCats = nullptr;
    ListView* listViewEp = nullptr;
    ListView* listViewSg = nullptr;
    QTextEdit* txtEpisodeName = nullptr;
    QTextEdit* txtAboutData = nullptr;
    QLineEdit* Text1 = nullptr;
    QComboBox* cmbActivityCoding = nullptr;
    QComboBox* cmboSubCat = nullptr;
    QGroupBox* frSeat = nullptr;
    QComboBox* cmbSrc = nullptr;
    QComboBox* cmbCog = nullptr;
    QComboBox* cmbSeatOrg = nullptr;
    QGroupBox* frGrpSolo = nullptr;
    QGroupBox* frOrg = nullptr;
    QGroupBox* frPrep = nullptr;
    OptionArray* optGrp = nullptr;
    OptionArray* optOrg = nullptr;
    OptionArray* optPrep = nullptr;

    CommandButton* Command1 = nullptr;
    CommandButton* Command7 = nullptr;
    CommandButton* cmdSplitEp = nullptr;
    CommandButton* cmdMergeEp = nullptr;
    CommandButton* Command3 = nullptr;
    CommandButton* Command5 = nullptr;
    CommandButton* Command6 = nullptr;
    CommandButton* Command4 = nullptr;
    CommandButton* cmdSplitSg = nullptr;
    CommandButton* cmdMergeSg = nullptr;
    CommandButton* Command2 = nullptr;
    CommandButton* cmdQuit = nullptr;
    FormTimer* Timer1 = nullptr;

private:
    void buildControls();
    void connectHandlers();
    bool readFile();
    // The current segment, nullptr when the current episode has none.
    SegmentData* segment() const;
    Episode* episode() const;
    void showPanelFor(qint16 activity);
    void showDuration(float seconds);
    void Text1_Change();
    void Text1_LostFocus();
    void txtEpisodeName_Change();
    void txtAboutData_Change();
    // false: the file could not be written (the user has been told).
    bool SaveEditedEps();
    void leaveForAnotherFile();
    void setUpDragDrop();
    // The current episode or segment becomes the list's highlighted row.
    void followHighlightedRow(ListView* list);

    qint16 oldSgIndex = 1;
    // While the program fills the panel, the handlers write nothing back.
    bool m_filling = false;
    // While the program fills or selects rows, the lists' changes show nothing by
    // themselves: the program shows what it means to.
    bool m_listing = false;
    QString m_durationText; // the duration text Text1 was last shown with
    float m_durationShown = 0; // and the length it showed
    bool m_reloading = false;
    ListDragDrop* m_drag = nullptr;
    QWidget* m_codingArea = nullptr; // the controls below "Activity Coding :"
};

} // namespace kavro
