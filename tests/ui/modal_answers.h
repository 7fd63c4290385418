// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the modal windows that a step of a window test opens, one after another, as the
// user would, and keeps what each one said. A modal window without an answer is rejected, so
// an unexpected dialog fails the test instead of hanging it. Progress dialogs are left alone:
// they close with their work. While several live, the one made last answers.

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace windowdriver {

class ModalAnswers {
public:
    using Answer = std::function<void(QWidget*)>;

    struct Seen {
        QString name;  // the object name, or the class name when it has none
        QString text;  // a message box's text, another dialog's title
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };

    ModalAnswers() : m_outer(s_innermost) {
        s_innermost = this;
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    ~ModalAnswers() { s_innermost = m_outer; }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    // The next modal window gets this answer.
    ModalAnswers& then(Answer answer) {
        m_answers.push_back(std::move(answer));
        return *this;
    }
    // Presses a message box's button.
    ModalAnswers& thenPress(QMessageBox::StandardButton button) {
        return then([button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr || box->button(button) == nullptr) {
                qobject_cast<QDialog*>(modal)->reject();
                return;
            }
            box->button(button)->click();
        });
    }
    ModalAnswers& thenOk() { return thenPress(QMessageBox::Ok); }

    const std::vector<Seen>& seen() const { return m_seen; }
    // The texts of the modal windows seen, one a line, for failure messages.
    QString seenTexts() const {
        QStringList texts;
        for (const Seen& s : m_seen) texts << s.name + QStringLiteral(": ") + s.text;
        return texts.join(QLatin1Char('\n'));
    }

private:
    void poll() {
        if (s_innermost != this) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == m_answered || qobject_cast<QProgressDialog*>(modal))
            return;
        Seen seen{modal->objectName().isEmpty()
                      ? QString::fromLatin1(modal->metaObject()->className())
                      : modal->objectName(),
                  modal->windowTitle()};
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.text = box->text();
            seen.icon = box->icon();
        }
        m_seen.push_back(seen);
        m_answered = modal;
        if (m_answers.empty()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        const Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        answer(modal);
    }

    static inline ModalAnswers* s_innermost = nullptr;
    ModalAnswers* m_outer;
    QTimer m_timer;
    std::deque<Answer> m_answers;
    std::vector<Seen> m_seen;
    QPointer<QWidget> m_answered;  // still active for a moment after its answer
};

}  // namespace windowdriver
