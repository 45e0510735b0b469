/*
 * Edits the questions of one episode at a time: their wording, segment number, respondent and
 * codes on nine dimensions. OpenQuestionEditor hands over the opener and mode, Form_Load picks an
 * episode, and Combo1_Click loads its description and rows and shows one question. iCurEp and
 * iCurQ count from 1, with 0 for none, and the handlers find the question to change through them,
 * so they must be right before a control is filled. Typing and clicks go straight into the
 * question object; there is no separate save step. The row list can run out of step with its
 * numbers after a drop or insert, which bListDirty records until the rows are renumbered.
 */
#include "frmQA.h"


#include "lesson/LiveStatusStrip.h"
#include "platform/Controls.h"
#include "platform/ListView.h"

#include "lesson/frmClassAct.h"
#include "lesson/frmOfftask.h"
#include "platform/NumberFormat.h"
#include "platform/NumericText.h"
#include "platform/Prompt.h"
#include "files/AuditLog.h"
#include "record/Completeness.h"
#include "record/QuestionLayout.h"
#include "record/SharedState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace kavro {

namespace {

const QString kAnswersCaption = QStringLiteral("Who answers question?");
const QString kAsksCaption = QStringLiteral("Who asks question?");

// The window is laid out in the twips of its first screens, 15 to a pixel.
void place(QWidget* w, int left, int top, int width, int height)
{
    // Whole-number division drops the fraction: left 240, top 120, width 1400, height 315 become
    // 16, 8, 93 and 21 pixels.
    w->setGeometry(left / 15, top / 15, width / 15, height / 15);
}

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel* label(const QString& text, QWidget* parent, const char* name)
{
    return named(new QLabel(text, parent), name);
}

CommandButton* button(const QString& caption, QWidget* parent, const char* name)
{
    return named(new CommandButton(caption, parent), name);
}

} // namespace

// Only the controls are built here. Their handlers are connected in Form_Load, so filling in
// captions, ranges and validators while building changes no question.
frmQA::frmQA()
{
    setObjectName(QStringLiteral("frmQA"));
    // No close box: the window is left through "&Return".
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildControls();
}

void frmQA::buildControls()
{
    setWindowTitle(QStringLiteral("Question Editor"));
    setFixedSize(8172 / 15, 6936 / 15);
    // The long frame captions fit their columns only at the small size of the first screens.
    QFont small = font();
    if (small.pointSizeF() > 8)
        small.setPointSizeF(8);
    // The window's texts are Latin script: drawn without the shaping pass, a fifth of the
    // cost of painting the window.
    small.setStyleStrategy(QFont::PreferNoShaping);
    setFont(small);

    Label3 = label(QStringLiteral("From Episode :"), this, "Label3");
    place(Label3, 240, 120, 1400, 315);
    Combo1 = named(new QComboBox(this), "Combo1");
    place(Combo1, 1680, 120, 975, 315);
    Label1 = label(QStringLiteral("Episode Description:"), this, "Label1");
    place(Label1, 240, 600, 2500, 240);
    Text1 = named(new OneLineTextEdit(this), "Text1");
    place(Text1, 240, 840, 4455, 600);
    Label4 = label(QString(), this, "Label4");
    place(Label4, 240, 1560, 2655, 255);
    Command1 = button(QStringLiteral("Fieldnotes"), this, "Command1");
    place(Command1, 3600, 1490, 1095, 375);
    txtQuestion = named(new OneLineTextEdit(this), "txtQuestion");
    place(txtQuestion, 240, 1920, 4455, 975);
    Label2 = label(QStringLiteral("NORMAL QUESTION"), this, "Label2");
    place(Label2, 240, 3000, 2300, 285);
    // Taken from a child label, so the bold font keeps the reduced size set on the window above.
    QFont boldFont = Label2->font();
    boldFont.setBold(true);
    // The bold headings fit their columns only with the font's kerning, which the shaping
    // pass gives.
    boldFont.setStyleStrategy(QFont::PreferDefault);
    Label2->setFont(boldFont);
    Label6 = label(QStringLiteral("Segment #:"), this, "Label6");
    place(Label6, 2640, 3000, 1050, 285);
    txtSegNum = named(new QLineEdit(this), "txtSegNum");
    place(txtSegNum, 3720, 3000, 735, 300);
    UpDown1 = named(new UpDown(this), "UpDown1");
    place(UpDown1, 4455, 3000, 240, 300);
    // A whole 16-bit number, or nothing (segment 0); a key that would make it anything else
    // is refused.
    txtSegNum->setValidator(new EntryValidator(
        [](const QString& text) { return text.trimmed().isEmpty() || ParseInt16(text).has_value(); }, txtSegNum));
    UpDown1->setBuddy(txtSegNum);
    UpDown1->setRange(0, 9999);

    // The nine dimensions: frame, caption, option captions (none for the respondent box).
    struct Dimension {
        // Addresses of the named members, so that one loop can fill both those members and the
        // arrays indexed by dimension number.
        QGroupBox** frame;
        const char* frameName;
        OptionArray** options;
        const char* optionName;
        // A caption's position is the code stored for it: in the Source row T is 0 and S is 1.
        // Reordering the captions would change the meaning of codes already recorded.
        QStringList captions;
        int left, top, width, height;
    };
    // The left frames reach almost to the right column: three options side by side need it.
    const int leftCol = 240, rightCol = 2160, leftWidth = 1830, rightWidth = 2535, height = 555;
    // The order of the rows sets the dimension numbers 1 to 9 used by ShowQuestion, optionClicked
    // and the caption tables. The respondent's name is number 6.
    const Dimension dims[9] = {
        {&FrSource, "FrSource", &OptSrc, "OptSrc", {QStringLiteral("T"), QStringLiteral("S")}, leftCol, 3360, leftWidth, height},
        {&FrResponse, "FrResponse", &OptResp, "OptResp", {QStringLiteral("Y"), QStringLiteral("N")}, leftCol, 3960, leftWidth, height},
        {&FrAuth, "FrAuth", &OptAuth, "OptAuth", {QStringLiteral("N"), QStringLiteral("A")}, leftCol, 4560, leftWidth, height},
        {&FrUptake, "FrUptake", &OptUptake, "OptUptake",
         {QStringLiteral("N"), QStringLiteral("T"), QStringLiteral("A")}, leftCol, 5160, leftWidth, height},
        {&FrCogLvl, "FrCogLvl", &OptCogLvl, "OptCogLvl", {QStringLiteral("R"), QStringLiteral("H")}, leftCol, 5760, leftWidth, height},
        {&FrRespondName, "FrRespondName", nullptr, nullptr, {}, rightCol, 3360, rightWidth, height},
        {&FrOnePartOfMulti, "FrOnePartOfMulti", &OptOnePartOf, "OptOnePartOf",
         {QStringLiteral("Y"), QStringLiteral("N")}, rightCol, 3960, rightWidth, height},
        {&FrTReponse, "FrTReponse", &OptTResp, "OptTResp",
         {QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("O")}, rightCol, 5160, rightWidth, height},
        {&FrElabUnelab, "FrElabUnelab", &OptElabUn, "OptElabUn", {QStringLiteral("E"), QStringLiteral("U")}, rightCol, 5760, rightWidth, height},
    };
    static const char* const captions[9] = {
        "Source", "Response", "Authenticity", "Uptake", "Cognitive Level", "Who answers question?",
        "One part of multiple response", "Close down/Answer/Open up", "Elaborated/Unelaborated",
    };
    for (int d = 1; d <= 9; ++d) {
        const Dimension& dim = dims[d - 1];
        auto* frame = named(new QGroupBox(QLatin1String(captions[d - 1]), this), dim.frameName);
        place(frame, dim.left, dim.top, dim.width, dim.height);
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(6, 0, 6, 0);
        row->setSpacing(2);
        *dim.frame = frame;
        // Slot d holds dimension d, so slot 0 is not filled here.
        m_frames[std::size_t(d)] = frame;
        // Dimension 6 is a text box and leaves the loop without an option array, which is why code
        // that walks the dimensions tests optionsOf(d) for null.
        if (!dim.options) {
            txtRespondName = named(new QLineEdit(frame), "txtRespondName");
            txtRespondName->setValidator(new OneLineValidator(txtRespondName));
            row->addWidget(txtRespondName);
            continue;
        }
        auto* options = new OptionArray(this);
        options->setObjectName(QLatin1String(dim.optionName));
        for (int i = 0; i < dim.captions.size(); ++i) {
            auto* b = new QRadioButton(dim.captions[i], frame);
            b->setObjectName(QLatin1String(dim.optionName) + u'_' + QString::number(i));
            options->add(b);
            row->addWidget(b);
        }
        row->addStretch(1);
        *dim.options = options;
        m_options[std::size_t(d)] = options;
    }
    Label5 = label(QStringLiteral("TEACHER EVAL./FOLLOWUP"), this, "Label5");
    place(Label5, rightCol, 4800, rightWidth, 285);
    Label5->setFont(boldFont);

    lVwQ = named(new QuestionListView(this), "lVwQ");
    place(lVwQ, 4920, 1560, 3015, 4815);
    // A row does not carry its text but reads it from the current episode's list when asked. The
    // bound matters because list and rows change one after the other: dropping the last of 5
    // questions leaves 4 in the list while 5 rows still stand.
    lVwQ->rows().setQuestionText([this](int number) {
        const QuestionList* list = questionList();
        return list && number <= list->count() ? list->item(number)->question() : QString();
    });

    FrTimerNOfftask = named(new QGroupBox(this), "FrTimerNOfftask");
    place(FrTimerNOfftask, 4920, 0, 3015, 1455);
    auto* strip = new QGridLayout(FrTimerNOfftask);
    strip->setContentsMargins(6, 4, 6, 4);
    strip->setVerticalSpacing(0);
    strip->addWidget(lblEpisode = label(QString(), FrTimerNOfftask, "lblEpisode"), 0, 0);
    strip->addWidget(lblEpiTime = label(QString(), FrTimerNOfftask, "lblEpiTime"), 0, 1);
    strip->addWidget(lblSegment = label(QString(), FrTimerNOfftask, "lblSegment"), 1, 0);
    strip->addWidget(lblSegTime = label(QString(), FrTimerNOfftask, "lblSegTime"), 1, 1);
    strip->addWidget(lblCurTime = label(QStringLiteral("Current Time     :"), FrTimerNOfftask, "lblCurTime"), 2, 0);
    strip->addWidget(lblCurrTime = label(QString(), FrTimerNOfftask, "lblCurrTime"), 2, 1);
    // The off-task label and the off-task button share one cell of the grid, so the button starts
    // hidden.
    strip->addWidget(lblOfftask = label(QString(), FrTimerNOfftask, "lblOfftask"), 3, 0, 1, 2);
    strip->addWidget(cmdOfftaskActive = button(kOfftaskCaption, FrTimerNOfftask, "cmdOfftaskActive"), 3, 0, 1, 2);
    cmdOfftaskActive->setFont(boldFont);
    cmdOfftaskActive->hide();

    struct Command {
        CommandButton** button;
        const char* name;
        const char* caption;
        int left;
    };
    const Command commands[] = {
        {&cmdNormal, "cmdNormal", "&Normal", 240},  {&cmdDitto, "cmdDitto", "&Ditto", 1200},
        {&cmdDrop, "cmdDrop", "Dro&p", 2160},       {&cmdInsA, "cmdInsA", "&Insert A", 3120},
        {&cmdInsB, "cmdInsB", "Insert B", 4080},    {&cmdReseq, "cmdReseq", "Reseq", 5040},
        {&cmdNxt, "cmdNxt", "N&ext", 6000},         {&cmdReturn, "cmdReturn", "&Return", 7080},
    };
    for (const Command& c : commands) {
        *c.button = button(QLatin1String(c.caption), this, c.name);
        place(*c.button, c.left, 6480, 915, 375);
    }
    cmdReturn->setFont(boldFont);
    // Stepping to the next question belongs to proofing; Form_Load shows the button in that mode.
    cmdNxt->hide();

    // Timer1 refreshes the lesson clocks once a second and Timer4 blinks the captions of uncoded
    // dimensions twice a second. Form_Load stops whichever the mode does not need.
    Timer1 = new FormTimer(this, 1000, [this] { Timer1_Timer(); });
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer4 = new FormTimer(this, 500, [this] { Timer4_Timer(); });
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer1->setEnabled(true);

    setTabOrder(Combo1, Text1);
    setTabOrder(Text1, txtQuestion);
    setTabOrder(txtQuestion, txtSegNum);
}

void frmQA::connectHandlers()
{
    setKeyPreview(true);

    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // selectEpisodeItem has to call Combo1_Click itself.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    // This also fires when code fills the box. Combo1_Click therefore changes iCurEp before
    // setting the text; the other way round, the new episode's description would overwrite the old
    // one's.
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] {
        if (iCurEp >= 1 && iCurEp <= colEpisodes->count())
            colEpisodes->item(iCurEp)->setDescript(BoxText(*Text1));
    });
    // A look at another window (a dialog, another program) does not leave the box: the
    // revision is judged when the observer moves on within this window.
    OnGotFocus(Text1, FocusHandler([this](Qt::FocusReason reason) {
        if (m_editingDescript) {
            if (IsWindowChange(reason))
                return;
            // Left for another window and never come back to: that was the leaving.
            commitDescription();
        }
        // The starting point against which commitDescription decides whether there was a revision.
        strOldDescript = BoxText(*Text1);
        m_editingDescript = true;
    }));
    OnLostFocus(Text1, FocusHandler([this](Qt::FocusReason reason) {
        if (IsWindowChange(reason))
            return;
        // The commit must come before the flag is cleared, because commitDescription does nothing
        // unless the box is being edited.
        commitDescription();
        m_editingDescript = false;
    }));

    connect(txtQuestion, &QPlainTextEdit::textChanged, this, [this] { questionTextChanged(); });
    // What the observer types or pastes, cleaned to one line by the box, is the respondent.
    // Showing a question writes nothing back: the box would hand back a name of the file
    // changed (a tab as a blank, a very long name cut at the box's length).
    connect(txtRespondName, &QLineEdit::textEdited, this, [this] {
        if (questionInfo* q = currentQuestion())
            q->setRespondName(txtRespondName->text());
    });
    // Also fires when ShowQuestion fills the box, and then writes the shown question's own number
    // back to it.
    connect(txtSegNum, &QLineEdit::textChanged, this, [this] { segmentNumberChanged(); });

    for (int d = 1; d <= 9; ++d) {
        if (OptionArray* options = optionsOf(d))
            options->onClick = [this, d](int index) { optionClicked(d, index); };
    }

    // Follows the user's moves in the list. Inserting, removing or selecting rows from code can
    // also move the current row, and m_rowsFromCode keeps those moves from changing iCurQ halfway
    // through an operation.
    connect(lVwQ->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (m_rowsFromCode || !current.isValid())
            return;
        iCurQ = qint16(current.row() + 1);
        ShowQuestion(iCurQ);
    });

    connect(cmdNormal, &QPushButton::clicked, this, [this] { cmdNormal_Click(); });
    connect(cmdDitto, &QPushButton::clicked, this, [this] { cmdDitto_Click(); });
    connect(cmdDrop, &QPushButton::clicked, this, [this] { cmdDrop_Click(); });
    connect(cmdInsA, &QPushButton::clicked, this, [this] { cmdInsA_Click(); });
    connect(cmdInsB, &QPushButton::clicked, this, [this] { cmdInsB_Click(); });
    connect(cmdReseq, &QPushButton::clicked, this, [this] { cmdReseq_Click(); });
    connect(cmdNxt, &QPushButton::clicked, this, [this] { cmdNxt_Click(); });
    connect(cmdReturn, &QPushButton::clicked, this, [this] { cmdReturn_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdOfftaskActive, &QPushButton::clicked, this, [this] { cmdOfftaskActive_Click(); });
}

// ---------------------------------------------------------------------------------------
// Opening and closing

namespace {

// An item of the episode list that names an episode, or the last one: an opener's
// position may be out of date, and the window must still open.
int episodeItemOr(int item, int count)
{
    // With 4 episodes, 2 stays 2 while 0 or 7 becomes 4. With no episodes the result is 0, which
    // selects nothing.
    return item >= 1 && item <= count ? item : count;
}

} // namespace

void frmQA::Form_Load()
{
    connectHandlers();
    bListDirty = false;
    m_stripBlink = 0;
    m_proofBlink = 0;

    const int episodes = colEpisodes->count();
    for (int e = 1; e <= episodes; ++e)
        Combo1->addItem(QString::number(e));

    // Calling routines 0 and 1 mean a running lesson: the last episode is opened and the clock
    // strip is shown. Other values start from the episode the opener names.
    const bool lesson = iCallingRoutine < 2;
    const int first = lesson || !caller ? episodes : episodeItemOr(caller->questionEditorEpisode(), episodes);
    selectEpisodeItem(first);

    // Proofing replaces the choice just made with the episode in gChkEp; Combo1_Click then takes
    // the question from gChkQ.
    if (bProofing) {
        selectEpisodeItem(episodeItemOr(gChkEp, episodes));
        Timer4->setEnabled(true);
        cmdNxt->show();
    } else {
        Timer4->setEnabled(false);
    }

    if (!lesson) {
        FrTimerNOfftask->hide();
        Timer1->setEnabled(false);
    } else {
        // Fills the clocks at once rather than at Timer1's first tick. The episode and segment
        // numbers are set here and are not touched by the tick.
        CopyLessonClocks(lblEpiTime, lblSegTime, lblCurrTime);
        lblEpisode->setText(QStringLiteral("Episode ") + QString::number(gEpNo) + QStringLiteral(" Time: "));
        lblSegment->setText(QStringLiteral("Segment ") + QString::number(gSegNo) + QStringLiteral(" Time: "));
    }

    UpdateControlStates();
    // The cursor goes to the end so that typing continues the question instead of going in front
    // of it.
    QTextCursor end = txtQuestion->textCursor();
    end.movePosition(QTextCursor::End);
    txtQuestion->setTextCursor(end);
    if (txtQuestion->isEnabled())
        txtQuestion->setFocus();
}

void frmQA::Form_KeyDown(int& keyCode, Qt::KeyboardModifiers modifiers)
{
    if (IsStrayAccessKey(keyCode, modifiers))
        keyCode = 0;
}

void frmQA::Form_KeyPress(int& keyAscii)
{
    // Enter puts no line break into a question or a description.
    if (keyAscii == 13)
        keyAscii = 0;
}

// Runs its work once per loaded window. "&Return" calls it and then unloads, and Form_Unload calls
// it again; m_returned stops the opener from being told twice. The description is committed first,
// so that a revision still open in the box is recorded before the opener carries on.
void frmQA::returnToCaller()
{
    if (m_returned)
        return;
    m_returned = true;
    commitDescription();
    if (caller)
        caller->questionEditorReturned();
}

void frmQA::cmdReturn_Click()
{
    returnToCaller();
    unload();
}

void frmQA::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    // Closed by the system's close key: the hidden opener must come back all the same.
    returnToCaller();
    Timer1->setEnabled(false);
    Timer4->setEnabled(false);
    // Asked for on the way out because edits to the description went into the episode as they were
    // typed, and the opener may be showing the former text.
    if (caller)
        caller->refreshEpisodeDescription();
}

void frmQA::Command1_Click()
{
    if (caller)
        caller->openFieldNotes();
}

// ---------------------------------------------------------------------------------------
// The episode and its questions

QuestionList* frmQA::questionList() const
{
    // Null when no episode is selected or the number is out of range, so callers must test the
    // result before using it.
    if (iCurEp < 1 || iCurEp > colEpisodes->count())
        return nullptr;
    return colEpisodes->item(iCurEp)->questions().get();
}

int frmQA::questionCount() const
{
    const QuestionList* list = questionList();
    return list ? list->count() : 0;
}

// Null when the episode has no list or iCurQ is 0 or past the end. The edit handlers rely on this
// to ignore changes made while no question is shown.
questionInfo* frmQA::currentQuestion() const
{
    QuestionList* list = questionList();
    if (!list || iCurQ < 1 || iCurQ > list->count())
        return nullptr;
    return list->item(iCurQ).get();
}

// Items count from 1 and the box from 0, so item 0 gives index -1, an empty selection that
// Combo1_Click reads as episode 0.
void frmQA::selectEpisodeItem(int item)
{
    // From code the choice runs also for the item already selected.
    Combo1->setCurrentIndex(item - 1);
    Combo1_Click();
}

// Moves the highlight without showing the question, since the flag silences the list's own
// handler. Callers set iCurQ beforehand and call ShowQuestion afterwards.
void frmQA::selectRow(int row)
{
    m_rowsFromCode = true;
    SelectListItem(*lVwQ, qint16(row));
    if (const QModelIndex item = lVwQ->indexOfRow(row); item.isValid())
        lVwQ->scrollTo(item);
    m_rowsFromCode = false;
}

void frmQA::setPositionLabel(bool withCount)
{
    // Reads "Question #3 of 12:" with the count and "Question #3:" without it.
    QString text = QStringLiteral("Question #") + QString::number(iCurQ);
    if (withCount)
        text += QStringLiteral(" of ") + QString::number(questionCount());
    Label4->setText(text + u':');
}

void frmQA::Combo1_Click()
{
    // Must come first: it reads the description box, which is about to be filled with another
    // episode's text.
    commitDescription();
    const qint16 before = iCurEp;
    iCurEp = qint16(Combo1->currentIndex() < 0 ? 0 : Combo1->currentText().toInt());
    // With no current question, nothing that happens to the controls during the switch can be
    // written to the question at the same position in the new episode.
    iCurQ = 0;
    Text1->setEnabled(questionList() != nullptr);
    Text1->setPlainText(questionList() ? colEpisodes->item(iCurEp)->Descript() : QString());
    // A revision is measured against the description of the episode now shown.
    strOldDescript = BoxText(*Text1);
    // Rows with their right numbers already read what a refill would write: proofing on
    // within a long episode stays quick.
    if (iCurEp != before || bListDirty || lVwQ->rowCount() != questionCount())
        FillQuestionList();
    ClearCodingOptions();

    const int n = questionCount();
    if (n >= 1) {
        // Proofing goes to gChkQ held within the list: with 6 questions, 0 gives 1, 4 stays 4 and
        // 9 gives 6. Otherwise the last question is shown.
        if (bProofing)
            iCurQ = qint16(gChkQ < 1 ? 1 : (gChkQ < n ? gChkQ : n));
        else
            iCurQ = qint16(n);
        selectRow(iCurQ);
        ShowQuestion(iCurQ);
    }
    // Needed for an episode without questions, where ShowQuestion is not reached and the boxes
    // would keep the previous question's contents.
    UpdateControlStates();

    if (iCallingRoutine < 2)
        setWindowTitle(QStringLiteral("Question Editor -- ") + (gClassAct ? gClassAct->lblClassID->text() : QString()));
    else
        setWindowTitle(QStringLiteral("Question Editor"));
    setPositionLabel(true);
}

void frmQA::FillQuestionList()
{
    // Changing the rows can move the list's current row, which must not be taken for the user's
    // choice.
    m_rowsFromCode = true;
    lVwQ->rows().setRows(questionCount());
    m_rowsFromCode = false;
    // Fresh rows carry the right numbers.
    bListDirty = false;
}

// Fills the controls from question index. Callers set iCurQ to the same number first, because
// filling the segment and text boxes fires their change handlers, and those write to the current
// question. An index outside the list leaves the options cleared and the boxes as they were.
void frmQA::ShowQuestion(qint16 index)
{
    ShowCodingFrames();
    ClearCodingOptions();
    const QuestionList* list = questionList();
    if (!list || index < 1 || index > list->count())
        return;
    const QuestionRef q = list->item(index);
    txtSegNum->setText(QString::number(q->iSgQ()));
    txtQuestion->setPlainText(q->question());
    txtRespondName->setText(q->respondName());
    // Indexed by dimension. Slots 0 and 6 are fillers, as 6 is the respondent's name and has no
    // options.
    const qint16 codes[10] = {0,
                              q->Source(),
                              q->Response(),
                              q->authenticity(),
                              q->uptake(),
                              q->cognitive(),
                              0,
                              q->onePartOfMulti(),
                              q->tResponse(),
                              q->elaborated()};
    for (int d = 1; d <= 9; ++d) {
        OptionArray* options = optionsOf(d);
        // A code with no button of its own (a damaged file) shows as not coded and stays
        // as it is stored.
        if (options && codes[d] >= 0 && codes[d] < options->count())
            options->setValue(codes[d], true);
    }
    setPositionLabel(true);
}

void frmQA::hideDependentFrames()
{
    // Starts at 3 because Source and Response stay visible: their answers decide which of the
    // others apply.
    for (int d = 3; d <= 9; ++d)
        frameOf(d)->hide();
    Label5->hide();
}

void frmQA::ShowCodingFrames()
{
    const questionInfo* q = currentQuestion();
    // The depth counter turns away a nested call, should changing the controls below lead back
    // here.
    if (!q || m_framesDepth > 0)
        return;
    ++m_framesDepth;
    hideDependentFrames();
    // The frames follow the stored codes and not the buttons, so this works before ShowQuestion
    // has set the buttons.
    const QString source = q->strSrc();
    const QuestionLayout layout = LayoutFor(source, q->strRspns(), false);
    // Until the layout counts the question as answered, dimensions 3 to 9 stay hidden.
    if (layout.answered) {
        for (int d = 3; d <= 9; ++d)
            frameOf(d)->setVisible(layout.applies[d]);
        Label5->show();
        Label5->setText(layout.student ? QStringLiteral("TEACHER RESPONSE") : QStringLiteral("TEACHER EVAL./FOLLOWUP"));
        FrRespondName->setTitle(layout.student ? kAsksCaption : kAnswersCaption);
    }
    // A student question shows the name frame even before a response is coded, since the name then
    // is that of the asker.
    if (source == u"S") {
        FrRespondName->show();
        FrRespondName->setTitle(kAsksCaption);
        // Selected whole, so that typing a name replaces the one shown.
        txtRespondName->selectAll();
    }
    Label2->setVisible(q->IsNormal());
    UpdateControlStates();
    --m_framesDepth;
}

void frmQA::ClearCodingOptions()
{
    for (int d = 1; d <= 9; ++d) {
        if (OptionArray* options = optionsOf(d))
            options->clear();
    }
}

void frmQA::setCodingEnabled(bool on)
{
    // The insert buttons are left out on purpose of this list: they are the way to give an empty
    // episode its first question.
    for (QWidget* w : {static_cast<QWidget*>(cmdDrop), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(txtQuestion), static_cast<QWidget*>(Label6),
                       static_cast<QWidget*>(txtSegNum), static_cast<QWidget*>(UpDown1), static_cast<QWidget*>(Label5),
                       static_cast<QWidget*>(txtRespondName)})
        w->setEnabled(on);
    for (int d = 1; d <= 9; ++d) {
        frameOf(d)->setEnabled(on);
        if (OptionArray* options = optionsOf(d))
            options->setEnabled(on);
    }
}

void frmQA::UpdateControlStates()
{
    const int n = questionCount();
    // With no questions there is no current question either, so the change handlers fired by
    // clearing the boxes below write nothing.
    if (n == 0) {
        setCodingEnabled(false);
        cmdDitto->setEnabled(false);
        // Nothing is shown: no leftovers of the last question shown.
        txtSegNum->clear();
        txtQuestion->clear();
        txtRespondName->clear();
        hideDependentFrames();
        Label2->hide();
        cmdReseq->setEnabled(bListDirty);
        return;
    }
    const questionInfo* q = currentQuestion();
    cmdNormal->setEnabled(!q || !q->IsNormal());
    // Ditto copies from the question before, so the first question has nothing to copy.
    cmdDitto->setEnabled(iCurQ >= 2 && n >= 2);
    cmdReseq->setEnabled(bListDirty);
    setCodingEnabled(true);
}

// ---------------------------------------------------------------------------------------
// Coding

void frmQA::optionClicked(int dimension, int index)
{
    questionInfo* q = currentQuestion();
    if (!q)
        return;
    const qint16 code = qint16(index);
    // The button's position is stored as the code. Dimension 6 has no case because its name is
    // saved by the text box's own handler.
    switch (dimension) {
    case 1: q->setSource(code); break;
    case 2: q->setResponse(code); break;
    case 3: q->setAuthenticity(code); break;
    case 4: q->setUptake(code); break;
    case 5: q->setCognitive(code); break;
    case 7: q->setOnePartOfMulti(code); break;
    case 8: q->setTResponse(code); break;
    case 9: q->setElaborated(code); break;
    default: return;
    }
    // A new source or response can change which dimensions apply and how the frames are titled, so
    // the frames are laid out again after a click.
    ShowCodingFrames();
}

void frmQA::questionTextChanged()
{
    questionInfo* q = currentQuestion();
    if (!q)
        return;
    const QString text = BoxText(*txtQuestion);
    // Stored before the refresh below, because the row reads its text back from the question.
    q->setQuestion(text);
    // The row keeps its number (or "#") and reads the new text.
    lVwQ->rows().refresh(iCurQ);
}

void frmQA::segmentNumberChanged()
{
    questionInfo* q = currentQuestion();
    if (!q)
        return;
    // The box takes only a number or nothing, and nothing is segment 0.
    q->setISgQ(ParseInt16(txtSegNum->text()).value_or(0));
}

void frmQA::commitDescription()
{
    // The episode already has the new text, saved as it was typed; this only records that a
    // revision took place. It does nothing when the box is not being edited or when the text is
    // back to what it was on entry.
    const QString text = BoxText(*Text1);
    if (!m_editingDescript || text == strOldDescript)
        return;
    // Revisions are recorded for a running lesson only.
    if (iCallingRoutine < 2)
        BakReviseDescript(text);
    // One line for one revision, however the box is left.
    strOldDescript = text;
}

// ---------------------------------------------------------------------------------------
// List operations

void frmQA::cmdNormal_Click()
{
    questionInfo* q = currentQuestion();
    if (!q)
        return;
    q->SetNormal();
    // Shown again because SetNormal changes the question and not the buttons on the window.
    ShowQuestion(iCurQ);
    txtRespondName->setFocus();
}

void frmQA::cmdDitto_Click()
{
    const MsgAnswer answer =
        MsgBox(QStringLiteral("Duplicate coding only?"), MsgButtons::YesNoCancel, MsgAnswer::Yes, QStringLiteral("Ditto"));
    QuestionList* list = questionList();
    if (answer != MsgAnswer::Cancel && list && iCurQ >= 2 && iCurQ <= list->count()) {
        // Question 4 takes over from question 3. "Yes" copies the coding only; "No" passes true to
        // ask for more than the coding; "Cancel" does not get here.
        list->item(iCurQ)->Copy(*list->item(iCurQ - 1), answer == MsgAnswer::No);
        ShowQuestion(iCurQ);
    }
    txtQuestion->setFocus();
}

void frmQA::cmdDrop_Click()
{
    QuestionList* list = questionList();
    if (!list || iCurQ < 1 || iCurQ > list->count())
        return;
    list->remove(iCurQ);
    m_rowsFromCode = true;
    lVwQ->rows().removeAt(iCurQ);
    m_rowsFromCode = false;
    const int left = list->count();
    // The place is kept where possible: dropping 3 of 5 shows the former 4, now number 3; dropping
    // 5 of 5 shows 4; dropping a lone question gives 0, and the window is emptied.
    iCurQ = qint16(iCurQ < left ? iCurQ : left);
    // An empty list has no numbers left to put right.
    bListDirty = left > 0;
    if (iCurQ >= 1) {
        selectRow(iCurQ);
        ShowQuestion(iCurQ);
    } else {
        UpdateControlStates();
    }
    // Repeated for the emptied list, where ShowQuestion did not run and the label has to read
    // "Question #0 of 0:".
    setPositionLabel(true);
}

void frmQA::cmdInsA_Click()
{
    QuestionList* list = questionList();
    if (!list)
        return;
    const QuestionRef q = NewQuestion();
    m_rowsFromCode = true;
    // Inserts after the current question. At question 3 both the row and the question go to place
    // 4, and iCurQ moves to 4 last. In an empty list the row goes to place 1 and iCurQ goes from 0
    // to 1.
    lVwQ->rows().insertUnnumbered(iCurQ + 1);
    m_rowsFromCode = false;
    if (iCurQ < 1) {
        q->setISgQ(1);
        list->add(q);
        iCurQ = 0;
    } else {
        // The new question takes the segment of the one it was inserted beside; the first question
        // of an episode starts in segment 1.
        q->setISgQ(list->item(iCurQ)->iSgQ());
        list->insert(iCurQ + 1, q);
    }
    ++iCurQ;
    showInserted();
}

void frmQA::cmdInsB_Click()
{
    QuestionList* list = questionList();
    if (!list)
        return;
    const QuestionRef q = NewQuestion();
    m_rowsFromCode = true;
    if (iCurQ < 1) {
        iCurQ = 1;
        lVwQ->rows().insertUnnumbered(lVwQ->rowCount() + 1);
        q->setISgQ(1);
        list->add(q);
    } else {
        // Inserts before the current question by taking its place, so iCurQ needs no change to
        // point at the new one.
        lVwQ->rows().insertUnnumbered(iCurQ);
        list->insert(iCurQ, q);
        // The insertion has pushed the former current question one place on: inserting at 3 moves
        // it to 4, and its segment number is read from there.
        q->setISgQ(list->item(iCurQ + 1)->iSgQ());
    }
    m_rowsFromCode = false;
    showInserted();
}

void frmQA::showInserted()
{
    // The new question is shown, its row marked "#" until "Reseq", ready for its text.
    selectRow(iCurQ);
    ShowQuestion(iCurQ);
    // Goes through questionTextChanged, so the new question's stored text is emptied along with
    // the box.
    txtQuestion->clear();
    txtQuestion->setFocus();
    // Set after ShowQuestion, whose own update still saw the former value; the states are
    // therefore updated once more to enable "Reseq".
    bListDirty = true;
    UpdateControlStates();
    // The count is left off here, replacing the label ShowQuestion has just set.
    setPositionLabel(false);
}

void frmQA::cmdReseq_Click()
{
    // Only the numbers in the rows change; the questions already stand in their new order.
    lVwQ->rows().renumber();
    bListDirty = false;
    UpdateControlStates();
}

void frmQA::cmdNxt_Click()
{
    // The search starts one past the question shown: from episode 2, question 5, it starts at
    // question 6. A result of -1 leaves the window where it is.
    gChkEp = iCurEp;
    gChkQ = qint16(iCurQ + 1);
    if (FindNextInvalidQuestion(gChkEp, gChkQ) == -1)
        return;
    // Combo1_Click picks the question from gChkQ, so both globals must be settled before this
    // call.
    selectEpisodeItem(gChkEp);
}

// ---------------------------------------------------------------------------------------
// Timers and the off-task button

QString frmQA::respondCaption() const
{
    // Option 0 of Source is T. With S chosen, or no source coded yet, the caption asks who asks
    // the question.
    return OptSrc->value(0) ? kAnswersCaption : kAsksCaption;
}

void frmQA::Timer4_Timer()
{
    // Flips between 0 and 1 at each half-second tick, so a blinking caption takes a full second to
    // come round.
    m_proofBlink = qint16((m_proofBlink + 1) & 1);
    if (questionCount() == 0)
        return;
    const QString& blank6 = gDimCaption[2][6];
    // A name that is filled in stops the blinking. The title is put back only if the tick had left
    // the blink caption up, so that one set by ShowCodingFrames is otherwise left alone.
    if (!txtRespondName->text().isEmpty()) {
        if (FrRespondName->title() == blank6)
            FrRespondName->setTitle(respondCaption());
    } else {
        FrRespondName->setTitle(m_proofBlink == 1 ? blank6 : respondCaption());
    }
    for (int c = 1; c <= 9; ++c) {
        const OptionArray* options = optionsOf(c);
        if (!options)
            continue;
        QGroupBox* frame = frameOf(c);
        // Row 1 of the caption table is the normal caption and row 2 the blink caption, so
        // m_proofBlink + 1 alternates between them. A coded dimension gets its normal caption back
        // only if it differs, which spares needless repainting.
        if (options->selected() < 0)
            frame->setTitle(gDimCaption[m_proofBlink + 1][c]);
        else if (frame->title() != gDimCaption[1][c])
            frame->setTitle(gDimCaption[1][c]);
    }
}

void frmQA::Timer1_Timer()
{
    // The strip follows the class activity screen's clocks; without one it keeps what it has.
    CopyLessonClocks(lblEpiTime, lblSegTime, lblCurrTime);
    ShowOfftaskStrip(NextOfftaskStrip(m_stripBlink), lblOfftask, cmdOfftaskActive);
}

void frmQA::cmdOfftaskActive_Click()
{
    Forms::get<frmOfftask>().ShowModal();
    // Counts one due off-task entry as dealt with. The button is then hidden, and Timer1's next
    // tick decides what the strip shows.
    --gOfftaskDue;
    cmdOfftaskActive->hide();
}

// ---------------------------------------------------------------------------------------

void OpenQuestionEditor(QuestionEditorCaller& caller, qint16 iCallingRoutine, bool bProofing)
{
    // A window left open by an earlier opener goes first, so that this one loads afresh.
    Forms::unload<frmQA>();
    // The opener and mode are set through this function because Form_Load reads them to choose the
    // episode, the timers and the strip. The opener is kept as a pointer, so it must outlive the
    // window.
    frmQA& editor = Forms::get<frmQA>([&](frmQA& f) {
        f.caller = &caller;
        f.iCallingRoutine = iCallingRoutine;
        f.bProofing = bProofing;
    });
    editor.Show();
}

} // namespace kavro
