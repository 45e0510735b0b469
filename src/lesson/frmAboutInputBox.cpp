#include "frmAboutInputBox.h"

#include "record/SharedState.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTextCursor>
#include <QVBoxLayout>

namespace kavro {

frmAboutInputBox::frmAboutInputBox()
{
    setObjectName(QStringLiteral("frmAboutInputBox"));
    setWindowTitle(QStringLiteral("About"));

    txtAboutData = new QPlainTextEdit(this);
    txtAboutData->setObjectName(QStringLiteral("txtAboutData"));
    txtAboutData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAboutData->setTabChangesFocus(true);
    txtAboutData->setMinimumSize(360, 160);

    Command1 = new CommandButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtAboutData, 1);
    layout->addLayout(buttons);

    setTabOrder(txtAboutData, Command1);
    setKeyPreview(true);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmAboutInputBox::Form_Activate()
{
    txtAboutData->moveCursor(QTextCursor::End);
    txtAboutData->setFocus();
}

void frmAboutInputBox::Form_KeyPress(int& keyAscii)
{
    // The note is one paragraph: Enter starts no new line in it. Enter on the focused
    // "&OK" still presses the button.
    if (keyAscii == 13 && QApplication::focusWidget() != Command1)
        keyAscii = 0;
}

void frmAboutInputBox::Command1_Click()
{
    Hide();
}

void frmAboutInputBox::Form_Unload(bool& cancel)
{
    // During the lesson the box holds the running segment's note: closing only hides it.
    if (!gClassEnded) {
        Command1_Click();
        cancel = true;
    }
}

} // namespace kavro
