// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up floor: the least a Qt Widgets program with Листоран's window does before the
// window is on the screen. The same client size (688 x 574) under the same menu, the same
// ordinary widgets in the same places with the same texts, one small picture; but the default
// font, style and colours, plain line edits, and nothing read from disk. bench/startup.sh
// starts it in turn with the program and measures both the same way.
//
//   listoran-floor                       stays open until its exit button or menu closes it
//   listoran-floor --quit-after-paint    ends as soon as its window has been painted once
//
// The exit button sits where the program's does (581,182 in the client area), so the measuring
// script closes both windows with the same click.

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <cstring>

namespace {

template <typename W>
W* place(QWidget* parent, QRect geometry, const char* text = nullptr) {
    auto* widget = new W(parent);
    widget->setGeometry(geometry);
    if constexpr (requires { widget->setText(QString()); }) {
        if (text != nullptr) widget->setText(QString::fromUtf8(text));
    }
    return widget;
}

QLabel* label(QWidget* parent, QRect geometry, const char* text) {
    auto* l = place<QLabel>(parent, geometry, text);
    l->setWordWrap(geometry.height() > 20);
    return l;
}

QFrame* panel(QWidget* parent, QRect geometry) {
    auto* f = place<QFrame>(parent, geometry);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

// One side's result panel: heading, list, two buttons, and the strip below the list.
void resultPanel(QWidget* parent, int x, const char* heading, const char* note, const char* strip) {
    QFrame* p = panel(parent, {x, 224, 340, 345});
    label(p, {34, 9, 192, 32}, heading);
    if (note != nullptr) label(p, {213, 141, 120, 150}, note);
    place<QListWidget>(p, {8, 45, 197, 250});
    place<QPushButton>(p, {213, 70, 120, 25}, "Выделить все");
    place<QPushButton>(p, {213, 104, 120, 25}, "Копировать");
    label(panel(p, {8, 299, 325, 41}), {34, 4, 260, 33}, strip);
}

// A small picture drawn in memory.
QPixmap picture() {
    QPixmap pixmap(132, 105);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkBlue);
    painter.drawRect(10, 20, 50, 70);
    painter.drawRect(70, 20, 50, 70);
    return pixmap;
}

// Ends the program after the first paint event of the widget it watches; the flush to the
// screen follows in the same pass, before the queued quit runs.
class QuitAfterPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QApplication::quit);
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    bool quitAfterPaint = false;
    for (int i = 1; i < argc; ++i) quitAfterPaint |= std::strcmp(argv[i], "--quit-after-paint") == 0;

    QuitAfterPaint quitWatch;  // outlives the window it watches
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("floor"));
    QMenuBar* menu = window.menuBar();
    QAction* exit = menu->addAction(QStringLiteral("Выход"));
    QMenu* help = menu->addMenu(QStringLiteral("Справка"));
    help->addAction(QStringLiteral("О программе"));
    help->addAction(QStringLiteral("Об авторе"));

    auto* client = new QWidget;
    client->setFixedSize(688, 574);
    window.setCentralWidget(client);

    label(client, {75, 22, 166, 16}, "Номер первой страницы:");
    label(client, {53, 57, 189, 16}, "Номер последней страницы:");
    label(client, {41, 88, 202, 16}, "Количество страниц в документе:");
    label(client, {252, 88, 7, 16}, "2");
    place<QLineEdit>(client, {246, 17, 81, 26}, "1");
    place<QLineEdit>(client, {247, 52, 81, 26}, "2");
    place<QRadioButton>(client, {432, 16, 220, 17}, "Односторонняя печать")->setChecked(true);
    place<QRadioButton>(client, {432, 44, 220, 17}, "Двусторнняя печать (буклет)");
    place<QPushButton>(client, {518, 142, 161, 33}, "Сформировать плискор");
    auto* quit = place<QPushButton>(client, {581, 182, 97, 33}, "Выход");

    QFrame* scheme = panel(client, {3, 108, 432, 112});
    label(scheme, {6, 7, 134, 16}, "Количество страниц");
    label(scheme, {54, 26, 173, 16}, "на одном печатном листе:");
    label(scheme, {6, 88, 141, 16}, "В документе получится");
    label(scheme, {167, 89, 7, 16}, "1");
    label(scheme, {193, 89, 100, 16}, "печатных листов");
    place<QLabel>(scheme, {296, 3, 132, 105})->setPixmap(picture());
    place<QRadioButton>(scheme, {19, 54, 39, 21}, "2")->setChecked(true);
    place<QRadioButton>(scheme, {122, 54, 39, 21}, "4");
    place<QRadioButton>(scheme, {220, 54, 39, 21}, "8");

    resultPanel(client, 2, "Номера страниц на лицевой стороне листа:", nullptr,
                "для выделенных листов показать обратную сторону >>>");
    resultPanel(client, 346, "Номера страниц на оборотной стороне листа:",
                "При печати на оборотной стороне листы должны подаваться в принтор в обратном "
                "порядке, начиная с последней напечатанной страницы",
                "для выделенных листов показать <<< лицевую сторону");

    QObject::connect(quit, &QPushButton::clicked, &window, &QWidget::close);
    QObject::connect(exit, &QAction::triggered, &window, &QWidget::close);
    quit->setFocus();
    if (quitAfterPaint) client->installEventFilter(&quitWatch);

    window.adjustSize();
    if (const QScreen* screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    return app.exec();
}
