// SPDX-License-Identifier: GPL-3.0-or-later
// The main window from the keyboard: F10 for the menus, and names for screen readers where the
// keyboard stops and a control shows no text of its own.

#include <QAction>
#include <QMenuBar>
#include <QShortcut>

#include "ui/main_window.h"
#include "ui/spin_edit.h"
#include "ui_main_window.h"

void TForm1::connectKeys() {
    // F10 opens «Документ», the menu with the program's commands: the first item of the menu
    // bar, «Выход», is itself a command, and a key that reaches for the menus must not end the
    // program. Alt alone enters the menu bar at «Выход» without running it.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { ui->MainMenu1->setActiveAction(ui->DocumentMenu->menuAction()); });

    // The keyboard lands in a page field's line edit, which a screen reader names: it gets the
    // field's name.
    for (SpinEdit* field : {ui->SpinEdit1, ui->SpinEdit2}) {
        field->lineEdit()->setAccessibleName(field->accessibleName());
    }
}
