// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the modal windows that a step of a window test opens, one after another, as the
// user would, and keeps what each one said. A modal window without an answer is rejected, so
// an unexpected dialog fails the test instead of hanging it. While several live, the one made
// last answers; a modal window that was open when it was made (the one whose answer makes it)
// is not its to answer.
//
// Progress dialogs are left alone, as they close with their work: only the first one is
// noted, and its «Отмена» pressed when asked.

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace windowdriver {

class ModalAnswers {
public:
    // Must close the window it is given, or the step waits for it for ever.
    using Answer = std::function<void(QWidget*)>;
    // Looks at a window without closing it.
    using Look = std::function<void(QWidget*)>;

    struct Seen {
        QString kind;   // the class name: QMessageBox, QFileDialog, the program's own
        QString name;   // the object name, or the class name when it has none
        QString title;  // the window title
        QString text;   // a message box's text, a progress dialog's label, else the title
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        qint64 shownAfterMs = 0;  // from when the answers were made
    };

    ModalAnswers();
    ~ModalAnswers();
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    // The next modal window gets this answer.
    ModalAnswers& then(Answer answer);
    // Presses a message box's button; a window without that button is rejected.
    ModalAnswers& thenPress(QMessageBox::StandardButton button);
    ModalAnswers& thenOk() { return thenPress(QMessageBox::Ok); }
    // Shows the window to `look`, when given, then closes it with its close box.
    ModalAnswers& thenClose(Look look = {});
    // Presses «Отмена» in the first progress dialog as soon as it shows.
    ModalAnswers& thenCancelProgress();

    const std::vector<Seen>& seen() const { return m_seen; }
    // What was seen since the last call, and forgets it.
    std::vector<Seen> takeSeen();
    // The texts of the modal windows seen, one a line, for failure messages.
    QString seenTexts() const;
    // The first progress dialog shown, when one was.
    const std::optional<Seen>& progress() const { return m_progress; }

private:
    void poll();
    void noteProgress(QWidget* dialog);

    static ModalAnswers* s_innermost;
    ModalAnswers* m_outer;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::deque<Answer> m_answers;
    std::vector<Seen> m_seen;
    std::optional<Seen> m_progress;
    bool m_cancelProgress = false;
    QPointer<QWidget> m_answered;  // still active for a moment after its answer
    QPointer<QWidget> m_madeIn;    // the modal window open when the answers were made
};

}  // namespace windowdriver
