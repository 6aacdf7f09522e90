// The checks every reader applies to outside text: widths in characters, a header's repeated
// names, the raw bytes of a command line, and range messages that name the bound crossed.

#include "lib/command_line.h"
#include "lib/ranges.h"
#include "lib/text_checks.h"

#include "qt_print.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ses;

namespace {

TEST(TextChecks, WidthCountsCharactersNotUtf16Units) {
    const std::pair<QString, qsizetype> cases[] = {
        {QString(), 0},
        {QStringLiteral("Насос"), 5},
        // An emoji and a CJK ideograph of plane 2: two UTF-16 units each, one character.
        {QString::fromUtf8("\xF0\x9F\x98\x80"), 1},
        {QString::fromUtf8("a\xF0\x9F\x98\x80"
                           "b\xF0\xA0\x80\x8B"),
         4},
        // A letter with a combining mark is two characters, as the database engine counts it.
        {QString::fromUtf8("\xD0\xB8\xCC\x86"), 2},
        // A lone surrogate unit, at the end or before a letter, is one character.
        {QString(QChar(0xD83D)), 1},
        {QString(QChar(0xD83D)) + QLatin1Char('x'), 2},
    };
    for (const auto& [text, width] : cases)
        EXPECT_EQ(textWidth(text), width) << text.toStdString();
}

TEST(TextChecks, RepeatedNameIsFoundWithItsFirstOccurrence) {
    struct Case {
        QStringList names;
        Qt::CaseSensitivity cs;
        qsizetype again, first;
    };
    const Case cases[] = {
        {{"Kod", "Name", "P"}, Qt::CaseSensitive, -1, -1},
        {{"Kod", "Name", "P", "Name", "Kod"}, Qt::CaseSensitive, 3, 1},
        {{"name", "Name"}, Qt::CaseSensitive, -1, -1},
        {{"name", "power", "NAME"}, Qt::CaseInsensitive, 2, 0},
        // Empty names (trailing separators of a spreadsheet) name no column.
        {{"name", "", "power", ""}, Qt::CaseSensitive, -1, -1},
    };
    for (const Case& c : cases) {
        qsizetype first = -1;
        EXPECT_EQ(repeatedName(c.names, &first, c.cs), c.again) << c.names.join(',').toStdString();
        EXPECT_EQ(first, c.first) << c.names.join(',').toStdString();
    }
}

TEST(CommandLine, ArgumentsMustReadBackToTheirOwnBytes) {
    const char* good[] = {"tool", "import", "/tmp/Данные", "😀.csv", "", "--variant"};
    EXPECT_EQ(argumentRefusal(int(std::size(good)), good), QString());

    // A Latin-1 name, a lone continuation byte, an overlong slash and an encoded surrogate: each
    // would be decoded into U+FFFD and name another file.
    const std::pair<const char*, const char*> bad[] = {
        {"/tmp/caf\xE9.csv", "/tmp/caf\\xe9.csv"},
        {"\x80", "\\x80"},
        {"/tmp\xC0\xAF"
         "x",
         "/tmp\\xc0\\xafx"},
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
    };
    for (const auto& [arg, shown] : bad) {
        const char* argv[] = {"tool", "check", arg};
        const QString refusal = argumentRefusal(3, argv);
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("Параметр 2 (\"") + QString::fromUtf8(shown) +
                                       QStringLiteral("\")")))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains("UTF-8")) << refusal.toStdString();
    }
    // Valid text around a bad byte is shown as it is.
    EXPECT_EQ(shownArgument("Дача\xFF.csv"), QString::fromUtf8("Дача\\xff.csv"));
}

TEST(Ranges, OneSidedRangesNameTheirOwnBound) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(rangeRefusal(-5, kNonNegativeRange),
              "значение -5 меньше 0: отрицательная величина недопустима.");
    EXPECT_EQ(rangeRefusal(0.5, PhysicalRange{1, inf, "ч"}), "значение 0,5 меньше 1 ч.");
    EXPECT_EQ(rangeRefusal(30, PhysicalRange{-inf, 24, "ч"}), "значение 30 больше 24 ч.");
    EXPECT_EQ(rangeRefusal(95, kLatitudeRange),
              "значение 95 вне допустимого диапазона от -90 до 90 град.");
    EXPECT_EQ(rangeRefusal(5, kLatitudeRange), QString());
}

} // namespace
