#include "EditorReportOpener.h"

#include "frmClassEdit.h"

#include <QPointer>

namespace kavro {

namespace {

class EditorOpener final : public ReportOpener {
public:
    QPointer<frmClassEdit> editor;

    qint16 reportEpisode() const override { return editor ? editor->oldEpIndex : 0; }

    void showReportOpener() override
    {
        if (!editor)
            return;
        editor->Show();
        // The statistics window may have led through the question editor: the counts,
        // spells and report buttons follow the questions as they are now.
        editor->UpdateCmdButtonStatus();
    }

    void refreshEpisodeDescription() override
    {
        if (editor)
            editor->refreshEpisodeDescription();
    }
};

} // namespace

ReportOpener& EditorReportOpener(frmClassEdit& editor)
{
    static EditorOpener opener;
    opener.editor = &editor;
    return opener;
}

} // namespace kavro
