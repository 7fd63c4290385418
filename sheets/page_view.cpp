// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/page_view.h"

#include <algorithm>
#include <cmath>

namespace listoran::sheets {

namespace {

// Page tree nodes between a page and the root, at most: the tree is refused deeper than this
// when the document is opened, and a loop of /Parent links ends here.
constexpr int kMaxInheritance = 1000;

bool inherited(const std::string& key) {
    return key == "/MediaBox" || key == "/CropBox" || key == "/Resources" || key == "/Rotate";
}

}  // namespace

QPDFObjectHandle pageAttribute(QPDFPageObjectHelper& page, const std::string& key) {
    // One null for all the lookups that find nothing; nothing changes it.
    static const QPDFObjectHandle none = QPDFObjectHandle::newNull();
    // hasKey is false for a key whose value is null, as for one that is missing; asked of what
    // is no dictionary, it would warn.
    const auto has = [](QPDFObjectHandle& node, const std::string& name) {
        return node.isDictionary() && node.hasKey(name);
    };
    QPDFObjectHandle node = page.getObjectHandle();
    if (has(node, key)) return node.getKey(key);
    if (!inherited(key)) return none;
    for (int level = 0; level < kMaxInheritance && has(node, "/Parent"); ++level) {
        node = node.getKey("/Parent");
        if (has(node, key)) return node.getKey(key);
    }
    return none;
}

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
    const auto media = usableBox(pageAttribute(page, "/MediaBox"));
    if (!media) return viewerDefaultBox();
    const auto crop = usableBox(pageAttribute(page, "/CropBox"));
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
        QPDFObjectHandle box = pageAttribute(page, key);
        if (standsAsShown(box)) return box;
    }
    return QPDFObjectHandle::newFromRectangle(shown);
}

int shownRotation(QPDFPageObjectHelper& page) {
    QPDFObjectHandle rotate = pageAttribute(page, "/Rotate");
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
