// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/spin_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QScopedValueRollback>
#include <algorithm>
#include <string>

#include "engine/window/spin_field.h"

namespace {
constexpr int kArrowWidth = 16;
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 100;

// A key held with Alt or Meta is meant for the menus or the desktop, and Ctrl with a letter
// for a command: neither types into the field, whatever text the keyboard gives it.
bool isCommandKey(const QKeyEvent& key) {
    if (key.text().isEmpty()) return false;
    if (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return true;
    const QList<uint> typed = key.text().toUcs4();
    return (key.modifiers() & Qt::ControlModifier) && !typed.isEmpty() &&
           QChar::isLetter(static_cast<char32_t>(typed.front()));
}

QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(kRepeatDelayMs);
    b->setAutoRepeatInterval(kRepeatIntervalMs);
    return b;
}
}  // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QWidget(parent),
      m_edit(new QLineEdit(this)),
      m_up(makeArrow(this, Qt::UpArrow)),
      m_down(makeArrow(this, Qt::DownArrow)) {
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    m_edit->setValidator(new LengthLimit(this));
    m_edit->installEventFilter(this);
    m_up->setAccessibleName(QStringLiteral("Больше"));
    m_down->setAccessibleName(QStringLiteral("Меньше"));
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& t) { m_committedText = t; });
    connect(m_edit, &QLineEdit::textEdited, this, &SpinEdit::edited);
    connect(m_up, &QToolButton::pressed, this, &SpinEdit::pressArrow);
    connect(m_down, &QToolButton::pressed, this, &SpinEdit::pressArrow);
    connect(m_up, &QToolButton::clicked, this, &SpinEdit::stepUp);
    connect(m_down, &QToolButton::clicked, this, &SpinEdit::stepDown);
}

void SpinEdit::setText(const QString& text) {
    if (m_edit->text() == text) return;
    // The line edit runs its validator on this change too; the text is shown whole.
    const QScopedValueRollback writing(m_writing, true);
    m_edit->setText(text);
}

// Pressing an arrow gives the field the focus first, so the field being left is clamped
// before the step.
void SpinEdit::pressArrow() {
    if (!m_edit->hasFocus()) m_edit->setFocus(Qt::MouseFocusReason);
}

void SpinEdit::resizeEvent(QResizeEvent*) {
    const int w = width() - kArrowWidth;
    const int half = height() / 2;
    m_edit->setGeometry(0, 0, w, height());
    m_up->setGeometry(w, 0, kArrowWidth, half);
    m_down->setGeometry(w, half, kArrowWidth, height() - half);
}

bool SpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up) {
            emit stepUp();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            emit stepDown();
            return true;
        }
        const QString typed = key->text();
        if (isCommandKey(*key)) {
            // The line edit still gets the key, for its own shortcuts, but without the text it
            // would type: X11 gives Alt+Д the text «д», and the line edit types it.
            QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                           key->nativeVirtualKey(), key->nativeModifiers(), QString(),
                           key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(m_edit, &bare);
            key->setAccepted(bare.isAccepted());
            return true;
        }
        // Shortcuts such as Ctrl+V reach the line edit; they type no character. Nor does
        // Delete, an editing key like Backspace, though X11 gives it the text U+007F.
        const bool shortcut = key->modifiers() & Qt::ControlModifier;
        const bool editingKey = key->key() == Qt::Key_Delete;
        if (!typed.isEmpty() && !shortcut && !editingKey) {
            const QString separator = QLocale().decimalPoint();
            const char16_t sep = separator.isEmpty() ? u'.' : separator.at(0).unicode();
            if (!listoran::SpinField::IsValidChar(typed.at(0).unicode(), sep)) {
                QApplication::beep();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Only a move to another control leaves the field; a menu, a message box or another
        // window taking the focus does not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            emit left();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The edit is already made when this runs, and the caret stands after the inserted text; the
// page field's rule decides what of it stays.
QValidator::State SpinEdit::LengthLimit::validate(QString& input, int& pos) const {
    if (m_field->m_writing) return Acceptable;
    std::u16string text = input.toStdU16String();
    auto caret = static_cast<std::size_t>(std::max(pos, 0));
    const std::size_t previousLength =
        listoran::SpinField::characterCount(m_field->m_committedText.toStdU16String());
    const bool cut =
        listoran::SpinField::keepEdit(text, caret, previousLength, m_field->m_maxLength);
    input = QString::fromStdU16String(text);
    pos = static_cast<int>(caret);
    if (cut) QApplication::beep();
    return Acceptable;
}
