#include "layout.h"

#include <charconv>
#include <string>

#include "checked.h"

namespace listoran {

namespace {

void appendNumber(std::string& s, std::int32_t v) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    s.append(buffer, end);
}

void buildOneSided(std::int32_t n1, std::int32_t n2, std::int32_t np, LayoutList& front) {
    std::string s;
    if (n1 <= n2) {
        for (std::int32_t i = n1;; ++i) {
            appendNumber(s, i);
            if (i < n2) s += ',';
            if (truncMod(checkedAdd(checkedSub(i, n1), 1), np) == 0) {
                front.add(s);
                s.clear();
            }
            if (i == n2) break;
        }
    }
    // The unfinished last line, even when empty.
    if (truncMod(checkedAdd(checkedSub(n2, n1), 1), np) != 0) front.add(s);
}

void buildTwoSided(std::int32_t n1, std::int32_t n2, std::int32_t dn, LayoutList& front,
                   LayoutList& back) {
    TwoSidedOrder order(n1, n2, dn);
    const std::int32_t np = order.pagesPerSide();
    const std::int32_t count = checkedAdd(checkedSub(n2, n1), 1);
    std::string s;
    for (std::int32_t i = 1; i <= count; ++i) {
        appendNumber(s, order.next(i));
        s += ',';
        if (truncMod(i, np) == 0) {
            if (truncMod(i, dn) == 0) {
                back.insertTop(s);
            } else {
                front.add(s);
            }
            s.clear();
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

std::int32_t TwoSidedOrder::next(std::int32_t i) {
    m_ns = checkedAdd(m_ns, 1);
    const std::int32_t page = m_ns;
    if (m_h > 0 && truncMod(checkedSub(i, m_h), m_h) == 0) {
        // The block ends here: the next one comes alternately from the start and the end.
        const std::int32_t offset = checkedMul(truncDiv(i, m_np), m_h);
        if (truncDiv(checkedAdd(m_h, i), m_np) % 2 != 0) {
            m_ns = checkedSub(checkedAdd(m_n1, offset), 1);
        } else {
            m_ns = checkedSub(checkedSub(m_n2, offset), m_h);
        }
    }
    return page;
}

void BuildLayout(std::int32_t n1, std::int32_t n2, std::int32_t dn, bool Print2,
                 LayoutList& front, LayoutList& back) {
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
