// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "checked.h"

namespace listoran {

namespace {

// The line being built: at most eight numbers of eleven characters and their commas.
class LineBuffer {
public:
    void appendNumber(std::int32_t v) { m_end = std::to_chars(m_end, m_chars + sizeof m_chars, v).ptr; }
    void appendComma() { *m_end++ = ','; }
    std::string_view text() const { return {m_chars, static_cast<std::size_t>(m_end - m_chars)}; }
    void clear() { m_end = m_chars; }

private:
    char m_chars[8 * 12];
    char* m_end = m_chars;
};

void buildOneSided(std::int32_t n1, std::int32_t n2, std::int32_t np, LayoutList& front) {
    LineBuffer s;
    if (n1 <= n2) {
        std::int32_t onLine = 0;  // (i - n1 + 1) mod np, kept as a count to save a division
        for (std::int32_t i = n1;; ++i) {
            s.appendNumber(i);
            if (i < n2) s.appendComma();
            checkedAdd(checkedSub(i, n1), 1);  // the position, which must fit in 32 bits
            if (++onLine == np) {
                front.add(s.text());
                s.clear();
                onLine = 0;
            }
            if (i == n2) break;
        }
    }
    // The unfinished last line, even when empty.
    if (truncMod(checkedAdd(checkedSub(n2, n1), 1), np) != 0) front.add(s.text());
}

void buildTwoSided(std::int32_t n1, std::int32_t n2, std::int32_t dn, LayoutList& front,
                   LayoutList& back) {
    TwoSidedOrder order(n1, n2, dn);
    const std::int32_t np = order.pagesPerSide();
    const std::int32_t count = checkedAdd(checkedSub(n2, n1), 1);
    LineBuffer s;
    std::int32_t onSide = 0;  // i mod np, kept as a count to save a division
    bool isBack = false;      // i mod dn = 0: every second side is a back
    for (std::int32_t i = 1; i <= count; ++i) {
        s.appendNumber(order.next());
        s.appendComma();
        if (++onSide == np) {
            if (isBack) {
                back.insertTop(s.text());
            } else {
                front.add(s.text());
            }
            s.clear();
            onSide = 0;
            isBack = !isBack;
        }
        if (i == count) break;
    }
    // Pages left in s belong to an incomplete last side and are dropped.
}

}  // namespace

TwoSidedOrder::TwoSidedOrder(std::int32_t n1, std::int32_t n2, std::int32_t dn)
    : m_n1(n1), m_n2(n2), m_np(truncDiv(dn, 2)), m_h(truncDiv(m_np, 2)) {
    m_ns = m_h > 0 ? checkedSub(n2, m_h) : checkedSub(n1, 1);
}

// At the end of block m (position i = m * h, np = 2h), i div np is m div 2 and (h + i) div np
// is (m + 1) div 2, so the block count gives both without a division.
std::int32_t TwoSidedOrder::next() {
    m_ns = checkedAdd(m_ns, 1);
    const std::int32_t page = m_ns;
    if (m_h > 0 && ++m_inBlock == m_h) {
        // The block ends here: the next one comes alternately from the start and the end.
        m_inBlock = 0;
        m_blocks = checkedAdd(m_blocks, 1);
        const std::int32_t offset = checkedMul(m_blocks / 2, m_h);
        if ((m_blocks + 1) / 2 % 2 != 0) {
            m_ns = checkedSub(checkedAdd(m_n1, offset), 1);
        } else {
            m_ns = checkedSub(checkedSub(m_n2, offset), m_h);
        }
    }
    return page;
}

void BuildLayout(std::int32_t n1, std::int32_t n2, std::int32_t dn, bool Print2,
                 LayoutList& front, LayoutList& back) {
    if (dn != 2 && dn != 4 && dn != 8) throw std::invalid_argument("pages per sheet: 2, 4 or 8");
    const std::int32_t np = Print2 ? truncDiv(dn, 2) : dn;
    front.clear();
    back.clear();
    if (Print2) {
        buildTwoSided(n1, n2, dn, front, back);
    } else {
        buildOneSided(n1, n2, np, front);
    }
}

}  // namespace listoran
