#include "support/allocation_peak.h"
#include "support/testing.h"

namespace dizur {

TEST(Json, RoundTripKeepsOrderNumberKindsAndEscapes)
{
    const QByteArray text = R"({"z":5,"a":5.0,"n":null,"l":[1e-7,100000.0,true,{}],"t":"å\"\\\n\u001f😀/"})";
    EXPECT_EQ(Json::parse(text).toUtf8(), text);
    EXPECT_EQ(R"({"a":[1,[]],"b":{}})"_json.toUtf8(2), "{\n  \"a\": [\n    1,\n    []\n  ],\n  \"b\": {}\n}");
    EXPECT_EQ(R"({"a":1,"b":{"a":0},"a":2})"_json.toUtf8(), R"({"a":2,"b":{"a":0}})");
    EXPECT_EQ(R"(["\ufeffx"])"_json.at(0).asString(), u"\uFEFFx"_s);
}

TEST(Json, RefusesBadInput)
{
    for (const QByteArray& text :
        {QByteArray(), "{"_ba, "[1,]"_ba, "1 2"_ba, "1\0x"_ba, "\"\xff\""_ba, QByteArray(100'000, '[')})
        EXPECT_EQ(errorOf([&] { Json::parse(text); }).kind(), Error::Kind::Format) << text.left(10).constData();
    EXPECT_EQ(errorOf([] { Json(5.0).asInt(); }).kind(), Error::Kind::Type);
}

TEST(Json, ReadsTheEdgesOfTheGrammar)
{
    const std::pair<const char*, const char*> accepted[] = {
        {"\xEF\xBB\xBF [ -0.5 , 1E+2 , 0 ]\r\n", "[-0.5,100.0,0]"},
        {"[9223372036854775807,9223372036854775808,1e-999,1e-99999999999]",
            "[9223372036854775807,9223372036854776000.0,0.0,0.0]"},
        {R"(["\u00E5\/\ud83d\ude00","\ud83d","\\"])", R"(["å/😀","\ud83d","\\"])"},
        {R"({"a":1,"\u0061":2,"":{}})", R"({"a":2,"":{}})"},
        {"[\"\xEF\xBB\xBFx\"]", "[\"\xEF\xBB\xBFx\"]"},
    };
    for (const auto& [text, written] : accepted)
        EXPECT_EQ(Json::parse(text).toUtf8(), written);
    for (const char* text : {"01", "-", "1.", ".5", "+1", "1e", "1e999", "1e99999999999", "nul", "\"a", "\"a\\",
             "\"\t\"", "\"\\x\"", "\"\\u12\"", "\"\\u+123\"", "\"\\\xC3\xA5\"", "\"\xC3\"", "\"\xED\xA0\x80\"",
             "{\"a\"}", "{\"a\":1,}", "{a:1}", "[1 2]"})
        EXPECT_FALSE(Json::tryParse(text)) << text;
    // Beyond the range of a double, the long digits decide, and not only the exponent's sign.
    const QByteArray zeros(400, '0');
    EXPECT_FALSE(Json::tryParse("1" + zeros + "e-1"));
    EXPECT_EQ(Json::parse("0." + zeros + "1e2").toUtf8(), "0.0");
}

TEST(Json, ReadsALongListAsOneReaderWould)
{
    // Commas, brackets and escaped quotes inside texts must not be taken for the list's own.
    const QByteArray row = R"({"id":7,"name":"a, [b] {c} \"d,\" e\\","tags":[[1,{"k":"]"}],[]],"n":null,"x":1.5})";
    QByteArrayList rows(14'000, row);
    const QByteArray text = "\xEF\xBB\xBF [" + rows.join(", ") + "]\n";
    ASSERT_GT(text.size(), 1 << 20);
    EXPECT_EQ(Json::parse(text).toUtf8(), "[" + rows.join(',') + "]");

    const qsizetype middle = text.indexOf(row, text.size() / 2);
    const std::pair<QByteArray, qsizetype> broken[] = {
        {text.chopped(2) + ",]", text.size()},
        {QByteArray(text).insert(middle, ','), middle + 1},
        {text.chopped(2), text.size() - 1},
    };
    for (const auto& [bad, at] : broken)
        EXPECT_EQ(errorOf([&] { Json::parse(bad); }).message(), u"Ogiltig JSON vid tecken "_s + intText(at) + u'.')
            << at;
}

// What the reader builds is counted as it grows, by one reader or by several that read a long list's pieces at once,
// so that a short text of many small values is refused before they take the memory.
TEST(Json, StopsOnceWhatItBuildsPassesItsBudget)
{
    const auto zeros = [](qsizetype count) { return "[" + QByteArrayList(count, "0").join(',') + "]"; };
    const qint64 mebibyte = 1 << 20;
    const struct {
        QByteArray text;
        qint64 budget;
        bool isRead;
    } cases[] = {
        // A value is a slot of 32 bytes in its list, whose room doubles: while it moves, the old room is held too.
        {zeros(16'000), mebibyte, true},
        {zeros(40'000), mebibyte, false},
        // Long enough to be read in pieces at once, which share the budget.
        {zeros(1'200'000), 16 * mebibyte, false},
        {zeros(1'200'000), 128 * mebibyte, true},
        {"[" + QByteArrayList(1000, R"({"namn": "Motstånd", "antal": 3})").join(',') + "]", mebibyte, true},
        {"[" + QByteArrayList(20'000, R"({"namn": "Motstånd", "antal": 3})").join(',') + "]", mebibyte, false},
        {"[\"" + QByteArray(600'000, 'x') + "\"]", mebibyte, false},
        {QByteArray(200, '[') + QByteArray(200, ']'), 8 * 1024, false},
    };
    for (const auto& [text, budget, isRead] : cases) {
        const std::string trace = text.left(40).toStdString() + " of " + std::to_string(text.size());
        if (isRead) {
            EXPECT_EQ(Json::parse(text, budget), Json::parse(text)) << trace;
            continue;
        }
        const Error refused = errorOf([&] { Json::parse(text, budget); });
        EXPECT_EQ(refused.message(),
            u"JSON-texten skulle ta mer än "_s + intText(budget >> 20) + u" MiB i minnet och lästes inte."_s)
            << trace;
        EXPECT_EQ(refused.kind(), Error::Kind::Format) << trace;
    }
}

TEST(Json, ComparesByValue)
{
    EXPECT_EQ(R"({"a":5,"b":[null]})"_json, R"({"b":[null],"a":5.0})"_json);
    EXPECT_NE(R"({"a":null})"_json, R"({"b":null})"_json);
    EXPECT_NE(Json(9007199254740993), Json(9007199254740992));
    EXPECT_EQ(R"(["a",1,{"k":null}])"_json.text(), u"[a, 1, {k: null}]"_s);
}

TEST(Json, CopiesAreIndependentInSmallAndLargeObjects)
{
    for (const int size : {3, 200}) {
        Json original;
        for (int i = 0; i < size; ++i)
            original.set(intText(i), i);
        Json copy = original;
        copy.remove("0");
        copy.set("2", "changed");
        EXPECT_EQ(original["2"], Json(2));
        EXPECT_EQ(copy.members()[1].value, Json("changed"));
        EXPECT_FALSE(copy.has("0"));
        copy = copy["1"];
        EXPECT_EQ(copy, Json(1));
    }
}

} // namespace dizur

namespace dizur {

// A Latin-1 text becomes UTF-8 before it is read, and that copy is counted against the budget before it is made.
TEST(Json, ALatin1TextIsReadAsItsCharactersAndItsCopyIsCounted)
{
    const QByteArray small = "{\"namn\": \"Sp\xe4nningsregulator 5 \xb5"
                             "F\", \"antal\": 3}";
    EXPECT_EQ(Json::parseLatin1(small), Json::parseText(QString::fromLatin1(small)));
    EXPECT_EQ(Json::parseLatin1("[1, 2]"), Json::parse("[1, 2]"));

    const qint64 mebibyte = 1 << 20;
    const QByteArray wide = "[\"" + QByteArray(4 * mebibyte, '\xff') + "\"]";
    const QString refused = u"JSON-texten skulle ta mer än 6 MiB i minnet och lästes inte."_s;
    EXPECT_EQ(errorOf([&] { Json::parseLatin1(wide, 6 * mebibyte); }).message(), refused);
#ifdef DIZUR_COUNTS_ALLOCATIONS
    EXPECT_LT(AllocationPeak::of([&] { errorOf([&] { Json::parseLatin1(wide, 6 * mebibyte); }); }), mebibyte);
#endif
}

} // namespace dizur
