// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include <QButtonGroup>
#include <QItemSelection>
#include <QLayout>
#include <QMouseEvent>
#include <algorithm>
#include <vector>

#include "desktop/application_title.h"
#include "engine/core/checked.h"
#include "ui/error_report.h"
#include "ui/information_window.h"
#include "ui/layout_list_model.h"
#include "ui/menu_text.h"
#include "ui/scheme_picture.h"
#include "ui_main_window.h"

using listoran::LayoutList;
using listoran::ResultPanel;
using listoran::SpinField;

namespace {

const QColor kWindowColour(180, 187, 214);
const QColor kNavy(0, 0, 128);
const QColor kPurple(128, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kFuchsia(255, 0, 255);
const QColor kBlack(0, 0, 0);

QFont arial(int pixelSize, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The text colour for the active and inactive window; disabled text keeps the theme's grey.
void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            p.setColor(group, role, colour);
        }
    }
    w->setPalette(p);
}

void setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// An auto-sized label keeps its left edge and grows to the right with its text.
void setLabelText(QLabel* label, const std::string& text) {
    const QString t = QString::fromStdString(text);
    if (label->text() == t) return;
    label->setText(t);
    label->resize(label->sizeHint().width(), label->height());
}

// Which of the list's first `count` lines are selected, read from the ranges of its selection
// rather than asked line by line (each asking searches all the ranges).
std::vector<bool> selectedRows(const QItemSelectionModel* selection, int count) {
    std::vector<bool> rows(static_cast<std::size_t>(std::max(count, 0)), false);
    for (const QItemSelectionRange& range : selection->selection()) {
        for (int row = std::max(range.top(), 0); row <= range.bottom() && row < count; ++row) {
            rows[static_cast<std::size_t>(row)] = true;
        }
    }
    return rows;
}

void toggleLine(LayoutList& list, int line) { list.setSelected(line, !list.selected(line)); }

// The control's own enabled flag, whatever its parent's.
void setOwnEnabled(QWidget* w, bool enabled) {
    if (w->testAttribute(Qt::WA_ForceDisabled) == enabled) w->setEnabled(enabled);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()) {
    // The window's font, Arial 13 px, is set before its controls exist: the form's fonts
    // (family and weight only) resolve to their final size at once, where the page fields
    // would otherwise lay out their text in the default font first.
    setFont(arial(13));
    ui->setupUi(this);
    setWindowTitle(listoran::applicationTitle());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    m_frontLines = new LayoutListModel(m_logic.results.front.list, this);
    m_backLines = new LayoutListModel(m_logic.results.back.list, this);
    ui->ListBox1->setModel(m_frontLines);
    ui->ListBox2->setModel(m_backLines);
    applyLook();
    m_logic.setOnSchemeChange([this] { Ris(); });
    connectControls();
    connectDocumentMenu();
    connectKeys();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::applyLook() {
    setBackground(ui->clientArea, kWindowColour);
    for (QWidget* w : {ui->Panel4, ui->Panel5}) setBackground(w, palette().color(QPalette::Button));

    struct Look {
        QWidget* widget;
        int pixelSize;
        bool bold;
        bool italic;
        QColor colour;  // invalid: the theme's text colour
    };
    const Look looks[] = {
        {ui->Label1, 13, true, false, kNavy},        {ui->Label2, 13, true, false, kNavy},
        {ui->Label10, 12, false, false, {}},         {ui->Button1, 13, false, false, {}},
        {ui->SpinEdit1, 13, true, false, kNavy},     {ui->SpinEdit2, 13, true, false, kNavy},
        {ui->Button2, 13, true, false, {}},          {ui->RadioButton1, 13, true, false, kPurple},
        {ui->RadioButton2, 13, true, false, kPurple}, {ui->Label7, 13, true, false, kBlue},
        {ui->Button3, 13, false, false, kBlack},     {ui->Button5, 13, false, false, kBlack},
        {ui->Label8, 13, true, false, kBlue},        {ui->Label9, 12, false, false, {}},
        {ui->Button4, 13, false, false, kBlack},     {ui->Button6, 13, false, false, kBlack},
        {ui->Label5, 13, true, false, kFuchsia},     {ui->Label6, 13, false, false, {}},
        {ui->Label11, 13, false, false, {}},         {ui->Label13, 13, true, false, kFuchsia},
        {ui->RadioButton3, 24, true, true, kFuchsia}, {ui->RadioButton4, 24, true, true, kFuchsia},
        {ui->RadioButton5, 24, true, true, kFuchsia},
    };
    for (const Look& look : looks) {
        look.widget->setFont(arial(look.pixelSize, look.bold, look.italic));
        if (look.colour.isValid()) setTextColour(look.widget, look.colour);
    }
    ui->SpinEdit1->setMaxLength(m_logic.SpinEdit1.MaxLength());
    ui->SpinEdit2->setMaxLength(m_logic.SpinEdit2.MaxLength());
    ui->Label10->hide();
}

void TForm1::connectControls() {
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->N5, &QAction::triggered, this, &TForm1::N5Click);
    connect(ui->N2, &QAction::triggered, this, &TForm1::N2Click);
    connect(ui->N3, &QAction::triggered, this, &TForm1::N3Click);

    connectSpinEdit(ui->SpinEdit1, m_logic.SpinEdit1);
    connectSpinEdit(ui->SpinEdit2, m_logic.SpinEdit2);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    // Qt groups radio buttons by parent across everything under it, Panel3's included: the
    // printing-mode pair gets a group of its own so clicking its checked button keeps it.
    auto* modeButtons = new QButtonGroup(this);
    modeButtons->addButton(ui->RadioButton1);
    modeButtons->addButton(ui->RadioButton2);
    const std::pair<QRadioButton*, listoran::RadioButton*> radios[] = {
        {ui->RadioButton1, &m_logic.RadioButton1}, {ui->RadioButton2, &m_logic.RadioButton2},
        {ui->RadioButton3, &m_logic.RadioButton3}, {ui->RadioButton4, &m_logic.RadioButton4},
        {ui->RadioButton5, &m_logic.RadioButton5},
    };
    for (auto [widget, button] : radios) {
        // Only a button the engine does not have checked yet is news: showing the engine's
        // state turns on only buttons it has checked.
        connect(widget, &QRadioButton::toggled, this, [this, button](bool checked) {
            if (checked && !button->Checked()) handle([button] { button->check(); });
        });
    }

    // Front panel.
    connect(ui->ListBox1, &LineList::lineClicked, this, &TForm1::ListBox1Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    ui->Panel4->installEventFilter(this);
    ui->Label14->installEventFilter(this);

    // Back panel.
    connect(ui->ListBox2, &LineList::lineClicked, this, &TForm1::ListBox2Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(ui->Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    ui->Panel5->installEventFilter(this);
    ui->Label15->installEventFilter(this);
}

void TForm1::connectSpinEdit(SpinEdit* widget, SpinField& field) {
    connect(widget, &SpinEdit::edited, this, [this, &field](const QString& text) {
        handle([&] { field.setText(text.toStdU16String()); });
    });
    connect(widget, &SpinEdit::stepUp, this, [this, &field] { handle([&] { field.UpClick(); }); });
    connect(widget, &SpinEdit::stepDown, this,
            [this, &field] { handle([&] { field.DownClick(); }); });
    connect(widget, &SpinEdit::left, this, [this, &field] { handle([&] { field.leave(); }); });
}

void TForm1::FormCreate() {
    // Fit the client area to the panels: they end 5 pixels above its bottom, and the margin
    // right of the back panel equals the one left of the front panel.
    using listoran::checkedAdd;
    const int clientHeight =
        checkedAdd(checkedAdd(ui->Panel1->y(), ui->Panel1->height()), 5);
    const int clientWidth =
        checkedAdd(checkedAdd(ui->Panel2->x(), ui->Panel2->width()), ui->Panel1->x());
    ui->clientArea->setFixedSize(clientWidth, clientHeight);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_logic.FormCreate();
    refresh();
}

void TForm1::Button1Click() { close(); }
void TForm1::N5Click() { close(); }

void TForm1::N2Click() {
    handle(
        [this] { helpwindow::showAboutProgram(this, menutext::withoutMnemonic(ui->N2->text())); });
}

void TForm1::N3Click() {
    handle(
        [this] { helpwindow::showAboutAuthor(this, menutext::withoutMnemonic(ui->N3->text())); });
}

void TForm1::Button2Click() { handle([this] { m_logic.Button2Click(); }); }

// A click on a line toggles it in the engine's list, then the list's click handler runs.
void TForm1::ListBox1Click(int line) {
    handle([this, line] {
        toggleLine(m_logic.results.front.list, line);
        m_logic.ListBox1Click();
        if (m_logic.results.front.list.selected(line)) showPreview(line);
    });
}

void TForm1::ListBox2Click(int line) {
    handle([this, line] {
        toggleLine(m_logic.results.back.list, line);
        m_logic.ListBox2Click();
        // The back list runs from the last sheet's back.
        if (m_logic.results.back.list.selected(line)) {
            showPreview(m_logic.results.back.list.count() - 1 - line);
        }
    });
}

void TForm1::Button3Click() { handle([this] { m_logic.Button3Click(); }); }
void TForm1::Button4Click() { handle([this] { m_logic.Button4Click(); }); }
void TForm1::Button5Click() { handle([this] { m_logic.Button5Click(); }); }
void TForm1::Button6Click() { handle([this] { m_logic.Button6Click(); }); }
void TForm1::Panel4Click() { handle([this] { m_logic.Panel4Click(); }); }
void TForm1::Panel5Click() { handle([this] { m_logic.Panel5Click(); }); }

void TForm1::Ris() {
    const QString name = QString::fromStdString(m_logic.schemeName());
    // Start-up asks for the first picture twice; the one on show is already it.
    if (ui->Image1->property("scheme").toString() == name && !ui->Image1->pixmap().isNull()) return;
    ui->Image1->setPixmap(schemepicture::render(schemepicture::load(name), ui->Image1->size()));
    ui->Image1->setProperty("scheme", name);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* widget = static_cast<QWidget*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The filter sees the release before a disabled panel would drop it.
        if (mouse->button() == Qt::LeftButton && widget->isEnabled() &&
            widget->rect().contains(mouse->position().toPoint())) {
            if (watched == ui->Panel4 || watched == ui->Label14) {
                Panel4Click();
                return true;
            }
            if (watched == ui->Panel5 || watched == ui->Label15) {
                Panel5Click();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The view's selection is set from the engine's and from nowhere else.
void TForm1::showList(LineList* view, LayoutListModel* model, const LayoutList& list) {
    model->showLines();
    const int count = list.count();
    QItemSelectionModel* shownSelection = view->selectionModel();
    const std::vector<bool> shown = selectedRows(shownSelection, count);
    bool same = true;
    for (int i = 0; i < count && same; ++i) same = shown[i] == list.selected(i);
    if (same) return;
    // The whole selection in one step, each run of selected lines as one range: one signal
    // and one repaint, however many lines change.
    QItemSelection selection;
    for (int first = 0; first < count; ++first) {
        if (!list.selected(first)) continue;
        int last = first;
        while (last + 1 < count && list.selected(last + 1)) ++last;
        selection.select(model->index(first, 0), model->index(last, 0));
        first = last;
    }
    shownSelection->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TForm1::refresh() {
    ui->SpinEdit1->setText(QString::fromStdU16String(m_logic.SpinEdit1.text()));
    ui->SpinEdit2->setText(QString::fromStdU16String(m_logic.SpinEdit2.text()));
    ui->RadioButton1->setChecked(m_logic.RadioButton1.Checked());
    ui->RadioButton2->setChecked(m_logic.RadioButton2.Checked());
    ui->RadioButton3->setChecked(m_logic.RadioButton3.Checked());
    ui->RadioButton4->setChecked(m_logic.RadioButton4.Checked());
    ui->RadioButton5->setChecked(m_logic.RadioButton5.Checked());
    setLabelText(ui->Label4, m_logic.Label4);
    setLabelText(ui->Label12, m_logic.Label12);
    ui->Label10->setVisible(m_logic.Label10Visible);
    setOwnEnabled(ui->Button2, m_logic.Button2Enabled);

    const ResultPanel& front = m_logic.results.front;
    const ResultPanel& back = m_logic.results.back;
    showList(ui->ListBox1, m_frontLines, front.list);
    showList(ui->ListBox2, m_backLines, back.list);
    const std::pair<QWidget*, bool> enabledFlags[] = {
        {ui->Panel1, front.panel},        {ui->Label7, front.heading},
        {ui->Button3, front.selectAll},   {ui->Button5, front.copy},
        {ui->Panel4, front.mirror},       {ui->Label14, front.mirrorLabel},
        {ui->Panel2, back.panel},         {ui->Label8, back.heading},
        {ui->Label9, back.note},          {ui->Button4, back.selectAll},
        {ui->Button6, back.copy},         {ui->Panel5, back.mirror},
        {ui->Label15, back.mirrorLabel},
    };
    for (auto [widget, enabled] : enabledFlags) setOwnEnabled(widget, enabled);
    showDocument();
    showPreview();
}
