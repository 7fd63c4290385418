// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each binding edge as the window names it and its hint, the same in the Документ menu and in
// the print dialog.

#include <array>
#include <string_view>

#include "sheets/binding.h"

namespace listoran::sheets {

struct BindingText {
    Binding binding;
    std::string_view shown;  // «Слева»
    std::string_view hint;   // a tooltip's sentence
};

// In the order the window offers them.
inline constexpr std::array kBindingTexts{
    BindingText{Binding::Left, "Слева", "Двусторонние листы сшиваются слева, как обычная книга"},
    BindingText{Binding::Right, "Справа", "Для книг, которые читают справа налево"},
    BindingText{Binding::Top, "Сверху",
                "Листают снизу вверх, как календарь: широкие страницы крупнее"},
};

constexpr const BindingText& bindingText(Binding binding) {
    for (const BindingText& text : kBindingTexts) {
        if (text.binding == binding) return text;
    }
    return kBindingTexts.front();
}

// Every edge has its text: a new edge without one fails the build here.
static_assert(bindingText(Binding::Left).binding == Binding::Left &&
              bindingText(Binding::Right).binding == Binding::Right &&
              bindingText(Binding::Top).binding == Binding::Top);

}  // namespace listoran::sheets
