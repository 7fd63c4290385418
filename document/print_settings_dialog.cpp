// SPDX-License-Identifier: GPL-3.0-or-later
#include "print_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

#include "paper_size.h"
#include "sheet_error.h"
#include "sheet_job.h"

namespace listoran::document {

namespace {

QString millimetres(double points) {
    return QString::number(std::lround(points / sheets::kPointsPerMm));
}

QString sizeText(const sheets::PaperSize& size) {
    return QStringLiteral("%1 × %2 мм").arg(millimetres(size.width), millimetres(size.height));
}

QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A paper as the dialog shows it: the program's own Russian name for the papers it knows, the
// printer's name with the size for the others.
QString shownPaper(const sheets::PrinterPaper& paper) {
    for (const sheets::OfferedPaper& offered : sheets::kOfferedPapers) {
        if (sheets::samePaper(offered.size, paper.size)) return text(offered.shown);
    }
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(paper.shown), sizeText(paper.size));
}

}  // namespace

PrintSettingsDialog::PrintSettingsDialog(QWidget* parent, Side side, const QStringList& printers,
                                         const QString& defaultPrinter,
                                         const std::optional<PrintSettings>& last,
                                         PaperSource papers)
    : QDialog(parent), m_last(last), m_papers(std::move(papers)) {
    setWindowTitle(side == Side::Front ? QStringLiteral("Печать лицевых сторон")
                                       : QStringLiteral("Печать оборотных сторон"));
    setObjectName(QStringLiteral("PrintSettingsDialog"));

    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("printerBox"));
    m_printer->addItems(printers);
    const QString preselected = last && printers.contains(QString::fromStdString(last->printer))
                                    ? QString::fromStdString(last->printer)
                                    : defaultPrinter;
    if (const int index = m_printer->findText(preselected); index >= 0) {
        m_printer->setCurrentIndex(index);
    }

    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paperBox"));
    fillPapers();
    connect(m_printer, &QComboBox::currentIndexChanged, this, [this] { fillPapers(); });

    m_turnBacks = new QCheckBox(QStringLiteral("Поворачивать оборотные стороны на 180°"), this);
    m_turnBacks->setObjectName(QStringLiteral("turnBacksBox"));
    m_turnBacks->setToolTip(
        QStringLiteral("Для принтеров, у которых обороты иначе выходят вверх ногами"));
    m_turnBacks->setChecked(last && last->turnBacks);
    // Fronts are never turned; the choice is shown so that it can be seen before the backs.
    m_turnBacks->setEnabled(side == Side::Back);

    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("copiesBox"));
    m_copies->setRange(1, sheets::kMaxCopies);
    m_copies->setValue(last ? last->copies : 1);
    m_copies->setToolTip(
        QStringLiteral("Комплекты листов печатаются один за другим одним заданием"));
    if (side == Side::Back && last) {
        m_copies->setEnabled(false);
        m_copies->setToolTip(QStringLiteral("Столько же, сколько комплектов лицевых сторон"));
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Печать"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Принтер:"), m_printer);
    form->addRow(QStringLiteral("Бумага:"), m_paper);
    form->addRow(m_turnBacks);
    form->addRow(QStringLiteral("Копий:"), m_copies);
    form->addRow(buttons);
}

void PrintSettingsDialog::fillPapers() {
    const std::string printer = m_printer->currentText().toStdString();
    sheets::PrinterPapers offered;
    if (m_papers && !printer.empty()) {
        try {
            offered = m_papers(printer);
        } catch (const sheets::SheetError&) {
            // Printing to it will say what is wrong; until then the named papers do.
        }
    }
    // The paper chosen for this printer before, else the one it holds by default.
    sheets::PaperSize wanted = sheets::localePaperSize();
    if (m_last && m_last->printer == printer) {
        wanted = {m_last->paperWidth, m_last->paperHeight};
    } else if (offered.defaultPaper) {
        wanted = *offered.defaultPaper;
    } else if (m_last) {
        wanted = {m_last->paperWidth, m_last->paperHeight};
    }

    m_paper->clear();
    int chosen = -1;
    const auto add = [&](const QString& shown, const sheets::PaperSize& size) {
        if (chosen < 0 && sheets::samePaper(size, wanted)) chosen = m_paper->count();
        m_paper->addItem(shown, QVariantList{size.width, size.height});
    };
    if (offered.papers.empty()) {
        for (const sheets::OfferedPaper& paper : sheets::kOfferedPapers) {
            add(text(paper.shown), paper.size);
        }
    } else {
        for (const sheets::PrinterPaper& paper : offered.papers) add(shownPaper(paper), paper.size);
    }
    if (chosen < 0) {
        // A paper that none of the listed ones is: the locale's own, or one the printer had.
        chosen = m_paper->count();
        m_paper->addItem(sizeText(wanted), QVariantList{wanted.width, wanted.height});
    }
    m_paper->setCurrentIndex(chosen);
}

PrintSettings PrintSettingsDialog::settings() const {
    const QVariantList paper = m_paper->currentData().toList();
    return {m_printer->currentText().toStdString(), paper.value(0).toDouble(),
            paper.value(1).toDouble(), m_turnBacks->isChecked(), m_copies->value()};
}

std::optional<PrintSettings> askPrintSettings(QWidget* parent, Side side,
                                              const std::optional<PrintSettings>& last) {
    QStringList printers;
    QString defaultPrinter;
    for (const sheets::Printer& printer : sheets::listPrinters()) {
        printers << QString::fromStdString(printer.name);
        if (printer.isDefault) defaultPrinter = printers.back();
    }
    PrintSettingsDialog dialog(parent, side, printers, defaultPrinter, last,
                               &sheets::printerPapers);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.settings();
}

}  // namespace listoran::document
