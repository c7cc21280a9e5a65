#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

// What a file dialog showed when it opened: its folder and the name it proposed.
struct FileDialogOpening
{
    QString folder;
    QString proposedName;
};

inline QLineEdit* FileDialogNameEdit(QFileDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

inline FileDialogOpening SeeFileDialog(QFileDialog* dialog)
{
    const QLineEdit* edit = FileDialogNameEdit(dialog);
    return {dialog->directory().absolutePath(), edit ? edit->text() : QString()};
}

// Answers a file dialog with a whole path, typed as one text with nothing selected in the
// dialog's views, so that the answer is the same whatever folder the dialog opened in, whatever
// it remembers from earlier runs and whatever name it proposed. (selectFile() leaves a focused
// name box as it is.) An empty path cancels.
//
// The dialog's own checks still run, after the caller's handler has returned, so that the
// caller's driver can answer a question they ask (replace the file?). A path the dialog will
// not take cancels it, so a test fails on its answer instead of waiting for a dialog that
// stays open. Returns false, doing nothing, for a dialog it answered already.
inline bool AnswerFileDialog(QFileDialog* dialog, const QString& path)
{
    const char* const answered = "parvexTestAnswered";
    if (dialog->property(answered).toBool())
        return false;
    dialog->setProperty(answered, true);
    if (path.isEmpty()) {
        dialog->reject();
        return true;
    }
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
        if (view->selectionModel())
            view->selectionModel()->clearSelection();
    QLineEdit* edit = FileDialogNameEdit(dialog);
    if (!edit) {
        qWarning("AnswerFileDialog: the file dialog has no name box");
        dialog->reject();
        return true;
    }
    edit->setText(path);
    QPointer<QFileDialog> guard(dialog);
    QTimer::singleShot(0, dialog, [guard, path] {
        static_cast<QDialog*>(guard.data())->accept(); // the file dialog's own accept
        if (guard && guard->isVisible() && QApplication::activeModalWidget() == guard) {
            qWarning("AnswerFileDialog: the file dialog did not take %s", qPrintable(path));
            guard->reject();
        }
    });
    return true;
}
