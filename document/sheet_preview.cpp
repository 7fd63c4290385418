// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/sheet_preview.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/program_settings.h"
#include "document/sheet_preview_text.h"
#include "document/sheet_renderer.h"
#include "document/sheet_side_view.h"

namespace listoran::document {
namespace {

// The user's choice of how the back is shown, kept for the next preview and the next run.
constexpr char kBackAsLiesKey[] = "preview/backAsLies";

// A side's caption, its picture and a note under it.
struct SidePane {
    // The widgets belong to their Qt parents, so copying a pane copies only pointers; the loops
    // over both panes below rely on that.
    QLabel* caption;
    SheetSideView* picture;
    QLabel* note;
};

// The box around the three widgets is not returned; the caller reaches it as the picture's parent
// widget to place it in a layout.
SidePane makePane(QWidget* parent, const QString& caption, const char* pictureName,
                  const char* noteName) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    SidePane pane{new QLabel(caption, box), new SheetSideView(box), new QLabel(box)};
    QFont bold = pane.caption->font();
    bold.setBold(true);
    pane.caption->setFont(bold);
    pane.caption->setAlignment(Qt::AlignHCenter);
    pane.picture->setObjectName(QString::fromLatin1(pictureName));
    pane.picture->setAccessibleName(caption);
    pane.note->setObjectName(QString::fromLatin1(noteName));
    pane.note->setWordWrap(true);
    pane.note->setAlignment(Qt::AlignHCenter);
    pane.note->hide();
    layout->addWidget(pane.caption);
    // The picture alone has a stretch, so it takes the height left by the caption and the note.
    layout->addWidget(pane.picture, 1);
    layout->addWidget(pane.note);
    return pane;
}

// An empty note is hidden, not just cleared, so that it takes no height from the picture.
void showNote(QLabel* note, const QString& text) {
    note->setText(text);
    note->setVisible(!text.isEmpty());
}

// Boxes of the cells that hold no page. Without a mirror value they stay as they are; true flips
// them left to right, false top to bottom. Of three cells with the second empty, only boxes[1]
// comes back. The shorter of the two lists sets the end, so a missing box is never read.
std::vector<CellBox> blankBoxes(const std::vector<Cell>& cells, const std::vector<CellBox>& boxes,
                                std::optional<bool> mirrorLeftRight) {
    std::vector<CellBox> blank;
    for (std::size_t k = 0; k < cells.size() && k < boxes.size(); ++k) {
        if (cells[k]) continue;
        blank.push_back(mirrorLeftRight ? mirroredBox(boxes[k], *mirrorLeftRight) : boxes[k]);
    }
    return blank;
}

// One sheet at a time, its front and its back side by side; the pictures come from a
// renderer working off this window's thread.
class PreviewWindow final : public QWidget, public SheetPreview {
public:
    PreviewWindow(QWidget* parent, std::chrono::milliseconds sideLimit)
        : QWidget(parent, Qt::Window) {
        setObjectName(QStringLiteral("SheetPreview"));
        setWindowTitle(QStringLiteral("Просмотр листов"));
        // The program ends with its main window, the preview open or not.
        setAttribute(Qt::WA_QuitOnClose, false);
        // Made before anything else can use it: showNothing(), at the end of this constructor,
        // already calls it. It reports each sheet by its number, and sheetMade() decides whether
        // that sheet matters now.
        m_renderer =
            std::make_unique<SheetRenderer>([this](int sheet) { sheetMade(sheet); }, sideLimit);

        auto* layout = new QVBoxLayout(this);
        m_look = new QLabel(this);
        m_look->setObjectName(QStringLiteral("LookText"));
        m_look->setWordWrap(true);
        m_text = new QLabel(this);
        m_text->setObjectName(QStringLiteral("SheetText"));
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_error = new QLabel(this);
        m_error->setObjectName(QStringLiteral("PreviewError"));
        m_error->setWordWrap(true);
        m_error->setStyleSheet(QStringLiteral("color: #a00000"));
        m_error->hide();

        m_pictures = new QWidget(this);
        m_pictures->setObjectName(QStringLiteral("SheetPictures"));
        auto* sides = new QHBoxLayout(m_pictures);
        sides->setContentsMargins(0, 0, 0, 0);
        m_front =
            makePane(m_pictures, QStringLiteral("Лицевая сторона"), "FrontPicture", "FrontNote");
        m_back =
            makePane(m_pictures, QStringLiteral("Оборотная сторона"), "BackPicture", "BackNote");
        // Equal stretches keep both panes the same width, which fitPictures() counts on when it
        // measures only the front one.
        sides->addWidget(m_front.picture->parentWidget(), 1);
        sides->addWidget(m_back.picture->parentWidget(), 1);

        m_asLies = new QCheckBox(
            QStringLiteral("Оборот как лежит за лицевой стороной (на просвет)"), this);
        m_asLies->setObjectName(QStringLiteral("BackAsLies"));
        // Set before the toggled signal is connected, so restoring the choice neither writes it
        // back nor redraws anything.
        m_asLies->setChecked(desktop::programSettings().value(kBackAsLiesKey, false).toBool());
        m_hint = new QLabel(this);
        m_hint->setObjectName(QStringLiteral("BackHint"));
        m_hint->setWordWrap(true);

        // The switch and the moving controls stand in rows of fixed height at the bottom, the
        // buttons of fixed width: they stay where a user's hand (and a test's click) finds them.
        auto* switchRow = new QWidget(this);
        switchRow->setFixedHeight(26);
        auto* switchLayout = new QHBoxLayout(switchRow);
        switchLayout->setContentsMargins(0, 0, 0, 0);
        switchLayout->addWidget(m_asLies);
        switchLayout->addStretch(1);

        auto* moving = new QWidget(this);
        moving->setFixedHeight(34);
        auto* movingLayout = new QHBoxLayout(moving);
        movingLayout->setContentsMargins(0, 0, 0, 0);
        movingLayout->setSpacing(6);
        m_previous = new QPushButton(QStringLiteral("◀ Предыдущий"), moving);
        m_previous->setObjectName(QStringLiteral("PreviousSheet"));
        m_previous->setToolTip(QStringLiteral("Предыдущий лист (Page Up)"));
        m_next = new QPushButton(QStringLiteral("Следующий ▶"), moving);
        m_next->setObjectName(QStringLiteral("NextSheet"));
        m_next->setToolTip(QStringLiteral("Следующий лист (Page Down)"));
        m_number = new QSpinBox(moving);
        m_number->setObjectName(QStringLiteral("SheetNumber"));
        m_number->setAccessibleName(QStringLiteral("Номер листа"));
        m_number->setPrefix(QStringLiteral("Лист "));
        m_number->setToolTip(QStringLiteral("Номер листа (Home — первый, End — последний)"));
        for (QWidget* w : std::initializer_list<QWidget*>{m_previous, m_next, m_number}) {
            w->setFixedWidth(w == m_number ? 150 : 130);
            movingLayout->addWidget(w);
        }
        movingLayout->addStretch(1);

        layout->setContentsMargins(10, 10, 10, 10);
        layout->setSpacing(6);
        layout->addWidget(m_look);
        layout->addWidget(m_text);
        layout->addWidget(m_error);
        layout->addWidget(m_pictures, 1);
        layout->addWidget(m_hint);
        layout->addWidget(switchRow);
        layout->addWidget(moving);

        // The field counts from 1 and the sheets from 0: typing 5 shows sheet 4.
        connect(m_number, &QSpinBox::valueChanged, this, [this](int n) { showSheet(n - 1); });
        connect(m_previous, &QPushButton::clicked, this, [this] { step(-1); });
        connect(m_next, &QPushButton::clicked, this, [this] { step(+1); });
        // Nothing is rendered anew for the switch: showPictures() mirrors the back it already has,
        // or shows it as made.
        connect(m_asLies, &QCheckBox::toggled, this, [this](bool asLies) {
            desktop::programSettings().setValue(kBackAsLiesKey, asLies);
            showHint();
            showPictures();
        });
        // Each resize starts the wait again, so dragging the window's edge asks for new pictures
        // once, 100 ms after the last change, and not at every step.
        m_resized.setSingleShot(true);
        m_resized.setInterval(100);
        connect(&m_resized, &QTimer::timeout, this, [this] { fitPictures(); });

        // The moving keys work whatever has the focus; the number field keeps its arrows.
        for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
        resize(960, 680);
        showHint();
        // Last, since it writes to nearly all the widgets made above and to the renderer.
        showNothing();
    }

    void showSheets(std::shared_ptr<const Sheets> sheets, const SheetLook& look,
                    int sheet) override {
        // A missing set and one without sheets both end in the empty state, so the code below can
        // count on at least one sheet.
        if (!sheets || sheets->sheetCount() < 1) {
            showNothing();
            return;
        }
        m_sheets = std::move(sheets);
        m_renderer->setSheets(m_sheets, look);
        m_look->setText(lookText(look, m_sheets->layout().job().twoSided));
        // Makes showSheet() do its full work even when the new set is opened at the number already
        // on show; otherwise it would return early with the old set's text and pictures.
        m_shown = -1;
        // Pictures kept from the old set must go too, or showPictures() would take them for the
        // new sheet of the same number.
        m_onShow.reset();
        // A new range can change the field's value, and its signal would then call showSheet()
        // with a sheet nobody asked for. The block lasts to the end of this function.
        const QSignalBlocker block(m_number);
        m_number->setRange(1, m_sheets->sheetCount());
        m_number->setSuffix(QStringLiteral(" из %1").arg(m_sheets->sheetCount()));
        showSheet(sheet);
    }

    // Takes a number from 0 and brings it into range: of 10 sheets, 12 shows sheet 9 and -1 shows
    // sheet 0. Buttons, keys, wheel and number field all come through here, so the text, the field
    // and the pictures change together.
    void showSheet(int sheet) override {
        if (!m_sheets) return;
        sheet = std::clamp(sheet, 0, m_sheets->sheetCount() - 1);
        if (sheet == m_shown) return;
        m_shown = sheet;
        {
            // Keeps the field's change from calling this function again.
            const QSignalBlocker block(m_number);
            m_number->setValue(sheet + 1);
        }
        // After m_shown is set, because the state of the two buttons is worked out from it.
        setMovingEnabled(true);
        const Layout& layout = m_sheets->layout();
        showText(sheetText(layout.job(), m_sheets->documentPages(), sheet, m_sheets->sheetCount(),
                           layout.front(sheet), layout.back(sheet)));
        fitPictures();
        // Needed besides fitPictures(), which returns without asking for anything when the size
        // has not changed.
        m_renderer->want(sheet);
        showPictures();
    }

    // Puts the window in the state it starts in: no sheets, no pictures, the moving controls off.
    // The sheets are let go here and the renderer is cleared with them.
    void showNothing() override {
        m_sheets.reset();
        m_renderer->clear();
        m_shown = -1;
        m_onShow.reset();
        m_look->clear();
        m_number->setSuffix({});
        showText(QStringLiteral("Листов нет: сформируйте списки страниц."));
        m_error->hide();
        for (const SidePane& pane : {m_front, m_back}) {
            pane.picture->showText({});
            showNote(pane.note, {});
        }
        setMovingEnabled(false);
        // This property holds the number of the sheet whose result is on show, or -1 while there
        // is none.
        setProperty("picturesShown", -1);
    }

    int shownSheet() const override { return m_shown; }
    // The qualified name matters: a plain isVisible() here would call itself without end.
    bool isVisible() const override { return QWidget::isVisible(); }

protected:
    // Sees the events of the child widgets before they do; returning true keeps an event from
    // them. Without it the number field would use Page Up and Page Down for its own steps. The
    // wheel is taken only over the pictures, so over the number field it still turns the number.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && moveByKey(static_cast<QKeyEvent*>(event))) {
            return true;
        }
        if (event->type() == QEvent::Wheel) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && (widget == m_pictures || m_pictures->isAncestorOf(widget))) {
                wheel(static_cast<QWheelEvent*>(event));
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    // Gets the keys pressed with the focus on the window itself and those its children leave
    // unused. Escape closes the window, which only hides it, so it can be shown again with its
    // sheets.
    void keyPressEvent(QKeyEvent* event) override {
        if (moveByKey(event)) return;
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override { wheel(event); }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_resized.start();
    }

    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // Moved to a screen of another pixel ratio, the pictures are made for it.
        if (QWindow* handle = windowHandle(); handle != nullptr && !m_screenWatched) {
            // Connected here and not in the constructor because the native window handle need not
            // exist before the first show; the flag keeps later shows from connecting it again.
            connect(handle, &QWindow::screenChanged, this, [this] { fitPictures(); });
            m_screenWatched = true;
        }
        fitPictures();
        // Asked for once the events of the moment are done: a preview shown again for other
        // sheets gets them in the same turn, and the sheet it showed before is not begun anew
        // only to be given up.
        QTimer::singleShot(0, this, [this] {
            // Looked at again when the timer fires, since by then the sheets may be gone or the
            // window hidden.
            if (m_shown >= 0 && QWidget::isVisible()) m_renderer->want(m_shown);
        });
    }

    // Closed, it makes nothing more; shown again, it goes on from the sheet on show.
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        m_renderer->rest();
    }

private:
    // Page Down and Page Up, Home and End, alone: with Shift they still select in the field.
    bool moveByKey(const QKeyEvent* event) {
        // Keys of the numeric keypad carry a modifier of their own, which is masked out so that
        // they move the sheets too. Without sheets the key is left to the widget that has the
        // focus.
        if (!m_sheets || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        switch (event->key()) {
            case Qt::Key_PageDown:
                step(+1);
                // True even on the last sheet, where nothing moves: the key is still used up and
                // does not reach the number field.
                return true;
            case Qt::Key_PageUp:
                step(-1);
                return true;
            case Qt::Key_Home:
                showSheet(0);
                return true;
            case Qt::Key_End:
                showSheet(m_sheets->sheetCount() - 1);
                return true;
            default:
                return false;
        }
    }

    // Needs no check of the ends: on the first sheet a step back asks for -1, which showSheet()
    // clamps to 0 and finds already shown.
    void step(int by) {
        if (m_sheets) showSheet(m_shown + by);
    }

    // One notch of the wheel, one sheet: down to the next, up to the previous.
    void wheel(QWheelEvent* event) {
        event->accept();
        // Touchpads and fine wheels send parts of a notch, which add up here. Three turns of 50
        // make 150: one step to the previous sheet, with 30 left for the next event.
        m_wheel += event->angleDelta().y();
        while (m_wheel >= 120) {
            m_wheel -= 120;
            step(-1);
        }
        while (m_wheel <= -120) {
            m_wheel += 120;
            step(+1);
        }
    }

    // Reads m_shown and m_sheets, so both must be up to date before the call. With three sheets,
    // sheet 0 has only the next button on and sheet 2 only the previous one.
    void setMovingEnabled(bool enabled) {
        m_number->setEnabled(enabled);
        m_previous->setEnabled(enabled && m_shown > 0);
        m_next->setEnabled(enabled && m_sheets && m_shown < m_sheets->sheetCount() - 1);
    }

    void showText(const QString& text) {
        m_text->setText(text);
        m_text->setAccessibleDescription(text);
        // A screen reader gets the first line as the name of the pictures and the whole text as
        // their description.
        m_pictures->setAccessibleName(text.section(u'\n', 0, 0));
        m_pictures->setAccessibleDescription(text);
    }

    void showHint() {
        m_hint->setText(
            m_asLies->isChecked()
                ? QStringLiteral("Оборот показан на просвет, как он лежит за лицевой стороной: "
                                 "за каждой её страницей — та, что напечатана на обороте.")
                : QStringLiteral("Оборот показан так, как его получит принтер."));
    }

    // Asks for pictures that fit the panes as they now are.
    void fitPictures() {
        const qreal ratio = devicePixelRatioF();
        // The front pane stands for both. The margin of 8 is taken off before scaling, so a pane
        // of 408 by 508 at a ratio of 1.5 asks for 600 by 750 device pixels.
        QSize size = m_front.picture->size() - QSize(8, 8);
        // Before the first layout, or in a very small window, the pane has no useful size, so a
        // fixed one is used instead.
        if (size.width() < 40 || size.height() < 40) size = {420, 594};
        const QSize pixels = (QSizeF(size) * ratio).toSize();
        // Makes the call cheap to repeat: showing, resizing and changing sheets all come here, and
        // only a real change of pixels sets a new size.
        if (pixels == m_renderer->size()) return;
        m_renderer->setSize(pixels, ratio);
        if (m_shown >= 0) m_renderer->want(m_shown);
    }

    // Sheets finished after the user has moved on are passed over here; showSheet() looks for them
    // through find() if the user returns.
    void sheetMade(int sheet) {
        if (sheet == m_shown) showPictures();
    }

    // The pictures of the sheet on show when they are made, else what is being done; the
    // pictures shown before a resize stay until those of the new size arrive.
    void showPictures() {
        if (!m_sheets || m_shown < 0) return;
        const RenderedSheet* made = m_renderer->find(m_shown);
        // Pictures of the former size are used only for the very same sheet, never for another
        // one.
        if (made == nullptr && m_onShow && m_onShow->sheet == m_shown) made = &*m_onShow;
        const bool twoSided = m_sheets->layout().job().twoSided;
        if (made == nullptr) {
            setProperty("picturesShown", -1);
            m_error->hide();
            for (const SidePane& pane : {m_front, m_back}) {
                pane.picture->showText(QStringLiteral("Готовится…"));
                showNote(pane.note, {});
            }
            // A blank back needs no waiting for, so its text replaces the one the loop has just
            // put there.
            if (!twoSided) showOneSidedBack();
            return;
        }
        // made may already point at m_onShow itself, and then there is nothing to copy. A result
        // found in the renderer is copied, so that it can stay on show after a change of size.
        if (!m_onShow || made != &*m_onShow) m_onShow = *made;
        if (!made->error.isEmpty()) {
            m_error->setText(QStringLiteral("Лист не удалось подготовить: %1.").arg(made->error));
            m_error->show();
            for (const SidePane& pane : {m_front, m_back}) {
                pane.picture->showText({});
                showNote(pane.note, {});
            }
            setProperty("picturesShown", -1);
            return;
        }
        m_error->hide();
        const PreviewSheet& shape = made->shape;
        // The text from the sheet itself: pages past the document's end are blank on it.
        showText(sheetText(m_sheets->layout().job(), m_sheets->documentPages(), m_shown,
                           m_sheets->sheetCount(), shape.front, shape.back));
        // Each side is judged on its own: one that took too long shows this text while the other
        // can still show its picture.
        const QString tooSlow = tooSlowText(m_renderer->sideLimit());
        if (made->frontTooSlow) {
            m_front.picture->showText(tooSlow);
        } else {
            m_front.picture->showPicture(made->front,
                                         blankBoxes(shape.front, shape.frontCells, std::nullopt));
        }
        showNote(m_front.note, {});
        if (!twoSided) {
            showOneSidedBack();
        } else if (made->backTooSlow) {
            m_back.picture->showText(tooSlow);
            showNote(m_back.note, {});
        } else {
            const bool asLies = m_asLies->isChecked();
            QImage back = made->back;
            std::optional<bool> mirror;
            if (asLies) {
                // The blank cells' boxes get the same mirroring as the image, so that they stay on
                // their pages.
                mirror = shape.mirrorLeftRight;
                // The arguments are horizontal and vertical, and exactly one is true: the image is
                // flipped left to right or top to bottom, never both, which would be a turn by
                // 180°.
                back = back.mirrored(shape.mirrorLeftRight, !shape.mirrorLeftRight);
            }
            m_back.picture->showPicture(back, blankBoxes(shape.back, shape.backCells, mirror));
            // A back without pages is explained first, whatever the view. The note about the turn
            // appears only in the printer's view, and otherwise the empty string hides the note.
            showNote(m_back.note,
                     shape.back.empty()
                         ? QStringLiteral("У этого листа нет оборотной стороны: страницы "
                                          "кончились, она остаётся чистой.")
                     : shape.backsTurned && !asLies
                         ? QStringLiteral("Оборот повёрнут на 180°, как его ждёт принтер.")
                         : QString());
        }
        setProperty("picturesShown", m_shown);
    }

    // Used both while the front is awaited and when it is ready, so a one-sided job shows the same
    // back throughout.
    void showOneSidedBack() {
        m_back.picture->showText(
            QStringLiteral("Печать односторонняя: оборотная сторона "
                           "листа остаётся чистой."));
        showNote(m_back.note, {});
    }

    std::shared_ptr<const Sheets> m_sheets;
    // Counted from 0; -1 while no sheet is on show.
    int m_shown = -1;
    // The sheet whose pictures are on show: they stay while those of a new size are made.
    std::optional<RenderedSheet> m_onShow;
    int m_wheel = 0;  // the wheel's turn not yet made into sheets
    bool m_screenWatched = false;
    // Its worker stops first when the window goes, before the widgets it reports to.
    std::unique_ptr<SheetRenderer> m_renderer;
    QTimer m_resized;
    QLabel* m_look;
    QLabel* m_text;
    QLabel* m_error;
    QWidget* m_pictures;
    SidePane m_front{};
    SidePane m_back{};
    QCheckBox* m_asLies;
    QLabel* m_hint;
    QPushButton* m_previous;
    QPushButton* m_next;
    QSpinBox* m_number;
};

}  // namespace

// A given parent owns the window and deletes it; without one that falls to the caller, as closing
// only hides it.
SheetPreview* makeSheetPreview(QWidget* parent, std::chrono::milliseconds sideLimit) {
    return new PreviewWindow(parent, sideLimit);
}

}  // namespace listoran::document
