// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A page field: a line edit with up and down arrow buttons.
//
// It only reports what the user does (an edit of the text, an arrow step, leaving the field)
// and shows the text it is given; the value logic lives in the engine's SpinField. QSpinBox is
// not used: it clamps while typing, validates differently and repeats at other rates.

#include <QLineEdit>
#include <QToolButton>
#include <QValidator>
#include <QWidget>

class SpinEdit : public QWidget {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    QString text() const { return m_edit->text(); }
    // Shows text written by the program; not cut to the maximum length, no signal.
    void setText(const QString& text);
    void setMaxLength(int maxLength) { m_maxLength = maxLength; }
    int maxLength() const { return m_maxLength; }

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    // The text after an edit by the user: typing, deleting, paste, cut, undo.
    void edited(const QString& text);
    void stepUp();
    void stepDown();
    // The keyboard focus moved to another control of the window.
    void left();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the user types, pastes or drops keeps one line and the maximum length, as the edit
    // control of the field does: text from a line break on is dropped, then the rest is cut.
    class LengthLimit : public QValidator {
    public:
        explicit LengthLimit(SpinEdit* field) : QValidator(field), m_field(field) {}
        State validate(QString& input, int& pos) const override;

    private:
        SpinEdit* m_field;
    };

    void pressArrow();

    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_maxLength = 0;
    QString m_committedText;  // the text before the edit being validated
    bool m_writing = false;   // setText is writing the program's text: nothing is cut
};
