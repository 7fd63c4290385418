// SPDX-License-Identifier: GPL-3.0-or-later
#include "print_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "cups_printing.h"
#include "paper_size.h"

namespace listoran::document {

namespace {

QString millimetres(double points) {
    return QString::number(std::lround(points / sheets::kPointsPerMm));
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
    const QString preselected = last && printers.contains(QString::fromStdString(last->printer))
                                    ? QString::fromStdString(last->printer)
                                    : defaultPrinter;
    if (const int index = m_printer->findText(preselected); index >= 0) {
        m_printer->setCurrentIndex(index);
    }

    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paperBox"));
    const sheets::PaperSize wanted =
        last ? sheets::PaperSize{last->paperWidth, last->paperHeight} : sheets::localePaperSize();
    int chosen = -1;
    for (const sheets::OfferedPaper& paper : sheets::kOfferedPapers) {
        if (chosen < 0 && sheets::samePaper(paper.size, wanted)) chosen = m_paper->count();
        m_paper->addItem(QString::fromUtf8(paper.shown.data(), qsizetype(paper.shown.size())),
                         QVariantList{paper.size.width, paper.size.height});
    }
    if (chosen < 0) {
        // A paper of the locale's own that none of the named ones is.
        chosen = m_paper->count();
        m_paper->addItem(
            QStringLiteral("%1 × %2 мм").arg(millimetres(wanted.width), millimetres(wanted.height)),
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

    auto* copies =
        new QLabel(QStringLiteral("Одна копия. Для второй напечатайте листы ещё раз."), this);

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
    QStringList printers;
    QString defaultPrinter;
    for (const sheets::Printer& printer : sheets::listPrinters()) {
        printers << QString::fromStdString(printer.name);
        if (printer.isDefault) defaultPrinter = printers.back();
    }
    PrintSettingsDialog dialog(parent, side, printers, defaultPrinter, last);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.settings();
}

}  // namespace listoran::document
