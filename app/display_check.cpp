// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display_check.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Buffers Qt's log messages while the application connects and replays them afterwards. The
// constructor puts holdMessage in place of the current handler, which g_qtHandler keeps; each
// non-fatal message is then stored in held(), until connected() restores the old handler and
// passes the stored ones on. A fatal message ends the process instead, and the held ones are
// dropped with it.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    std::string file;
    std::string function;
    int line;
    QString text;
};

std::vector<HeldMessage>& held() {
    static std::vector<HeldMessage> messages;
    return messages;
}

QtMessageHandler g_qtHandler = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        // The context holds bare pointers that may be null, so the text is copied and null becomes
        // an empty string.
        held().push_back({type, context.category ? context.category : "",
                          context.file ? context.file : "", context.function ? context.function : "",
                          context.line, text});
        return;
    }
    // The one fatal message of a start is that no platform could be set up: no display.
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty() && wayland.isEmpty()) {
        std::fputs("listoran: нет дисплея: окно программы открывается только в графическом сеансе "
                   "(переменная DISPLAY не задана)\n",
                   stderr);
    } else {
        const QByteArray name = display.isEmpty() ? wayland : display;
        std::fprintf(stderr, "listoran: не удалось подключиться к дисплею «%s»\n",
                     name.constData());
    }
    // Leaving here keeps control from returning to Qt, which would abort after a fatal message.
    std::_Exit(1);
}

}  // namespace

DisplayCheck::DisplayCheck() { g_qtHandler = qInstallMessageHandler(holdMessage); }

void DisplayCheck::connected() {
    if (!m_holding) return;
    // Makes the destructor's call do nothing after an explicit one.
    m_holding = false;
    // Must precede the loop: with holdMessage still installed, each replayed message would be
    // appended to the vector being walked.
    qInstallMessageHandler(g_qtHandler);
    for (const HeldMessage& m : held()) {
        const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(),
                                         m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
    held().clear();
}
