// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's document: a PDF opened by its menu, its argument or a drop, whose imposed
// sheets are saved or printed, fronts first and then backs. With no document open the window
// is the page-list tool it always was.

#include <QActionGroup>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "desktop/application_title.h"
#include "desktop/background_work.h"
#include "desktop/paper_texts.h"
#include "engine/core/printable_text.h"
#include "sheets/binding_text.h"
#include "ui/document_module_loader.h"
#include "ui/error_report.h"
#include "ui/main_window.h"
#include "ui/menu_text.h"
#include "ui/qt_translation.h"
#include "ui/spin_edit.h"
#include "ui_main_window.h"

using listoran::Layout;
using listoran::Side;
using listoran::desktop::runInBackground;
using listoran::desktop::sheetsText;
using listoran::document::PrintSettings;
using listoran::sheets::Binding;

namespace {

const QString kTitle = listoran::applicationTitle();

// The local files a drag carries; none when it carries anything else.
QStringList draggedFiles(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        files << url.toLocalFile();
    }
    return files;
}

// Runs a step of the work on a document, giving its error the context the user needs.
template <typename Step>
decltype(auto) withContext(const QString& context, Step&& step) {
    try {
        return step();
    } catch (const std::exception& e) {
        throw std::runtime_error(
            (context + QStringLiteral(": ") + errorreport::errorText(e)).toStdString());
    }
}

std::string fileSystemName(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A name from outside the program as a message shows it (see printable_text.h).
QString shownName(const std::string& name) {
    return QString::fromStdString(listoran::printable(name));
}

QString shownName(const QString& name) { return shownName(fileSystemName(name)); }

// The Документ menu's action for an edge, by which tests find it.
QString bindingActionName(Binding binding) {
    switch (binding) {
        case Binding::Left:
            return QStringLiteral("BindingLeftAction");
        case Binding::Right:
            return QStringLiteral("BindingRightAction");
        case Binding::Top:
            return QStringLiteral("BindingTopAction");
    }
    return {};
}

// The letter that picks an edge in the open «Переплёт» menu: the three texts all begin with
// «С».
QChar bindingMnemonic(Binding binding) {
    switch (binding) {
        case Binding::Left:
            return u'С';
        case Binding::Right:
            return u'п';
        case Binding::Top:
            return u'р';
    }
    return {};
}

QString fileNames(const std::vector<std::string>& paths) {
    QStringList names;
    for (const std::string& path : paths) {
        names << shownName(std::filesystem::path(path).filename().string());
    }
    return names.join(QLatin1Char('\n'));
}

}  // namespace

void TForm1::connectDocumentMenu() {
    setAcceptDrops(true);
    // A file dropped on a page field opens it; the field must not take its address as text.
    for (SpinEdit* field : {ui->SpinEdit1, ui->SpinEdit2}) field->lineEdit()->setAcceptDrops(false);
    connect(ui->OpenDocumentAction, &QAction::triggered, this, &TForm1::OpenDocumentClick);
    connect(ui->SaveSheetsAction, &QAction::triggered, this, &TForm1::SaveSheetsClick);
    connect(ui->PreviewSheetsAction, &QAction::triggered, this, &TForm1::PreviewSheetsClick);
    connect(ui->PrintFrontsAction, &QAction::triggered, this, &TForm1::PrintFrontsClick);
    connect(ui->PrintBacksAction, &QAction::triggered, this, &TForm1::PrintBacksClick);
    connect(ui->TestPrinterAction, &QAction::triggered, this, &TForm1::TestPrinterClick);
    connect(ui->CloseDocumentAction, &QAction::triggered, this, &TForm1::CloseDocumentClick);

    // The binding edge of two-sided sheets, for saving; the print dialog starts from it.
    auto* bindingMenu = new QMenu(QStringLiteral("&Переплёт"), this);
    bindingMenu->setObjectName(QStringLiteral("BindingMenu"));
    m_bindings = new QActionGroup(bindingMenu);
    for (const listoran::sheets::BindingText& edge : listoran::sheets::kBindingTexts) {
        QAction* action = bindingMenu->addAction(
            menutext::withMnemonic(sheetsText(edge.shown), bindingMnemonic(edge.binding)));
        action->setObjectName(bindingActionName(edge.binding));
        action->setCheckable(true);
        action->setChecked(edge.binding == m_binding);
        action->setStatusTip(sheetsText(edge.hint));
        action->setToolTip(sheetsText(edge.hint));
        action->setData(static_cast<int>(edge.binding));
        m_bindings->addAction(action);
        connect(action, &QAction::triggered, this, [this, binding = edge.binding] {
            m_chosenBinding = binding;
            setBinding(binding);
        });
    }
    bindingMenu->setToolTipsVisible(true);
    // Why the window chose the edge, when it did: a line to read, not a command.
    bindingMenu->addSeparator();
    m_bindingReasonAction = bindingMenu->addAction(QString());
    m_bindingReasonAction->setObjectName(QStringLiteral("BindingReasonAction"));
    m_bindingReasonAction->setEnabled(false);
    m_bindingReasonAction->setVisible(false);
    ui->DocumentMenu->insertMenu(ui->CloseDocumentAction, bindingMenu);
    ui->DocumentMenu->insertSeparator(ui->CloseDocumentAction);
}

void TForm1::setBinding(Binding binding, const QString& reason) {
    m_binding = binding;
    m_bindingReason = reason;
    for (QAction* action : m_bindings->actions()) {
        action->setChecked(action->data().toInt() == static_cast<int>(binding));
    }
    m_bindingReasonAction->setText(reason);
    m_bindingReasonAction->setVisible(!reason.isEmpty());
}

listoran::document::Module& TForm1::documentModule() {
    if (m_documentModule == nullptr) m_documentModule = &documentmodule::load();
    return *m_documentModule;
}

void TForm1::showDocument() {
    // The engine knows whether a document is open; the module's handle only follows it.
    const auto commands = m_logic.documentCommands();
    ui->SaveSheetsAction->setEnabled(commands.save);
    ui->PreviewSheetsAction->setEnabled(commands.save);
    ui->PrintFrontsAction->setEnabled(commands.printFronts);
    ui->PrintBacksAction->setEnabled(commands.printBacks);
    ui->CloseDocumentAction->setEnabled(commands.close);
    setWindowTitle(m_logic.documentPages() ? shownName(QFileInfo(m_documentPath).fileName()) +
                                                 QStringLiteral(" — ") + kTitle
                                           : kTitle);
}

void TForm1::openDocument(const QString& path) {
    qttranslation::useRussian();
    QString documentWarning;
    handle([&] {
        listoran::document::Module& module = withContext(
            QStringLiteral("Документ не открыт"), [this]() -> auto& { return documentModule(); });
        std::unique_ptr<listoran::document::Document> opened;
        const bool done = withContext(QStringLiteral("Документ не открыт"), [&] {
            return runInBackground(this, QStringLiteral("Открывается документ…"),
                                       [&](const listoran::document::WorkProgress& progress) {
                                           opened = module.open(fileSystemName(path));
                                           // Opening cannot stop halfway; a cancel drops it.
                                           return progress(1, 1);
                                       });
        });
        if (!done) return;
        // Refused before the fields change, when the window does not take the document.
        m_logic.openDocument(opened->pageCount());
        m_document = std::move(opened);
        m_documentPath = path;
        // A choice the window made for another document goes.
        const listoran::sheets::DocumentBinding binding =
            listoran::sheets::documentBinding(m_document->mostPagesLandscape(), m_chosenBinding);
        setBinding(binding.binding, sheetsText(binding.reason));
        // One paragraph for each warning, each a sentence of its own.
        for (const std::string& warning : m_document->warnings()) {
            QString text = QString::fromStdString(warning);
            if (text.isEmpty()) continue;
            text[0] = text[0].toUpper();
            if (!documentWarning.isEmpty()) documentWarning += QStringLiteral("\n\n");
            documentWarning += errorreport::reportText(text);
        }
    });
    // Once the window shows the document the warning is about.
    if (!documentWarning.isEmpty()) QMessageBox::warning(this, kTitle, documentWarning);
}

void TForm1::OpenDocumentClick() {
    qttranslation::useRussian();
    // The program runs in the folder of its help texts: the first document is looked for among
    // the user's documents instead.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (m_logic.documentPages()) {
        folder = QFileInfo(m_documentPath).absolutePath();
    } else if (!QFileInfo(folder).isDir()) {
        folder = QDir::homePath();
    }
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Открыть PDF"), folder,
                                     QStringLiteral("Документы PDF (*.pdf *.PDF);;Все файлы (*)"));
    if (!path.isEmpty()) openDocument(path);
}

void TForm1::CloseDocumentClick() {
    handle([this] {
        m_document.reset();
        m_documentPath.clear();
        m_logic.closeDocument();
    });
}

std::unique_ptr<listoran::document::Sheets> TForm1::shownSheets() {
    const Layout* layout = m_logic.shownLayout();
    if (!m_logic.documentPages() || !m_document || layout == nullptr) {
        throw std::logic_error("no document or no layout to make sheets of");
    }
    // Its refusal already says what to change.
    return m_document->sheets(*layout);
}

void TForm1::SaveSheetsClick() {
    qttranslation::useRussian();
    handle([this] {
        // Refused before a folder is asked for.
        const std::unique_ptr<listoran::document::Sheets> sheets = shownSheets();
        const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Папка для листов"), QFileInfo(m_documentPath).absolutePath());
        if (!folder.isEmpty()) saveSheets(*sheets, folder);
    });
}

void TForm1::saveSheetsTo(const QString& folder) {
    handle([&] { saveSheets(*shownSheets(), folder); });
}

bool TForm1::blankSheetsAgreed(int blankSheets, const QString& work) {
    if (blankSheets == 0) return true;
    return QMessageBox::question(
               this, kTitle,
               QStringLiteral("Листов без единой страницы документа: %1. Последняя страница "
                              "заходит далеко за конец документа.\n\nВсё равно %2?")
                   .arg(blankSheets)
                   .arg(work),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void TForm1::saveSheets(listoran::document::Sheets& sheets, const QString& folder) {
    const QString context = QStringLiteral("Листы не сохранены");
    if (!blankSheetsAgreed(sheets.blankSheets(), QStringLiteral("сохранить"))) return;
    const std::vector<std::string> files =
        withContext(context, [&] { return sheets.files(fileSystemName(folder)); });
    const std::vector<std::string> existing =
        withContext(context, [&] { return sheets.existingFiles(fileSystemName(folder)); });
    if (!existing.empty() &&
        QMessageBox::question(
            this, kTitle,
            QStringLiteral("В папке уже есть:\n%1\n\nЗаменить?").arg(fileNames(existing)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    // Backs of an earlier two-sided save would be taken for those of the fronts saved now.
    const std::vector<std::string> stale =
        withContext(context, [&] { return sheets.staleFiles(fileSystemName(folder)); });
    const bool removeStale =
        !stale.empty() &&
        QMessageBox::question(this, kTitle,
                              QStringLiteral("В папке остались оборотные стороны прежних "
                                             "двусторонних листов:\n%1\n\nК новым лицевым "
                                             "сторонам они не подходят. Удалить их?")
                                  .arg(fileNames(stale)),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes) == QMessageBox::Yes;
    const bool saved = withContext(context, [&] {
        return runInBackground(this, QStringLiteral("Сохраняются листы…"),
                                   [&](const listoran::document::WorkProgress& progress) {
                                       return sheets.save(fileSystemName(folder), !existing.empty(),
                                                          m_binding, progress);
                                   });
    });
    if (!saved) return;
    QString message = QStringLiteral("Листы сохранены:\n%1").arg(fileNames(files));
    if (removeStale) {
        QStringList kept;
        for (const std::string& file : sheets.removeStaleFiles(fileSystemName(folder))) {
            kept << shownName(file);
        }
        message += kept.isEmpty()
                       ? QStringLiteral("\n\nПрежние оборотные стороны удалены.")
                       : QStringLiteral("\n\nНе удалось удалить:\n%1").arg(kept.join(u'\n'));
    }
    QMessageBox::information(this, kTitle, message);
}

void TForm1::PreviewSheetsClick() {
    qttranslation::useRussian();
    handle([this] {
        // Refused, as saving is, when the sheets cannot be made.
        shownSheets();
        m_preview = &documentModule().preview(this);
        m_previewed.reset();
        // The sheet of the last line selected in the front list, else the first.
        std::optional<int> sheet;
        if (const std::optional<std::vector<int>> lines =
                m_logic.results[Side::Front].list.printedSelection()) {
            sheet = lines->back();
        }
        showPreview(sheet ? sheet : std::optional<int>(0));
    });
}

void TForm1::showPreview(std::optional<int> sheet) {
    if (m_preview == nullptr || !m_preview->isVisible()) return;
    const Layout* layout = m_logic.shownLayout();
    PreviewedSheets now{m_document.get(), std::nullopt, m_binding};
    if (layout != nullptr && m_logic.documentPages() && m_document) now.job = layout->job();
    if (!now.job) {
        m_previewed = now;
        m_preview->showNothing();
        return;
    }
    if (m_previewed == now) {
        if (sheet) m_preview->showSheet(*sheet);
        return;
    }
    m_previewed = now;
    const int shown = sheet ? *sheet : std::max(m_preview->shownSheet(), 0);
    std::shared_ptr<const listoran::document::Sheets> sheets;
    try {
        sheets = shownSheets();
    } catch (const std::exception&) {
        // The sheets cannot be made of this layout; saving and printing say why.
        m_preview->showNothing();
        return;
    }
    m_preview->showSheets(std::move(sheets), documentModule().sheetLook(m_binding), shown);
}

void TForm1::PrintFrontsClick() { printSide(Side::Front); }
void TForm1::PrintBacksClick() { printSide(Side::Back); }

void TForm1::TestPrinterClick() {
    qttranslation::useRussian();
    // It needs no document: the module is loaded for it alone.
    handle([this] {
        withContext(QStringLiteral("Принтер не проверен"),
                    [this] { documentModule().testPrinter(this); });
    });
}

void TForm1::printSide(Side side) {
    qttranslation::useRussian();
    handle([&] {
        // Refused before the print dialog opens.
        const std::unique_ptr<listoran::document::Sheets> sheets = shownSheets();
        listoran::document::PrintRequest request;
        request.twoSided = m_logic.shownLayout()->job().twoSided;
        request.binding = m_binding;
        request.bindingReason = m_bindingReason.toStdString();
        const std::optional<PrintSettings> settings =
            withContext(QStringLiteral("Печать невозможна"),
                        [&] { return documentModule().askPrintSettings(this, side, request); });
        if (!settings) return;
        // The preview shows the sheets of the next print from now on.
        m_previewed.reset();
        // The edge chosen for the fronts is the one the sheets are saved for too.
        const Binding chosen = settings->options.binding;
        if (request.twoSided && side == Side::Front && chosen != m_binding) {
            m_chosenBinding = chosen;
            setBinding(chosen);
        }
        sendSheets(*sheets, side, *settings);
    });
}

void TForm1::printSheets(Side side, const PrintSettings& settings) {
    handle([&] { sendSheets(*shownSheets(), side, settings); });
}

void TForm1::sendSheets(listoran::document::Sheets& sheets, Side side,
                        const PrintSettings& settings) {
    // Both sides in one job print every sheet, whatever lines are selected.
    const bool bothSides = settings.options.duplex;
    const std::optional<std::vector<int>> lines =
        bothSides ? std::nullopt : m_logic.results[side].list.printedSelection();
    const bool fronts = side == Side::Front;
    const int blank = bothSides ? sheets.blankSheets() : sheets.blankSheets(side, lines);
    if (!blankSheetsAgreed(blank, QStringLiteral("напечатать"))) return;
    QString working = fronts ? QStringLiteral("Печатаются лицевые стороны…")
                             : QStringLiteral("Печатаются оборотные стороны…");
    if (bothSides) working = QStringLiteral("Печатаются листы на обеих сторонах…");
    std::optional<listoran::document::PrintedSheets> job;
    const bool sent = withContext(QStringLiteral("Листы не напечатаны"), [&] {
        return runInBackground(this, working,
                                   [&](const listoran::document::WorkProgress& progress) {
                                       job = sheets.print(side, lines, settings, progress);
                                       return job.has_value();
                                   });
    });
    if (!sent) return;
    const QString printer = QString::fromStdString(listoran::quotedText(settings.printer));
    QString message;
    if (bothSides) {
        message = QStringLiteral("Листы отправлены на принтер %1 для печати на обеих сторонах.")
                      .arg(printer);
    } else if (!fronts) {
        message = QStringLiteral("Оборотные стороны отправлены на принтер %1: листов — %2.")
                      .arg(printer)
                      .arg(job->sheets);
    } else if (m_logic.results[Side::Back].list.count() == 0) {
        message = QStringLiteral("Листы отправлены на принтер %1.").arg(printer);
    } else {
        // The move of the stack for the backs, as the printer was found to take it back.
        listoran::document::FrontsSent sent;
        sent.settings = settings;
        sent.pagesPerSheet = m_logic.shownLayout()->job().pagesPerSheet;
        sent.sheets = job->sheets;
        sent.backsCommand = menutext::withoutMnemonic(ui->PrintBacksAction->text()).toStdString();
        documentModule().showFrontsSent(this, sent);
        return;
    }
    QMessageBox::information(this, kTitle, message);
}

// Several files are taken too, to be told that one is opened at a time.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!draggedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (!draggedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QStringList files = draggedFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    // Answered once the drop has returned: the program that the files came from waits for it.
    if (files.size() > 1) {
        QMetaObject::invokeMethod(
            this,
            [this, count = files.size()] {
                QMessageBox::information(
                    this, kTitle,
                    QStringLiteral("Перетащено файлов: %1. Документы открываются по одному: "
                                   "перетащите в окно один PDF-файл.")
                        .arg(count));
            },
            Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, path = files.front()] { openDocument(path); }, Qt::QueuedConnection);
}
