// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/internal/form_fields.h"

#include <functional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QUtil.hh>
#include <set>
#include <sstream>

namespace listoran::sheets {

namespace {

// Calls work for each widget of a field that prints (on a page, flagged to print, not
// hidden), in page order.
void forEachPrintedWidget(
    QPDF& pdf,
    const std::function<void(QPDFAnnotationObjectHelper&, QPDFFormFieldObjectHelper&)>& work) {
    QPDFAcroFormDocumentHelper form(pdf);
    if (!form.hasAcroForm()) return;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        for (QPDFAnnotationObjectHelper& widget : form.getWidgetAnnotationsForPage(page)) {
            const int flags = widget.getFlags();
            if ((flags & an_print) == 0 || (flags & (an_hidden | an_invisible)) != 0) continue;
            QPDFFormFieldObjectHelper field = form.getFieldForAnnotation(widget);
            work(widget, field);
        }
    }
}

bool showsText(QPDFFormFieldObjectHelper& field) {
    const std::string type = field.getFieldType();
    return type == "/Tx" || type == "/Ch";
}

bool hasAppearance(QPDFAnnotationObjectHelper& widget) {
    return widget.getAppearanceStream("/N").isStream();
}

// The encoding qpdf writes a made appearance's text in, from the font that the field's
// default appearance names ("/Helv 10 Tf 0 g") among the form's resources: ASCII unless the
// font says WinAnsi or MacRoman.
std::string madeAppearanceEncoding(QPDFFormFieldObjectHelper& field) {
    std::istringstream words(field.getDefaultAppearance());
    std::vector<std::string> tokens;
    for (std::string token; words >> token;) tokens.push_back(token);
    std::string fontName;
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        if (tokens[i] == "Tf" && tokens[i - 2].starts_with('/')) fontName = tokens[i - 2];
    }
    if (fontName.empty()) return {};
    QPDFObjectHandle fonts = field.getDefaultResources();
    if (!fonts.isDictionary()) return {};
    fonts = fonts.getKey("/Font");
    if (!fonts.isDictionary()) return {};
    QPDFObjectHandle font = fonts.getKey(fontName);
    if (!font.isDictionary() || !font.getKey("/Encoding").isName()) return {};
    return font.getKey("/Encoding").getName();
}

// Whether qpdf's appearance for the field can write every character it shows.
bool canMakeAppearance(QPDFFormFieldObjectHelper& field) {
    const std::string encoding = madeAppearanceEncoding(field);
    const auto encodable = [&encoding](const std::string& utf8) {
        std::string encoded;
        if (encoding == "/WinAnsiEncoding") return QUtil::utf8_to_win_ansi(utf8, encoded);
        if (encoding == "/MacRomanEncoding") return QUtil::utf8_to_mac_roman(utf8, encoded);
        return QUtil::utf8_to_ascii(utf8, encoded);
    };
    if (!encodable(field.getValueAsString())) return false;
    // A list box shows its choices too.
    if (field.getFieldType() == "/Ch" && (field.getFlags() & ff_ch_combo) == 0) {
        for (const std::string& choice : field.getChoices()) {
            if (!encodable(choice)) return false;
        }
    }
    return true;
}

}  // namespace

std::vector<std::string> fieldsNotShown(QPDF& pdf) {
    std::vector<std::string> names;
    std::set<QPDFObjGen> named;
    forEachPrintedWidget(
        pdf, [&](QPDFAnnotationObjectHelper& widget, QPDFFormFieldObjectHelper& field) {
            if (!showsText(field) || hasAppearance(widget) || canMakeAppearance(field)) return;
            if (named.insert(field.getObjectHandle().getObjGen()).second) {
                names.push_back(field.getFullyQualifiedName());
            }
        });
    return names;
}

void makeFieldAppearances(QPDF& pdf) {
    QPDFAcroFormDocumentHelper form(pdf);
    const bool remake = form.getNeedAppearances();
    forEachPrintedWidget(pdf,
                         [&](QPDFAnnotationObjectHelper& widget, QPDFFormFieldObjectHelper& field) {
                             if (showsText(field)) {
                                 if (!hasAppearance(widget) && canMakeAppearance(field)) {
                                     field.generateAppearance(widget);
                                 }
                             } else if (remake && (field.isCheckbox() || field.isRadioButton())) {
                                 // A button shows the appearance of its state: the state follows
                                 // the value.
                                 field.setV(field.getValue());
                             }
                         });
    if (remake) form.setNeedAppearances(false);
}

}  // namespace listoran::sheets
