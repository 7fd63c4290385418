// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/binding.h"

#include <array>
#include <utility>

namespace listoran::sheets {

namespace {

// Converts binding edges to and from their words through one table, so the two directions cannot
// disagree, and settles which edge a document starts from.
constexpr std::array kWords{std::pair{Binding::Left, std::string_view("left")},
                            std::pair{Binding::Right, std::string_view("right")},
                            std::pair{Binding::Top, std::string_view("top")}};

}  // namespace

std::optional<Binding> parseBinding(std::string_view word) {
    for (const auto& [binding, text] : kWords) {
        if (word == text) return binding;
    }
    return std::nullopt;
}

std::string_view bindingWord(Binding binding) {
    for (const auto& [known, text] : kWords) {
        if (known == binding) return text;
    }
    // Reached only when kWords has no row for the edge, so a new edge needs one there.
    return {};
}

DocumentBinding documentBinding(bool mostPagesLandscape, Binding chosen) {
    // Wide pages outrank the caller's choice: Right comes back as Top, with the reason filled in.
    if (mostPagesLandscape) {
        return {Binding::Top, "Переплёт сверху: большинство страниц документа альбомные."};
    }
    return {chosen, {}};
}

}  // namespace listoran::sheets
