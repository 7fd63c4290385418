// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/background_work.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>

#include "desktop/application_title.h"
#include "desktop/cancel_token.h"

namespace listoran::desktop {

namespace {

constexpr int kShowDialogAfterMs = 500;

// Keeps the user's input away from everything but the progress dialog, also before the
// dialog appears (a modal dialog blocks the window only once it is shown). The window system's
// input reaches a top-level window's QWindow first, which is no child of its widget and hands
// the event on to the widget under the mouse or with the keyboard: the widget is what is judged.
class InputBlocker : public QObject {
public:
    explicit InputBlocker(QWidget* allowed) : m_allowed(allowed) { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWindowType()) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return !belongsToDialog(watched);
        case QEvent::Close:
            // The window stays until its work has ended.
            if (!belongsToDialog(watched) && watched->isWidgetType()) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    bool belongsToDialog(QObject* object) const {
        for (QObject* o = object; o != nullptr; o = o->parent()) {
            if (o == m_allowed) return true;
        }
        return false;
    }

    QWidget* m_allowed;
};

}  // namespace

bool runInBackground(QWidget* window, const QString& label, const Work& work) {
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> total{0};
    const CancelToken token;
    bool completed = false;
    std::exception_ptr error;

    QProgressDialog dialog(label, QStringLiteral("Отмена"), 0, 0, window);
    dialog.setWindowTitle(applicationTitle());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // The dialog is shown here, once half a second has gone. Left to itself, QProgressDialog
    // shows up within 50 ms when the first progress promises a long work, and only after four
    // seconds when the work reports none before its end (as opening a document does); reset()
    // stops its own timer.
    dialog.reset();
    QTimer showDialog;
    showDialog.setSingleShot(true);
    showDialog.setInterval(kShowDialogAfterMs);
    QObject::connect(&showDialog, &QTimer::timeout, &dialog, &QWidget::show);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] { token.cancel(); });
    InputBlocker blocker(&dialog);

    const sheets::Progress progress = [&](std::int64_t d, std::int64_t t) {
        done = d;
        total = t;
        return !token.cancelled();
    };
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            completed = work(progress);
        } catch (...) {
            error = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer shownProgress;
    shownProgress.setInterval(50);
    QObject::connect(&shownProgress, &QTimer::timeout, [&] {
        const std::int64_t of = total.load();
        if (of <= 0 || !dialog.isVisible() || dialog.wasCanceled()) return;
        constexpr int kSteps = 1000;
        dialog.setMaximum(kSteps);
        dialog.setValue(static_cast<int>(done.load() * kSteps / of));
    });
    thread->start();
    showDialog.start();
    shownProgress.start();
    // A finish before the loop runs still reaches it: the signal is queued to this thread.
    if (!thread->isFinished()) loop.exec();
    thread->wait();
    shownProgress.stop();
    showDialog.stop();

    if (error) std::rethrow_exception(error);
    // A cancel that came too late to stop the work leaves it done: a job that went to the
    // printer must be reported as sent.
    return completed;
}

}  // namespace listoran::desktop
