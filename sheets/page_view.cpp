// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_view.h"

#include <algorithm>
#include <cmath>

namespace listoran::sheets {

QPDFObjectHandle::Rectangle viewerDefaultBox() { return {0, 0, 612, 792}; }

std::optional<QPDFObjectHandle::Rectangle> usableBox(QPDFObjectHandle box) {
    if (!box.isArray() || box.getArrayNItems() != 4) return std::nullopt;
    double n[4];
    for (int i = 0; i < 4; ++i) {
        QPDFObjectHandle item = box.getArrayItem(i);
        if (!item.isNumber()) return std::nullopt;
        n[i] = item.getNumericValue();
        if (!std::isfinite(n[i])) return std::nullopt;
    }
    const QPDFObjectHandle::Rectangle r{std::min(n[0], n[2]), std::min(n[1], n[3]),
                                        std::max(n[0], n[2]), std::max(n[1], n[3])};
    if (!(r.urx > r.llx && r.ury > r.lly)) return std::nullopt;
    return r;
}

QPDFObjectHandle::Rectangle shownBox(QPDFPageObjectHelper& page) {
    const auto media = usableBox(page.getAttribute("/MediaBox", false));
    if (!media) return viewerDefaultBox();
    const auto crop = usableBox(page.getAttribute("/CropBox", false));
    if (!crop) return *media;
    const QPDFObjectHandle::Rectangle clipped{
        std::max(crop->llx, media->llx), std::max(crop->lly, media->lly),
        std::min(crop->urx, media->urx), std::min(crop->ury, media->ury)};
    if (!(clipped.urx > clipped.llx && clipped.ury > clipped.lly)) return *media;
    return clipped;
}

QPDFObjectHandle shownBoxObject(QPDFPageObjectHelper& page) {
    const QPDFObjectHandle::Rectangle shown = shownBox(page);
    const auto standsAsShown = [&shown](QPDFObjectHandle box) {
        if (!box.isArray() || box.getArrayNItems() != 4) return false;
        const double wanted[4] = {shown.llx, shown.lly, shown.urx, shown.ury};
        for (int i = 0; i < 4; ++i) {
            QPDFObjectHandle item = box.getArrayItem(i);
            if (!item.isNumber() || item.getNumericValue() != wanted[i]) return false;
        }
        return true;
    };
    for (const char* key : {"/CropBox", "/MediaBox"}) {
        QPDFObjectHandle box = page.getAttribute(key, false);
        if (standsAsShown(box)) return box;
    }
    return QPDFObjectHandle::newFromRectangle(shown);
}

int shownRotation(QPDFPageObjectHelper& page) {
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    if (!rotate.isInteger()) return 0;
    const long long value = rotate.getIntValue();
    if (value % 90 != 0) return 0;
    return static_cast<int>((value % 360 + 360) % 360);
}

QPDFMatrix rotationMatrix(int rotation) {
    switch (rotation) {
        case 90:
            return {0, -1, 1, 0, 0, 0};
        case 180:
            return {-1, 0, 0, -1, 0, 0};
        case 270:
            return {0, 1, -1, 0, 0, 0};
        default:
            return {};
    }
}

}  // namespace listoran::sheets
