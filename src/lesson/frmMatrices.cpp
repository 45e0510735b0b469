/*
 * Builds the observation form of tick boxes and rating buttons and moves answers between its
 * controls and a matrices file. The constructor creates every control, and Form_Load then picks
 * the mode from iCallingRoutine, which must be set beforehand: 2 edits a saved file, other values
 * accompany a lesson. In file mode content flows from ReadOrSayWhyNot through applyContent into
 * the controls, and save() hands the form itself to WriteSurFile, which can query it through
 * SurAnswers. In lesson mode the form is hidden, not unloaded, so its answers survive. Both the
 * buttons and the close box can end a mode, so they share savedOrLeftUnsaved and returnToLesson.
 */
#include "frmMatrices.h"

#include "LiveStatusStrip.h"

#include "files/FileChoice.h"
#include "files/ObservationFiles.h"
#include "lesson/frmClassAct.h"
#include "platform/FileError.h"
#include "platform/NumberFormat.h"
#include "platform/Prompt.h"
#include "record/SharedState.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kavro {

// Starts out empty, so returnToLesson tests it before calling; calling an empty std::function
// would throw.
std::function<void()> frmMatrices::showLiveQuestionForm;

namespace {

const QString kInvalidFormat = QStringLiteral("Invalid file format");
// Doubles as a mode marker: Command1_Click compares the button's caption with this text to choose
// between returning and saving.
const QString kReturn = QStringLiteral("&Return");

// The content of a matrices file, or nothing once the observer has been told that it
// cannot be read: "Invalid file format", and for a file refused by its size or not read at
// all also the file and why, since nothing in it is wrong to fix.
std::optional<SurContent> ReadOrSayWhyNot(const QString& path)
{
    QString message = kInvalidFormat;
    // Handlers are tried in the order written. The one for FileFormatError is empty on purpose:
    // the message then stays the bare "Invalid file format", while the other two append a second
    // line with the reason.
    try {
        return ReadSurFile(path);
    } catch (const FileTooLargeError& e) {
        message += u'\n' + e.message();
    } catch (const FileFormatError&) {
    } catch (const FileError& e) {
        message += u'\n' + e.message();
    }
    // Reached only after one of the handlers above, because a successful read returns from inside
    // the try block.
    MsgBox(message, MsgButtons::OK);
    return std::nullopt;
}

// Legends used by several items are kept once here; one that belongs to a single item is written
// out in the table below.
const QString kLegendL1 = QStringLiteral(
    "( 0 = Never, 1 = Less than half the class period , 2 = More than half, 3 = The whole class hour )");
const QString kLegendL2 = QStringLiteral("( 0 = Not at all, 1 = Little, 2 = Some, 3 = A lot )");
const QString kLegendL3 = QStringLiteral(
    "( 0 = No one or almost no one, 1 = Less than half the class, 2 = More than half, 3 = Almost all )");
const QString kLegendL4 =
    QStringLiteral("( 0 = Never, 1 = Rarely, 2 = Frequently, 3 = Always or almost always)");

struct ItemText {
    QString question;
    QString legend;
};

// Label texts: an ampersand here is shown as it stands.
const std::array<ItemText, 26>& itemTexts()
{
    // Entry 0 is blank so that an item's number is also its index: 26 entries hold items 1 to 25.
    // The numbers shown on screen are part of the question strings, so moving an entry means
    // changing its text as well. The table is built on the first call and shared by reference
    // afterwards.
    static const std::array<ItemText, 26> texts = {{
        {},
        {QStringLiteral("1. How much class time was used to focus and extend student understandings developed "
                        "through writing and reading?"),
         kLegendL1},
        {QStringLiteral("2. How much class time was allowed for writing activities such a prewriting, journal "
                        "writing, evaluation drafts, peer discussions of drafts, note taking, etc.?"),
         kLegendL1},
        {QStringLiteral("3. How much flexibility did the teacher grant students to develop their own "
                        "understandings?"),
         QStringLiteral("( N/A = Can't tell, 0 = Never, 1 = Some flexibility, 2 = A lot of flexibility )")},
        {QStringLiteral("4. How much time was devoted to classroom talk in which students developed their own "
                        "understandings and explored their own ideas with peers and teachers?"),
         QStringLiteral("( 0 = Never, 1 = Less than half the class period , 2 = More than half, 3 = Nearly the "
                        "whole class )")},
        {QStringLiteral("5. Students were allowed to shift classroom discourse in a new direction."),
         QStringLiteral("( 0 = Never/Can't tell, 1 = Little opportunity, 2 = Some opportunity, 3 = Much "
                        "opportunity )")},
        {QStringLiteral("6.Connections within lessons: Activities, Q&A, lecture or conversations conducted in "
                        "today's class seemed to be part of a continuing topic within lessons."),
         kLegendL2},
        {QStringLiteral("7. Connections across lessons: Today's class activities included references connection "
                        "back to previous themes and/or to upcoming topics (not tests or upcoming projects). "),
         kLegendL2},
        {QStringLiteral("8. During this observation, students were attentive."), kLegendL3},
        {QStringLiteral("9. How many students were prepared with materials and reading and writing assignments."),
         kLegendL3},
        {QStringLiteral("10. Students\u2019 questions concerned procedures (assignment length, grade, form, etc.)."),
         QStringLiteral("( 0 = No one or almost none, 1 = Less than half the questions, 2 = More than half, 3 = "
                        "Almost all )")},
        {QStringLiteral("11. Students asked questions and made comments that showed comprehension."), kLegendL3},
        {QStringLiteral("12. Students asked questions, made comments that showed analysis or evaluation. "),
         QStringLiteral("( 0 = No questions or comments, or almost none, showed analysis or evaluation, 1 = Less "
                        "than half, 2 = More than half, 3 = Almost all )")},
        {QStringLiteral("13.Teachers asked questions that required students to analyze or evaluate."),
         QStringLiteral("( 0 =None or almost none of the questions, 1 = Less than half the class, 2 = More than "
                        "half, 3 = Almost all )")},
        {QStringLiteral("14. Teachers encouraged students to use others\u2019 questions and comments as a way to "
                        "build discussion (verbally or nonverbally)."),
         kLegendL4},
        {QStringLiteral("15. Students used others\u2019 questions and comments to build discussion."), kLegendL4},
        {QStringLiteral("16. When students raised questions and comments (Q&C) reflecting other disciplines, they "
                        "were incorporated into the discussion."),
         QStringLiteral("( N/A = No such questions or comments, 0 = Never or almost never, 1 = Less than half the "
                        "time, 2 = More than half, 3 = Always or almost always )")},
        {QStringLiteral("17. Students related class content to personal experiences."), kLegendL4},
        {QStringLiteral("18. Students were encouraged to take a position, express opinions or explore personal "
                        "reactions (verbally or nonverbally)."),
         kLegendL4},
        {QStringLiteral("19. Students responded to other students or the teachers with challenges, comments, "
                        "opinions, etc."),
         kLegendL4},
        {QStringLiteral("20. Students challenged the text (e.g., bringing in alternative points of view)."),
         kLegendL4},
        {QStringLiteral("21. Students used \"texts\" to support or refute ideas."), kLegendL4},
        {QStringLiteral("22. Teachers responded to students with positive affirmation."), kLegendL4},
        {QStringLiteral("23. Students showed an awareness of literary conventions (e.g., style, genre, voice)."),
         QStringLiteral("( N/A=Class not about literature, 0=Never, 1=Rarely, 2=Frequently, 3=Always or almost "
                        "always )")},
        {QStringLiteral("24. Students had a choice of topics for reading, writing, and other activities and "
                        "assignments."),
         kLegendL1},
        {QStringLiteral("25. Students had a choice of the form their work would take."), kLegendL1},
    }};
    return texts;
}

// Gives the button captions for one item in the order buildItems adds them. Position and caption
// differ where "N/A" comes first: for item 16 the caption "3" sits at position 4, for item 5 at
// position 3. Code that handles a button's index must not take it for the number printed beside
// it.
QStringList optionCaptions(int item)
{
    // Item 3 is the one scale that ends at 2, so with "N/A" it still has four buttons.
    if (item == 3)
        return {QStringLiteral("N/A"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    QStringList captions;
    if (item == 16 || item == 23)
        captions << QStringLiteral("N/A");
    captions << QStringLiteral("0") << QStringLiteral("1") << QStringLiteral("2") << QStringLiteral("3");
    return captions;
}

// Box captions of the lists, by index.
const std::array<QStringList, 7>& listCaptions()
{
    // The order is part of the data: applyContent pairs box i of a list with
    // content.checked[list][i], so reordering captions would attach stored ticks to other texts.
    // Entry 0 is empty because lists count from 1. The lists hold 10, 19, 8, 7, 3 and 4 captions,
    // and kSurListSize must not exceed these or applyContent would reach for boxes that were not
    // created.
    static const std::array<QStringList, 7> captions = {
        QStringList{},
        QStringList{QStringLiteral("responses in discussion"), QStringLiteral("responses in Q/A"),
                    QStringLiteral("short term writing assignment (rubric given)"),
                    QStringLiteral("short term writing assignment (no rubric given)"),
                    QStringLiteral("short answer/multiple choice worksheet"),
                    QStringLiteral("review homework assignment"),
                    QStringLiteral("final presentation of project (ongoing)"),
                    QStringLiteral("progress on project (ongoing)"), QStringLiteral("collaboration"),
                    QStringLiteral("other:")},
        QStringList{QStringLiteral("nonfiction"), QStringLiteral("contemporary fiction"),
                    QStringLiteral("young adult fiction"), QStringLiteral("drama"), QStringLiteral("film"),
                    QStringLiteral("computers/word processing"), QStringLiteral("textbook, English"),
                    QStringLiteral("oral narrative"), QStringLiteral("other"), QStringLiteral("canonical literature"),
                    QStringLiteral("historical literature"), QStringLiteral("poetry"), QStringLiteral("music"),
                    QStringLiteral("art"), QStringLiteral("multimedia"), QStringLiteral("newspaper"),
                    QStringLiteral("reference materials"), QStringLiteral("magazines"), QStringLiteral("Internet")},
        QStringList{QStringLiteral("multiple choice / fill in the blank"), QStringLiteral("notetaking / outlining"),
                    QStringLiteral("copying, dictation, or translation"), QStringLiteral("short answer"),
                    QStringLiteral("paragraph length writing"), QStringLiteral("activities pre-first draft"),
                    QStringLiteral("first draft"), QStringLiteral("revising / subsequent drafts")},
        QStringList{QStringLiteral("Record"), QStringLiteral("Report"), QStringLiteral("Generalized narrative"),
                    QStringLiteral("Analysis 1"), QStringLiteral("Analysis 2"), QStringLiteral("Theory"),
                    QStringLiteral("Persuasion")},
        QStringList{QStringLiteral("poems"), QStringLiteral("others:"), QStringLiteral("stories")},
        QStringList{QStringLiteral("journal"), QStringLiteral("letters"), QStringLiteral("email"),
                    QStringLiteral("other:")},
    };
    return captions;
}

QLabel* plainLabel(const QString& text, QWidget* parent, const QString& name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // Without this Qt would guess the format and could treat text that looks like markup as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QGroupBox* frame(const QString& caption, QWidget* parent, const QString& name)
{
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    return f;
}

// Tabs are longer than a laptop screen is high.
QScrollArea* scrolling(QWidget* content, const QString& name)
{
    // Created without a parent: addTab takes the area over, just as setWidget below takes over the
    // content.
    auto* area = new QScrollArea;
    area->setObjectName(name);
    // Lets the page follow the width of the tab, so the word-wrapped questions use the space there
    // is instead of staying at their first size.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

} // namespace

// Creates all controls up front, so that applyContent and the SurAnswers methods find the arrays
// filled. The buttons start as the lesson needs them, with "&Return" and no "E&xit"; readFile
// changes them when a file is edited.
frmMatrices::frmMatrices()
{
    setObjectName(QStringLiteral("frmMatrices"));
    setWindowTitle(QStringLiteral("Matrices"));

    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    Command1 = new CommandButton(kReturn, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command6 = new CommandButton(QStringLiteral("E&xit"), this);
    Command6->setObjectName(QStringLiteral("Command6"));
    // Stays hidden during a lesson; readFile shows it in file mode.
    Command6->hide();
    top->addWidget(Command1);
    top->addWidget(Command6);
    top->addSpacing(24);

    // The countdown and the blinking button share one place.
    auto* strip = new QGridLayout;
    // A line edit dressed as a label: read-only, without frame or focus, and with a transparent
    // background further down.
    lblOfftask = new QLineEdit(this);
    lblOfftask->setObjectName(QStringLiteral("lblOfftask"));
    lblOfftask->setReadOnly(true);
    lblOfftask->setFrame(false);
    lblOfftask->setFocusPolicy(Qt::NoFocus);
    // The width is measured from a sample text plus 16 pixels, so the field does not depend on the
    // default size of a line edit and the countdown has a steady place.
    lblOfftask->setMinimumWidth(lblOfftask->fontMetrics().horizontalAdvance(
                                    QStringLiteral("Offtask in     :            00 : 00")) +
                                16);
    QPalette transparent = lblOfftask->palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    lblOfftask->setPalette(transparent);
    cmdOfftaskActive = new CommandButton(kOfftaskCaption, this);
    cmdOfftaskActive->setObjectName(QStringLiteral("cmdOfftaskActive"));
    // No handler: the matrices only show that an estimate is due; it is taken on the
    // lesson's own screen.
    cmdOfftaskActive->setMinimumWidth(cmdOfftaskActive->sizeHint().width()); // steady while blinking
    cmdOfftaskActive->hide();
    // Both widgets go into cell 0,0 and so overlap; the blinking button starts hidden so that it
    // does not cover the countdown.
    strip->addWidget(lblOfftask, 0, 0);
    strip->addWidget(cmdOfftaskActive, 0, 0, Qt::AlignLeft);
    top->addLayout(strip);
    top->addStretch(1);
    root->addLayout(top);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(scrolling(buildChecklists(), QStringLiteral("scrScale1")), QStringLiteral("SCALE 1"));
    // The three calls must cover items 1 to 25 without a gap (7 + 8 + 10 = 25). An item left out
    // would keep a null pointer in Option, which applyContent and chosenOption dereference without
    // a test.
    SSTab1->addTab(scrolling(buildItems(1, 7), QStringLiteral("scrScale2")), QStringLiteral("SCALE 2"));
    SSTab1->addTab(scrolling(buildItems(8, 15), QStringLiteral("scrScale3")), QStringLiteral("SCALE 3"));
    SSTab1->addTab(scrolling(buildItems(16, 25), QStringLiteral("scrScale4")), QStringLiteral("SCALE 4"));
    SSTab1->setCurrentIndex(0);
    root->addWidget(SSTab1, 1);

    Timer1 = new FormTimer(this, 1000, [this] { Timer1_Timer(); });
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Runs from the start for the lesson modes; readFile switches it off again when a file is
    // edited.
    Timer1->setEnabled(true);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    // List 1 alone needs a handler, because its last box controls the Text5 field. The line must
    // come after buildChecklists, which creates Check[1].
    Check[1]->onClick = [this](int index) { Check1_Click(index); };

    resize(1000, 680);
}

// Builds the first tab. For each list addBoxes creates the boxes and registers them in
// Check[list], and the code after it places them in a layout, so a list's boxes have to be added
// before its layout loop runs.
QWidget* frmMatrices::buildChecklists()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Scale1"));
    auto* grid = new QGridLayout(page);
    const auto& captions = listCaptions();

    auto addBoxes = [this, &captions](int list, QWidget* parent) {
        // Index 0 of Check is never filled and stays null, in line with lists that count from 1.
        Check[list] = new CheckArray(this);
        Check[list]->setObjectName(QStringLiteral("Check%1").arg(list));
        for (int i = 0; i < captions[list].size(); ++i) {
            auto* box = new QCheckBox(captions[list][i], parent);
            box->setObjectName(QStringLiteral("Check%1_%2").arg(list).arg(i));
            Check[list]->add(box);
        }
    };

    auto* frame1 = frame(QStringLiteral("In today's observation, evaluation for student success is based on:"), page,
                         QStringLiteral("Frame1"));
    addBoxes(1, frame1);
    auto* layout1 = new QGridLayout(frame1);
    // Fills columns of five from top to bottom: box 4 lands in row 4 of column 0, box 8 in row 3
    // of column 1. The loop stops before box 9, which shares the free cell at row 4, column 1 with
    // its text field.
    for (int i = 0; i < 9; ++i)
        layout1->addWidget((*Check[1])[i], i % 5, i / 5);
    Text5 = new QLineEdit(frame1);
    Text5->setObjectName(QStringLiteral("Text5"));
    Text5->hide();
    QSizePolicy keepPlace = Text5->sizePolicy();
    // The hidden field keeps its space, so the frame does not shift when "other:" is ticked or
    // unticked.
    keepPlace.setRetainSizeWhenHidden(true);
    Text5->setSizePolicy(keepPlace);
    auto* otherRow = new QHBoxLayout;
    otherRow->addWidget((*Check[1])[9]);
    otherRow->addWidget(Text5, 1);
    layout1->addLayout(otherRow, 4, 1);
    layout1->setColumnStretch(1, 1);
    grid->addWidget(frame1, 0, 0, 1, 2);

    auto* frame2 = frame(QStringLiteral("Today's materials used include:"), page, QStringLiteral("Frame2"));
    addBoxes(2, frame2);
    auto* layout2 = new QGridLayout(frame2);
    // Columns of seven, so the 19 boxes take three columns: box 8 goes to row 1 of column 1, box
    // 18 to row 4 of column 2.
    for (int i = 0; i < Check[2]->count(); ++i)
        layout2->addWidget((*Check[2])[i], i % 7, i / 7);
    grid->addWidget(frame2, 1, 0);

    auto* frame3 = frame(QStringLiteral("Today's writing activities include:"), page, QStringLiteral("Frame3"));
    addBoxes(3, frame3);
    auto* layout3 = new QVBoxLayout(frame3);
    for (int i = 0; i < Check[3]->count(); ++i)
        layout3->addWidget((*Check[3])[i]);
    layout3->addStretch(1);
    grid->addWidget(frame3, 1, 1);

    auto* frame4 = frame(QStringLiteral("Today's types of writing included:"), page, QStringLiteral("Frame4"));
    auto* layout4 = new QHBoxLayout(frame4);
    // Four empty strings pad the front so that the list number serves as the index: headings[4] is
    // "INFORMATIONAL:".
    const QStringList headings = {QString(), QString(), QString(), QString(), QStringLiteral("INFORMATIONAL:"),
                                  QStringLiteral("IMAGINATIVE:"), QStringLiteral("PERSONAL:")};
    for (int list = 4; list <= 6; ++list) {
        auto* column = new QVBoxLayout;
        QLabel* heading = plainLabel(headings[list], frame4, QStringLiteral("lblList%1").arg(list));
        QFont f = heading->font();
        f.setBold(true);
        heading->setFont(f);
        column->addWidget(heading);
        addBoxes(list, frame4);
        for (int i = 0; i < Check[list]->count(); ++i)
            column->addWidget((*Check[list])[i]);
        column->addStretch(1);
        layout4->addLayout(column);
    }
    grid->addWidget(frame4, 2, 0, 1, 2);
    // Row 3 holds nothing and takes up spare height, which keeps the frames together at the top.
    grid->setRowStretch(3, 1);
    return page;
}

// Builds one page for the items from first to last, both included, and fills Option for exactly
// that range. The numbers must lie within 1 to 25, since they index both the text table and
// Option.
QWidget* frmMatrices::buildItems(int first, int last)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Items%1").arg(first));
    auto* column = new QVBoxLayout(page);
    const auto& texts = itemTexts();
    for (int item = first; item <= last; ++item) {
        QLabel* question = plainLabel(texts[item].question, page, QStringLiteral("lblQuestion%1").arg(item));
        question->setWordWrap(true);
        QFont f = question->font();
        f.setBold(true);
        question->setFont(f);
        QLabel* legend = plainLabel(texts[item].legend, page, QStringLiteral("lblLegend%1").arg(item));
        legend->setWordWrap(true);

        // Radio buttons with the same parent exclude one another by default. A group box per item
        // keeps the answer to one question from clearing the answer to another.
        auto* buttons = frame(QString(), page, QStringLiteral("fraOption%1").arg(item));
        auto* row = new QHBoxLayout(buttons);
        row->setContentsMargins(10, 4, 10, 4);
        Option[item] = new OptionArray(this);
        Option[item]->setObjectName(QStringLiteral("Option%1").arg(item));
        const QStringList captions = optionCaptions(item);
        for (int i = 0; i < captions.size(); ++i) {
            auto* b = new QRadioButton(captions[i], buttons);
            b->setObjectName(QStringLiteral("Option%1_%2").arg(item).arg(i));
            Option[item]->add(b);
            if (i > 0)
                row->addSpacing(20);
            row->addWidget(b);
        }

        column->addWidget(question);
        column->addWidget(legend);
        auto* buttonRow = new QHBoxLayout;
        buttonRow->addWidget(buttons);
        buttonRow->addStretch(1);
        column->addLayout(buttonRow);
        column->addSpacing(8);
    }
    column->addStretch(1);
    return page;
}

// In the lesson modes there is nothing to read, so the form is ready at once. In file mode bOK
// reports whether the file could be read; after a failure the form is not closed here, so whoever
// loaded it has to look at bOK.
void frmMatrices::Form_Load()
{
    if (iCallingRoutine != 2) {
        bOK = true;
        return;
    }
    readFile();
}

// Turns the form into a file editor. Changing the caption to "&Save" is what redirects
// Command1_Click, so it is more than cosmetic.
void frmMatrices::readFile()
{
    Command1->setText(QStringLiteral("&Save"));
    Command6->show();
    // With the timer off, Timer1_Timer no longer updates the strip, so the button hidden next is
    // not brought back by a later tick.
    Timer1->setEnabled(false);
    cmdOfftaskActive->hide();

    std::optional<SurContent> content = std::move(preread);
    // Moving from an optional leaves it holding an emptied value, not nothing. Without the reset,
    // a later call would take that remainder for a file already read.
    preread.reset();
    // No content was handed over, so the file named in gSurFileName is read now; that name must be
    // set before the form loads.
    if (!content)
        content = ReadOrSayWhyNot(gSurFileName);
    bOK = content.has_value();
    if (bOK)
        applyContent(*content);
}

// Copies a file's content into the shared class identification and the controls. It runs only
// after a successful read, so a refused file changes neither. save() later passes the same three
// numbers to WriteSurFile.
void frmMatrices::applyContent(const SurContent& content)
{
    gSchoolNum = content.school;
    gClassNum = content.classNum;
    gObservNum = content.observation;
    setWindowTitle(QStringLiteral("Class ID ") + gSchoolNum.toText() + u'-' + gClassNum.toText() + u'-' +
                   gObservNum.toText());

    for (int list = 1; list <= kSurListCount; ++list) {
        for (int i = 0; i < kSurListSize[list]; ++i)
            (*Check[list])[i]->setCheckState(content.checked[list][i] ? Qt::Checked : Qt::Unchecked);
    }
    // Text5 was built hidden, so nothing has to be done here when the file gives no such text.
    if (content.otherGiven) {
        Text5->setText(content.otherText);
        Text5->show();
    }
    for (int item = 1; item <= kSurItemCount; ++item) {
        // A negative value means the item was not answered. Zero is a real answer, the first
        // button, so the test must include it.
        if (content.chosen[item] >= 0)
            Option[item]->setValue(content.chosen[item], true);
        else
            Option[item]->clear();
    }
}

void frmMatrices::Check1_Click(int index)
{
    // Box 9 is "other:", the one box in list 1 with a text field beside it.
    if (index != 9)
        return;
    switch ((*Check[1])[9]->checkState()) {
    case Qt::Checked:
        Text5->show();
        break;
    case Qt::Unchecked:
        // Hiding does not erase the text, so ticking the box again brings back what was typed.
        Text5->hide();
        break;
    default:
        break;
    }
}

// Passes the form as the SurAnswers, so what is written comes from the controls as they stand now.
// File errors and identification errors both end in a message and false, which lets callers keep
// the form open without reporting anything themselves.
bool frmMatrices::save()
{
    QString reason;
    try {
        WriteSurFile(true, *this, gSchoolNum.toText(), gClassNum.toText(), gObservNum.toText());
        return true;
    } catch (const FileError& e) {
        reason = e.message();
    } catch (const IdentificationError& e) {
        reason = e.message();
    }
    MsgBox(QStringLiteral("The matrices file could not be saved.\n") + reason, MsgButtons::OK);
    return false;
}

// Mode 1 goes back to the live question form if its callback is set; otherwise the class activity
// screen is shown if there is one. The form is hidden last, after its successor has appeared, and
// stays loaded with its answers.
void frmMatrices::returnToLesson()
{
    if (iCallingRoutine == 1 && showLiveQuestionForm)
        showLiveQuestionForm();
    else if (gClassAct)
        gClassAct->Show();
    Hide();
}

void frmMatrices::Command1_Click()
{
    // The result of save() can be ignored here: the form stays open either way, and a failure has
    // already been reported.
    if (Command1->text() != kReturn)
        save();
    else
        returnToLesson();
}

bool frmMatrices::savedOrLeftUnsaved()
{
    // Escape keeps the form and its answers; it neither saves nor throws them away.
    const MsgAnswer answer =
        MsgBox(QStringLiteral("Save changes?"), MsgButtons::YesNo, MsgAnswer::Yes, EscapeGives{MsgAnswer::Cancel});
    // "No" gives true without writing, "Yes" gives whatever save() returns, and Escape gives
    // false. save() runs only for "Yes" because of the short-circuit.
    return answer == MsgAnswer::No || (answer == MsgAnswer::Yes && save());
}

// Leaves the current file and either ends the program or opens another one. The current answers
// are settled first, then the new file is chosen and read, and only then is this form unloaded.
void frmMatrices::Command6_Click()
{
    if (!savedOrLeftUnsaved())
        return;
    // Escape goes back to the form with the answers as they are.
    const MsgAnswer another = MsgBox(QStringLiteral("Edit Another File?"), MsgButtons::YesNo, MsgAnswer::No,
                                     EscapeGives{MsgAnswer::Cancel});
    if (another == MsgAnswer::Cancel)
        return;
    if (another == MsgAnswer::No) {
        EndProgram();
        return;
    }

    const FileDialogResult chosen = ChooseFile(QStringLiteral("SUR files (*.SUR)|*.SUR"));
    // An empty title is taken as no file chosen, and the program ends just as it does after "No".
    if (chosen.fileTitle.isEmpty()) {
        gSurFileName = chosen.fullPath;
        gSurFileTitle = chosen.fileTitle;
        EndProgram();
        return;
    }

    // A file that cannot be read is refused before this one goes, so the observer keeps
    // the file on the screen, and "&Save" still writes it where it was saved before.
    const std::optional<SurContent> content = ReadOrSayWhyNot(chosen.fullPath);
    if (!content) {
        RestoreDataFolder();
        return;
    }
    // Assigned only after the read succeeded, so a refused file leaves the names of the current
    // one in place.
    gSurFileName = chosen.fullPath;
    gSurFileTitle = chosen.fileTitle;

    const QRect place = geometry();
    // Must be set before unload(): Form_Unload would otherwise ask about saving a second time and
    // then end the program instead of making room for the next form.
    replacing = true;
    unload();
    // Mode and content are set in the callback because Form_Load depends on both: 2 leads to
    // readFile, which takes preread instead of reading the file again. After unload() only local
    // variables and globals are used, so nothing here relies on the old form's members.
    frmMatrices& next = Forms::get<frmMatrices>([&content](frmMatrices& f) {
        f.iCallingRoutine = 2;
        f.preread = content;
    });
    next.setGeometry(place);
    next.Show();
}

void frmMatrices::Timer1_Timer()
{
    // blinkPhase is a member, so the phase lasts from one tick to the next.
    ShowOfftaskStrip(NextOfftaskStrip(blinkPhase), lblOfftask, cmdOfftaskActive);
}

// Leaving cancel untouched lets the form go. In a lesson the close is always cancelled and the
// form merely hidden; in file mode it is cancelled only when savedOrLeftUnsaved returns false, and
// otherwise the program ends.
void frmMatrices::Form_Unload(bool& cancel)
{
    // Only the close box of a shown form is the observer's; a form never shown (a file
    // the main menu refused) or replaced by the next file just goes.
    if (replacing || !isVisible())
        return;
    if (iCallingRoutine != 2) {
        // During the lesson the answers must outlive the window: closing is "&Return".
        cancel = true;
        returnToLesson();
        return;
    }
    if (!savedOrLeftUnsaved()) {
        cancel = true;
        return;
    }
    EndProgram();
}

// list must be 1 to 6, as Check[0] is null and there is no test for it.
bool frmMatrices::isChecked(int list, int index) const
{
    return Check[list]->isChecked(index);
}

QString frmMatrices::otherText() const
{
    // Returns the text even while the field is hidden; whether "other:" is ticked has to be asked
    // separately with isChecked(1, 9).
    return Text5->text();
}

// item must be 1 to 25, because Option[0] is never filled.
int frmMatrices::chosenOption(int item) const
{
    return Option[item]->selected();
}

} // namespace kavro
