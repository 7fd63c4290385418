// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include <array>
#include <string_view>

#include "quoted.h"

namespace listoran::cli {

namespace {

enum class Id { PerSheet, TwoSided, Side, Json, Pdf, OutDir, Force, Help, Version };

struct OptionSpec {
    Id id;
    char shortName;  // 0: long form only
    std::string_view longName;
    bool takesValue;
};

constexpr std::array kSpecs{
    OptionSpec{Id::PerSheet, 'n', "per-sheet", true},
    OptionSpec{Id::TwoSided, '2', "two-sided", false},
    OptionSpec{Id::Side, 's', "side", true},
    OptionSpec{Id::Json, 0, "json", false},
    OptionSpec{Id::Pdf, 0, "pdf", true},
    OptionSpec{Id::OutDir, 0, "out-dir", true},
    OptionSpec{Id::Force, 0, "force", false},
    OptionSpec{Id::Help, 'h', "help", false},
    OptionSpec{Id::Version, 0, "version", false},
};

const OptionSpec* findShort(char c) {
    for (const OptionSpec& s : kSpecs) {
        if (s.shortName != 0 && s.shortName == c) return &s;
    }
    return nullptr;
}

const OptionSpec* findLong(std::string_view name) {
    for (const OptionSpec& s : kSpecs) {
        if (s.longName == name) return &s;
    }
    return nullptr;
}

// A page number: digits only, from kMinPage to kMaxPage.
std::optional<std::int32_t> pageNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > kMaxPage) return std::nullopt;
    }
    if (value < kMinPage) return std::nullopt;
    return value;
}

std::string pageRule(std::string_view which, std::string_view text) {
    return std::string(which) + " страница должна быть целым числом от " +
           std::to_string(kMinPage) + " до " + std::to_string(kMaxPage) + ", а не " + quotedText(text);
}

class Parser {
public:
    ParseResult run(const std::vector<std::string>& args);

private:
    // Applies one option; an error or a finished parse (help, version) comes back to return.
    std::optional<ParseResult> apply(const OptionSpec& option, const std::string& value);
    std::optional<ParseResult> longOption(const std::vector<std::string>& args, std::size_t& i);
    std::optional<ParseResult> shortOptions(const std::vector<std::string>& args, std::size_t& i);
    ParseResult finish();

    Options m_options;
    bool m_pdfGiven = false;
    std::vector<std::string> m_positional;
};

std::optional<ParseResult> Parser::apply(const OptionSpec& option, const std::string& value) {
    Options& o = m_options;
    switch (option.id) {
        case Id::PerSheet:
            if (value == "2" || value == "4" || value == "8") {
                o.perSheet = value[0] - '0';
                return std::nullopt;
            }
            return UsageError{"на листе может быть 2, 4 или 8 страниц, а не " + quotedText(value)};
        case Id::TwoSided:
            o.twoSided = true;
            return std::nullopt;
        case Id::Side:
            if (value == "front") {
                o.side = Side::Front;
            } else if (value == "back") {
                o.side = Side::Back;
            } else {
                return UsageError{"сторона листа — front или back, а не " + quotedText(value)};
            }
            return std::nullopt;
        case Id::Json:
            o.json = true;
            return std::nullopt;
        case Id::Pdf:
            if (value.empty()) return UsageError{"у параметра --pdf пустое имя файла"};
            m_pdfGiven = true;
            o.pdf = value;
            return std::nullopt;
        case Id::OutDir:
            if (value.empty()) return UsageError{"у параметра --out-dir пустое имя папки"};
            o.outDir = value;
            return std::nullopt;
        case Id::Force:
            o.force = true;
            return std::nullopt;
        case Id::Help:
        case Id::Version: {
            Options done;
            done.action = option.id == Id::Help ? Action::Help : Action::Version;
            return done;
        }
    }
    return std::nullopt;
}

std::optional<ParseResult> Parser::longOption(const std::vector<std::string>& args,
                                              std::size_t& i) {
    const std::string_view arg = std::string_view(args[i]).substr(2);
    const auto eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    const OptionSpec* option = findLong(name);
    if (option == nullptr) {
        return UsageError{"неизвестный параметр " + quotedText("--" + std::string(name)) +
                          "; список параметров: listoran-layout --help"};
    }
    std::string value;
    if (eq != std::string_view::npos) {
        if (!option->takesValue) {
            return UsageError{"параметр " + quotedText("--" + std::string(name)) +
                              " не принимает значения"};
        }
        value = arg.substr(eq + 1);
    } else if (option->takesValue) {
        if (i + 1 >= args.size()) {
            return UsageError{"параметру " + quotedText("--" + std::string(name)) + " нужно значение"};
        }
        value = args[++i];
    }
    return apply(*option, value);
}

std::optional<ParseResult> Parser::shortOptions(const std::vector<std::string>& args,
                                                std::size_t& i) {
    const std::string& arg = args[i];
    for (std::size_t k = 1; k < arg.size(); ++k) {
        const char c = arg[k];
        const OptionSpec* option = findShort(c);
        if (option == nullptr) {
            // A byte of a non-ASCII letter means nothing alone: name the whole argument.
            const bool ascii = static_cast<unsigned char>(c) < 0x80;
            return UsageError{"неизвестный параметр " + quotedText(ascii ? std::string{'-', c} : arg) +
                              "; список параметров: listoran-layout --help"};
        }
        if (!option->takesValue) {
            if (auto done = apply(*option, {})) return done;
            continue;
        }
        std::string value;
        if (k + 1 < arg.size()) {
            value = arg.substr(k + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return UsageError{"параметру " + quotedText(std::string{'-', c}) + " нужно значение"};
        }
        return apply(*option, value);
    }
    return std::nullopt;
}

ParseResult Parser::run(const std::vector<std::string>& args) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            m_positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg[1] == '-') {
            if (auto done = longOption(args, i)) return *done;
        } else {
            if (auto done = shortOptions(args, i)) return *done;
        }
    }
    return finish();
}

ParseResult Parser::finish() {
    Options& o = m_options;
    if (m_pdfGiven) o.action = Action::Pdf;

    if (m_positional.size() > 2) return UsageError{"лишний аргумент " + quotedText(m_positional[2])};
    if (m_positional.size() == 1 && m_pdfGiven) {
        return UsageError{"после --pdf укажите обе страницы, первую и последнюю, или ни одной"};
    }
    if (m_positional.empty() && !m_pdfGiven) {
        return UsageError{"не указаны первая и последняя страницы"};
    }
    if (m_positional.size() == 1) return UsageError{"не указана последняя страница"};
    if (m_positional.size() == 2) {
        o.first = pageNumber(m_positional[0]);
        if (!o.first) return UsageError{pageRule("первая", m_positional[0])};
        o.last = pageNumber(m_positional[1]);
        if (!o.last) return UsageError{pageRule("последняя", m_positional[1])};
        if (*o.first > *o.last) {
            return UsageError{"первая страница (" + std::to_string(*o.first) +
                              ") больше последней (" + std::to_string(*o.last) + ")"};
        }
    }

    if (m_pdfGiven) {
        if (o.side) return UsageError{"параметр --side не сочетается с --pdf"};
        if (o.json) return UsageError{"параметр --json не сочетается с --pdf"};
    } else {
        if (o.outDir) return UsageError{"параметр --out-dir действует только вместе с --pdf"};
        if (o.force) return UsageError{"параметр --force действует только вместе с --pdf"};
    }
    if (o.json && o.side) return UsageError{"параметры --json и --side вместе не указываются"};
    if (o.side == Side::Back && !o.twoSided) {
        return UsageError{
            "у односторонней печати нет оборотной стороны: --side back только вместе с -2"};
    }
    return o;
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) { return Parser().run(args); }

}  // namespace listoran::cli
