/*
 * Builds and runs the window in which an episode file is read, its episodes and segments are
 * recoded, and the result is written back. Form_Load reads the file into the shared colEpisodes;
 * oldEpIndex and oldSgIndex, both counted from 1, then say which records the controls show, and
 * episode() and segment() turn them into objects. A highlighted row goes through
 * followHighlightedRow to GetEpisode or GetSegment, which fill the controls, while the controls'
 * handlers store each edit in the current record at once. Two flags keep these directions apart:
 * m_listing while code changes rows, m_filling while code fills boxes. Edits reach the disk
 * through SaveEditedEps.
 */
#include "frmClassEdit.h"

#include "record/Restructure.h"

#include "EditorReportOpener.h"
#include "dlgTimer.h"

#include "files/EpsFile.h"
#include "files/EpsFileReader.h"
#include "files/Version.h"
#include "lesson/dlgFieldNote.h"
#include "platform/FileError.h"
#include "platform/NumericText.h"
#include "platform/Prompt.h"
#include "platform/Rounding.h"
#include "record/ActivityTable.h"
#include "record/Completeness.h"
#include "record/SharedState.h"
#include "reports/frmQuestionPlot.h"
#include "reports/frmQuestionStats.h"
#include "reports/frmTimeSummary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <functional>

namespace kavro {

namespace {

// Two places rely on this one test and must agree: showPanelFor shows the about box for these
// activities, and cmbActivityCoding_Click wipes the text when the new activity is not among them.
bool KeepsAboutText(qint16 activity)
{
    return activity == 4 || activity == 6 || activity == 12;
}

// These three activities share the source, cognitive level and organization boxes and a
// subcategory list of two entries. Activity 17 has a subcategory list too, but none of those
// boxes, so callers test for it separately.
bool IsWriting(qint16 activity)
{
    return activity >= 14 && activity <= 16;
}

// Guards each lookup in gActName by a segment's activity, whose entries are used from 1 to
// kActivityCount. A segment may hold a number outside that range; it is then listed without a
// name.
bool IsActivity(qint16 activity)
{
    return activity >= 1 && activity <= kActivityCount;
}

// Rounds halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A value that ToInt32 cannot
// convert is shown as 0.
qint32 WholeSeconds(float seconds)
{
    return ToInt32(RoundHalfEven(seconds)).value_or(0);
}

// This is text in the edit line, not an entry of any list, so a box that shows it still has the
// current index -1.
const QString kNoCoding = QStringLiteral("no coding");

CommandButton* button(const QString& caption, QWidget* parent, const char* name)
{
    auto* b = new CommandButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(34);
    return b;
}

QLabel* label(const QString& text, QWidget* parent, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A drop-down box that also takes typing, where only a choice from the list (the popup,
// the arrow keys, the wheel) counts. A box left with a typed text, by the focus or by
// Enter, would otherwise select the entry that the text reads as and report it as chosen.
class TypingComboBox final : public QComboBox {
public:
    explicit TypingComboBox(QWidget* parent)
        : QComboBox(parent)
    {
        // Must come before setCompleter: the box has no line edit until it is editable, and
        // becoming editable gives it a completer of its own, which the null below takes away
        // again.
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        // A completion would show an entry that typing does not choose.
        setCompleter(nullptr);
    }
    bool typedTextSettling() const { return m_typedTextSettling; }

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        // The base class sends its activated signal from inside this call, so the flag has to be
        // up for the whole call; the rollback lowers it on return.
        const QScopedValueRollback<bool> typed(m_typedTextSettling, true);
        QComboBox::focusOutEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // The arrow keys leave the flag down, so moving through the list with them counts as a
        // choice. The "or" with the old value keeps a key handled while the flag is already up
        // from lowering it.
        const QScopedValueRollback<bool> typed(m_typedTextSettling, m_typedTextSettling || enter);
        QComboBox::keyPressEvent(event);
    }

private:
    // True only while the base class handles a focus loss or the Enter key. OnChoice reads it from
    // within the signal sent during that time.
    bool m_typedTextSettling = false;
};

QComboBox* combo(QWidget* parent, const char* name, bool typing)
{
    // OnChoice tells the two kinds apart by their class, so a box that takes typing has to be made
    // here as a TypingComboBox, not as a plain box made editable later.
    QComboBox* c = typing ? new TypingComboBox(parent) : new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Runs `handler` for each choice from the box's list, never for a typed text.
void OnChoice(QComboBox* box, QObject* context, std::function<void()> handler)
{
    // The activated signal comes from the user's actions and not from setCurrentIndex, so filling
    // a box from code never runs its handler. It also comes when the entry already shown is picked
    // again. A plain box fails the cast below, and its every signal counts as a choice.
    QObject::connect(box, &QComboBox::activated, context, [box, handler = std::move(handler)] {
        const auto* typing = dynamic_cast<const TypingComboBox*>(box);
        if (!typing || !typing->typedTextSettling())
            handler();
    });
}

ListView* listView(QWidget* parent, const char* name)
{
    auto* list = new ListView(parent);
    list->setObjectName(QLatin1String(name));
    list->setColumnCount(1);
    list->setHeaderHidden(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selection stays visible while the other list or the panel has the focus: the
    // restructuring commands act on it.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    list->setPalette(palette);
    return list;
}

// A frame with an option pair, as on the live screen.
QGroupBox* optionPair(const QString& caption, const char* name, const char* first, const char* second,
                      OptionArray*& options, QWidget* parent)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QLatin1String(name));
    // Handed back through the reference parameter, while the frame is the return value; the caller
    // needs both, the frame to show or hide the pair and the array to read and set it.
    options = new OptionArray(frame);
    auto* row = new QHBoxLayout(frame);
    // The order of adding is the code stored in the segment: for optGrp, G is 0 and S is 1.
    // Swapping the two texts in a call would change the meaning of the codes in existing files.
    for (const char* text : {first, second}) {
        auto* option = options->add(new QRadioButton(QLatin1String(text), frame));
        option->setObjectName(QLatin1String(name) + QLatin1String("_") + QLatin1String(text));
        row->addWidget(option);
    }
    return frame;
}

void selectIndex(QComboBox* box, int index, bool noCodingText)
{
    // Any index outside the list becomes -1: with four entries, 0 to 3 select and 4 or -1 do not.
    // The text is set after this, since changing the index also rewrites the edit line.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    if (box->currentIndex() < 0 && noCodingText)
        box->setEditText(kNoCoding);
}

// The answers of the reading through the message boxes, in the order of the file.
class EditorReadHooks final : public EpsReadHooks {
public:
    bool continueWithEarlierVersion() override
    {
        // Cancel ends the program; Escape reads the file, which changes nothing.
        return MsgBox(kEarlierVersionQuestion, MsgButtons::OKCancel, MsgAnswer::OK, EscapeGives{MsgAnswer::OK})
            == MsgAnswer::OK;
    }
    void firstSegmentRepaired(int episode) override { MsgBox(FirstSegmentRepairMessage(episode)); }
};

} // namespace

// May be unset, so it is tested before the call. Its result is read from gEpsFileTitle, which
// leaveForAnotherFile empties beforehand: a title still empty afterwards means that no file was
// chosen.
std::function<void(const QPoint&)> frmClassEdit::chooseAnotherFile;

frmClassEdit::frmClassEdit()
{
    // Building comes before connecting, both because the connections need the controls and so that
    // the texts and selections set while building reach no handler.
    buildControls();
    connectHandlers();
}

frmClassEdit::~frmClassEdit() = default;

void frmClassEdit::buildControls()
{
    setObjectName(QStringLiteral("frmClassEdit"));
    setKeyPreview(true);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // Texts from the file, of any length: shortened, they keep the window on the screen.
    const auto stripLabel = [this](const char* name) {
        auto* l = new ElidedLabel(Frame2);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label8 = stripLabel("Label8");
    Label7 = stripLabel("Label7");
    Label11 = stripLabel("Label11");
    Label12 = stripLabel("Label12");
    auto* strip = new QHBoxLayout(Frame2);
    // The file name takes the room the others leave, and gives it up first.
    strip->setSpacing(18);
    strip->addWidget(Label8, 1);
    for (QLabel* l : {Label7, Label11, Label12})
        strip->addWidget(l);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    QFont bold = font();
    bold.setBold(true);
    Label10 = label(QString(), Frame1, "Label10");
    Label1 = label(QString(), Frame1, "Label1");
    Label2 = label(QString(), Frame1, "Label2");
    Label13 = label(QString(), Frame1, "Label13");
    Label14 = label(QStringLiteral(" second(s)"), Frame1, "Label14");
    lblDSpells = label(QString(), Frame1, "lblDSpells");
    for (QLabel* l : {Label10, Label1, Label2, Label13, Label14, lblDSpells})
        l->setFont(bold);
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(90);

    Label9 = label(QStringLiteral("List of Episodes :"), Frame1, "Label9");
    listViewEp = listView(Frame1, "listViewEp");
    Label3 = label(QStringLiteral("Segment(s) in Episode :"), Frame1, "Label3");
    listViewSg = listView(Frame1, "listViewSg");

    Label6 = label(QStringLiteral("Episode Description:"), Frame1, "Label6");
    txtEpisodeName = new QTextEdit(Frame1);
    txtEpisodeName->setObjectName(QStringLiteral("txtEpisodeName"));
    // The record takes plain text, so pasted formatting is dropped on entry. Tab moves on to the
    // next control instead of adding a tab character to the text.
    txtEpisodeName->setAcceptRichText(false);
    txtEpisodeName->setTabChangesFocus(true);
    txtEpisodeName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Label4 = label(QStringLiteral("Activity Coding :"), Frame1, "Label4");
    cmbActivityCoding = combo(Frame1, "cmbActivityCoding", false);

    lblSubCats = label(QStringLiteral("Subcategory :"), Frame1, "lblSubCats");
    cmboSubCat = combo(Frame1, "cmboSubCat", false);
    Label5 = label(QStringLiteral("About :"), Frame1, "Label5");
    txtAboutData = new QTextEdit(Frame1);
    txtAboutData->setObjectName(QStringLiteral("txtAboutData"));
    txtAboutData->setAcceptRichText(false);
    txtAboutData->setTabChangesFocus(true);
    txtAboutData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    frSeat = new QGroupBox(Frame1);
    frSeat->setObjectName(QStringLiteral("frSeat"));
    Label17 = label(QStringLiteral("Source:"), frSeat, "Label17");
    cmbSrc = combo(frSeat, "cmbSrc", true);
    // The position in the list is the code that cmbSrc_Click stores: "Textbook" is 0 and
    // "homework" is 2. New entries can only go at the end without changing what stored codes mean;
    // the same holds for the two boxes below.
    cmbSrc->addItems({QStringLiteral("Textbook"), QStringLiteral("worksheet"), QStringLiteral("homework"),
                      QStringLiteral("other")});
    Label16 = label(QStringLiteral("Cognitive level:"), frSeat, "Label16");
    cmbCog = combo(frSeat, "cmbCog", true);
    cmbCog->addItems({QStringLiteral("report"), QStringLiteral("higher order")});
    Label15 = label(QStringLiteral("Organization:"), frSeat, "Label15");
    cmbSeatOrg = combo(frSeat, "cmbSeatOrg", true);
    cmbSeatOrg->addItems({QStringLiteral("T"), QStringLiteral("S")});
    selectIndex(cmbSrc, -1, true);
    selectIndex(cmbCog, -1, true);
    cmbSeatOrg->setCurrentIndex(0);
    auto* seat = new QGridLayout(frSeat);
    seat->addWidget(Label17, 0, 0);
    seat->addWidget(cmbSrc, 0, 1);
    seat->addWidget(Label16, 1, 0);
    seat->addWidget(cmbCog, 1, 1);
    seat->addWidget(Label15, 2, 0);
    seat->addWidget(cmbSeatOrg, 2, 1);

    frGrpSolo = optionPair(QStringLiteral("Group/Solo"), "frGrpSolo", "G", "S", optGrp, Frame1);
    frPrep = optionPair(QStringLiteral("Preparation"), "frPrep", "Q", "C", optPrep, Frame1);
    frOrg = optionPair(QStringLiteral("Organization"), "frOrg", "T", "S", optOrg, Frame1);

    auto* summary = new QVBoxLayout;
    summary->addWidget(Label10);
    summary->addWidget(Label1);
    summary->addWidget(Label2);
    auto* segmentLine = new QHBoxLayout;
    segmentLine->addWidget(Label13);
    segmentLine->addWidget(Text1);
    segmentLine->addWidget(Label14);
    segmentLine->addStretch(1);
    summary->addLayout(segmentLine);
    summary->addWidget(lblDSpells);

    auto* left = new QVBoxLayout;
    left->addWidget(Label9);
    left->addWidget(listViewEp, 3);
    left->addWidget(Label3);
    left->addWidget(listViewSg, 2);

    // The sub-coding controls share one area; one group shows at a time.
    m_codingArea = new QWidget(Frame1);
    auto* codes = new QVBoxLayout(m_codingArea);
    codes->setContentsMargins(0, 0, 0, 0);
    codes->addWidget(lblSubCats);
    codes->addWidget(cmboSubCat);
    codes->addWidget(Label5);
    codes->addWidget(txtAboutData);
    codes->addWidget(frSeat);
    auto* pairs = new QHBoxLayout;
    pairs->addWidget(frGrpSolo);
    pairs->addWidget(frPrep);
    pairs->addWidget(frOrg);
    codes->addLayout(pairs);
    codes->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(Label6);
    right->addWidget(txtEpisodeName, 1);
    right->addWidget(Label4);
    right->addWidget(cmbActivityCoding);
    right->addWidget(m_codingArea, 2);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* frame = new QVBoxLayout(Frame1);
    frame->addLayout(summary);
    frame->addLayout(columns, 1);

    // Creation order is the tab order: the first row, then the second.
    Command1 = button(QStringLiteral("&Edit Q/A"), this, "Command1");
    Command7 = button(QStringLiteral("Proo&f"), this, "Command7");
    cmdSplitEp = button(QStringLiteral("Sp&lit Ep."), this, "cmdSplitEp");
    cmdMergeEp = button(QStringLiteral("&Merge Ep."), this, "cmdMergeEp");
    Command3 = button(QStringLiteral("&Calculate Statistics"), this, "Command3");
    Command5 = button(QStringLiteral("&Timer"), this, "Command5");
    Command6 = button(QStringLiteral("Q &Plot"), this, "Command6");
    Command4 = button(QStringLiteral("&Save"), this, "Command4");
    cmdSplitSg = button(QStringLiteral("Sp&lit Sg."), this, "cmdSplitSg");
    cmdMergeSg = button(QStringLiteral("&Merge Sg."), this, "cmdMergeSg");
    Command2 = button(QStringLiteral("&Time Summary Screen"), this, "Command2");
    cmdQuit = button(QStringLiteral("&Quit"), this, "cmdQuit");
    auto* buttons = new QGridLayout;
    CommandButton* const first[] = {Command1, Command7, cmdSplitEp, cmdMergeEp, Command3, Command5};
    CommandButton* const second[] = {Command6, Command4, cmdSplitSg, cmdMergeSg, Command2, cmdQuit};
    for (int column = 0; column < 6; ++column) {
        buttons->addWidget(first[column], 0, column);
        buttons->addWidget(second[column], 1, column);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addWidget(Frame1, 1);
    layout->addLayout(buttons);
    resize(900, 640);

    // The area holds the largest group all the time, so that no group's showing changes
    // the least size of the window, which would then grow.
    QSize room;
    // One activity stands for each layout of the area: 0 for nothing, 4 for the about text, 7 for
    // the option pairs, 14 for writing and 17 for the subcategory alone. An activity with a new
    // layout needs its number here, or its controls may not fit the room measured.
    for (const qint16 activity : {qint16(0), qint16(4), qint16(7), qint16(14), qint16(17)}) {
        showPanelFor(activity);
        // Layouts remember their sizes; without dropping them here, the size read below could
        // still be that of the group shown before.
        codes->invalidate();
        pairs->invalidate();
        // Width and height grow independently: groups of 200 by 80 and 150 by 120 need 200 by 120.
        room = room.expandedTo(codes->minimumSize());
    }
    showPanelFor(0);
    m_codingArea->setMinimumSize(room);

    // Ticks every 200 milliseconds to bring the split and merge buttons in line with the selected
    // rows. Form_Load starts it.
    Timer1 = new FormTimer(this, 200, [this] { Timer1_Timer(); });
    Timer1->setObjectName(QStringLiteral("Timer1"));
}

void frmClassEdit::connectHandlers()
{
    // Not the click alone: the keys and a press that starts a drag highlight a row too, and
    // every command must act on the row the observer sees highlighted.
    for (ListView* list : {listViewEp, listViewSg}) {
        // One click can send both signals. The second does no harm, because GetEpisode and
        // GetSegment return at once when the row is the one already shown.
        connect(list, &QTreeWidget::currentItemChanged, this, [this, list] { followHighlightedRow(list); });
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list] { followHighlightedRow(list); });
    }
    connect(txtEpisodeName, &QTextEdit::textChanged, this, [this] { txtEpisodeName_Change(); });
    connect(txtAboutData, &QTextEdit::textChanged, this, [this] { txtAboutData_Change(); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    // Switching to another window is not leaving the box: a number typed halfway stays as it is,
    // and no refusal pulls the focus back.
    OnLostFocus(Text1, [this](Qt::FocusReason reason) {
        if (!IsWindowChange(reason))
            Text1_LostFocus();
    });
    // Only digits reach the duration box; Delete and typing over a selection still work.
    OnKeyPress(Text1, [](int& keyAscii) {
        if (keyAscii < '0' || keyAscii > '9')
            keyAscii = 0;
    });

    // Only a choice from a list sets a code; text typed into the boxes sets nothing.
    OnChoice(cmbActivityCoding, this, [this] { cmbActivityCoding_Click(); });
    OnChoice(cmboSubCat, this, [this] { cmboSubCat_Click(); });
    OnChoice(cmbSrc, this, [this] { cmbSrc_Click(); });
    OnChoice(cmbCog, this, [this] { cmbCog_Click(); });
    OnChoice(cmbSeatOrg, this, [this] { cmbSeatOrg_Click(); });
    optGrp->onClick = [this](int index) { optGrp_Click(index); };
    optOrg->onClick = [this](int index) { optOrg_Click(index); };
    optPrep->onClick = [this](int index) { optPrep_Click(index); };

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(cmdSplitSg, &QPushButton::clicked, this, [this] { cmdSplitSg_Click(); });
    connect(cmdMergeSg, &QPushButton::clicked, this, [this] { cmdMergeSg_Click(); });
    connect(cmdSplitEp, &QPushButton::clicked, this, [this] { cmdSplitEp_Click(); });
    connect(cmdMergeEp, &QPushButton::clicked, this, [this] { cmdMergeEp_Click(); });
    setUpDragDrop();
}

void frmClassEdit::Form_Load()
{
    bFormLoaded = true;
    // Has to run before the lists below are filled, since they take their names from gActName.
    InitActivityTables();
    Timer1->setEnabled(true);
    oldSgIndex = 1;
    setWindowTitle(QStringLiteral("Kavro ") + VersionText() + QStringLiteral(" Episode Editor"));
    Label8->setText(QStringLiteral("File: ") + gEpsFileName);
    // On failure readFile has already told the observer what is needed and ended the program, so
    // nothing more is set up.
    if (!readFile())
        return;

    Label7->setText(QStringLiteral("Observer: ") + gInitials.toText());
    Label11->setText(QStringLiteral("Date of Observation: ") + gObsDate);

    {
        const QSignalBlocker quiet(cmbActivityCoding);
        cmbActivityCoding->clear();
        for (int a = 1; a <= kActivityCount; ++a)
            cmbActivityCoding->addItem(gActName[a]);
        // Adding the first item to an empty box selects it; this takes the selection back until a
        // segment is shown.
        cmbActivityCoding->setCurrentIndex(-1);
    }
    FillEpisodeList();
    // Any value other than 1 would do here: GetEpisode returns at once when asked for the episode
    // already current. With no episodes in the file, the index stays -1 and episode() gives null.
    oldEpIndex = -1;
    GetEpisode(1);
    // The episode is already loaded by the line above; the flag keeps the selection of its row
    // from being followed as if the observer had made it.
    const QScopedValueRollback<bool> listing(m_listing, true);
    listViewEp->setCurrentRow(1);
}

bool frmClassEdit::readFile()
{
    EditorReadHooks hooks;
    try {
        // The shared data is replaced only after the whole file has been read, as a read that
        // throws never gets to the outer call.
        UseAsEditedObservation(ReadEpsFile(gEpsFileName, hooks));
        return true;
    } catch (const EpsReadCancelled&) {
    } catch (const FileTooLargeError& e) {
        // Nothing in such a file is wrong to mend: the observer is told which file it is.
        MsgBox(kInvalidEpsFormat + u'\n' + e.message());
    } catch (const FileFormatError&) {
        MsgBox(kInvalidEpsFormat);
    } catch (const FileError& e) {
        // Not read at all (gone, no permission, no memory for it): which file, and why.
        MsgBox(kInvalidEpsFormat + u'\n' + e.message());
    }
    // Every failed read ends up here, a cancelled one without a message. The timer is stopped
    // first, so that it does not go on looking at episodes that were not loaded.
    Timer1->setEnabled(false);
    EndProgram();
    return false;
}

void frmClassEdit::Form_Unload(bool& cancel)
{
    // The window may really close in two cases: leaveForAnotherFile is replacing it, or the
    // program is ending. Any other close is refused and turned into the Quit button's questions,
    // so the close box cannot skip the offer to save.
    if (m_reloading || ProgramEnded())
        return;
    cancel = true;
    cmdQuit_Click();
}

void frmClassEdit::Form_KeyPress(int& keyAscii)
{
    // Enter never adds a line to the description or the about text; on a focused button
    // it still presses the button.
    if (keyAscii == 13 && !qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
        keyAscii = 0;
}

Episode* frmClassEdit::episode() const
{
    // Covers both the -1 used for "none yet" and an index left over after the number of episodes
    // shrank. The pointer given back belongs to colEpisodes and should not be kept across a change
    // to that collection.
    if (oldEpIndex < 1 || oldEpIndex > colEpisodes->count())
        return nullptr;
    return colEpisodes->item(oldEpIndex).get();
}

SegmentData* frmClassEdit::segment() const
{
    const Episode* e = episode();
    if (!e)
        return nullptr;
    // FillSegmentList and SelectSegmentRow set the index to -1 for a moment; edits then go to the
    // first segment. An episode without segments still gives null, since 1 is more than its count
    // of 0.
    const qint16 k = oldSgIndex < 1 ? 1 : oldSgIndex;
    if (k > e->segments()->count())
        return nullptr;
    return e->segments()->item(k).get();
}

void frmClassEdit::followHighlightedRow(ListView* list)
{
    // Rebuilding a list moves its highlight from row to row; following those moves would load
    // records in the middle of the rebuilding.
    if (m_listing)
        return;
    const int row = list->highlightedRow();
    if (row < 1)
        return;
    if (list == listViewEp)
        GetEpisode(qint16(row));
    else
        GetSegment(oldEpIndex, qint16(row));
}

void frmClassEdit::FillEpisodeList()
{
    const QScopedValueRollback<bool> listing(m_listing, true);
    listViewEp->clearRows();
    // Row i stands for episode i. Every handler that uses a row number as an episode number
    // depends on this order.
    for (int i = 1; i <= colEpisodes->count(); ++i)
        listViewEp->addRow({QString::number(i) + QStringLiteral(". ") + colEpisodes->item(i)->Descript()});
}

void frmClassEdit::FillSegmentList(qint16 ep)
{
    {
        const QScopedValueRollback<bool> listing(m_listing, true);
        listViewSg->clearRows();
        if (ep >= 1 && ep <= colEpisodes->count()) {
            const SegmentList& segments = *colEpisodes->item(ep)->segments();
            for (int j = 1; j <= segments.count(); ++j) {
                const qint16 a = segments.item(j)->activityNum();
                listViewSg->addRow(
                    {QString::number(j) + QStringLiteral(". ") + (IsActivity(a) ? gActName[a] : QString())});
            }
        }
        // The keys go on from the segment shown, though no row is selected.
        listViewSg->setCurrentRow(1);
    }
    // Forgets the old index, because the episode shown before may also have been on segment 1, and
    // GetSegment would then take the new episode's first segment as already shown.
    oldSgIndex = -1;
    GetSegment(ep, 1);
}

void frmClassEdit::SelectEpisodeRow(qint16 idx)
{
    {
        const QScopedValueRollback<bool> listing(m_listing, true);
        SelectListItem(*listViewEp, idx);
    }
    // Forces a reload even when idx is the episode already shown, whose contents may have changed
    // under the same number.
    oldEpIndex = -1;
    GetEpisode(idx);
}

void frmClassEdit::SelectSegmentRow(qint16 idx)
{
    {
        const QScopedValueRollback<bool> listing(m_listing, true);
        SelectListItem(*listViewSg, idx);
    }
    oldSgIndex = -1;
    // The segment is looked up in the current episode, so when both change, the episode has to be
    // selected first.
    GetSegment(oldEpIndex, idx);
}

void frmClassEdit::GetEpisode(qint16 newIndex)
{
    if (newIndex == oldEpIndex || newIndex < 1 || newIndex > colEpisodes->count())
        return;
    // Set before anything is filled, because the handlers and panels below find their record
    // through this index.
    oldEpIndex = newIndex;
    const Episode& e = *colEpisodes->item(newIndex);
    {
        // Without the flag, putting the description into the box would run txtEpisodeName_Change
        // and store it again as if it had been typed.
        const QScopedValueRollback<bool> filling(m_filling, true);
        txtEpisodeName->setPlainText(e.Descript());
    }
    FillSegmentList(newIndex);
    if (e.segments()->isEmpty()) {
        showDuration(0);
        // Set outside the m_filling guard, so Text1_Change does run, but it stores nothing: an
        // episode without segments has no current segment.
        Text1->setText(QStringLiteral("N/A"));
        Label13->setText(QStringLiteral("N/A"));
    } else {
        showDuration(e.segments()->item(1)->duration());
        Label13->setText(QStringLiteral("Duration of segment 1:"));
    }
    RefreshEpisodeLabels();
}

void frmClassEdit::GetSegment(qint16 ep, qint16 sg)
{
    if (sg == oldSgIndex)
        return;
    oldSgIndex = sg;
    if (ep < 1 || ep > colEpisodes->count())
        return;
    const SegmentList& segments = *colEpisodes->item(ep)->segments();
    if (segments.isEmpty() || sg < 1 || sg > segments.count())
        return;
    const SegmentData& s = *segments.item(sg);
    {
        const QSignalBlocker quiet(cmbActivityCoding);
        // Entries count from 0 and activities from 1, so activity 4 is entry 3. A number outside
        // the table selects nothing.
        cmbActivityCoding->setCurrentIndex(IsActivity(s.activityNum()) ? s.activityNum() - 1 : -1);
    }
    if (IsActivity(s.activityNum())) {
        // The handler is called directly to reuse its row text and panel code. The flag makes it
        // leave the record alone, so showing a segment never changes it.
        const QScopedValueRollback<bool> filling(m_filling, true);
        cmbActivityCoding_Click();
        showDuration(s.duration());
    } else {
        showPanelFor(0);
    }
    Label13->setText(QStringLiteral("Duration of segment ") + QString::number(sg) + u':');
    UpdateCmdButtonStatus();
}

void frmClassEdit::UpdateCmdButtonStatus()
{
    RefreshEpisodeLabels();
}

void frmClassEdit::RefreshEpisodeLabels()
{
    Label12->setText(QStringLiteral("Total: ") + QString::number(colEpisodes->count())
                     + (colEpisodes->count() > 1 ? QStringLiteral(" Episodes") : QStringLiteral(" Episode")));
    // With no current episode only the total is brought up to date; the labels about an episode
    // keep their text.
    Episode* e = episode();
    if (!e)
        return;
    const qint32 n = e->nQAs();
    EnableStatsButton(n >= 1);
    Command6->setEnabled(n >= 1);

    const SegmentList& segments = *e->segments();
    // The headline names the activity of the first segment only, which is why
    // cmbActivityCoding_Click refreshes these labels just for segment 1.
    const qint16 first = segments.isEmpty() ? 0 : segments.item(1)->activityNum();
    // The caption form doubles the ampersand for buttons; a label shows the name as it is.
    QString headline = IsActivity(first) ? gActName[first] : QStringLiteral("N/A");
    headline += QStringLiteral(": ") + QString::number(n) + QStringLiteral(" Question(s)");
    if (e->bReview() == QLatin1String("Y"))
        headline += QStringLiteral(" (Review Session)");
    Label10->setText(headline);

    ShowEpisodeDuration(WholeSeconds(e->duration()));
    Label2->setText(QString::number(segments.count())
                    + (segments.count() >= 2 ? QStringLiteral(" Segments") : QStringLiteral(" Segment")));
    // Works the spells out again from the questions on each refresh, and must come before the
    // count is read below, since the questions may have been edited in the meantime.
    FindSpells(*e->questions(), *e->DSpell_s(), *e->DSpell_e());
    lblDSpells->setText(QString::number(e->DSpell_s()->count()) + QStringLiteral(" dialogic spell(s)"));
}

void frmClassEdit::ShowEpisodeDuration(qint32 seconds)
{
    // 125 seconds give "2 minutes, 5 seconds", 60 give "1 minute, 0 second" and 45 give "45
    // seconds": the minutes are left out when there are none, and both 0 and 1 take the singular.
    const qint32 m = seconds / 60;
    const qint32 s = seconds % 60;
    QString text;
    if (m > 1)
        text = QString::number(m) + QStringLiteral(" minutes, ");
    else if (m == 1)
        text = QStringLiteral("1 minute, ");
    text += QString::number(s) + (s <= 1 ? QStringLiteral(" second") : QStringLiteral(" seconds"));
    Label1->setText(text);
}

void frmClassEdit::EnableStatsButton(bool b)
{
    Command3->setEnabled(b);
}

CollectionRef<qint16> frmClassEdit::GetSelectedItems(const ListView& items) const
{
    // The rows are collected by walking the list from the top, so the numbers come out in rising
    // order whatever order they were clicked in. With nothing selected the collection is empty.
    CollectionRef<qint16> selected = NewCollection<qint16>();
    for (int row = 1; row <= items.rowCount(); ++row) {
        if (items.isRowSelected(row))
            selected->add(qint16(row));
    }
    return selected;
}

float frmClassEdit::CalcDuration(const SegmentList& col)
{
    float sum = 0;
    for (const SegmentRef& s : col)
        sum += s->duration();
    return sum;
}

void frmClassEdit::showDuration(float seconds)
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    // The exact length is kept beside the rounded text: 12.4 is shown as "12", but going back to
    // it restores 12.4. The text is kept so that Text1_LostFocus can tell a typed number from one
    // merely shown.
    m_durationShown = seconds;
    m_durationText = QString::number(WholeSeconds(seconds));
    Text1->setText(m_durationText);
}

void frmClassEdit::Text1_Change()
{
    if (m_filling)
        return;
    // An emptied box has no number and leaves the segment as it was, so the moment between
    // deleting the old digits and typing new ones does not store a zero.
    const auto value = ParseNumber(Text1->text());
    if (!value)
        return;
    SegmentData* s = segment();
    if (!s)
        return;
    // The length typed is stored at every key. 20000 seconds or more is no segment's: while
    // it stands in the box, on the way to a shorter number or to be refused when the box is
    // left, the segment keeps the length it was shown with, not the digits typed before.
    const double seconds = RoundHalfEven(*value);
    // Typing 25000 over 30 stores 2, 25, 250 and 2500 in turn; the last digit passes the limit,
    // and the segment goes back to 30.
    s->setDuration(seconds < 20000 ? float(seconds) : m_durationShown);
    ShowEpisodeDuration(WholeSeconds(episode()->duration()));
}

void frmClassEdit::Text1_LostFocus()
{
    SegmentData* s = segment();
    if (!s)
        return;
    const auto value = ParseNumber(Text1->text());
    // The comparison of the texts lets a long length that came from the file pass as long as
    // nobody edits it; only a typed one is refused.
    if (value && RoundHalfEven(*value) >= 20000 && Text1->text() != m_durationText) {
        // Refused: the box gets the length back that it was shown with, and keeps the focus.
        showDuration(m_durationShown);
        // Selecting comes after the text is put back, because setting a text drops the selection.
        // The next digit typed then replaces the whole number.
        Text1->selectAll();
        RefuseFocusLoss(Text1);
        return;
    }
    // What the box shows from now on is what the segment holds (an emptied box shows it again).
    showDuration(s->duration());
}

void frmClassEdit::txtEpisodeName_Change()
{
    if (m_filling)
        return;
    Episode* e = episode();
    if (!e)
        return;
    e->setDescript(BoxText(*txtEpisodeName));
    // The row is built from the record rather than from the box, so the list shows what was really
    // stored.
    if (QTreeWidgetItem* row = listViewEp->row(oldEpIndex))
        row->setText(0, QString::number(oldEpIndex) + QStringLiteral(". ") + e->Descript());
}

void frmClassEdit::txtAboutData_Change()
{
    if (m_filling)
        return;
    if (SegmentData* s = segment())
        s->setAboutdata(BoxText(*txtAboutData));
}

void frmClassEdit::cmbActivityCoding_Click()
{
    const int index = cmbActivityCoding->currentIndex();
    SegmentData* s = segment();
    if (index < 0 || !s)
        return;
    const qint16 a = qint16(index + 1);
    // GetSegment also calls this, under m_filling, just to show a segment; only a choice by the
    // observer may change the record.
    if (!m_filling) {
        // Going from 4 to 6 keeps the about text, going from 4 to 7 clears it. The other codes of
        // the segment stay as they are and appear again if the new activity uses them.
        s->setActivityNum(a);
        // The episode file keeps an about text only for the activities that have one.
        if (!KeepsAboutText(a))
            s->setAboutdata(QString());
    }
    if (QTreeWidgetItem* row = listViewSg->row(oldSgIndex))
        row->setText(0, QString::number(oldSgIndex) + QStringLiteral(". ") + gActName[a]);
    if (oldSgIndex == 1)
        RefreshEpisodeLabels();
    // Comes after the record is updated, because the panel reads its codes and about text back
    // from the segment.
    showPanelFor(a);
}

void frmClassEdit::showPanelFor(qint16 a)
{
    // The about box is emptied below for activities that have none. Without the flag,
    // txtAboutData_Change would write that empty text into the segment.
    const QScopedValueRollback<bool> filling(m_filling, true);
    const SegmentData* s = segment();
    const bool subCats = IsWriting(a) || a == 17;
    lblSubCats->setVisible(subCats);
    cmboSubCat->setVisible(subCats);
    const bool about = KeepsAboutText(a);
    Label5->setVisible(about);
    txtAboutData->setVisible(about);
    txtAboutData->setPlainText(about && s ? s->aboutdata() : QString());
    frSeat->setVisible(IsWriting(a));
    frGrpSolo->setVisible(a == 7);
    frPrep->setVisible(a == 7);
    frOrg->setVisible(a == 7);
    // buildControls calls this only to measure the groups; there are no codes to fill in then, and
    // the visibility set above is enough.
    if (!s)
        return;

    if (subCats) {
        // The list is refilled each time because writing has two entries and activity 17 has five.
        // Codes count from 0 but the name tables are read from 1, so code 0 shows
        // gWritingSubCat[1].
        cmboSubCat->clear();
        if (IsWriting(a))
            cmboSubCat->addItems({gWritingSubCat[1], gWritingSubCat[2]});
        else
            cmboSubCat->addItems({gGroupSubCat[1], gGroupSubCat[2], gGroupSubCat[3], gGroupSubCat[4], gGroupSubCat[5]});
        // A code beyond the list shows no selection; the record keeps it.
        selectIndex(cmboSubCat, s->fSubCat(), false);
    }
    if (IsWriting(a)) {
        selectIndex(cmbSrc, s->src(), true);
        selectIndex(cmbCog, s->coglvl(), true);
        selectIndex(cmbSeatOrg, s->org(), true);
    }
    if (a == 7) {
        // The organization code is a single field of the segment: activity 7 shows it in optOrg
        // and writing shows it in cmbSeatOrg, so a change made in one appears in the other when
        // the activity changes.
        const std::pair<OptionArray*, qint16> pairs[] = {{optGrp, s->grpSolo()}, {optPrep, s->prep()}, {optOrg, s->org()}};
        for (const auto& [options, code] : pairs) {
            // Code 1 selects the second button of a pair; -1 or any other number outside the pair
            // leaves both buttons off.
            if (code >= 0 && code < options->count())
                options->setValue(code, true);
            else
                options->clear();
        }
    }
}

void frmClassEdit::cmboSubCat_Click()
{
    if (SegmentData* s = segment(); s && !m_filling)
        s->setFSubCat(qint16(cmboSubCat->currentIndex()));
}

void frmClassEdit::cmbSrc_Click()
{
    if (SegmentData* s = segment(); s && !m_filling)
        s->setSrc(qint16(cmbSrc->currentIndex()));
}

void frmClassEdit::cmbCog_Click()
{
    if (SegmentData* s = segment(); s && !m_filling) {
        const int index = cmbCog->currentIndex();
        // Only the two entries of the list are valid codes; anything else is stored as -1, which
        // showPanelFor displays as "no coding".
        s->setCoglvl(index == 0 || index == 1 ? qint16(index) : qint16(-1));
    }
}

void frmClassEdit::cmbSeatOrg_Click()
{
    if (SegmentData* s = segment(); s && !m_filling)
        s->setOrg(qint16(cmbSeatOrg->currentIndex()));
}

void frmClassEdit::optGrp_Click(int)
{
    if (SegmentData* s = segment(); s && !m_filling)
        s->setGrpSolo(optGrp->value(0) ? 0 : 1);
}

void frmClassEdit::optOrg_Click(int)
{
    if (SegmentData* s = segment(); s && !m_filling)
        s->setOrg(optOrg->value(1) ? 1 : 0);
}

void frmClassEdit::optPrep_Click(int)
{
    if (SegmentData* s = segment(); s && !m_filling)
        s->setPrep(qint16(optPrep->selected()));
}

void frmClassEdit::Timer1_Timer()
{
    const auto setEnabled = [](QPushButton* b, bool on) {
        // This runs five times a second, so a button is touched only when its state really has to
        // change.
        if (b->isEnabled() != on)
            b->setEnabled(on);
    };
    const int segmentRows = listViewSg->selectedItems().size();
    // One selected row allows a split and any other number allows a merge, so exactly one of the
    // two segment buttons is enabled at a time.
    setEnabled(cmdSplitSg, segmentRows == 1);
    setEnabled(cmdMergeSg, segmentRows != 1);
    const int episodeRows = listViewEp->selectedItems().size();
    setEnabled(cmdMergeEp, episodeRows != 1);
    // Both parts of a split must keep a segment, so not every segment may go.
    const Episode* e = episode();
    QList<int> segmentSelection;
    for (int row = 1; row <= listViewSg->rowCount(); ++row)
        if (listViewSg->isRowSelected(row))
            segmentSelection.append(row);
    // The test for an episode stands before CanSplitEpisode because that call dereferences it.
    setEnabled(cmdSplitEp, episodeRows == 1 && listViewSg->rowCount() >= 2 && e
                               && CanSplitEpisode(*e, segmentSelection));
}

void frmClassEdit::Command1_Click()
{
    // Hidden first: the question editor hands back by showing the editor again.
    Hide();
    OpenQuestionEditor(*this, 2, false);
}

void frmClassEdit::Command7_Click()
{
    // A result of -1 means there is no question to go to: the editor stays on the screen and
    // nothing is opened.
    if (FindNextInvalidQuestion(gChkEp, gChkQ) == -1)
        return;
    Hide();
    OpenQuestionEditor(*this, 2, true);
}

void frmClassEdit::Command2_Click()
{
    frmTimeSummary::Open(EditorReportOpener(*this));
    Hide();
}

void frmClassEdit::Command3_Click()
{
    frmQuestionStats::Open(EditorReportOpener(*this));
    Hide();
}

void frmClassEdit::Command6_Click()
{
    frmQuestionPlot::Open(EditorReportOpener(*this));
    Hide();
}

void frmClassEdit::questionEditorReturned()
{
    Show();
    // Questions may have been added, removed or changed, so the count, the spells and the buttons
    // that need at least one question are all worked out again.
    UpdateCmdButtonStatus();
}

void frmClassEdit::refreshEpisodeDescription()
{
    if (const Episode* e = episode()) {
        // The text comes from the record here, so the box must not store it back. The list row is
        // rewritten by hand, because the handler that normally does it returns under the flag.
        const QScopedValueRollback<bool> filling(m_filling, true);
        txtEpisodeName->setPlainText(e->Descript());
        if (QTreeWidgetItem* row = listViewEp->row(oldEpIndex))
            row->setText(0, QString::number(oldEpIndex) + QStringLiteral(". ") + e->Descript());
    }
}

void frmClassEdit::openFieldNotes()
{
    dlgFieldNote::OpenNotesFile();
}

void frmClassEdit::Command5_Click()
{
    Forms::get<dlgTimer>().Show();
}

void frmClassEdit::Command4_Click()
{
    SaveEditedEps();
}

bool frmClassEdit::SaveEditedEps()
{
    try {
        // Writes over gEpsFileName, the same file that Form_Load read.
        WriteEpsFile(gSchoolNum.toText(), gClassNum.toText(), gObservNum.toText(), gNumStudents.toText(),
                     gInitials.toText(), gObsDate, gStartTime, gEpsFileName, gOfftaskAvg);
        return true;
    } catch (const FileError& e) {
        MsgBox(QStringLiteral("The episode file could not be saved; the edits are kept.\n") + e.message());
    } catch (const EpsLayoutError& e) {
        MsgBox(e.message());
    }
    // Both failures come here after their message. cmdQuit_Click relies on the false to stay in
    // the editor.
    return false;
}

void frmClassEdit::cmdQuit_Click()
{
    // Escape (or the box's close box) on either question goes back to the editor with
    // everything as it was.
    const MsgAnswer save =
        MsgBox(QStringLiteral("Save Data?"), MsgButtons::YesNo, MsgAnswer::Yes, EscapeGives{MsgAnswer::Cancel});
    if (save == MsgAnswer::Cancel)
        return;
    if (save == MsgAnswer::Yes) {
        // Leaving now would lose the edits the user just asked to keep.
        if (!SaveEditedEps())
            return;
    }
    const MsgAnswer another = MsgBox(QStringLiteral("Edit Another File?"), MsgButtons::YesNo, MsgAnswer::No,
                                     EscapeGives{MsgAnswer::Cancel});
    // The first answer has already taken effect by now: after a Yes the file is saved, and going
    // back only keeps the window open.
    if (another == MsgAnswer::Cancel)
        return;
    if (another == MsgAnswer::No) {
        EndProgram();
        return;
    }
    leaveForAnotherFile();
}

void frmClassEdit::leaveForAnotherFile()
{
    // Stopped before the data goes, because each tick looks up the current episode and the rows
    // that are about to be removed.
    Timer1->setEnabled(false);
    oldSgIndex = -1;
    const int count = colEpisodes->count();
    // The inner collections are emptied first, while the episodes can still be reached through
    // colEpisodes.
    for (int i = 1; i <= count; ++i) {
        Episode& e = *colEpisodes->item(i);
        ClearCollection(*e.questions());
        ClearCollection(*e.segments());
        ClearCollection(*e.DSpell_s());
        ClearCollection(*e.DSpell_e());
    }
    ClearCollection(*colEpisodes);
    {
        // Removing rows moves the highlight; the flag keeps those moves from being followed into
        // collections that are now empty.
        const QScopedValueRollback<bool> listing(m_listing, true);
        listViewEp->clearRows();
        listViewSg->clearRows();
    }

    // The main menu's own file command chooses the next file and sets the data folder.
    gEpsFileTitle.clear();
    if (chooseAnotherFile)
        chooseAnotherFile(pos());
    // Also the way out when chooseAnotherFile is unset. There is no going back to the editor from
    // here, since its episodes are already cleared.
    if (gEpsFileTitle.isEmpty()) {
        EndProgram();
        return;
    }
    bFormLoaded = false;
    // Must be set before unload(), or Form_Unload would refuse the close and ask the Quit
    // questions once more.
    m_reloading = true;
    unload();
    // A new window reads the file afresh; this one is gone once the event loop runs.
    frmClassEdit& reloaded = Forms::get<frmClassEdit>();
    // A new file that cannot be read makes readFile end the program, and then no window should
    // appear.
    if (!ProgramEnded())
        reloaded.Show();
}

} // namespace kavro
