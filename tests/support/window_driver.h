// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a user does to the main window, with real mouse and key events: the steps the window
// tests share.

#include <QApplication>
#include <QListView>
#include <QStringList>
#include <QtTest>

#include "tests/support/main_window_controls.h"
#include "ui/spin_edit.h"

namespace windowdriver {

inline void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

inline void clickLine(QListView* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lineRect(list, row).center());
}

// A click in the field, Ctrl+A, then the text typed key by key over the selection.
inline void retype(SpinEdit* field, const QString& text) {
    click(field->lineEdit());
    QTest::keyClick(field->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field->lineEdit(), text);
}

// The window of the application with this object name, or null.
inline QWidget* topLevelWindow(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name) return window;
    }
    return nullptr;
}

// The lines a list shows, in order.
inline QStringList lines(const QListView* list) {
    QStringList out;
    for (int i = 0; i < lineCount(list); ++i) out << lineText(list, i);
    return out;
}

}  // namespace windowdriver
