// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/print_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <utility>

#include "desktop/application_title.h"
#include "desktop/off_thread.h"
#include "desktop/paper_texts.h"
#include "desktop/printer_chooser.h"
#include "document/printer_check.h"
#include "document/tested_printers.h"
#include "engine/core/printable_text.h"
#include "sheets/binding_text.h"
#include "sheets/cups_printing.h"
#include "sheets/paper_size.h"
#include "sheets/sheet_error.h"
#include "sheets/sheet_job.h"

namespace listoran::document {

namespace {

// The widest margin the box takes, in millimetres: wider than any printer's margin, so that the
// box shows a printer's as it is; one that leaves no room on the paper is said under the box.
constexpr double kMaxMarginMm = 1000;

// A printer's unprintable margin as the margin box shows it: in millimetres, rounded up to its
// tenths, so that nothing is placed where the printer cannot print.
double marginMm(double points) {
    const double tenths = std::ceil(points / sheets::kPointsPerMm * 10 - 1e-6);
    return std::clamp(tenths / 10, 0.0, kMaxMarginMm);
}

}  // namespace

PrintSettingsDialog::PrintSettingsDialog(QWidget* parent, Side side, const PrintRequest& request,
                                         const std::optional<PrintSettings>& last,
                                         PrinterSource printers, PaperSource papers,
                                         PrinterTest test)
    : QDialog(parent),
      m_duplexOffered(request.twoSided && side == Side::Front),
      m_backsOfFronts(side == Side::Back && last),
      m_last(last),
      m_papers(std::move(papers)),
      m_test(std::move(test)) {
    setWindowTitle(side == Side::Front ? QStringLiteral("Печать лицевых сторон")
                                       : QStringLiteral("Печать оборотных сторон"));
    setObjectName(QStringLiteral("PrintSettingsDialog"));

    // What was chosen the time before wins over the default printer.
    m_printer = new desktop::PrinterChooser(
        this, std::move(printers), m_last ? m_last->printer : std::string(),
        [this] { printersListed(); },
        [this](const sheets::SheetError& error) {
            m_error = error;
            reject();
        });

    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paperBox"));

    m_turnBacks = new QCheckBox(QStringLiteral("Поворачивать оборотные стороны на 180°"), this);
    m_turnBacks->setObjectName(QStringLiteral("turnBacksBox"));
    m_turnBacks->setToolTip(
        QStringLiteral("Для принтеров, у которых обороты иначе выходят вверх ногами"));
    // Fronts are never turned; the choice is shown so that it can be seen before the backs.
    m_turnBacks->setEnabled(side == Side::Back);

    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("copiesBox"));
    m_copies->setRange(1, sheets::kMaxCopies);
    m_copies->setValue(last ? last->options.copies : 1);
    m_copies->setToolTip(
        QStringLiteral("Комплекты листов печатаются один за другим одним заданием"));
    if (side == Side::Back && last) {
        m_copies->setEnabled(false);
        m_copies->setToolTip(QStringLiteral("Столько же, сколько комплектов лицевых сторон"));
    }

    m_margin = new QDoubleSpinBox(this);
    m_margin->setObjectName(QStringLiteral("marginBox"));
    m_margin->setRange(0, kMaxMarginMm);
    m_margin->setDecimals(1);
    m_margin->setSingleStep(0.5);
    m_margin->setSuffix(QStringLiteral(" мм"));
    // Read and written as a Russian reader writes numbers: 6,4 мм.
    m_margin->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    m_margin->setToolTip(
        QStringLiteral("Свободная полоса у каждого края листа; сначала — "
                       "край, на котором принтер не печатает"));
    if (m_backsOfFronts) {
        m_margin->setEnabled(false);
        m_margin->setToolTip(QStringLiteral("Те же, что у лицевых сторон"));
    }

    m_marginRoom = new QLabel(this);
    m_marginRoom->setObjectName(QStringLiteral("marginRoomLine"));
    m_marginRoom->setWordWrap(true);
    m_marginRoom->setVisible(false);

    m_marginOrigin = new QLabel(this);
    m_marginOrigin->setObjectName(QStringLiteral("marginOriginLine"));
    m_marginOrigin->setWordWrap(true);
    m_marginOrigin->setVisible(false);

    // The backs are laid out for the edge and the margin the fronts were.
    const bool backsOfFronts = m_backsOfFronts;
    m_binding = new QComboBox(this);
    m_binding->setObjectName(QStringLiteral("bindingBox"));
    const sheets::Binding binding = backsOfFronts ? last->options.binding : request.binding;
    for (const sheets::BindingText& choice : sheets::kBindingTexts) {
        m_binding->addItem(desktop::sheetsText(choice.shown), static_cast<int>(choice.binding));
        m_binding->setItemData(m_binding->count() - 1, desktop::sheetsText(choice.hint),
                               Qt::ToolTipRole);
        if (choice.binding == binding) m_binding->setCurrentIndex(m_binding->count() - 1);
    }
    m_binding->setEnabled(request.twoSided && !backsOfFronts);
    if (!request.twoSided) {
        m_binding->setToolTip(QStringLiteral("Только для двусторонней печати"));
    } else if (backsOfFronts) {
        m_binding->setToolTip(QStringLiteral("Тот же, что у лицевых сторон"));
    }

    m_duplex = new QCheckBox(QStringLiteral("На обеих сторонах (дуплекс)"), this);
    m_duplex->setObjectName(QStringLiteral("duplexBox"));
    m_duplex->setChecked(m_duplexOffered && last && last->options.duplex);

    m_tested = new QLabel(this);
    m_tested->setObjectName(QStringLiteral("testedPrinterLine"));
    m_tested->setWordWrap(true);
    // Wide enough for a few lines of what the test found.
    m_tested->setMinimumWidth(m_tested->fontMetrics().averageCharWidth() * 56);
    m_testPrinter = new QPushButton(QStringLiteral("Проверить принтер…"), this);
    m_testPrinter->setObjectName(QStringLiteral("testPrinterButton"));
    m_testPrinter->setAutoDefault(false);
    m_testPrinter->setVisible(bool(m_test));
    m_forgetPrinter = new QPushButton(QStringLiteral("Забыть"), this);
    m_forgetPrinter->setObjectName(QStringLiteral("forgetPrinterButton"));
    m_forgetPrinter->setToolTip(QStringLiteral("Забыть, что нашла проверка этого принтера"));
    m_forgetPrinter->setAutoDefault(false);
    offerDuplex(false);
    connect(m_duplex, &QCheckBox::toggled, this, [this] { showTestedLine(); });
    connect(m_testPrinter, &QPushButton::clicked, this, [this] { testPrinter(); });
    connect(m_forgetPrinter, &QPushButton::clicked, this, [this] { forgetPrinter(); });
    auto* testButtons = new QHBoxLayout;
    testButtons->addWidget(m_testPrinter);
    testButtons->addWidget(m_forgetPrinter);
    testButtons->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_print = buttons->button(QDialogButtonBox::Ok);
    m_print->setText(QStringLiteral("Печать"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Принтер:"), m_printer);
    form->addRow(QStringLiteral("Бумага:"), m_paper);
    form->addRow(m_turnBacks);
    form->addRow(QStringLiteral("Копий:"), m_copies);
    form->addRow(QStringLiteral("Поля:"), m_margin);
    form->addRow(QString(), m_marginOrigin);
    form->addRow(QString(), m_marginRoom);
    form->addRow(QStringLiteral("Переплёт:"), m_binding);
    if (!request.bindingReason.empty() && m_binding->isEnabled()) {
        auto* reason = new QLabel(QString::fromStdString(request.bindingReason), this);
        reason->setObjectName(QStringLiteral("bindingReason"));
        reason->setWordWrap(true);
        form->addRow(QString(), reason);
    }
    form->addRow(m_duplex);
    form->addRow(m_tested);
    form->addRow(testButtons);
    form->addRow(buttons);
    connect(m_paper, &QComboBox::currentIndexChanged, this, [this] { showPaperMargin(); });
    connect(m_margin, &QDoubleSpinBox::valueChanged, this, [this] { showMarginRoom(); });

    showTested();
    setBusy(true);
}

PrintSettingsDialog::~PrintSettingsDialog() {
    // The questions still out end as soon as they next hear from the server or wait on it.
    m_asking.cancel();
}

void PrintSettingsDialog::accept() {
    // Pressed before the printer's papers are known: printed once they are.
    if (m_busy) {
        m_acceptWhenReady = true;
        m_print->setEnabled(false);
        return;
    }
    if (!marginLeavesRoom()) return;
    QDialog::accept();
}

void PrintSettingsDialog::setBusy(bool busy) {
    m_busy = busy;
    setProperty("busy", busy);
    // The test prints on the chosen paper: once the printer's papers are known.
    m_testPrinter->setEnabled(!busy && chosenPrinter().has_value());
    if (!busy && m_acceptWhenReady) {
        m_acceptWhenReady = false;
        m_print->setEnabled(true);
        accept();
        showMarginRoom();
    }
}

void PrintSettingsDialog::printersListed() {
    connect(m_printer, &QComboBox::currentIndexChanged, this, [this] { askPapers(); });
    askPapers();
}

void PrintSettingsDialog::offerDuplex(bool printerCan) {
    const bool offered = m_duplexOffered && printerCan;
    m_duplex->setEnabled(offered);
    if (offered) {
        m_duplex->setToolTip(QStringLiteral(
            "Принтер сообщает, что печатает на обеих сторонах листа: лицевые и оборотные стороны "
            "идут одним заданием, обороты он печатает сам"));
    } else if (!m_duplexOffered) {
        m_duplex->setToolTip(
            QStringLiteral("Только при печати лицевых сторон двусторонних листов"));
    } else {
        m_duplex->setToolTip(QStringLiteral("Этот принтер не печатает на обеих сторонах листа"));
    }
    showTestedLine();
}

bool PrintSettingsDialog::duplexChosen() const {
    return m_duplex->isEnabled() && m_duplex->isChecked();
}

sheets::PaperSize PrintSettingsDialog::chosenPaper() const {
    const QVariantList paper = m_paper->currentData().toList();
    return {paper.value(0).toDouble(), paper.value(1).toDouble()};
}

void PrintSettingsDialog::showPaperMargin() {
    m_margin->setValue(marginMm(sheets::SheetOptions::printerMargin(m_offered, chosenPaper())));
    showMarginRoom();
}

bool PrintSettingsDialog::marginLeavesRoom() const {
    const sheets::PaperSize paper = chosenPaper();
    // No paper yet: nothing to say about it.
    return paper.width <= 0 || paper.height <= 0 ||
           sheets::SheetOptions::marginLeavesRoom(m_margin->value() * sheets::kPointsPerMm, paper);
}

void PrintSettingsDialog::showMarginRoom() {
    const bool room = marginLeavesRoom();
    m_marginRoom->setVisible(!room);
    if (!m_acceptWhenReady) m_print->setEnabled(room);
    const sheets::PaperSize paper = chosenPaper();
    const double printers = sheets::SheetOptions::printerMargin(m_offered, paper);
    const std::optional<sheets::Printer> printer = chosenPrinter();
    // A margin the user did not type is said to be the printer's, so that a box that opens at
    // 12,7 мм says why; the line of a margin that leaves no room says it in its own words.
    const bool printersShown = printer && printers > 0 && marginMm(printers) == m_margin->value();
    m_marginOrigin->setVisible(room && printersShown);
    if (room && printersShown) {
        m_marginOrigin->setText(
            QStringLiteral("Поле, на котором принтер %1 не печатает на этой бумаге.")
                .arg(QString::fromStdString(quotedText(printer->name))));
    }
    if (room) {
        fitHeight();
        return;
    }
    const std::string why = printersShown ? sheets::SheetOptions::printerMarginLeavesNoRoom(
                                                printer->name, printers, paper, "«Поля»")
                                                .what()
                                          : sheets::SheetOptions::marginLeavesNoRoom(
                                                m_margin->value() * sheets::kPointsPerMm, paper)
                                                .what();
    QString text = QString::fromStdString(why);
    text[0] = text[0].toUpper();
    m_marginRoom->setText(text + u'.');
    fitHeight();
}

void PrintSettingsDialog::fitHeight() {
    if (!isVisible()) return;
    layout()->activate();
    // Lines come and go as the printer, the margin and duplex change: the dialog takes the
    // height they need, so that «Печать» stays at its bottom instead of above an empty band
    // or under a line; the user's own width stays.
    if (const int fit = heightForWidth(width()); fit > 0) resize(width(), fit);
}

void PrintSettingsDialog::askPapers() {
    const std::string printer = m_printer->currentText().toStdString();
    const int asked = ++m_papersAsked;
    offerDuplex(false);
    showTested();
    m_offered = {};
    m_paper->clear();
    if (!m_papers || printer.empty()) {
        showPapers(printer, {});
        setBusy(false);
        return;
    }
    m_paper->setPlaceholderText(QStringLiteral("Запрос бумаги у принтера…"));
    setBusy(true);
    desktop::askOffThread<sheets::PrinterPapers>(
        this,
        [papers = m_papers, printer, progress = m_asking.progress()] {
            return papers(printer, progress);
        },
        [this, asked, printer](const desktop::Answer<sheets::PrinterPapers>& answer) {
            if (asked != m_papersAsked) return;  // another printer was chosen meanwhile
            // A printer that cannot say: printing to it will say what is wrong; until then the
            // named papers do.
            const auto* offered = std::get_if<sheets::PrinterPapers>(&answer);
            showPapers(printer, offered != nullptr ? *offered : sheets::PrinterPapers{});
            setBusy(false);
        });
}

void PrintSettingsDialog::showPapers(const std::string& printer,
                                     const sheets::PrinterPapers& offered) {
    // The paper chosen for this printer before, else the one it holds by default.
    sheets::PaperSize wanted = sheets::localePaperSize();
    if (m_last && m_last->printer == printer) {
        wanted = m_last->options.paper;
    } else if (offered.defaultPaper) {
        wanted = *offered.defaultPaper;
    } else if (m_last) {
        wanted = m_last->options.paper;
    }

    m_paper->clear();
    m_offered = offered;
    int chosen = -1;
    const auto add = [&](const QString& shown, const sheets::PaperSize& size) {
        if (chosen < 0 && sheets::samePaper(size, wanted)) chosen = m_paper->count();
        m_paper->addItem(shown, QVariantList{size.width, size.height});
    };
    if (offered.papers.empty()) {
        for (const sheets::OfferedPaper& paper : sheets::kOfferedPapers) {
            add(desktop::paperText(paper.size), paper.size);
        }
    } else {
        for (const sheets::PrinterPaper& paper : offered.papers) {
            add(desktop::paperText(paper.size, paper.shown), paper.size);
        }
    }
    if (chosen < 0) {
        // A paper that none of the listed ones is: the locale's own, or one the printer had.
        add(desktop::paperText(wanted), wanted);
    }
    m_paper->setCurrentIndex(chosen);
    showPaperMargin();
    // The backs keep the fronts' margin, so that the sides meet; the margin chosen the time
    // before, on this printer's same paper, stays.
    if (m_backsOfFronts || (m_last && m_last->printer == printer &&
                            sheets::samePaper(wanted, m_last->options.paper))) {
        m_margin->setValue(m_last->options.margin / sheets::kPointsPerMm);
    }
    offerDuplex(offered.twoSided);
}

std::optional<sheets::Printer> PrintSettingsDialog::chosenPrinter() const {
    return m_printer->chosen();
}

void PrintSettingsDialog::showTested() {
    const std::optional<sheets::Printer> printer = chosenPrinter();
    m_found = printer ? testedPrinter(*printer) : std::nullopt;
    m_forgetPrinter->setEnabled(m_found.has_value());
    // A new test's answer takes the place of the one kept: said before the test prints.
    m_testPrinter->setToolTip(
        m_found ? QStringLiteral("Проверить принтер заново на двух листах: новый ответ заменит "
                                 "сохранённый")
                : QStringLiteral("Два проверочных листа: как принтер принимает стопку обратно"));
    showTestedLine();
    // The turn the test found; an untested printer keeps the turn chosen by hand the time
    // before, not one that a tested printer's test found.
    m_turnBacks->setChecked(m_found ? m_found->turnBacks
                                    : m_last && !m_last->tested && m_last->options.turnBacks);
}

void PrintSettingsDialog::showTestedLine() {
    const bool duplex = duplexChosen();
    // The printer test is for backs printed by hand, as a second job; a duplex job's backs are
    // the printer's own work, and its advice would only mislead.
    m_testPrinter->setVisible(bool(m_test) && !duplex);
    m_forgetPrinter->setVisible(!duplex);
    if (!chosenPrinter()) {
        m_tested->clear();
    } else if (duplex) {
        m_tested->setText(
            QStringLiteral("Принтер сообщает, что печатает на обеих сторонах листа: обороты он "
                           "печатает сам."));
    } else if (m_found) {
        m_tested->setText(
            QStringLiteral("Принтер проверен: %1.").arg(testedPrinterWords(*m_found)));
    } else {
        m_tested->setText(QStringLiteral(
            "Принтер не проверен: оборотные стороны напечатаются в обратном порядке, начиная с "
            "последнего листа. Проверьте его на двух листах, чтобы они печатались так, как "
            "нужно этому принтеру."));
    }
    fitHeight();
}

void PrintSettingsDialog::testPrinter() {
    const std::optional<sheets::Printer> printer = chosenPrinter();
    if (!printer || !m_test || m_busy) return;
    try {
        m_test(this, *printer, chosenPaper());
    } catch (const std::exception& e) {
        QMessageBox::warning(
            this, applicationTitle(),
            QStringLiteral("Принтер не проверен: %1.").arg(QString::fromUtf8(e.what())));
    }
    showTested();
}

void PrintSettingsDialog::forgetPrinter() {
    if (const std::optional<sheets::Printer> printer = chosenPrinter()) {
        forgetTestedPrinter(*printer);
    }
    showTested();
}

PrintSettings PrintSettingsDialog::settings() const {
    PrintSettings chosen;
    chosen.printer = m_printer->currentText().toStdString();
    chosen.tested = m_found;
    sheets::SheetOptions& options = chosen.options;
    if (m_found) options.applyTested(*m_found);
    options.paper = chosenPaper();
    // Preset from the test (showTested), as the user left it.
    options.turnBacks = m_turnBacks->isChecked();
    options.copies = m_copies->value();
    options.binding = static_cast<sheets::Binding>(m_binding->currentData().toInt());
    options.margin = m_margin->value() * sheets::kPointsPerMm;
    options.duplex = duplexChosen();
    return chosen;
}

std::optional<PrintSettings> askPrintSettings(QWidget* parent, Side side,
                                              const PrintRequest& request,
                                              const std::optional<PrintSettings>& last) {
    PrintSettingsDialog dialog(
        parent, side, request, last,
        [](const sheets::Progress& progress) { return sheets::listPrinters(progress); },
        [](const std::string& printer, const sheets::Progress& progress) {
            return sheets::printerPapers(printer, progress);
        },
        [](QWidget* parent, const sheets::Printer& printer, const sheets::PaperSize& paper) {
            return runPrinterTest(parent, printer, paper);
        });
    const int answer = dialog.exec();
    if (dialog.error()) throw *dialog.error();
    if (answer != QDialog::Accepted) return std::nullopt;
    return dialog.settings();
}

}  // namespace listoran::document
