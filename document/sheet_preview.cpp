// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_preview.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace listoran::document {
namespace {

QString cellsText(const std::vector<Cell>& cells) {
    QStringList pages;
    for (const Cell& cell : cells) {
        pages << (cell ? QString::number(*cell) : QStringLiteral("пусто"));
    }
    return pages.join(QStringLiteral(", "));
}

// A first, plain preview: the sheet's text, made on the window's thread.
class PlainPreview final : public QWidget, public SheetPreview {
public:
    explicit PlainPreview(QWidget* parent) : QWidget(parent, Qt::Window) {
        setObjectName(QStringLiteral("SheetPreview"));
        setWindowTitle(QStringLiteral("Просмотр листов"));
        // The program ends with its main window, the preview open or not.
        setAttribute(Qt::WA_QuitOnClose, false);
        auto* layout = new QVBoxLayout(this);
        m_text = new QLabel(this);
        m_text->setObjectName(QStringLiteral("SheetText"));
        m_number = new QSpinBox(this);
        m_number->setObjectName(QStringLiteral("SheetNumber"));
        m_front = new QLabel(this);
        m_front->setObjectName(QStringLiteral("FrontPicture"));
        m_back = new QLabel(this);
        m_back->setObjectName(QStringLiteral("BackPicture"));
        m_asLies = new QCheckBox(QStringLiteral("Оборот — как лежит за лицевой стороной"), this);
        m_asLies->setObjectName(QStringLiteral("BackAsLies"));
        m_look = new QLabel(this);
        m_look->setObjectName(QStringLiteral("LookText"));
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_look, m_number, m_text, m_front, m_back, m_asLies}) {
            layout->addWidget(w);
        }
        connect(m_number, &QSpinBox::valueChanged, this, [this](int n) { showSheet(n - 1); });
        showNothing();
    }

    void showSheets(std::shared_ptr<const Sheets> sheets, const SheetLook& look,
                    int sheet) override {
        m_sheets = std::move(sheets);
        m_lookNow = look;
        m_shown = -1;
        m_number->setRange(1, std::max(1, m_sheets->sheetCount()));
        showSheet(sheet);
    }

    void showSheet(int sheet) override {
        if (!m_sheets) return;
        sheet = std::clamp(sheet, 0, m_sheets->sheetCount() - 1);
        if (sheet == m_shown) return;
        m_shown = sheet;
        const PreviewSheet shown = m_sheets->previewSheet(sheet, m_lookNow);
        const Job& job = m_sheets->layout().job();
        QString text = QStringLiteral("Лист %1 из %2 · страницы %3–%4")
                           .arg(sheet + 1)
                           .arg(m_sheets->sheetCount())
                           .arg(job.firstPage)
                           .arg(job.lastPage);
        text += QStringLiteral("\nЛицевая сторона: ") + cellsText(shown.front);
        if (!shown.back.empty()) {
            text += QStringLiteral("\nОборотная сторона: ") + cellsText(shown.back);
        }
        m_text->setText(text);
        m_text->setAccessibleDescription(text);
        setProperty("picturesShown", sheet);
        const QSignalBlocker block(m_number);
        m_number->setValue(sheet + 1);
    }

    void showNothing() override {
        m_sheets.reset();
        m_shown = -1;
        m_text->setText(QStringLiteral("Листов нет: сформируйте списки страниц."));
        setProperty("picturesShown", -1);
    }

    int shownSheet() const override { return m_shown; }
    bool isVisible() const override { return QWidget::isVisible(); }

private:
    std::shared_ptr<const Sheets> m_sheets;
    SheetLook m_lookNow;
    int m_shown = -1;
    QLabel* m_text;
    QSpinBox* m_number;
    QLabel* m_front;
    QLabel* m_back;
    QCheckBox* m_asLies;
    QLabel* m_look;
};

}  // namespace

SheetPreview* makeSheetPreview(QWidget* parent) { return new PlainPreview(parent); }

}  // namespace listoran::document
