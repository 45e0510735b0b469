#include "QtPromptHandler.h"

#include "Form.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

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
    return QApplication::activeWindow();
}

} // namespace

MsgAnswer QtPromptHandler::messageBox(const MessageBoxRequest& request)
{
    QMessageBox box(QMessageBox::NoIcon, request.title, request.text, buttonsOf(request.buttons), activeParent());
    box.setDefaultButton(toQt(request.preselected));
    // Escape answers like the original's close box: Cancel where there is one, else No
    // or OK.
    switch (request.buttons) {
    case MsgButtons::OK:
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MsgButtons::OKCancel:
    case MsgButtons::YesNoCancel:
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
        break;
    }
    switch (box.exec()) {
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

QString QtPromptHandler::inputBox(const InputBoxRequest& request)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(activeParent(), request.title, request.prompt, QLineEdit::Normal,
                                                 request.defaultText, &ok);
    return ok ? answer : QString();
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
    // cancelled; that folder becomes the data folder.
    QFileDialog dialog(activeParent(), request.title, request.initialFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QtNameFilter(request.filter));
    FileDialogResult result;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        result.fullPath = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
        result.fileTitle = QFileInfo(result.fullPath).fileName();
    }
    result.folder = QDir::toNativeSeparators(dialog.directory().absolutePath());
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
