// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Menu texts and their mnemonics: the "&" before the letter that Alt opens a menu or runs a
// command with. A window title or a message that names a command shows it without the "&".

#include <QString>

namespace menutext {

// The text as the user reads it: each "&" that marks a mnemonic dropped, "&&" kept as "&".
inline QString withoutMnemonic(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && ++i == text.size()) break;
        shown.append(text.at(i));
    }
    return shown;
}

// The text with its mnemonic on the first LETTER in it, either case; unchanged without one.
inline QString withMnemonic(QString text, QChar letter) {
    const qsizetype at = text.indexOf(letter, 0, Qt::CaseInsensitive);
    if (at >= 0) text.insert(at, u'&');
    return text;
}

}  // namespace menutext
