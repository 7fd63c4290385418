// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/modal_answers.h"

#include <QApplication>
#include <QDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QtTest>
#include <utility>

namespace windowdriver {

// Answers modal windows while the test that opened them is blocked in their event loop, where
// timers still fire. Every 10 ms poll() looks for the active modal window, records it and gives it
// the next queued answer, or dismisses it when none is left. Progress dialogs are noted apart and
// use up no answer. Living objects form a stack through s_innermost and only the newest one acts,
// so they must be destroyed in the reverse order of their making.
ModalAnswers* ModalAnswers::s_innermost = nullptr;

namespace {

// Rejected rather than closed where it can be: a message box without a button that means «no»
// ignores its close box.
void dismiss(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

}  // namespace

ModalAnswers::ModalAnswers() : m_outer(s_innermost) {
    s_innermost = this;
    // Answers made while a modal window is open are made in it, for the windows it opens: it
    // is left to the answers made before.
    m_madeIn = QApplication::activeModalWidget();
    // The times in the records are milliseconds counted from here.
    m_clock.start();
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

ModalAnswers::~ModalAnswers() { s_innermost = m_outer; }

ModalAnswers& ModalAnswers::then(Answer answer) {
    m_answers.push_back(std::move(answer));
    return *this;
}

// The button is looked up only when the window appears; a window without it is dismissed, so the
// test does not hang, and the answer is used up all the same.
ModalAnswers& ModalAnswers::thenPress(QMessageBox::StandardButton button) {
    return then([button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr || box->button(button) == nullptr) {
            dismiss(modal);
            return;
        }
        box->button(button)->click();
    });
}

ModalAnswers& ModalAnswers::thenClose(Look look) {
    return then([look = std::move(look)](QWidget* modal) {
        // `look` may itself close and delete the window; the QPointer then turns null and the
        // steps below are skipped.
        const QPointer<QWidget> window = modal;
        if (look) look(modal);
        if (window) window->close();
        if (window && window->isVisible()) dismiss(window);
    });
}

ModalAnswers& ModalAnswers::thenCancelProgress() {
    m_cancelProgress = true;
    return *this;
}

std::vector<ModalAnswers::Seen> ModalAnswers::takeSeen() { return std::exchange(m_seen, {}); }

QString ModalAnswers::seenTexts() const {
    QStringList texts;
    for (const Seen& s : m_seen) texts << s.name + QStringLiteral(": ") + s.text;
    return texts.join(QLatin1Char('\n'));
}

void ModalAnswers::noteProgress(QWidget* modal) {
    // The same dialog is met again at every poll, so only the first sighting is recorded and, if
    // asked for, cancelled.
    if (m_progress) return;
    auto* dialog = static_cast<QProgressDialog*>(modal);
    m_progress = Seen{QString::fromLatin1(dialog->metaObject()->className()),
                      dialog->objectName(),
                      dialog->windowTitle(),
                      dialog->labelText(),
                      QMessageBox::NoIcon,
                      m_clock.elapsed()};
    if (m_cancelProgress) {
        auto* cancel = dialog->findChild<QPushButton*>();
        QVERIFY2(cancel != nullptr, "a progress dialog without its «Отмена»");
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
}

void ModalAnswers::poll() {
    if (s_innermost != this) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == m_answered || modal == m_madeIn) return;
    if (qobject_cast<QProgressDialog*>(modal)) {
        noteProgress(modal);
        return;
    }
    // A dialog that still asks what to offer is answered once it has the answer.
    if (modal->property("busy").toBool()) return;
    const QString kind = QString::fromLatin1(modal->metaObject()->className());
    // Without an object name the class name stands in, and the title serves as text unless a
    // message box has its own: an unnamed QDialog titled «Print» reads "QDialog: Print" in
    // seenTexts().
    Seen seen{kind,
              modal->objectName().isEmpty() ? kind : modal->objectName(),
              modal->windowTitle(),
              modal->windowTitle(),
              QMessageBox::NoIcon,
              m_clock.elapsed()};
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.text = box->text();
        seen.icon = box->icon();
    }
    m_seen.push_back(seen);
    // Set even if the answer leaves the window open, so that the next poll does not spend another
    // answer on it.
    m_answered = modal;
    if (m_answers.empty()) {
        dismiss(modal);
        return;
    }
    // Taken off the queue before it runs, so an answer may itself call then().
    const Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    answer(modal);
}

}  // namespace windowdriver
