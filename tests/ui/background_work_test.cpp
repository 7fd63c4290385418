// SPDX-License-Identifier: GPL-3.0-or-later
// Long work off the window's thread: when the progress dialog appears, what cancelling and a
// failing work give back, and that the window takes no input meanwhile. Timings leave room
// for slow builds (sanitizers on two cores): bounds are checked where lateness cannot break
// them.

#include "desktop/background_work.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "tests/support/modal_answers.h"

using windowdriver::ModalAnswers;

namespace {

using namespace std::chrono_literals;

QProgressDialog* shownProgressDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// A work of the given length that reports its progress every 10 ms, as saving and printing
// do; it stops when the progress callback says so.
struct TimedWork {
    std::chrono::milliseconds length;
    bool reportsProgress = true;
    std::atomic<bool> toldToStop{false};

    bool operator()(const listoran::sheets::Progress& progress) {
        const auto start = std::chrono::steady_clock::now();
        for (auto elapsed = 0ms; elapsed < length;
             elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now() - start)) {
            if (reportsProgress && !progress(elapsed.count(), length.count())) {
                toldToStop = true;
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        return progress(length.count(), length.count());
    }
};

}  // namespace

class BackgroundWorkTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QMainWindow> window;

private slots:
    void init() {
        window = std::make_unique<QMainWindow>();
        window->resize(300, 200);
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() { window.reset(); }

    // Short work passes without a dialog; long work shows one only once half a second has
    // gone, whether it reports its progress along the way (saving, printing) or only at its
    // end (opening a document).
    void theProgressDialogAppearsOnlyPastHalfASecond_data() {
        QTest::addColumn<int>("lengthMs");
        QTest::addColumn<bool>("reportsProgress");
        QTest::addColumn<bool>("dialogExpected");
        QTest::newRow("100 ms") << 100 << true << false;
        QTest::newRow("1.5 s, reporting progress") << 1500 << true << true;
        QTest::newRow("1.5 s, reporting only at the end") << 1500 << false << true;
    }
    void theProgressDialogAppearsOnlyPastHalfASecond() {
        QFETCH(int, lengthMs);
        QFETCH(bool, reportsProgress);
        QFETCH(bool, dialogExpected);
        TimedWork work{std::chrono::milliseconds(lengthMs), reportsProgress};
        ModalAnswers answers;
        QVERIFY(listoran::desktop::runInBackground(window.get(), QStringLiteral("Сохраняются листы…"),
                                    [&](const auto& progress) { return work(progress); }));
        const std::optional<ModalAnswers::Seen>& shown = answers.progress();
        if (!dialogExpected) {
            if (shown)
                QFAIL(qPrintable(QStringLiteral("shown after %1 ms").arg(shown->shownAfterMs)));
            return;
        }
        QVERIFY2(shown, "no progress dialog during 1.5 s of work");
        QVERIFY2(shown->shownAfterMs >= 450,
                 qPrintable(QStringLiteral("shown after %1 ms").arg(shown->shownAfterMs)));
        QCOMPARE(shown->text, QStringLiteral("Сохраняются листы…"));
        QVERIFY(!shownProgressDialog());
    }

    void cancellingStopsTheWorkAndReturnsFalse() {
        TimedWork work{20s};
        ModalAnswers answers;
        answers.thenCancelProgress();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!listoran::desktop::runInBackground(window.get(), QStringLiteral("Печатаются лицевые стороны…"),
                                     [&](const auto& progress) { return work(progress); }));
        QVERIFY(work.toldToStop);
        QVERIFY(clock.elapsed() < 15000);
    }

    // The work's error comes out of run() on the window's thread, as the error report needs.
    void anErrorOfTheWorkIsRaisedAgainOnTheCallingThread() {
        QThread* workThread = nullptr;
        try {
            listoran::desktop::runInBackground(window.get(), QStringLiteral("Открывается документ…"),
                                [&](const auto&) -> bool {
                                    workThread = QThread::currentThread();
                                    throw std::runtime_error("файл не найден");
                                });
            QFAIL("no error");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("файл не найден"));
        }
        QVERIFY(workThread != nullptr && workThread != QThread::currentThread());
    }

    // Clicks, keys and closing the window do nothing until the work has ended; then the
    // window takes them again.
    void theWindowTakesNoInputWhileTheWorkRuns() {
        auto* button = new QPushButton(QStringLiteral("Сформировать"), window.get());
        window->setCentralWidget(button);
        button->setFocus();
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        QTimer::singleShot(100, [&] {
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::keyClick(button, Qt::Key_Space);
        });
        bool closedMeanwhile = true;
        QTimer::singleShot(200, [&] {
            window->close();
            closedMeanwhile = !window->isVisible();
        });
        TimedWork work{400ms};
        QVERIFY(listoran::desktop::runInBackground(window.get(), QStringLiteral("Сохраняются листы…"),
                                    [&](const auto& progress) { return work(progress); }));
        QCOMPARE(clicks, 0);
        QVERIFY(!closedMeanwhile);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }
};

QTEST_MAIN(BackgroundWorkTest)
#include "background_work_test.moc"
