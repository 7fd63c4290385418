// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one error report: an error that ends an event handler is shown in a message
// box under the application's title, and the program goes on with the state the handler had
// reached.

#include <QString>
#include <exception>
#include <utility>

namespace errorreport {

// The message as the report shows it: a "." is added when the last character comes after "."
// in character order (a letter or a digit does), so "Cannot open clipboard" ends with a period
// and a message that already ends with one gets no second.
QString reportText(const QString& message);

// The application's title, the caption of every report; the application sets it at start-up.
// It is kept here rather than as Qt's application display name, which Qt would append to the
// title of every other window.
void setApplicationTitle(const QString& title);

// Shows the report, modal to the active window, and returns when the user closed it.
void show(const QString& message);

// What an error says to the user: its message, or that memory ran short (std::bad_alloc's own
// text names a type).
QString errorText(const std::exception& error);

// Runs an event handler; an error that escapes it is reported here.
template <typename Handler>
void run(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& e) {
        show(errorText(e));
    }
}

}  // namespace errorreport
