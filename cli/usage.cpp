// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/usage.h"

#include <array>
#include <string_view>

#include "sheets/binding.h"
#include "sheets/print_service.h"
#include "sheets/sheet_grid.h"
#include "sheets/sheet_job.h"

namespace listoran::cli {

namespace {

using sheets::Binding;

// How the pages of a side stand for a number of pages per sheet and bindings that place them
// alike.
struct Placement {
    // Counts the pages on both faces of a two-sided sheet, so 4 here means two pages on each side,
    // as the wording of the rows shows.
    std::int32_t perSheet;
    // Only the first binding is used to work out the sheet's orientation and edges; the second
    // merely adds its word to the line. Two bindings may therefore share a row only if sheetGrid's
    // landscape flag and twoSidedEdge, with and without turned backs, come out the same for both.
    std::array<Binding, 2> bindings;  // the second the same as the first for one binding
    // Goes into the middle of a line, after the orientation of the sheet, and the table adds the
    // semicolon, so the text carries no punctuation at its end.
    std::string_view pages;
};

// The rows are printed in this order, and each pairing of 2, 4 or 8 pages with a left, right or
// top binding is covered once. Left and right share a row for 2 and 8 pages, but are split for 4
// because the place of page 1 differs and the wording names it.
constexpr Placement kPlacements[] = {
    {2, {Binding::Left, Binding::Right}, "одна страница на стороне"},
    {2, {Binding::Top, Binding::Top}, "одна страница на стороне"},
    {4, {Binding::Left, Binding::Left}, "2 страницы рядом, страница 1 справа"},
    {4, {Binding::Right, Binding::Right}, "2 страницы рядом, страница 1 слева"},
    {4, {Binding::Top, Binding::Top}, "2 страницы одна над другой"},
    {8, {Binding::Left, Binding::Right}, "две пары страниц одна над другой"},
    {8, {Binding::Top, Binding::Top}, "две пары страниц рядом, в паре одна над другой"},
};

// "через длинный (боковой) край, two-sided-long-edge": which edge of a sheet standing as the
// sheets do, and the duplex document's sides.
std::string edgeWords(sheets::JobSides edge, bool landscape) {
    // Any value other than TwoSidedLongEdge is worded as the short edge, so callers should pass
    // one of the two two-sided values. For the test below, a long edge on an upright sheet gives
    // true != false, a side edge; the same edge on a landscape sheet gives true != true, the top
    // one; a short edge on a landscape sheet gives false != true, a side edge again.
    const bool longEdge = edge == sheets::JobSides::TwoSidedLongEdge;
    // The long edges of an upright sheet are its sides; of a landscape one, its top and bottom.
    const bool sideEdge = longEdge != landscape;
    // Starting from a std::string is what lets the literals be joined with +. The short edge of a
    // landscape sheet reads "через короткий (боковой) край, two-sided-short-edge". The last part
    // is the value that the table's heading promises for sides, so it stays untranslated.
    return std::string("через ") + (longEdge ? "длинный" : "короткий") +
           (sideEdge ? " (боковой)" : " (верхний)") + " край, " +
           (longEdge ? "two-sided-long-edge" : "two-sided-short-edge");
}

// For each layout and binding, the edge to turn the stack over for the backs and the duplex
// document's sides, as the sheets turn (see twoSidedEdge).
std::string turnOverTable() {
    // The orientation and the edges are asked of the sheets' own functions while the text is
    // built, so a change in how sheets turn reaches the help by itself. The descriptions of the
    // pages in kPlacements are fixed text and have to be changed by hand.
    std::string table =
        "Как перевернуть стопку для оборотов (--impose -2) и значение sides документа "
        "--duplex:\n";
    // Each row becomes three lines: the layout, the edge for backs left as they are, and the edge
    // for backs turned with --turn-backs.
    for (const Placement& p : kPlacements) {
        // Stands for the whole row in the calls below, which is why the bindings of a row must
        // agree.
        const Binding binding = p.bindings[0];
        // Asked for a two-sided sheet, since the table is about turning the stack over for the
        // backs. The one flag serves both the orientation word and edgeWords, so the two cannot
        // contradict each other within a row.
        const bool landscape = sheets::sheetGrid(p.perSheet, true, binding).landscape;
        // A row that repeats its binding lists the word once; a row with two different ones lists
        // both, separated by a comma.
        std::string bindings(sheets::bindingWord(binding));
        if (p.bindings[1] != binding)
            bindings += ", " + std::string(sheets::bindingWord(p.bindings[1]));
        // The layout line ends with a semicolon because the two indented lines after it continue
        // the same entry.
        table += "  " + std::to_string(p.perSheet) + " на листе, " + bindings + ": " +
                 (landscape ? "альбомный" : "книжный") + " лист, " + std::string(p.pages) + ";\n";
        // The false asks for the edge with the backs not turned. The answer depends on the binding
        // as well as on the number of pages, so it is looked up for each row.
        table += "      " + edgeWords(sheets::twoSidedEdge(p.perSheet, binding, false), landscape) +
                 ";\n";
        // The same question with true, for backs turned by 180°. This line closes the entry, so it
        // has no semicolon.
        table += "      с --turn-backs " +
                 edgeWords(sheets::twoSidedEdge(p.perSheet, binding, true), landscape) + "\n";
    }
    // Ends with a single line break; the blank line after the table comes from the text that
    // usageText joins to it, which begins with a line break of its own.
    return table;
}

}  // namespace

// Joins two fixed pieces of text around the computed table, anew at each call. The limits,
// defaults and exit codes named in the text are plain words, not taken from constants: when one of
// them changes in the program, it must be changed here too.
std::string usageText() {
    // A raw literal: its line breaks and indents are printed exactly as they stand, and a closing
    // parenthesis followed directly by a double quote would end it early. The examples must stay
    // true to the layout. In the booklet of 16 pages the neighbours on a side add up to 17, and
    // the backs run from the last sheet to the first: the first sheet has 16,1 on its front and
    // 2,15, the end of the back list, on its back.
    return R"(Использование:
  listoran-layout [ПАРАМЕТРЫ] ПЕРВАЯ ПОСЛЕДНЯЯ
  listoran-layout --pdf ФАЙЛ [--out-dir ПАПКА] [--force] [-n N] [-2] [ПЕРВАЯ ПОСЛЕДНЯЯ]
  listoran-layout --impose ФАЙЛ [ПАРАМЕТРЫ] [ПЕРВАЯ ПОСЛЕДНЯЯ]

Составляет списки страниц для печати: какие страницы документа идут на каждую сторону
каждого печатного листа. ПЕРВАЯ и ПОСЛЕДНЯЯ — номера первой и последней страниц, целые
числа от 1 до 100000.

Без --side и --json выводится строка «front: » с диапазоном страниц лицевых сторон всех
листов (то, что в окне программы дают «Выделить все» и «Копировать»), а при двусторонней
печати ещё и строка «back: » с диапазоном оборотных сторон. Диапазон вставляется в поле
«Страницы» диалога печати: сначала печатаются лицевые стороны, затем, после того как
стопка перевёрнута, оборотные.

Параметры:
  -n, --per-sheet N     страниц на печатном листе: 2, 4 или 8 (по умолчанию 2)
  -2, --two-sided       двусторонняя печать (буклет); по умолчанию односторонняя
  -s, --side СТОРОНА    вывести только диапазон одной стороны, без подписи:
                        front — лицевой, back — оборотной (только вместе с -2)
      --json            вывести строки обоих списков так, как они стоят в окне, одной
                        строкой JSON без пробелов:
                          {"front":["8,1,","6,3,"],"back":["4,5,","2,7,"]}
                        при односторонней печати "back":[]
      --pdf ФАЙЛ        записать страницы PDF-документа в порядке списков: в ИМЯ-front.pdf
                        — страницы лицевых сторон, при -2 в ИМЯ-back.pdf — оборотных
                        (ИМЯ — имя ФАЙЛА без .pdf); ПЕРВАЯ и ПОСЛЕДНЯЯ по умолчанию — 1
                        и число страниц документа; выводятся пути записанных файлов,
                        по одному в строке
      --impose ФАЙЛ     записать сами печатные листы: каждая страница — одна сторона листа
                        с уже расставленными страницами ФАЙЛА; в ИМЯ-sheets-front.pdf и,
                        при -2, ИМЯ-sheets-back.pdf; печатаются из любой программы
                        без настроек «страниц на листе»
      --paper БУМАГА    a4, a3, a5, letter, legal или ШxВ с mm, in или pt (210x297mm);
                        по умолчанию — бумага принтера (--print), в том числе
                        нестандартного размера, иначе бумага языковых настроек
                        (LC_PAPER), иначе A4
      --pad             (--impose, -2; по умолчанию) дополнить листы до целых пустыми
                        страницами после последней, если их число не кратно числу
                        страниц на листе; сколько добавлено, пишется в stderr
      --no-pad          (--impose, -2) расставить страницы точно как в списках; листу
                        без своей оборотной стороны достаётся пустая, чтобы оборотные
                        шли к своим лицевым; число страниц, не кратное числу страниц
                        на стороне листа, — отказ с кодом 3
      --signature K     (-2, 4 или 8 на листе) тетради по K листов, K от 1 до 1000;
                        действует и на списки, и на --json
      --turn-backs      (--impose, -2) повернуть оборотные стороны на 180°: в файле
                        оборотных, при --print --side back и в документе --duplex
      --backs-order ПОРЯДОК
                        (--impose, -2; файл оборотных или --print --side back) порядок
                        оборотных сторон: reverse — от последнего листа к первому, как
                        в списке оборотных (по умолчанию); same — от первого листа
                        к последнему, для принтера, который берёт стопку обратно в том
                        порядке, в каком её выдал
      --binding КРАЙ    (--impose, -2) край переплёта буклета: left — слева, как у
                        большинства книг (по умолчанию); right — справа, для текстов,
                        которые читаются справа налево; top — сверху, как у календаря:
                        широкие страницы стоят на листе одна над другой
      --no-turn-pages   (--impose) не поворачивать страницы: по умолчанию страница,
                        которая стоит иначе, чем большинство страниц (широкая среди
                        высоких или наоборот), поворачивается на 90° против часовой
                        стрелки, чтобы занять своё место на листе
      --margin ПОЛЯ     (--impose) оставить на каждом краю листа пустые поля: число
                        с mm, in или pt (10mm) или 0; страницы уменьшаются, чтобы
                        поместиться; по умолчанию при --print — поля, на которых
                        принтер не печатает на этой бумаге, иначе без полей
      --duplex          (--impose, -2) один файл ИМЯ-sheets-duplex.pdf: лицевая,
                        оборотная... по листам, для принтера с двусторонней печатью
      --print ПРИНТЕР   (--impose) отправить листы на принтер вместо записи файлов;
                        при -2 — с --side front, --side back или --duplex; задание
                        печатается как есть: без масштабирования, на своей бумаге,
                        по одной странице на сторону листа, с --duplex — двусторонним
      --copies N        (--print) N комплектов листов в одном задании, N от 1 до 999:
                        лицевые — комплект за комплектом, оборотные — в обратном порядке
                        всей стопки (с --backs-order same — в порядке листов); в одном
                        задании не больше 100000 сторон листов вместе с копиями
      --out-dir ПАПКА   куда записать файлы (по умолчанию — рядом с ФАЙЛОМ)
      --force           заменить уже существующие файлы
  -h, --help            показать эту справку
      --version         показать версию программы

PDF-документ с паролем владельца, но без пароля на открытие, читается, как в программах
просмотра; записанные из него файлы сохраняют его ограничения, а если его печать запрещена,
листы из него не делаются (код 2). Повреждённый документ, который удаётся восстановить,
читается с предупреждением в стандартный поток ошибок: какие страницы прочитать не удалось
(на листах их места пустые).

Пример: буклет из 16 страниц, 4 страницы на листе.
  $ listoran-layout -n 4 -2 1 16
  front: 16,1,14,3,12,5,10,7
  back: 8,9,6,11,4,13,2,15

)" + turnOverTable() +
           R"(
Как принтер берёт стопку обратно, узнаётся проверкой из двух листов в окне программы
(«Документ → Проверить принтер…»). Её ответ о листе «1» переводится так: на его обороте
буква «А» — --backs-order same, буква «Б» — --backs-order reverse; стрелка буквы указывает
на край, противоположный тому, на который указывает стрелка «1», — добавьте --turn-backs.
Стопку для проверенного принтера всё равно переворачивают через край, который таблица
называет первым (край сгиба или переплёта), и кладут во входной лоток той же стороной
вверх, что при проверке: поворот на 180°, если он нужен, делает программа.

Коды завершения:
  0  готово
  1  не удалось записать результат
  2  ошибка в командной строке или во входном файле
  3  при двусторонней печати часть страниц не попала бы ни в один список: число страниц
     должно быть кратно числу страниц на одной стороне листа (см. --pad и --no-pad)
  4  система печати не приняла задание или отменила его (--print)
  5  не хватило памяти
)";
}

// LISTORAN_VERSION must expand to something a std::string can append, such as a quoted literal; a
// bare number would not compile. The line break is part of the result.
std::string versionText() { return std::string("listoran-layout ") + LISTORAN_VERSION + "\n"; }

}  // namespace listoran::cli
