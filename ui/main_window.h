// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window. Its controls keep their short historic names; their roles:
//   SpinEdit1/SpinEdit2  first and last page        Label4/Label12  page and sheet count
//   RadioButton1/2       one-sided / two-sided      RadioButton3/4/5  2, 4, 8 pages per sheet
//   Button2              build ("Сформировать")     Label10  note shown in two-sided mode
//   Panel1: ListBox1 front list, Button3 select all, Button5 copy, Panel4/Label14 mirror to back
//   Panel2: ListBox2 back list,  Button4 select all, Button6 copy, Panel5/Label15 mirror to front
//   Image1               scheme picture             Button1, N5  exit; N2, N3  help texts
//   DocumentMenu         a PDF document: open, save its sheets, print fronts and backs, test
//                        how a printer takes back the stack of fronts (TestPrinterAction, no
//                        document needed), the preview of the sheets (PreviewSheetsAction),
//                        the binding edge of two-sided sheets (BindingMenu), close
//
// Every event runs the engine's handler for it (MainWindowLogic); then the window shows the
// engine's state again. An error that ends a handler goes to the error report.

#include <QMainWindow>
#include <memory>
#include <optional>

#include "document/document_module.h"
#include "engine/window/main_window_logic.h"
#include "ui/error_report.h"
#include "ui/qt_clipboard.h"

namespace Ui {
class TForm1;
}
class LayoutListModel;
class LineList;
class QActionGroup;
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

    // The document: given as the program's argument, dropped on the window, or chosen.
    void openDocument(const QString& path);
    void OpenDocumentClick();
    void SaveSheetsClick();
    void PrintFrontsClick();
    void PrintBacksClick();
    void TestPrinterClick();
    void PreviewSheetsClick();
    void CloseDocumentClick();
    // Saving and printing once the folder or the printer is chosen.
    void saveSheetsTo(const QString& folder);
    void printSheets(listoran::Side side, const listoran::document::PrintSettings& settings);
    // Tests give the window the module's work directly instead of the loaded module.
    void useDocumentModule(listoran::document::Module* module) { m_documentModule = module; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    template <typename Handler>
    void handle(Handler&& handler);
    void applyLook();
    void connectControls();
    void connectSpinEdit(SpinEdit* widget, listoran::SpinField& field);
    void refresh();
    void showList(LineList* view, LayoutListModel* model, const listoran::LayoutList& list);
    void showDocument();
    // Tells an open preview of the sheets what to show when the sheets changed; sheet: the one
    // to show, else the one on show.
    void showPreview(std::optional<int> sheet = {});
    void connectDocumentMenu();
    void connectKeys();
    listoran::document::Module& documentModule();
    // The sheets of the layout on show, checked against the open document once for the command
    // that makes them; raises when they cannot be made.
    std::unique_ptr<listoran::document::Sheets> shownSheets();
    void printSide(listoran::Side side);
    // The binding edge that saving and the print dialog start from; reason: why the window chose
    // it, for the user, or empty when the user did.
    void setBinding(listoran::sheets::Binding binding, const QString& reason = {});
    // The work of saveSheetsTo and printSheets, for handlers that already run.
    void saveSheets(listoran::document::Sheets& sheets, const QString& folder);
    // Asks before `work` ("сохранить", "напечатать") makes sheets without a page of the document.
    bool blankSheetsAgreed(int blankSheets, const QString& work);
    void sendSheets(listoran::document::Sheets& sheets, listoran::Side side,
                    const listoran::document::PrintSettings& settings);

    std::unique_ptr<Ui::TForm1> ui;
    QtClipboard m_clipboard;
    listoran::MainWindowLogic m_logic{m_clipboard};
    LayoutListModel* m_frontLines = nullptr;                 // ListBox1's lines
    LayoutListModel* m_backLines = nullptr;                  // ListBox2's lines
    listoran::document::Module* m_documentModule = nullptr;  // loaded with the first document
    std::unique_ptr<listoran::document::Document> m_document;
    QString m_documentPath;
    listoran::sheets::Binding m_binding = listoran::sheets::Binding::Left;
    QString m_bindingReason;
    listoran::sheets::Binding m_chosenBinding = listoran::sheets::Binding::Left;  // by the user
    QActionGroup* m_bindings = nullptr;  // the checkable edges of BindingMenu
    QAction* m_bindingReasonAction = nullptr;
    // The preview of the sheets, once opened (a window owned by this one), and what it was
    // last given: the document, the job and the binding of its sheets.
    listoran::document::SheetPreview* m_preview = nullptr;
    struct PreviewedSheets {
        const void* document = nullptr;
        std::optional<listoran::Job> job;
        listoran::sheets::Binding binding = listoran::sheets::Binding::Left;
        bool operator==(const PreviewedSheets&) const = default;
    };
    std::optional<PreviewedSheets> m_previewed;
};

template <typename Handler>
void TForm1::handle(Handler&& handler) {
    // The window shows the state the handler reached, also when an error ended it.
    struct RefreshAfter {
        TForm1* form;
        ~RefreshAfter() { form->refresh(); }
    };
    errorreport::run([&] {
        RefreshAfter refreshAfter{this};
        handler();
    });
}
