// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's controls, found by their object names the way a user's tools see them,
// not through the window's generated form.

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <stdexcept>

#include "ui/spin_edit.h"

namespace windowdriver {

// Looks the window's controls up by object name and type, once, and then hands tests plain typed
// pointers to them. A control that is renamed or changes its class stops the construction of
// MainWindowControls with an exception naming it, instead of leaving a null pointer to fail later.
// The list functions further down keep no state: they ask the view's model and selection model
// again at each call, so their answers are those of the moment.
template <typename T>
T* control(const QObject* window, const char* name) {
    // The search goes through all descendants, so a control may move to another panel without
    // breaking the tests, and it finds actions as well as widgets.
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) throw std::logic_error(std::string("no control named ") + name);
    return found;
}

// Owns nothing: the pointers are valid as long as the window keeps its controls, so a new window
// needs a new set.
struct MainWindowControls {
    // Every name here is required, even for a test that uses a single control; the first one
    // missing throws.
    explicit MainWindowControls(const QWidget* w)
        : clientArea(control<QWidget>(w, "clientArea")),
          SpinEdit1(control<SpinEdit>(w, "SpinEdit1")),
          SpinEdit2(control<SpinEdit>(w, "SpinEdit2")),
          Button1(control<QPushButton>(w, "Button1")),
          Button2(control<QPushButton>(w, "Button2")),
          Button3(control<QPushButton>(w, "Button3")),
          Button4(control<QPushButton>(w, "Button4")),
          Button5(control<QPushButton>(w, "Button5")),
          Button6(control<QPushButton>(w, "Button6")),
          RadioButton1(control<QRadioButton>(w, "RadioButton1")),
          RadioButton2(control<QRadioButton>(w, "RadioButton2")),
          RadioButton3(control<QRadioButton>(w, "RadioButton3")),
          RadioButton4(control<QRadioButton>(w, "RadioButton4")),
          RadioButton5(control<QRadioButton>(w, "RadioButton5")),
          Label4(control<QLabel>(w, "Label4")),
          Label7(control<QLabel>(w, "Label7")),
          Label8(control<QLabel>(w, "Label8")),
          Label9(control<QLabel>(w, "Label9")),
          Label10(control<QLabel>(w, "Label10")),
          Label12(control<QLabel>(w, "Label12")),
          Label14(control<QLabel>(w, "Label14")),
          Label15(control<QLabel>(w, "Label15")),
          Image1(control<QLabel>(w, "Image1")),
          Panel1(control<QFrame>(w, "Panel1")),
          Panel2(control<QFrame>(w, "Panel2")),
          Panel4(control<QFrame>(w, "Panel4")),
          Panel5(control<QFrame>(w, "Panel5")),
          ListBox1(control<QListView>(w, "ListBox1")),
          ListBox2(control<QListView>(w, "ListBox2")),
          N2(control<QAction>(w, "N2")),
          N3(control<QAction>(w, "N3")),
          N5(control<QAction>(w, "N5")) {}

    QWidget* clientArea;
    SpinEdit* SpinEdit1;
    SpinEdit* SpinEdit2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QRadioButton* RadioButton5;
    QLabel* Label4;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label12;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Image1;
    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel4;
    QFrame* Panel5;
    QListView* ListBox1;
    QListView* ListBox2;
    QAction* N2;
    QAction* N3;
    QAction* N5;
};

// What a list of lines shows, read through its view and model as a screen reader would.
inline QModelIndex lineIndex(const QListView* list, int row) { return list->model()->index(row, 0); }
// Counts top-level rows, 0 for an empty list; the view must already have a model.
inline int lineCount(const QListView* list) { return list->model()->rowCount(); }
// A row without a valid index gives an empty text, the same as a blank line, so compare with
// lineCount() where the difference matters.
inline QString lineText(const QListView* list, int row) {
    return lineIndex(list, row).data().toString();
}
// Selection is separate from the focus mark: a line can be current without being selected.
inline bool lineSelected(const QListView* list, int row) {
    return list->selectionModel()->isSelected(lineIndex(list, row));
}
// The line with the focus mark, or -1.
inline int currentLine(const QListView* list) { return list->currentIndex().row(); }
// In the viewport's coordinates, so a mouse event at this place goes to list->viewport(); a row
// scrolled out of sight has a rectangle outside the visible part.
inline QRect lineRect(const QListView* list, int row) {
    return list->visualRect(lineIndex(list, row));
}
// The texts of the selected lines, in list order.
inline QStringList selectedLines(const QListView* list) {
    QStringList out;
    // Goes row by row because Qt does not sort selectedIndexes(): with row 4 selected before row
    // 1, the result still starts with row 1.
    for (int i = 0; i < lineCount(list); ++i) {
        if (lineSelected(list, i)) out << lineText(list, i);
    }
    return out;
}

}  // namespace windowdriver
