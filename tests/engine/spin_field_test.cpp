// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/window/spin_field.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/checked.h"

namespace listoran {
namespace {

// Exercises a number field whose state is its text: Value parses that text on reading, and
// setValue clamps a number before writing it back. Arrows, keystrokes, pastes and leaving the
// field all end in a change of the text, and the change handler reports each one. Limits are
// stored apart from the text and may even be inverted, so several tests pin down what such limits
// do. The static helpers judge a key or an edit without needing a field.
SpinField makeField(std::int32_t min, std::int32_t max, std::int32_t value, int maxLength = 4,
                    std::int32_t increment = 1) {
    return SpinField({.minValue = min,
                      .maxValue = max,
                      .value = value,
                      .increment = increment,
                      .maxLength = maxLength});
}

struct ReadCase {
    const char* name;
    const char16_t* text;
    std::int32_t expected;  // with MinValue 7, MaxValue 100
};

class ValueRead : public testing::TestWithParam<ReadCase> {};

// MinValue 7 doubles as the answer for unreadable text, so "12a" gives 7 and not 12. A readable
// number outside the limits comes back as it is: "3" gives 3.
TEST_P(ValueRead, TextReadsAsIntegerOrMinValueUnclamped) {
    SpinField f = makeField(7, 100, 7);
    f.setText(GetParam().text);
    EXPECT_EQ(f.Value(), GetParam().expected);
}

// Both ends of the 32-bit range are readable, and anything beyond falls back to 7. Only the ASCII
// digits count: U+0135 has the low byte 0x35, the code of "5", and would read as 5 if units were
// cut to bytes.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValueRead,
    testing::Values(ReadCase{"plain", u"42", 42}, ReadCase{"aboveMaxNotClamped", u"5000", 5000},
                    ReadCase{"belowMinNotClamped", u"3", 3}, ReadCase{"plusSign", u"+12", 12},
                    ReadCase{"minusSign", u"-12", -12}, ReadCase{"empty", u"", 7},
                    ReadCase{"loneMinus", u"-", 7}, ReadCase{"lonePlus", u"+", 7},
                    ReadCase{"doubleSign", u"+-3", 7}, ReadCase{"decimalSeparator", u"1.5", 7},
                    ReadCase{"comma", u"1,5", 7}, ReadCase{"letters", u"12a", 7},
                    ReadCase{"innerSign", u"1-2", 7}, ReadCase{"outOf32Bits", u"99999999999", 7},
                    ReadCase{"largest", u"2147483647", 2147483647},
                    ReadCase{"smallest", u"-2147483648", std::numeric_limits<std::int32_t>::min()},
                    ReadCase{"leadingZeros", u"007", 7}, ReadCase{"blank", u" 5", 7},
                    ReadCase{"otherDigits", u"\u0663\uFF11", 7},
                    ReadCase{"unitWhoseLowByteIsADigit", u"\u0135", 7}),
    [](const auto& info) { return std::string(info.param.name); });

struct CheckCase {
    const char* name;
    std::int32_t min, max, v, expected;
};

class CheckValueTable : public testing::TestWithParam<CheckCase> {};

// The lower limit is compared first, which decides the inverted cases. With limits 9 and 5, 7 is
// below 9 and gives 9, while 9 is not below 9 but is above 5 and gives 5. Equal limits switch the
// check off.
TEST_P(CheckValueTable, ClampsExceptForEqualLimits) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(makeField(c.min, c.max, c.min).CheckValue(c.v), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, CheckValueTable,
    testing::Values(CheckCase{"inside", 1, 10, 5, 5}, CheckCase{"below", 1, 10, 0, 1},
                    CheckCase{"above", 1, 10, 11, 10}, CheckCase{"atMin", 1, 10, 1, 1},
                    CheckCase{"atMax", 1, 10, 10, 10},
                    CheckCase{"equalLimitsMeanNoLimit", 1, 1, 5000, 5000},
                    CheckCase{"equalLimitsBelow", 5, 5, -3, -3},
                    CheckCase{"invertedAboveMinGivesMax", 9, 5, 9, 5},
                    CheckCase{"invertedFarAboveGivesMax", 9, 5, 100, 5},
                    CheckCase{"invertedBetweenGivesMin", 9, 5, 7, 9},
                    CheckCase{"invertedBelowGivesMin", 9, 5, 2, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpinFieldWrite, FiresOnceSynchronouslyOnlyWhenTheTextChanges) {
    SpinField f = makeField(1, 10, 5);
    int changes = 0;
    std::u16string seenInside;
    // The handler stores the text it sees, which shows whether it is called before or after the
    // write. The counts are read straight after each call, so a delayed notification would fail.
    f.setOnChange([&] {
        ++changes;
        seenInside = f.text();
    });
    f.setValue(5);
    EXPECT_EQ(changes, 0) << "same text, no change";
    f.setValue(8);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seenInside, u"8") << "the handler runs after the text is written";
    f.setValue(50);
    EXPECT_EQ(f.text(), u"10");
    EXPECT_EQ(changes, 2);
    f.setValue(99);  // clamps to 10 again: same text
    EXPECT_EQ(changes, 2);
    f.setText(u"+10");  // reads as 10, but the text differs
    EXPECT_EQ(changes, 3);
    f.setValue(10);  // "+10" -> "10" is a change of the text
    EXPECT_EQ(changes, 4);
}

TEST(SpinFieldWrite, LimitStoresNeitherCheckNorChangeTheText) {
    SpinField f = makeField(1, 10, 8);
    int changes = 0;
    f.setOnChange([&] { ++changes; });
    // The new maximum lies below the current 8, and the next line puts the minimum above the
    // maximum. Both are accepted, and the text waits for a later write or for leave.
    f.setMaxValue(3);
    f.setMinValue(5);
    f.setIncrement(4);
    EXPECT_EQ(f.text(), u"8");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(f.MaxValue(), 3);
    EXPECT_EQ(f.MinValue(), 5);
    EXPECT_EQ(f.Increment(), 4);
}

// 999 + 1 needs four characters in a field limited to three. The limit holds for typing and
// pasting, not for values the program sets.
TEST(SpinFieldWrite, TextWrittenByCodeIsNotCutToMaxLength) {
    SpinField f = makeField(1, 1000, 999, 3);
    f.UpClick();
    EXPECT_EQ(f.text(), u"1000");
}

TEST(SpinFieldArrows, StepThroughTheSetterSoClamped) {
    // The step is 4, so 7 goes up to 11, and down to 3, which the limit raises to 4. Steps start
    // from the typed number and don't snap to multiples of 4.
    SpinField f = makeField(4, 1000, 7, 4, 4);  // two-sided, 4 per sheet, typed 7
    f.UpClick();
    EXPECT_EQ(f.text(), u"11");
    f.setText(u"7");
    f.DownClick();
    EXPECT_EQ(f.text(), u"4") << "3 clamped to the lower limit";
    f.setText(u"");  // empty reads as MinValue 4
    f.UpClick();
    EXPECT_EQ(f.text(), u"8");
    SpinField top = makeField(1, std::numeric_limits<std::int32_t>::max(), 1, 4, 1);
    top.setText(u"2147483647");
    // The sum is formed before it is clamped, so a step past the largest 32-bit number throws
    // instead of wrapping or staying at the maximum.
    EXPECT_THROW(top.UpClick(), IntegerOverflowError);
}

TEST(SpinFieldLeave, ClampsOnlyANumberOutsideTheLimits) {
    SpinField f = makeField(1, 10, 5);
    int changes = 0;
    f.setOnChange([&] { ++changes; });
    f.setText(u"50");
    f.leave();
    EXPECT_EQ(f.text(), u"10");
    // One change for typing 50 and one for the correction to 10. The two later texts add one each
    // and their leave calls none, which makes four at the end.
    EXPECT_EQ(changes, 2);
    f.setText(u"");
    f.leave();
    EXPECT_EQ(f.text(), u"") << "an emptied field stays empty and reads as MinValue";
    EXPECT_EQ(f.Value(), 1);
    f.setText(u"+7");
    f.leave();
    EXPECT_EQ(f.text(), u"+7") << "inside the limits the text is left alone";
    EXPECT_EQ(changes, 4);
}

// With ordinary limits MinValue passes CheckValue unchanged, so an empty field stays empty. Here
// the check changes the number, and that difference is what makes leave write.
TEST(SpinFieldLeave, EmptyFieldWithInvertedLimitsGetsTheMaximum) {
    // Empty reads as MinValue 9, which CheckValue maps to MaxValue 5.
    SpinField f = makeField(9, 5, 9);
    f.setText(u"");
    f.leave();
    EXPECT_EQ(f.text(), u"5");
}

TEST(SpinFieldTyping, FilterTakesDigitsSignsSeparatorAndControlKeysButEnter) {
    // The separator is an argument, so the comma passes here and the full stop does not; the last
    // check swaps that.
    const char16_t sep = u',';
    for (char16_t k : {u'0', u'5', u'9', u'+', u'-', u',', char16_t{8}, char16_t{3}, char16_t{22},
                       char16_t{24}, char16_t{27}}) {
        EXPECT_TRUE(SpinField::IsValidChar(k, sep)) << static_cast<int>(k);
    }
    for (char16_t k :
         {char16_t{13}, u'.', u'a', u' ', u'e', u'Ж', u'٣', char16_t{127}, char16_t{0xD835}}) {
        EXPECT_FALSE(SpinField::IsValidChar(k, sep)) << static_cast<int>(k);
    }
    EXPECT_TRUE(SpinField::IsValidChar(u'.', u'.'));
}

// A refused key returns false, leaves the text alone and does not call the handler, so seven keys
// give four entries in seen.
TEST(SpinFieldTyping, KeystrokesRespectMaxLengthAndBeepWhenRefused) {
    SpinField f = makeField(1, 999, 1, 3);
    std::vector<std::u16string> seen;
    f.setOnChange([&] { seen.push_back(f.text()); });
    EXPECT_TRUE(f.typeKey(8));  // Backspace
    EXPECT_TRUE(f.typeKey(u'2'));
    EXPECT_TRUE(f.typeKey(u'3'));
    EXPECT_TRUE(f.typeKey(u'4'));
    EXPECT_FALSE(f.typeKey(u'5')) << "a fourth character does not fit";
    EXPECT_FALSE(f.typeKey(13)) << "Enter only beeps";
    EXPECT_FALSE(f.typeKey(u'x'));
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"", u"2", u"23", u"234"}));
}

// Mathematical digits lie outside the 16-bit range: two units each, one character.
TEST(SpinFieldTyping, KeystrokesCountACharacterOfTwoUnitsOnce) {
    SpinField f = makeField(1, 999, 1, 3);
    // Four units but two characters: a limit counted in units would already be exceeded and would
    // refuse the next key.
    f.setText(u"\U0001D7CF\U0001D7D0");
    EXPECT_TRUE(f.typeKey(u'3')) << "a third character fits";
    EXPECT_EQ(f.text(), u"\U0001D7CF\U0001D7D03");
    EXPECT_TRUE(f.typeKey(8));
    EXPECT_TRUE(f.typeKey(8));
    EXPECT_EQ(f.text(), u"\U0001D7CF") << "Backspace deletes both units";
    f.setText(std::u16string{u'1', char16_t{0xDFCF}});  // half of one: a unit like any other
    EXPECT_TRUE(f.typeKey(8));
    EXPECT_EQ(f.text(), u"1");
}

TEST(SpinFieldTyping, PasteIsUnfilteredButCutAtALineBreakAndToMaxLength) {
    SpinField f = makeField(1, 999, 1, 3);
    f.setText(u"");
    f.paste(u"ab");
    EXPECT_EQ(f.text(), u"ab");
    // Two of three places are taken, so a single character of the pasted text fits and the rest is
    // dropped.
    f.paste(u"Жcd");
    EXPECT_EQ(f.text(), u"abЖ");
    f.setText(u"");
    f.paste(u"12\r\n3");
    EXPECT_EQ(f.text(), u"12") << "the text up to the line break, then the limit";
    const std::u16string half{char16_t{0xD835}};
    f.setText(half);
    f.paste(u"7");
    EXPECT_EQ(f.text(), half + u"7") << "half a character stays as it was";
    // The arguments are limit, current length and selected length: 3 - 3 + 2 = 2 places. A limit
    // of 0 means no limit, whatever the length.
    EXPECT_EQ(SpinField::roomForInput(3, 3, 2), 2) << "a selection is replaced";
    EXPECT_EQ(SpinField::roomForInput(0, 50, 0), std::numeric_limits<int>::max());
}

// An edit as the widget reports it: the text after it with the caret after the insertion.
struct EditCase {
    const char* name;
    std::u16string text;
    std::size_t caret;
    // Length before the edit, in characters. It tells how much was inserted, and an edit may keep
    // this length even when it is over the limit.
    std::size_t previousLength;
    int maxLength;
    std::u16string kept;
    std::size_t keptCaret;
    // True when the length limit cut something; a cut at a line break alone stays silent.
    bool beep;
};

class KeepEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(KeepEdit, KeepsOneLineAndTheLengthLimit) {
    const EditCase& c = GetParam();
    // keepEdit changes text and caret in place, so it gets copies of the constant case data.
    std::u16string text = c.text;
    std::size_t caret = c.caret;
    EXPECT_EQ(SpinField::keepEdit(text, caret, c.previousLength, c.maxLength), c.beep);
    EXPECT_EQ(text, c.kept);
    EXPECT_EQ(caret, c.keptCaret);
}

// What exceeds the limit is taken from the end of the insertion, just before the caret. In "1abc2"
// with the caret at 4 and a limit of 3, two characters are too many, so "b" and "c" go and the
// caret moves to 2. With 5 characters before the edit and a limit of 3, a sixth is cut but the old
// five stay.
INSTANTIATE_TEST_SUITE_P(
    SpinFieldTyping, KeepEdit,
    ::testing::Values(
        EditCase{"fits", u"123", 3, 2, 3, u"123", 3, false},
        EditCase{"oneTooMany", u"1234", 4, 3, 3, u"123", 3, true},
        EditCase{"pasteInTheMiddle", u"1abc2", 4, 2, 3, u"1a2", 2, true},
        EditCase{"lineBreakEndsTheInsertion", u"1ab\ncd2", 6, 2, 0, u"1ab2", 3, false},
        EditCase{"carriageReturnToo", u"\r99", 1, 2, 3, u"99", 0, false},
        EditCase{"replacedSelectionNoLonger", u"99999", 5, 5, 3, u"99999", 5, false},
        EditCase{"overLimitAlreadyLosesOnlyTheNew", u"123456", 6, 5, 3, u"12345", 5, true},
        EditCase{"noLimit", u"1234567", 7, 0, 0, u"1234567", 7, false},
        // The caret counts units, the lengths characters.
        EditCase{"charactersNotUnits", u"\U0001F600\U0001F600", 4, 1, 1, u"\U0001F600", 2, true},
        EditCase{"pairsBeforeTheCaret", u"1\U0001D7CF\U0001D7D02", 5, 2, 3, u"1\U0001D7CF2", 3,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace listoran
