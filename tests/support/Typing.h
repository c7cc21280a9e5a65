#pragma once

// A field edited from the keyboard, as the operator does it: the page sees the same key and focus
// events as at the machine, so a test meets the edit-finished handling the operator meets.

#include "EventWait.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QtTest>

// Replaces the text of a line edit or spin box by typing, then presses Return.
inline void TypeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (auto* box = qobject_cast<QAbstractSpinBox*>(field))
        box->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Tabs into a field and on out of it without typing. False when the field could not take or
// lose the focus.
inline bool TabThrough(QWidget* field)
{
    QWidget* window = field->window();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    field->setFocus(Qt::TabFocusReason);
    if (!field->hasFocus())
        return false;
    QTest::keyClick(field, Qt::Key_Tab);
    return !field->hasFocus();
}

// Types into a cell through the table's editor, then presses Return; true once the table has
// taken the text and closed the editor.
inline bool TypeInCell(QTableWidget* table, int row, int column, const QString& text)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item)
        return false;
    table->setCurrentCell(row, column);
    table->editItem(item);
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor)
        editor = table->viewport()->findChild<QLineEdit*>();
    if (!editor)
        return false;
    TypeInto(editor, text);
    // The view takes the editor's text on its next turn of the event loop.
    return QTest::qWaitFor([&editor] { return editor.isNull(); }, kEventWaitMs);
}
