// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace listoran::cli {
namespace {

// The parsed job in one line, so a table row can state it and a failure shows it.
std::string describe(const Options& o) {
    // The fields come in the fixed order of the lines below, not in the order of the arguments:
    // {"1", "--json", "16", "-n8"} gives "layout 1..16 n=8 one-sided json". A new option needs a
    // line here, or the table cannot show that it was parsed.
    std::ostringstream s;
    // Help and version return at once, so that options parsed before them stay out of the text:
    // {"-n", "4", "-h", "1"} is just "help". The other actions go on to the fields they share.
    switch (o.action) {
        case Action::Help:
            return "help";
        case Action::Version:
            return "version";
        case Action::Layout:
            s << "layout";
            break;
        case Action::Pdf:
            s << "pdf " << o.pdf;
            break;
        case Action::Impose:
            s << "impose " << o.pdf;
            break;
    }
    // No first page means the whole document, and nothing is printed. A first page without a last
    // one would show as "3..-1", which no expected text contains, instead of reading an empty
    // optional.
    if (o.first) s << ' ' << *o.first << ".." << o.last.value_or(-1);
    // These two are printed even at their defaults, so that a row such as {"3", "7"} checks what
    // the defaults are: n=2 and one-sided.
    s << " n=" << o.perSheet << (o.twoSided ? " two-sided" : " one-sided");
    if (o.side) s << (*o.side == Side::Front ? " side=front" : " side=back");
    if (o.json) s << " json";
    if (o.outDir) s << " out=" << *o.outDir;
    if (o.force) s << " force";
    // Zero stands for no signature. It cannot be mistaken for a given value, because --signature
    // takes 1 to 1000.
    if (o.sheet.signature > 0) s << " signature=" << o.sheet.signature;
    // Three states: the outer test asks whether padding was mentioned, the inner one which way.
    // Testing the value alone would make --no-pad look like an option that was not given.
    if (o.pad) s << (*o.pad ? " pad" : " no-pad");
    if (o.paper) s << " paper=" << o.paper->width << "x" << o.paper->height;
    if (o.sheet.turnBacks) s << " turn-backs";
    // Reverse is the default and is left out, so "--backs-order same --backs-order=reverse" must
    // add nothing to the text. That is how its row shows that the last one counts.
    if (o.sheet.backsOrder == sheets::BacksOrder::Same) s << " backs-order=same";
    if (o.sheet.duplex) s << " duplex";
    if (o.printer) s << " print=" << *o.printer;
    // One copy is the default and is left out: after "--copies 999" and "--copies=1" the text has
    // no copies, which shows that the second value replaced the first.
    if (o.sheet.copies != 1) s << " copies=" << o.sheet.copies;
    if (o.sheet.binding != sheets::Binding::Left)
        s << " binding=" << sheets::bindingWord(o.sheet.binding);
    // The member says that pages may turn and is true unless the option is given, so the text
    // names the exception.
    if (!o.sheet.turnPages) s << " no-turn-pages";
    // The optional is tested, not the number, so a margin of zero still shows as "margin=0pt" and
    // differs from no margin. Margins are shown in points whatever unit was given: 0.5in is 0.5 *
    // 72 = 36, and 12,7MM is 12.7 / 25.4 * 72 = 36. The stream's six significant digits hide a
    // rounding error in such a conversion.
    if (o.margin) s << " margin=" << *o.margin << "pt";
    return s.str();
}

// Takes either outcome, so that the tests can print a result without knowing which it is. A
// refusal where a job was expected becomes a text that starts with "error: ", which matches no
// job, and the failed comparison then shows the parser's message.
std::string describe(const ParseResult& r) {
    if (const auto* e = std::get_if<UsageError>(&r)) return "error: " + e->message;
    return describe(std::get<Options>(r));
}

// The job is the whole text of describe(), not a part of it, so a row also fails when an option it
// does not mention has been set.
struct GoodCase {
    const char* name;
    std::vector<std::string> args;
    const char* job;
};

TEST(ParseOptions, AcceptsEveryFormOfAValidCommandLine) {
    // Some rows hold rules that are easy to break. In "-2n4" the 2 takes no value and the bundle
    // goes on, while n takes the rest, "4". An option that needs a value takes the next argument
    // even if it starts with a dash, so "--pdf -5" names a file. Leading zeros are dropped from
    // pages: "0100000" is 100000, the largest one allowed. --help ends the parsing where it
    // stands, so the unknown option after it is not reported; the table of refusals has the
    // opposite order.
    const GoodCase cases[] = {
        {"the typical job", {"-n", "4", "-2", "1", "16"}, "layout 1..16 n=4 two-sided"},
        {"defaults: 2 per sheet, one-sided", {"3", "7"}, "layout 3..7 n=2 one-sided"},
        {"long options, values attached",
         {"--per-sheet=8", "--two-sided", "--side=back", "1", "16"},
         "layout 1..16 n=8 two-sided side=back"},
        {"long options, values as next argument",
         {"--per-sheet", "4", "--side", "front", "1", "8"},
         "layout 1..8 n=4 one-sided side=front"},
        {"short options, value attached and bundled",
         {"-2n4", "-sback", "1", "8"},
         "layout 1..8 n=4 two-sided side=back"},
        {"options after and between the pages",
         {"1", "--json", "16", "-n8"},
         "layout 1..16 n=8 one-sided json"},
        {"the last of a repeated option counts",
         {"-n", "4", "-n", "8", "1", "16"},
         "layout 1..16 n=8 one-sided"},
        {"-- ends the options", {"-2", "--", "1", "8"}, "layout 1..8 n=2 two-sided"},
        {"-2 and a page", {"-2", "3", "8"}, "layout 3..8 n=2 two-sided"},
        {"a value that looks like a page", {"--pdf", "-5", "1", "2"}, "pdf -5 1..2 n=2 one-sided"},
        {"leading zeros, the largest page", {"007", "0100000"}, "layout 7..100000 n=2 one-sided"},
        {"one page", {"1", "1"}, "layout 1..1 n=2 one-sided"},
        {"--help stops the parsing where it stands", {"--help", "--bogus", "x"}, "help"},
        {"-h among a job", {"-n", "4", "-h", "1"}, "help"},
        {"--version", {"1", "--version"}, "version"},
        {"pdf: the whole document", {"--pdf", "doc.pdf"}, "pdf doc.pdf n=2 one-sided"},
        {"pdf: every option",
         {"--pdf=doc.pdf", "--out-dir", "out", "--force", "-n", "4", "-2", "3", "10"},
         "pdf doc.pdf 3..10 n=4 two-sided out=out force"},
        {"signatures in the lists",
         {"-2", "-n8", "--signature", "3", "1", "48"},
         "layout 1..48 n=8 two-sided signature=3"},
        {"impose: every option",
         {"--impose", "doc.pdf", "-2", "-n", "4", "--paper", "595x842pt", "--pad",
          "--signature=1000", "--turn-backs", "--duplex", "--out-dir", "out", "--force", "1", "9"},
         "impose doc.pdf 1..9 n=4 two-sided out=out force signature=1000 pad paper=595x842 "
         "turn-backs duplex"},
        {"impose: printing one side",
         {"--impose", "doc.pdf", "-2", "--print", "office", "--side", "back"},
         "impose doc.pdf n=2 two-sided side=back print=office"},
        {"impose: printing one-sided needs no side",
         {"--impose", "doc.pdf", "--print", "office"},
         "impose doc.pdf n=2 one-sided print=office"},
        {"impose: copies, from one to the most",
         {"--impose", "doc.pdf", "--copies", "999", "--print", "office", "--copies=1"},
         "impose doc.pdf n=2 one-sided print=office"},
        {"impose: binding, upright pages, margin",
         {"--impose", "doc.pdf", "-2", "--binding", "right", "--no-turn-pages", "--margin=72pt"},
         "impose doc.pdf n=2 two-sided binding=right no-turn-pages margin=72pt"},
        {"impose: the last binding counts, left is the default",
         {"--impose", "doc.pdf", "-2", "--binding=top", "--binding", "left"},
         "impose doc.pdf n=2 two-sided"},
        {"impose: margins in each unit and none",
         {"--impose", "doc.pdf", "--margin", "0.5in"},
         "impose doc.pdf n=2 one-sided margin=36pt"},
        {"impose: a margin in millimetres with a decimal comma",
         {"--impose", "doc.pdf", "--margin", "12,7MM"},
         "impose doc.pdf n=2 one-sided margin=36pt"},
        {"impose: no margin, as a bare zero",
         {"--impose", "doc.pdf", "--print", "office", "--margin", "0"},
         "impose doc.pdf n=2 one-sided print=office margin=0pt"},
        {"impose: pages kept upright one-sided",
         {"--impose", "doc.pdf", "--no-turn-pages", "1", "4"},
         "impose doc.pdf 1..4 n=2 one-sided no-turn-pages"},
        {"impose: the backs file in sheet order, turned",
         {"--impose", "doc.pdf", "-2", "--backs-order", "same", "--turn-backs"},
         "impose doc.pdf n=2 two-sided turn-backs backs-order=same"},
        {"impose: printing the backs in sheet order, turned",
         {"--impose", "doc.pdf", "-2", "--print", "office", "--side", "back", "--turn-backs",
          "--backs-order=same", "--copies", "2"},
         "impose doc.pdf n=2 two-sided side=back turn-backs backs-order=same print=office "
         "copies=2"},
        {"impose: the last backs order counts, reverse is the default",
         {"--impose", "doc.pdf", "-2", "--backs-order", "same", "--backs-order=reverse"},
         "impose doc.pdf n=2 two-sided"},
        {"impose: copies of the duplex document",
         {"--impose", "doc.pdf", "-2", "--duplex", "--print", "office", "--copies", "3"},
         "impose doc.pdf n=2 two-sided duplex print=office copies=3"},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The left side is a std::string, so this compares text although the expected job is a
        // char pointer.
        EXPECT_EQ(describe(parseOptions(c.args)), c.job);
    }
}

// The message is given by its start only, so a row can stop before a part that it does not test,
// such as the list of allowed values or the argument repeated at the end.
struct BadCase {
    const char* name;
    std::vector<std::string> args;
    const char* messageStart;
};

// Several rows have more than one thing to object to, and the expected message fixes which comes
// first. "--copies 2 1 4" lacks both --impose and --print, and must ask for --print. "--pdf
// doc.pdf -2 --backs-order same" must be told that the option needs --impose, not that it
// conflicts with --pdf. "--bogus --help" is refused because the arguments are read from left to
// right.
TEST(ParseOptions, RefusesBadInputWithAOneLineMessageNamingTheProblem) {
    // Both texts end at the opening quotation mark. A row that uses them checks which of the two
    // pages is blamed; a row that must also check the repeated argument, such as «-25», spells out
    // the whole message.
    const char* firstPage = "первая страница должна быть целым числом от 1 до 100000, а не «";
    const char* lastPage = "последняя страница должна быть целым числом от 1 до 100000, а не «";
    // A dash and digits can be an option or a page. "-2" alone is the option, "-20", "-25" and
    // "-2.5" are bad pages, and "-2x" is a bundle whose x is unknown. After "--" even "-n" is a
    // page. Page counts per sheet are stricter than pages: "04" is refused, though "007" is a good
    // page. The limits are tried just outside, as with 100001, and with twenty nines, about 1e20,
    // which exceeds an unsigned 64-bit integer. The Cyrillic letter takes two bytes in UTF-8, and
    // the message must repeat both.
    const BadCase cases[] = {
        {"letters", {"1a", "5"}, firstPage},
        {"letters in the last page", {"1", "x"}, lastPage},
        {"a plus sign", {"+1", "5"}, firstPage},
        {"a negative first page",
         {"-25", "10"},
         "первая страница должна быть целым числом от 1 до 100000, а не «-25»"},
        {"a negative page that starts like -2",
         {"-2", "-20", "10"},
         "первая страница должна быть целым числом от 1 до 100000, а не «-20»"},
        {"a negative last page",
         {"1", "-5"},
         "последняя страница должна быть целым числом от 1 до 100000, а не «-5»"},
        {"a negative fraction", {"-2.5", "5"}, firstPage},
        {"an option after -- is a page",
         {"--", "-n", "4", "1", "8"},
         "первая страница должна быть целым числом от 1 до 100000, а не «-n»"},
        {"a blank before", {" 1", "5"}, firstPage},
        {"a blank after", {"1", "5 "}, lastPage},
        {"an empty argument", {"", "5"}, firstPage},
        {"a fraction", {"1.5", "5"}, firstPage},
        {"page 0", {"0", "5"}, firstPage},
        {"past the largest page", {"1", "100001"}, lastPage},
        {"past every integer type", {"1", "99999999999999999999"}, lastPage},
        {"first after last", {"9", "5"}, "первая страница (9) больше последней (5)"},
        {"no pages", {}, "не указаны первая и последняя страницы"},
        {"no pages, only options", {"-n", "4", "-2"}, "не указаны первая и последняя страницы"},
        {"one page", {"5"}, "не указана последняя страница"},
        {"an extra argument", {"1", "2", "3"}, "лишний аргумент «3»"},
        {"an unknown long option", {"--pages", "1", "2"}, "неизвестный параметр «--pages»"},
        {"no abbreviations", {"--two", "1", "2"}, "неизвестный параметр «--two»"},
        {"no abbreviations with a value", {"--per=4", "1", "2"}, "неизвестный параметр «--per»"},
        {"no abbreviations without their value", {"1", "2", "--si"}, "неизвестный параметр «--si»"},
        {"an ambiguous abbreviation", {"--p", "x", "1", "2"}, "неизвестный параметр «--p»"},
        {"an unknown short option", {"-x", "1", "2"}, "неизвестный параметр «-x»"},
        {"an unknown short option in a bundle", {"-2x", "1", "2"}, "неизвестный параметр «-x»"},
        {"a Cyrillic option letter", {"-н", "1", "2"}, "неизвестный параметр «-н»"},
        {"an option after the help request",
         {"--bogus", "--help"},
         "неизвестный параметр «--bogus»"},
        {"3 pages per sheet",
         {"--per-sheet", "3", "1", "2"},
         "на листе может быть 2, 4 или 8 страниц, а не «3»"},
        {"16 pages per sheet", {"-n16", "1", "2"}, "на листе может быть 2, 4 или 8 страниц"},
        {"a padded page count", {"-n", "04", "1", "2"}, "на листе может быть 2, 4 или 8 страниц"},
        {"an empty page count",
         {"--per-sheet=", "1", "2"},
         "на листе может быть 2, 4 или 8 страниц, а не «»"},
        {"-n without its value", {"1", "2", "-n"}, "параметру «-n» нужно значение"},
        {"--side without its value", {"1", "2", "--side"}, "параметру «--side» нужно значение"},
        {"another side",
         {"-2", "--side", "left", "1", "2"},
         "сторона листа — front или back, а не «left»"},
        {"a side in capitals", {"-2", "-s", "FRONT", "1", "2"}, "сторона листа — front или back"},
        {"the back of a one-sided job",
         {"--side", "back", "1", "4"},
         "у односторонней печати нет оборотной стороны"},
        {"a value for a flag", {"--json=yes", "1", "2"}, "параметр «--json» не принимает значения"},
        {"JSON of one side",
         {"--json", "-2", "-s", "front", "1", "4"},
         "параметры --json и --side вместе не указываются"},
        {"--out-dir without --pdf",
         {"--out-dir", "out", "1", "2"},
         "параметр --out-dir действует только вместе с --pdf или --impose"},
        {"--force without --pdf",
         {"--force", "1", "2"},
         "параметр --force действует только вместе с --pdf или --impose"},
        {"--pdf with one page",
         {"--pdf", "doc.pdf", "3"},
         "после --pdf укажите обе страницы, первую и последнюю, или ни одной"},
        {"--pdf with a side",
         {"--pdf", "doc.pdf", "-s", "front"},
         "параметр --side не сочетается с --pdf"},
        {"--pdf with JSON",
         {"--pdf", "doc.pdf", "--json"},
         "параметр --json не сочетается с --pdf"},
        {"--pdf without a name", {"--pdf=", "1", "2"}, "у параметра --pdf пустое имя файла"},
        {"--pdf with bad pages", {"--pdf", "doc.pdf", "1", "x"}, lastPage},
        {"--pdf and --impose",
         {"--pdf", "a.pdf", "--impose", "b.pdf"},
         "параметры --pdf и --impose вместе не указываются"},
        {"--impose with one page", {"--impose", "doc.pdf", "3"}, "после --impose укажите обе"},
        {"--impose with JSON",
         {"--impose", "doc.pdf", "--json"},
         "параметр --json не сочетается с --impose"},
        {"--impose with a side but no printer",
         {"--impose", "doc.pdf", "-2", "-s", "front"},
         "параметр --side вместе с --impose действует только при --print"},
        {"an unknown paper",
         {"--impose", "doc.pdf", "--paper", "b5"},
         "неизвестный размер бумаги «b5»"},
        {"signature 0",
         {"-2", "-n4", "--signature", "0", "1", "8"},
         "в тетради может быть от 1 до 1000 листов, а не «0»"},
        {"signature 1001",
         {"-2", "-n4", "--signature", "1001", "1", "8"},
         "в тетради может быть от 1 до 1000 листов, а не «1001»"},
        {"signature one-sided",
         {"-n4", "--signature", "2", "1", "8"},
         "тетради (--signature) бывают только при двусторонней печати (-2) с 4 или 8"},
        {"signature at 2 per sheet",
         {"-2", "--signature", "2", "1", "8"},
         "тетради (--signature) бывают только при двусторонней печати (-2) с 4 или 8"},
        {"--pad without --impose",
         {"-2", "--pad", "1", "9"},
         "параметр --pad действует только вместе с --impose"},
        {"--paper without --impose",
         {"--paper", "a4", "1", "9"},
         "параметр --paper действует только вместе с --impose"},
        {"--print without --impose",
         {"--print", "office", "1", "9"},
         "параметр --print действует только вместе с --impose"},
        {"--pad one-sided",
         {"--impose", "doc.pdf", "--pad"},
         "параметр --pad действует только при двусторонней печати (-2)"},
        {"--binding one-sided",
         {"--impose", "doc.pdf", "--binding", "right"},
         "параметр --binding действует только при двусторонней печати (-2)"},
        {"--binding without --impose",
         {"-2", "--binding", "top", "1", "8"},
         "параметр --binding действует только вместе с --impose"},
        {"an unknown binding",
         {"--impose", "doc.pdf", "-2", "--binding", "bottom"},
         "край переплёта — left, right или top, а не «bottom»"},
        {"a binding in capitals", {"--impose", "doc.pdf", "-2", "--binding=Top"}, "край переплёта"},
        {"--margin without --impose",
         {"--margin", "5mm", "1", "8"},
         "параметр --margin действует только вместе с --impose"},
        {"--no-turn-pages without --impose",
         {"--no-turn-pages", "1", "8"},
         "параметр --no-turn-pages действует только вместе с --impose"},
        {"a margin without a unit", {"--impose", "doc.pdf", "--margin", "5"}, "поля — число"},
        {"a negative margin", {"--impose", "doc.pdf", "--margin", "-5mm"}, "поля — число"},
        {"a margin in an unknown unit", {"--impose", "doc.pdf", "--margin", "1cm"}, "поля — число"},
        {"an empty margin", {"--impose", "doc.pdf", "--margin="}, "поля — число"},
        {"a margin of two numbers",
         {"--impose", "doc.pdf", "--margin", "5x5mm"},
         "поля — число с единицей mm, in или pt (например, 10mm) или 0, а не «5x5mm»"},
        {"--turn-backs one-sided",
         {"--impose", "doc.pdf", "--turn-backs"},
         "параметр --turn-backs действует только при двусторонней печати (-2)"},
        {"--duplex one-sided",
         {"--impose", "doc.pdf", "--duplex"},
         "параметр --duplex действует только при двусторонней печати (-2)"},
        {"an unknown backs order",
         {"--impose", "doc.pdf", "-2", "--backs-order", "forward"},
         "порядок оборотных сторон — reverse или same, а не «forward»"},
        {"a backs order in capitals",
         {"--impose", "doc.pdf", "-2", "--backs-order=SAME"},
         "порядок оборотных сторон — reverse или same, а не «SAME»"},
        {"--backs-order without its value",
         {"--impose", "doc.pdf", "-2", "--backs-order"},
         "параметру «--backs-order» нужно значение"},
        {"--backs-order without --impose",
         {"-2", "--backs-order", "same", "1", "8"},
         "параметр --backs-order действует только вместе с --impose"},
        {"--backs-order with --pdf",
         {"--pdf", "doc.pdf", "-2", "--backs-order", "same"},
         "параметр --backs-order действует только вместе с --impose"},
        {"--backs-order one-sided",
         {"--impose", "doc.pdf", "--backs-order", "reverse"},
         "параметр --backs-order действует только при двусторонней печати (-2)"},
        {"--backs-order with the duplex document",
         {"--impose", "doc.pdf", "-2", "--duplex", "--backs-order", "same"},
         "параметр --backs-order не сочетается с --duplex"},
        {"--backs-order printing the duplex document",
         {"--impose", "doc.pdf", "-2", "--duplex", "--print", "p", "--backs-order", "reverse"},
         "параметр --backs-order не сочетается с --duplex"},
        {"--backs-order printing the fronts",
         {"--impose", "doc.pdf", "-2", "--print", "p", "--side", "front", "--backs-order", "same"},
         "параметр --backs-order не сочетается с --side front"},
        {"printing two-sided without a side",
         {"--impose", "doc.pdf", "-2", "--print", "p"},
         "укажите, какие стороны листов печатать"},
        {"--copies without --print",
         {"--impose", "doc.pdf", "--copies", "2"},
         "параметр --copies действует только вместе с --print"},
        {"--copies without --impose",
         {"--copies", "2", "1", "4"},
         "параметр --copies действует только вместе с --print"},
        {"no copies",
         {"--impose", "d.pdf", "--print", "p", "--copies", "0"},
         "число копий должно быть целым числом от 1 до 999, а не «0»"},
        {"too many copies",
         {"--impose", "d.pdf", "--print", "p", "--copies", "1000"},
         "число копий должно быть целым числом от 1 до 999, а не «1000»"},
        {"copies not a number",
         {"--impose", "d.pdf", "--print", "p", "--copies", "2x"},
         "число копий должно быть целым числом от 1 до 999, а не «2x»"},
        {"printing to a folder",
         {"--impose", "doc.pdf", "--print", "p", "--out-dir", "o"},
         "параметр --out-dir не сочетается с --print"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ParseResult r = parseOptions(c.args);
        // An accepted line ends the whole test here, with the job it was taken for. Going on would
        // make std::get throw on the next line and hide that job.
        ASSERT_TRUE(std::holds_alternative<UsageError>(r)) << describe(r);
        // A reference into r, so r must stay alive and unchanged until the last check of the row.
        const std::string& message = std::get<UsageError>(r).message;
        EXPECT_THAT(message, testing::StartsWith(c.messageStart));
        // Looks through the whole message, including what follows the start compared above, where
        // the user's argument is repeated.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(ParseOptions, ShowsControlCharactersOfAnArgumentAsQuestionMarks) {
    // The line break lies inside the argument, so the page is refused like other text that is not
    // a number. The message is compared whole: the break must become "?" and the characters around
    // it must stay, or the message would spread over two lines.
    const ParseResult r = parseOptions({"1\n2", "5"});
    ASSERT_TRUE(std::holds_alternative<UsageError>(r));
    EXPECT_EQ(std::get<UsageError>(r).message,
              "первая страница должна быть целым числом от 1 до 100000, а не «1?2»");
}

// The sheets' paper and margin: as given; else, printing, the printer's default paper (the
// locale's when it has none) and what it cannot print on that paper; else, writing files, the
// locale's paper and no margin. The other options pass through as parsed.
TEST(SheetOptions, ThePaperAndMarginNotGivenAreThePrintersElseTheLocalesAndNone) {
    // The two papers have different margins, 18 for Letter and 12.5 for A4, so the margin in a
    // result tells which paper it was looked up for.
    const sheets::PrinterPapers office{
        {{"na_letter_8.5x11in", "Letter", sheets::kPaperLetter, true, 18},
         {"iso_a4_210x297mm", "A4", sheets::kPaperA4, false, 12.5}},
        sheets::kPaperLetter,
        false};
    // Only the default is taken away. The list of papers stays, so the printer can still be asked
    // for its margin on the locale's paper.
    sheets::PrinterPapers noDefault = office;
    noDefault.defaultPaper.reset();
    // Asked for at run time, because the answer depends on the machine that runs the tests; a
    // fixed A4 or Letter here would fail under another locale.
    const sheets::PaperSize locale = sheets::localePaperSize();
    // An empty printer stands for writing files. The paper and margin are the expected results,
    // with the margin in points.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<sheets::PrinterPapers> printer;
        sheets::PaperSize paper;
        double margin;
    };
    // Paper and margin are settled separately, paper first. With "--paper a4" the margin not given
    // comes from the printer's A4 entry, 12.5, and not from its default Letter, 18. With "--margin
    // 0" the paper is still Letter but the margin stays 0, as a given zero counts as given. In the
    // last row the paper comes from the locale and the margin from the printer; office can be
    // asked for it, since its list is the same as that of noDefault.
    const Case cases[] = {
        {"writing files", {}, std::nullopt, locale, 0},
        {"writing files, both given",
         {"--paper", "a4", "--margin", "10pt"},
         std::nullopt,
         sheets::kPaperA4,
         10},
        {"printing", {}, office, sheets::kPaperLetter, 18},
        {"printing, paper given", {"--paper", "a4"}, office, sheets::kPaperA4, 12.5},
        {"printing, margin given", {"--margin", "0"}, office, sheets::kPaperLetter, 0},
        {"printing, no default paper",
         {},
         noDefault,
         locale,
         sheets::SheetOptions::printerMargin(office, locale)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The binding and the turned backs differ from their defaults, so a result that lost them
        // would not equal the expected one. The printing rows do without --print: what makes them
        // printing is the printer handed to sheetOptions(), and with -2 the parser would also want
        // to know which sides to print.
        std::vector<std::string> args{"--impose",  "doc.pdf", "-2",
                                      "--binding", "top",     "--turn-backs"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ParseResult parsed = parseOptions(args);
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << describe(parsed);
        const Options& options = std::get<Options>(parsed);
        // Starts from what the parser stored and replaces just the two settled members. Comparing
        // the whole then checks that the other options pass through untouched, including members
        // added later if the comparison covers them.
        sheets::SheetOptions expected = options.sheet;
        expected.paper = c.paper;
        expected.margin = c.margin;
        EXPECT_EQ(sheetOptions(options, c.printer), expected);
        // These two look at the expected value, not at the result. They make sure that the parser
        // did store the options, as the comparison above would also hold if both sides had the
        // defaults.
        EXPECT_EQ(expected.binding, sheets::Binding::Top);
        EXPECT_TRUE(expected.turnBacks);
    }
}

// A printer's own margin that leaves no room for pages on its paper is named as the printer's,
// with the way round it; a margin given on the command line is the user's to answer for.
TEST(SheetOptions, APrintersMarginThatLeavesNoRoomIsNamedAsThePrinters) {
    // The printer keeps 80 mm free at each edge, and 2 * 80 = 160 mm is more than the 148 mm width
    // of the sheet. The height alone would leave 210 - 160 = 50 mm, so it is the width that fails.
    constexpr sheets::PaperSize kA5{148 * sheets::kPointsPerMm, 210 * sheets::kPointsPerMm};
    const sheets::PrinterPapers narrow{
        {{"iso_a5_148x210mm", "A5", kA5, true, 80 * sheets::kPointsPerMm}}, kA5, false};
    // Builds a one-sided job, which may be printed without naming a side. Arguments that the
    // parser refuses make std::get throw, so a mistake in them fails the test instead of passing
    // unnoticed.
    const auto options = [](std::vector<std::string> more) {
        std::vector<std::string> args{"--impose", "doc.pdf", "--print", "office"};
        args.insert(args.end(), more.begin(), more.end());
        return std::get<Options>(parseOptions(args));
    };
    // Caught by hand because both the kind of failure and its text are checked, which EXPECT_THROW
    // alone does not do.
    try {
        sheetOptions(options({}), narrow);
        // Reached only if nothing was thrown. It records the failure without ending the test, so
        // the check after the handler still runs.
        ADD_FAILURE() << "the printer's margin was taken";
    } catch (const sheets::SheetError& e) {
        EXPECT_EQ(e.failure(), sheets::Failure::BadPaper);
        // The printer's name in the text comes from --print, as the papers passed in carry no
        // printer name. The lengths are stored in points and must come back as whole millimetres.
        EXPECT_STREQ(e.what(),
                     "принтер «office» не печатает ближе 80 мм к краю бумаги 148 × 210 мм: "
                     "места для страниц на листе не остаётся; задайте поля сами (--margin)");
    }
    // The same printer and paper, but the given 5 mm replaces its 80 mm: 148 - 2 * 5 = 138 mm of
    // width remain, so nothing is thrown. The numbers are compared exactly, so the parser's
    // conversion must give the same double as this product.
    EXPECT_EQ(sheetOptions(options({"--margin", "5mm"}), narrow).margin, 5 * sheets::kPointsPerMm);
}

}  // namespace
}  // namespace listoran::cli
