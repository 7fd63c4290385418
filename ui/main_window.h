// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window. Its controls keep their short historic names; their roles:
//   SpinEdit1/SpinEdit2  first and last page        Label4/Label12  page and sheet count
//   RadioButton1/2       one-sided / two-sided      RadioButton3/4/5  2, 4, 8 pages per sheet
//   Button2              build ("Сформировать")     Label10  note shown in two-sided mode
//   Panel1: ListBox1 front list, Button3 select all, Button5 copy, Panel4/Label14 mirror to back
//   Panel2: ListBox2 back list,  Button4 select all, Button6 copy, Panel5/Label15 mirror to front
//   Image1               scheme picture             Button1, N5  exit; N2, N3  help texts
//
// Every event runs the engine's handler for it (MainWindowLogic); then the window shows the
// engine's state again. An error that ends a handler goes to the error report.

#include <QMainWindow>
#include <memory>

#include "main_window_logic.h"
#include "qt_clipboard.h"

namespace Ui {
class TForm1;
}
class LayoutListModel;
class LineList;
class SpinEdit;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    listoran::MainWindowLogic& logic() { return m_logic; }

    void FormCreate();
    void Button1Click();
    void N5Click();
    void N2Click();
    void N3Click();
    void Button2Click();
    void ListBox1Click(int line);
    void ListBox2Click(int line);
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Panel4Click();
    void Panel5Click();
    // Loads the scheme picture for the checked buttons into Image1.
    void Ris();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename Handler>
    void handle(Handler&& handler);
    void applyLook();
    void connectControls();
    void connectSpinEdit(SpinEdit* widget, listoran::SpinField& field);
    void refresh();
    void showList(LineList* view, LayoutListModel* model, const listoran::LayoutList& list);

    std::unique_ptr<Ui::TForm1> ui;
    QtClipboard m_clipboard;
    listoran::MainWindowLogic m_logic{m_clipboard};
    LayoutListModel* m_frontLines = nullptr;  // ListBox1's lines
    LayoutListModel* m_backLines = nullptr;   // ListBox2's lines
};
