#include "Main.h"

#include "platform/Form.h"
#include "platform/Process.h"
#include "platform/Prompt.h"
#include "platform/QtPromptHandler.h"

#include <QApplication>

int main(int argc, char** argv)
{
    kavro::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    // The menu closes when a job starts, and a job's screens come and go: the program ends
    // only through EndProgram(), never because no window is showing for a moment.
    QApplication::setQuitOnLastWindowClosed(false);

    kavro::QtPromptHandler prompts;
    kavro::SetPromptHandler(&prompts);

    kavro::Main();
    const int result = app.exec();

    kavro::Forms::destroyAll();
    kavro::SetPromptHandler(nullptr);
    return result;
}
