// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A page as viewers show and print it: the part of it they show and which way up, read from
// its boxes and /Rotate with the leniency of viewers, so that a page placed on a sheet looks as
// it does on screen.

#include <optional>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <string>

namespace listoran::sheets {

// The page's value for key, as qpdf's QPDFPageObjectHelper::getAttribute gives it without
// copies: /MediaBox, /CropBox, /Resources and /Rotate are inherited from the page tree. Unlike
// it, a key that a page or node lacks costs no new object: looked up for every page of a long
// document, those came to a tenth of the work of imposing it. A null object when none has it.
QPDFObjectHandle pageAttribute(QPDFPageObjectHelper& page, const std::string& key);

// The size viewers give a page that has no usable media box: US Letter.
QPDFObjectHandle::Rectangle viewerDefaultBox();

// A box with its corners in order, or nothing for no array of four finite numbers or a box
// without area. [612 792 0 0] is [0 0 612 792].
std::optional<QPDFObjectHandle::Rectangle> usableBox(QPDFObjectHandle box);

// The part of the page that viewers show: its crop box clipped to its media box; the media
// box where it has no usable crop box or the two do not overlap; Letter without a usable
// media box. A trim box, bleed box or art box does not change it.
QPDFObjectHandle::Rectangle shownBox(QPDFPageObjectHelper& page);

// shownBox as an object for a form's /BBox: the page's own crop box or media box where it is
// that box as it stands, shared rather than copied (a rectangle for each of many pages took
// much memory), else a new one.
QPDFObjectHandle shownBoxObject(QPDFPageObjectHelper& page);

// The page's /Rotate (inherited, too) as viewers take it: 0, 90, 180 or 270, clockwise.
// -90 is 270 and 450 is 90; a value that is no whole multiple of 90 counts as 0.
int shownRotation(QPDFPageObjectHelper& page);

// The matrix that turns a page's contents clockwise by a shown rotation (0, 90, 180, 270),
// about the origin: placed by its box, the page then stands as viewers show it.
QPDFMatrix rotationMatrix(int rotation);

}  // namespace listoran::sheets
