#pragma once

#include "LiveFormFixture.h"

#include "app/frmSplash.h"
#include "editor/frmClassEdit.h"

#include <QString>

#include <functional>

namespace kavro::test {

// The whole program with its windows wired together as at start-up: a live lesson with
// the live question form (LiveFormFixture), the question editor behind the class activity
// screen's "&Review", the main menu behind the windows that go back to it, and the
// episode editor on a file.
class ProgramFixture : public LiveFormFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main menu, shown and active.
    frmSplash& menu();
    // The episode editor on a copy of tests/data/eps-reader/<name>, chosen through the
    // main menu's "&Edit Eps Files"; the editor is the active window. `whileLoading`
    // scripts what the editor asks as it reads the file.
    frmClassEdit& openEditor(const char* name = "two-episodes.eps", const std::function<void()>& whileLoading = {});
    // What the observer sees of a window on the screen: its frame included.
    static QRect outer(const QWidget* window);
    // The screen's area for windows.
    static QRect screenArea();

    QString epsPath;
};

} // namespace kavro::test
