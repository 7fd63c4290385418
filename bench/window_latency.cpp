// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own latency, on the offscreen platform: from the user's action until the
// window shows its result, that is until the handler has run and the changed controls have
// been painted into the window's backing store.
//
//   keystroke         one key in the last-page field, until both count labels show the new
//                     value
//   build             «Сформировать плискор» for pages 1..1000, two-sided, 2 per sheet, until
//                     both lists show their 500 lines each
//   selectAllAndCopy  «Выделить все» and «Копировать» on that 500-line front list
//
// The three run under QBENCHMARK (Qt Test's report; its options such as -median N apply).
// Then `targets` times each action 101 times on its own and holds the median against the
// target: keystroke under 1 ms, build under 5 ms, select-all and copy under 5 ms. There the
// selection is cleared before each select-all outside the timing; under QBENCHMARK the
// clearing is inside the loop, so that figure is an upper bound.

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QtTest>
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <cstdio>
#include <memory>
#include <vector>

#include "desktop/application_title.h"
#include "engine/window/selection.h"
#include "tests/support/main_window_controls.h"
#include "ui/error_report.h"
#include "ui/main_window.h"
#include "ui/spin_edit.h"

namespace {

// Waits until each of the watched widgets has painted since the last arm(): the result is
// on the screen then. The wait runs the event loop, as the window's own would: item views
// lay out their lines on a zero timer and paint after that.
class PaintWatch : public QObject {
public:
    void watch(std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets) {
            w->installEventFilter(this);
            m_painted.push_back({w, false});
        }
    }
    void reset() {
        for (auto& [w, painted] : m_painted) w->removeEventFilter(this);
        m_painted.clear();
    }
    void arm() {
        for (auto& [w, painted] : m_painted) painted = false;
    }
    // False when some widget did not paint within 10000 rounds of the event loop.
    bool waitPainted() {
        for (int round = 0; round < 10000; ++round) {
            if (std::all_of(m_painted.begin(), m_painted.end(), [](auto& p) { return p.second; })) return true;
            QCoreApplication::processEvents();
        }
        return false;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (auto& [w, painted] : m_painted) painted = painted || w == watched;
        }
        return false;
    }

private:
    std::vector<std::pair<QWidget*, bool>> m_painted;
};

// Median wall time in milliseconds of `runs` calls of `action`, each after an untimed `setup`.
template <typename Setup, typename Action>
double medianMs(int runs, Setup&& setup, Action&& action) {
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(runs));
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        setup();
        timer.start();
        action();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

class WindowLatency : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    std::unique_ptr<windowdriver::MainWindowControls> controls;
    const windowdriver::MainWindowControls& c() const { return *controls; }

    void retype(SpinEdit* field, const QString& text) {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
    }

    // Runs an action and waits until the widgets that show its result have painted. False when
    // they did not.
    template <typename Action>
    static bool shown(PaintWatch& watch, Action&& action) {
        watch.arm();
        action();
        return watch.waitPainted();
    }

    // The last-page field alternates between 10 and 100: a '0' typed at its end, then taken
    // back; the page and sheet counts show each new value.
    bool m_longer = false;
    PaintWatch m_counts;
    void startKeystrokes() {
        retype(c().SpinEdit2, QStringLiteral("10"));
        m_longer = false;
        m_counts.watch({c().Label4, c().Label12});
    }
    bool keystroke() {
        return shown(m_counts, [&] {
            QTest::keyClick(c().SpinEdit2->lineEdit(), m_longer ? Qt::Key_Backspace : Qt::Key_0);
            m_longer = !m_longer;
        });
    }
    bool countsRight() const {
        const auto [pages, sheets] = m_longer ? std::pair{"100", "50"} : std::pair{"10", "5"};
        return c().Label4->text() == QLatin1String(pages) &&
               c().Label12->text() == QLatin1String(sheets);
    }

    // Pages 1..1000, two-sided, 2 per sheet, built once; both lists are watched.
    PaintWatch m_lists;
    PaintWatch m_front;
    void buildThousandPages() {
        c().RadioButton2->click();
        c().RadioButton3->click();
        retype(c().SpinEdit1, QStringLiteral("1"));
        retype(c().SpinEdit2, QStringLiteral("1000"));
        m_lists.watch({c().ListBox1->viewport(), c().ListBox2->viewport()});
        m_front.watch({c().ListBox1->viewport()});
        QVERIFY(build());
    }
    bool build() {
        return shown(m_lists, [&] { form->Button2Click(); });
    }
    // Both lists hold the engine's lines, all of them.
    bool listsRight() {
        const listoran::Results& r = form->logic().results;
        for (auto [widget, list] : {std::pair{c().ListBox1, &r.front.list},
                                    std::pair{c().ListBox2, &r.back.list}}) {
            if (list->count() != 500 || windowdriver::lineCount(widget) != 500) return false;
            for (int i : {0, 250, 499}) {
                if (windowdriver::lineText(widget, i) != QString::fromUtf8(list->text(i))) {
                    return false;
                }
            }
        }
        return true;
    }

    // No control clears a whole list: the engine's selection is cleared, with its rule, and the
    // view made to show that, so the select-all that follows changes every line again.
    bool clearFrontSelection() {
        return shown(m_front, [&] {
            listoran::LayoutList& list = form->logic().results.front.list;
            for (int i = 0; i < list.count(); ++i) list.setSelected(i, false);
            form->logic().ListBox1Click();
            c().ListBox1->clearSelection();
        });
    }
    bool selectAllAndCopyFront() {
        return shown(m_front, [&] {
            form->Button3Click();
            form->Button5Click();
        });
    }
    bool allFrontCopied() {
        const std::string expected =
            listoran::ComposeCopyText(form->logic().results, listoran::Side::Front);
        return windowdriver::selectedLines(c().ListBox1).size() == 500 &&
               QGuiApplication::clipboard()->text().toStdString() == expected;
    }

private slots:
    void init() {
        form = std::make_unique<TForm1>();
        controls = std::make_unique<windowdriver::MainWindowControls>(form.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() {
        m_counts.reset();
        m_lists.reset();
        m_front.reset();
        form.reset();
    }

    void keystrokeInTheLastPageField() {
        startKeystrokes();
        QBENCHMARK {
            QVERIFY(keystroke());
        }
        QVERIFY(countsRight());
    }

    void buildOfAThousandPages() {
        buildThousandPages();
        QBENCHMARK {
            QVERIFY(build());
        }
        QVERIFY(listsRight());
    }

    void selectAllAndCopy() {
        buildThousandPages();
        QBENCHMARK {
            QVERIFY(clearFrontSelection());
            QVERIFY(selectAllAndCopyFront());
        }
        QVERIFY(allFrontCopied());
    }

    void targets() {
        struct Result {
            const char* what;
            double ms;
            double targetMs;
        };
        std::vector<Result> results;
        bool allShown = true;
        auto check = [&](bool ok) { allShown = allShown && ok; };

        startKeystrokes();
        results.push_back({"keystroke in the last-page field",
                           medianMs(101, [] {}, [&] { check(keystroke()); }), 1.0});
        QVERIFY(countsRight());

        buildThousandPages();
        results.push_back({"build of 1000 pages and its display",
                           medianMs(101, [] {}, [&] { check(build()); }), 5.0});
        QVERIFY(listsRight());

        results.push_back({"select-all and copy of 500 lines",
                           medianMs(101, [&] { check(clearFrontSelection()); },
                                    [&] { check(selectAllAndCopyFront()); }),
                           5.0});
        QVERIFY(allFrontCopied());
        QVERIFY2(allShown, "a result was not painted");

        bool met = true;
        std::printf("\nMedians of 101 timed actions, each until its result is painted:\n");
        for (const Result& r : results) {
            std::printf("  %-38s %8.3f ms   target under %.0f ms%s\n", r.what, r.ms, r.targetMs,
                        r.ms < r.targetMs ? "" : "  MISSED");
            met = met && r.ms < r.targetMs;
        }
        std::printf("Window latency targets: %s\n", met ? "met" : "MISSED");
    }
};

int main(int argc, char** argv) {
    // Runs without a display; a platform named by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns at every size change of the fixed-size window that it
    // cannot pass size limits on; the checks here are the QVERIFYs.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) qputenv("QT_LOGGING_RULES", "default.warning=false");
    QApplication app(argc, argv);
    errorreport::setApplicationTitle(listoran::applicationTitle());
    WindowLatency test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_latency.moc"
