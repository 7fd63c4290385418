// Листоран: start-up, the event loop and the end of the program.

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <exception>
#include <iostream>

#include "listoran_application.h"
#include "pliskor1.h"

int main(int argc, char* argv[]) {
    ListoranApplication app(argc, argv);
    TForm1* Form1 = nullptr;
    try {
        Form1 = new TForm1;
    } catch (const std::exception& e) {
        std::cerr << "listoran: the main window could not be created: " << e.what() << '\n';
        return 1;
    }
    Form1->setAttribute(Qt::WA_DeleteOnClose);
    // Centred on the screen with its fitted size.
    Form1->adjustSize();
    if (const QScreen* screen = Form1->screen()) {
        QRect frame = Form1->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        Form1->move(frame.topLeft());
    }
    Form1->show();
    return app.exec();
}
