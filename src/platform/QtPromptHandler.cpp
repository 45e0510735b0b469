#include "QtPromptHandler.h"

#include "Form.h"
#include "Paths.h"
#include "TitleBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace kavro {

namespace {

QMessageBox::StandardButton toQt(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::OK:
        return QMessageBox::Ok;
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons buttonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK:
        return QMessageBox::Ok;
    case MsgButtons::OKCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QWidget* activeParent()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return Form::lastActive();
}

MsgAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        return MsgAnswer::OK;
    }
}

// Qt's message box, but Escape and the close box give the answer the question names,
// also one that has no button of its own (Cancel on a Yes/No question); a question that
// names none can only be answered with its buttons.
class PromptBox final : public QMessageBox {
public:
    PromptBox(const MessageBoxRequest& request, QWidget* parent)
        : QMessageBox(QMessageBox::NoIcon, request.title, request.text, buttonsOf(request.buttons), parent)
        , m_escape(request.escape)
    {
        setDefaultButton(toQt(request.preselected));
        // Qt is told which button Escape stands for, where it stands for one; the events
        // below answer in every case.
        if (m_escape && (standardButtons() & toQt(*m_escape)))
            setEscapeButton(toQt(*m_escape));
    }

    MsgAnswer answer() const
    {
        if (m_escaped)
            return *m_escape;
        return answerOf(standardButton(clickedButton()));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            escapeNow();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        escapeNow();
    }

private:
    void escapeNow()
    {
        if (!m_escape)
            return;
        m_escaped = true;
        QDialog::done(QDialog::Rejected);
    }

    std::optional<MsgAnswer> m_escape;
    bool m_escaped = false;
};

} // namespace

MsgAnswer QtPromptHandler::messageBox(const MessageBoxRequest& request)
{
    PromptBox box(request, activeParent());
    HoldToTitleBar(&box);
    box.exec();
    return box.answer();
}

QString QtPromptHandler::inputBox(const InputBoxRequest& request)
{
    QInputDialog dialog(activeParent());
    HoldToTitleBar(&dialog);
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(request.defaultText);
    // Wide enough for a whole folder path: the default text and some room to type on,
    // never narrower than a usual path, never wider than the screen.
    const QFontMetrics metrics(dialog.font());
    int width = std::max(metrics.horizontalAdvance(request.defaultText + QStringLiteral("MMMMMMMM")),
                         metrics.averageCharWidth() * kInputBoxMinimumChars);
    if (const QScreen* screen = dialog.screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    dialog.resize(width, dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

QString QtNameFilter(const QString& filter)
{
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0)
        return filter;
    QString description = filter.left(bar);
    const QStringList patterns = filter.mid(bar + 1).split(u';', Qt::SkipEmptyParts);
    QStringList all;
    for (const QString& p : patterns) {
        all << p;
        if (p.toLower() != p)
            all << p.toLower();
    }
    const qsizetype open = description.indexOf(u'(');
    if (open >= 0)
        description = description.left(open).trimmed();
    return description + QStringLiteral(" (") + all.join(u' ') + u')';
}

FileDialogResult QtPromptHandler::openFileDialog(const FileDialogRequest& request)
{
    // Qt's own dialog, because it can tell the folder it was showing also when it is
    // cancelled. A folder that does not exist would leave it wherever Qt falls back to.
    QFileDialog dialog(activeParent(), request.title, NearestExistingFolder(request.initialFolder));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    HoldToTitleBar(&dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QtNameFilter(request.filter));
    const QString started = dialog.directory().absolutePath();
    FileDialogResult result;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        // The folder of the file, not the one on show: a full path typed into the name
        // box does not move the dialog.
        const QFileInfo chosen(dialog.selectedFiles().constFirst());
        result.fullPath = QDir::toNativeSeparators(chosen.absoluteFilePath());
        result.fileTitle = chosen.fileName();
        result.folder = QDir::toNativeSeparators(chosen.absolutePath());
    } else if (dialog.directory().absolutePath() == started) {
        // Cancelled without browsing: the folder it was asked to show, as it was written.
        result.folder = request.initialFolder;
    } else {
        result.folder = QDir::toNativeSeparators(dialog.directory().absolutePath());
    }
    return result;
}

void QtPromptHandler::showModal(QObject* object)
{
    auto* window = qobject_cast<QWidget*>(object);
    if (!window)
        return;
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    if (auto* form = qobject_cast<Form*>(window))
        QObject::connect(form, &Form::hidden, &loop, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (window->isVisible())
        window->hide();
    HoldToTitleBar(window);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    if (guard && window->isVisible())
        loop.exec();
    if (guard)
        window->setWindowModality(Qt::NonModal);
}

void QtPromptHandler::endProgram()
{
    // Every event loop, nested modal ones included, ends; the windows go with the
    // application.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    QCoreApplication::exit(0);
}

} // namespace kavro
