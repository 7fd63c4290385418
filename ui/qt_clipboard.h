// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system clipboard for the engine's copy.

#include <QClipboard>
#include <QGuiApplication>

#include "engine/window/clipboard.h"

class QtClipboard : public listoran::Clipboard {
public:
    void setText(const std::string& text) override {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
    }
};
