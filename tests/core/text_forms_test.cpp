/*
 * Turns numbers, text and timestamps into strings and back, and compares each result with what is
 * written beside its input. Tables of inputs go through one function at a time, and the tests
 * share no state.
 */
#include "core/text.h"
#include "core/timestamp.h"
#include "support/testing.h"

namespace dizur {

TEST(Numbers, ReadAndWriteWithoutLocaleOrSpecialValues)
{
    // The plain form reaches down to 1e-6, while 1e-7 gets an exponent; a whole value such as 1e5
    // still ends in ".0".
    for (const auto& [value, text] : {std::pair{1e5, "100000.0"}, {1e-7, "1e-7"}, {1e-6, "0.000001"}, {1e21, "1e+21"}})
        EXPECT_EQ(realText(value), text);
    // 0.125 is exact in binary, so this is a true tie, and it goes up to 0.13 rather than to the
    // even 0.12.
    EXPECT_EQ(fixedText(0.125, 2), "0.13");
    EXPECT_EQ(trimmedText(100, 3), "100");
    EXPECT_EQ(parseDecimal(u" 4,7 "), 4.7);
    EXPECT_EQ(parseNumber(u"5."), 5);
    for (const QStringView bad : {u"", u"nan", u"inf", u"1e999", u"1 2"})
        EXPECT_FALSE(parseDecimal(bad));
    EXPECT_FALSE(parseInteger(u"5.0"));
    const std::pair<QStringView, std::optional<NumberFault>> faults[] = {
        {u" 0,80 ", std::nullopt},
        {u" ", NumberFault::Blank},
        {u"abc", NumberFault::NotANumber},
        {u"0,8 V", NumberFault::NotANumber},
        {u"1e309", NumberFault::OutOfRange},
        {u"-1e309", NumberFault::OutOfRange},
    };
    for (const auto& [text, fault] : faults)
        EXPECT_EQ(decimalFault(text), fault) << text.toString();
    // A negative zero equals zero and passes, while -1e-9 fails however small it is.
    for (const auto& [text, amount] : {std::pair<QStringView, bool>{u" ", true}, {u"0", true}, {u"-0", true},
             {u"2,5", true}, {u"-2,5", false}, {u"-1e-9", false}, {u"abc", false}})
        EXPECT_EQ(isAmountOrBlank(text), amount) << text.toString();
}

TEST(Text, KnowsAllBlanksAndTheRealEnd)
{
    EXPECT_EQ(trim(u"\uFEFF a\u00A0"), "a");
    // By default a regular expression's closing dollar also matches before a final line break;
    // pattern() must not let it.
    EXPECT_FALSE(u"a\n"_s.contains(pattern(u"^a$")));
    EXPECT_TRUE(u"a\u00A0$"_s.contains(pattern(uR"(^a\s[$]$)")));
    // The emoji takes two UTF-16 units, so a cut at 2 would split it; the whole character goes
    // instead.
    EXPECT_EQ(truncate(u"a😀"_s, 2), "a");
    EXPECT_FALSE(decodeUtf8("a\xc3"));
}

TEST(Text, PutsWhatWasPastedOnOneLine)
{
    // A carriage return with its line feed becomes one blank, and the last line break leaves a
    // blank that is not trimmed.
    EXPECT_EQ(singleLine(u"NE555\r\nTimer\tDIP-8\n"), "NE555 Timer DIP-8 ");
    EXPECT_EQ(singleLine(u"a\u2028b\u0001c"), "a b c");
    EXPECT_EQ(singleLine(u"4,7\u00A0kΩ"), u"4,7\u00A0kΩ"_s);
}

TEST(Text, EndsEachJoinedSentenceOnce)
{
    // A closing quote or bracket is looked through: "nej.\"" has its stop, "(500)" has none and
    // gets one. An empty first part adds no leading blank.
    const std::pair<QString, QString> cases[] = {{"Saldot räcker inte.", "Saldot räcker inte. Igen."},
        {"Bilduppladdningen misslyckades (500)", "Bilduppladdningen misslyckades (500). Igen."},
        {"Vänta…", "Vänta… Igen."}, {"Klart!", "Klart! Igen."}, {"Sa \"nej.\" ", "Sa \"nej.\" Igen."},
        {"(se loggen.)", "(se loggen.) Igen."}, {"Version 1.0", "Version 1.0. Igen."}, {"", "Igen."}};
    for (const auto& [first, joined] : cases)
        EXPECT_EQ(joinSentences(first, u"Igen."), joined) << first.toStdString();
    EXPECT_EQ(sentence(u"Klart "), "Klart.");
}

TEST(Timestamp, ReadsOnlyADayThatTheCalendarHas)
{
    EXPECT_EQ(parseDay(u" 2024-02-29 "), QDate(2024, 2, 29));
    for (const QStringView bad : {u"", u"2025-02-29", u"2025-13-01", u"2025-3-9", u"20250309", u"09/03/2025",
             u"2025-03-09T10:00", u"+2025-03-09", u"igår"})
        EXPECT_FALSE(parseDay(bad)) << bad.toString();
}

TEST(Timestamp, KeepsMicrosecondsAndZone)
{
    // Digits past the sixth are cut, since rounding 59.9999999 would move the minute. With +01:30,
    // 10:05 becomes 08:35 UTC; a day without a zone gets no Z.
    for (const auto& [text, iso] : {std::pair{"2025-03-09T10:05:59.9999999Z", "2025-03-09T10:05:59.999999Z"},
             {"2025-03-09 10:05:00+01:30", "2025-03-09T08:35:00.000Z"}, {"2025-03-09", "2025-03-09T00:00:00.000"}})
        EXPECT_EQ(Timestamp::parse(text)->iso(), iso);
    EXPECT_EQ(Timestamp::parse("2025-03-09T10:05:59.9999")->localMinuteText(), "2025-03-09 10:05");
    EXPECT_FALSE(Timestamp::parse("2025-03-09T10:05Z\n"));
}

} // namespace dizur
