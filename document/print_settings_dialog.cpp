// SPDX-License-Identifier: GPL-3.0-or-later
#include "print_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <cmath>

#include "cups_print.h"
#include "paper_size.h"

namespace listoran::document {

namespace {

struct PaperChoice {
    const char* name;  // as listoran-layout --paper takes it
    const char* shown;
};

const PaperChoice kPapers[] = {
    {"a4", "A4 (210 × 297 мм)"},         {"a3", "A3 (297 × 420 мм)"},
    {"a5", "A5 (148 × 210 мм)"},         {"letter", "Letter (8,5 × 11 дюймов)"},
    {"legal", "Legal (8,5 × 14 дюймов)"},
};

bool samePaper(cli::PaperSize a, cli::PaperSize b) {
    // Sizes in whole millimetres and in points differ by a fraction of a point.
    constexpr double kTolerance = 1.5;
    return std::abs(a.width - b.width) < kTolerance && std::abs(a.height - b.height) < kTolerance;
}

QString millimetres(double points) {
    return QString::number(std::lround(points / cli::kPointsPerMm));
}

}  // namespace

PrintSettingsDialog::PrintSettingsDialog(QWidget* parent, Side side, const QStringList& printers,
                                         const QString& defaultPrinter,
                                         const std::optional<PrintSettings>& last)
    : QDialog(parent) {
    setWindowTitle(side == Side::Front ? QStringLiteral("Печать лицевых сторон")
                                       : QStringLiteral("Печать оборотных сторон"));
    setObjectName(QStringLiteral("PrintSettingsDialog"));

    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("printerBox"));
    m_printer->addItems(printers);
    const QString preselected =
        last && printers.contains(QString::fromStdString(last->printer))
            ? QString::fromStdString(last->printer)
            : defaultPrinter;
    if (const int index = m_printer->findText(preselected); index >= 0) {
        m_printer->setCurrentIndex(index);
    }

    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paperBox"));
    const cli::PaperSize wanted =
        last ? cli::PaperSize{last->paperWidth, last->paperHeight} : cli::localePaperSize();
    int chosen = -1;
    for (const PaperChoice& paper : kPapers) {
        const cli::PaperSize size = cli::parsePaperSize(paper.name);
        if (chosen < 0 && samePaper(size, wanted)) chosen = m_paper->count();
        m_paper->addItem(QString::fromUtf8(paper.shown),
                         QVariantList{size.width, size.height});
    }
    if (chosen < 0) {
        // A paper of the locale's own that none of the named ones is.
        chosen = m_paper->count();
        m_paper->addItem(QStringLiteral("%1 × %2 мм").arg(millimetres(wanted.width),
                                                         millimetres(wanted.height)),
                         QVariantList{wanted.width, wanted.height});
    }
    m_paper->setCurrentIndex(chosen);

    m_turnBacks = new QCheckBox(QStringLiteral("Поворачивать оборотные стороны на 180°"), this);
    m_turnBacks->setObjectName(QStringLiteral("turnBacksBox"));
    m_turnBacks->setToolTip(
        QStringLiteral("Для принтеров, у которых обороты иначе выходят вверх ногами"));
    m_turnBacks->setChecked(last && last->turnBacks);
    // Fronts are never turned; the choice is shown so that it can be seen before the backs.
    m_turnBacks->setEnabled(side == Side::Back);

    auto* copies = new QLabel(
        QStringLiteral("Одна копия. Для второй напечатайте листы ещё раз."), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Печать"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Принтер:"), m_printer);
    form->addRow(QStringLiteral("Бумага:"), m_paper);
    form->addRow(m_turnBacks);
    form->addRow(copies);
    form->addRow(buttons);
}

PrintSettings PrintSettingsDialog::settings() const {
    const QVariantList paper = m_paper->currentData().toList();
    return {m_printer->currentText().toStdString(), paper.value(0).toDouble(),
            paper.value(1).toDouble(), m_turnBacks->isChecked()};
}

std::optional<PrintSettings> askPrintSettings(QWidget* parent, Side side,
                                              const std::optional<PrintSettings>& last) {
    // Qt lists each set of options saved under a printer's name ("office/duplex") as a
    // printer of its own; the sheets need none of them, so each printer is offered once.
    const auto queue = [](const QString& name) { return name.section(QLatin1Char('/'), 0, 0); };
    QStringList printers;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        if (!printers.contains(queue(name))) printers << queue(name);
    }
    if (printers.isEmpty()) {
        // Qt does not say why there is none; CUPS does.
        cli::listPrinters();
        throw cli::PrintError(cli::PrintFailure::NoPrinters, "не найдено ни одного принтера");
    }
    PrintSettingsDialog dialog(parent, side, printers, queue(QPrinterInfo::defaultPrinterName()),
                               last);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.settings();
}

}  // namespace listoran::document
