// The number texts: plain decimal, grouped numbers with 0 to 2 decimals, the
// "%3.2f" share, Round, the walker's count and progress texts, and the summary
// lines a finished or aborted run shows.

#include <QTest>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ShownSummary.h"
#include "platform/LocaleSeparators.h"
#include "run/SummaryText.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"
#include "scan/RowText.h"

namespace {

// Which of the locales these tests know the process runs under, told by its
// separators: "C" (and any locale with "," and "."), "de_DE", "fr_FR", or
// "fr_FR.ISO-8859-1", whose 8-bit character set has the no-break space U+00A0
// for a thousands separator where the UTF-8 one has U+202F.
// CTest names the one it meant in PELNARO_TEST_LOCALE, so that a locale that
// failed to load cannot pass for C.
QString localeInEffect() {
    const platform::NumberSeparators user = platform::userNumberSeparators();
    // Both separators have to match, so a locale that shares just one of them with a known pair
    // ends as "other". The two French results differ in the thousands separator alone, U+202F
    // against U+00A0.
    const QString found = user.thousands == U',' && user.decimal == U'.'        ? QStringLiteral("C")
                          : user.thousands == U'.' && user.decimal == U','      ? QStringLiteral("de_DE")
                          : user.thousands == U'\u202F' && user.decimal == U',' ? QStringLiteral("fr_FR")
                          : user.thousands == U'\u00A0' && user.decimal == U',' ? QStringLiteral("fr_FR.ISO-8859-1")
                                                                                : QStringLiteral("other");
    return found;
}

// The append function gets a string that already holds seven characters, so a version that
// overwrote its target instead of appending would show up as a wrong text. Cutting at 7 leaves
// just the appended part. The prefix and the 7 must change together.
std::string formatNumberUtf8(double value, int decimals) {
    std::string text = "before ";
    appendFormattedNumber(text, value, decimals);
    return text.substr(7);
}

// Uses the same seven-character prefix as formatNumberUtf8, to check that the fixed form appends
// as well.
std::string formatFixedUtf8(double value) {
    std::string text = "before ";
    appendFormattedFixed(text, value);
    return text.substr(7);
}

// Wraps the variant whose decimal sign is a point whatever separators are set; otherSeparators
// relies on that difference from formatFixedUtf8.
std::string fixedWithPoint(double value) {
    std::string text = "before ";
    appendFixedWithPoint(text, value);
    return text.substr(7);
}

}  // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". The separators are shared state that outlives a single call, and several tests
// change them. Qt Test calls init before every row, so no test has to restore them for the next
// one.
class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    // Every case starts from the separators of a locale that gives none.
    void init() { setNumberSeparators({U',', U'.'}); }
    // Runs once after the last test, since init only covers the start of a test.
    void cleanupTestCase() { setNumberSeparators({U',', U'.'}); }

    void plainDecimalHasDigitsOnly_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("no grouping") << qint64(1234567) << "1234567";
        QTest::newRow("negative") << qint64(-42) << "-42";
        // 3 * 1024^3 is above 2^31 - 1, so passing the value through a signed 32-bit integer would
        // turn it negative.
        QTest::newRow("beyond 32 bits") << qint64(3221225472) << "3221225472";
        // The magnitude 2^63 has no positive counterpart in qint64, so code that negates the value
        // before writing its digits would overflow on this row.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-9223372036854775808";
    }
    // Each value is formatted twice, first with the separators set by init and then with dot and
    // comma, and both results must equal the same text.
    void plainDecimalHasDigitsOnly() {
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        QCOMPARE(plainDecimal(value), expected);
        // The locale's separators never reach a plain decimal.
        setNumberSeparators({U'.', U','});
        QCOMPARE(plainDecimal(value), expected);
    }

    // The value column is a double and the decimals column selects 0, 1 or 2 places. The expected
    // texts use the comma and point that init sets.
    void formatNumberGroupsAndRounds_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");

        QTest::newRow("zero N0") << 0.0 << 0 << "0";
        QTest::newRow("zero N1") << 0.0 << 1 << "0.0";
        QTest::newRow("zero N2") << 0.0 << 2 << "0.00";

        // Grouping by three, counted from the units.
        QTest::newRow("999") << 999.0 << 0 << "999";
        QTest::newRow("1000") << 1000.0 << 0 << "1,000";
        QTest::newRow("12345") << 12345.0 << 0 << "12,345";
        QTest::newRow("123456") << 123456.0 << 0 << "123,456";
        QTest::newRow("999999") << 999999.0 << 0 << "999,999";
        QTest::newRow("1000000") << 1000000.0 << 0 << "1,000,000";
        QTest::newRow("decimals do not group") << 1234.5678 << 2 << "1,234.57";
        QTest::newRow("2^53") << 9007199254740992.0 << 0 << "9,007,199,254,740,992";

        // 1,234,567,890 bytes seen as bytes, kilobytes, megabytes and gigabytes.
        QTest::newRow("bytes N0") << 1234567890.0 << 0 << "1,234,567,890";
        // 1234567890 / 1024 is about 1205632.71, which rounds up to 1,205,633. Two further
        // divisions by 1024 give about 1177.376 and 1.1498, hence 1,177.38 and 1.1 in the next two
        // rows.
        QTest::newRow("KB N0") << 1234567890.0 / 1024 << 0 << "1,205,633";
        QTest::newRow("MB N2") << 1234567890.0 / 1024 / 1024 << 2 << "1,177.38";
        QTest::newRow("GB N1") << 1234567890.0 / 1024 / 1024 / 1024 << 1 << "1.1";

        // Exact ties go away from zero; anything short of a tie goes down.
        QTest::newRow("0.5 N0") << 0.5 << 0 << "1";
        QTest::newRow("1.5 N0") << 1.5 << 0 << "2";
        // This row separates the two rounding rules: formatNumber takes 2.5 to 3, while Round
        // takes it to 2 in roundGoesHalfToEven.
        QTest::newRow("2.5 N0") << 2.5 << 0 << "3";
        QTest::newRow("2.4999 N0") << 2.4999 << 0 << "2";
        QTest::newRow("2.5001 N0") << 2.5001 << 0 << "3";
        // Adding 0.5 to this value gives exactly 1.0 in double arithmetic, so rounding by
        // floor(value + 0.5) would wrongly return 1.
        QTest::newRow("largest double below 0.5") << 0.49999999999999994 << 0 << "0";
        // 0.25, 0.125 and 0.375 are sums of powers of two and so are held exactly in binary. That
        // makes them true ties at one or two decimals, unlike most decimal fractions ending in 5.
        QTest::newRow("0.25 N1") << 0.25 << 1 << "0.3";
        QTest::newRow("0.2499 N1") << 0.2499 << 1 << "0.2";
        QTest::newRow("0.125 N2") << 0.125 << 2 << "0.13";
        QTest::newRow("0.1249 N2") << 0.1249 << 2 << "0.12";
        QTest::newRow("0.1251 N2") << 0.1251 << 2 << "0.13";
        QTest::newRow("0.375 N2") << 0.375 << 2 << "0.38";
        QTest::newRow("0.004 N2") << 0.004 << 2 << "0.00";

        // A rounding that carries into a new digit and a new group.
        QTest::newRow("999.5 N0") << 999.5 << 0 << "1,000";
        QTest::newRow("99.96 N1") << 99.96 << 1 << "100.0";
        // The carry runs from the decimals through six nines, adding a seventh digit and a second
        // separator.
        QTest::newRow("999999.996 N2") << 999999.996 << 2 << "1,000,000.00";

        QTest::newRow("negative N0") << -1234567.0 << 0 << "-1,234,567";
        // Away from zero means downward for a negative value, so -2.5 becomes -3. Rounding halves
        // toward positive infinity would give -2.
        QTest::newRow("negative tie N0") << -2.5 << 0 << "-3";
        QTest::newRow("negative tie N2") << -0.125 << 2 << "-0.13";
    }
    // Checks the QString form and the appending UTF-8 form against one expected text, so the two
    // cannot drift apart.
    void formatNumberGroupsAndRounds() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(formatNumber(value, decimals), expected);
        QCOMPARE(formatNumberUtf8(value, decimals), expected.toStdString());
    }

    void formatFixedHasTwoDecimalsNoGrouping_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("whole") << 5.0 << "5.00";
        QTest::newRow("two decimals") << 37.52 << "37.52";
        QTest::newRow("hundred") << 100.0 << "100.00";
        QTest::newRow("no grouping") << 1234.5 << "1234.50";
        // 0.125 is an exact tie and goes up to 0.13; a half-to-even rule would give 0.12.
        QTest::newRow("tie up") << 0.125 << "0.13";
        QTest::newRow("below the tie") << 0.1249 << "0.12";
        // 600 bytes are 0.5859375 KB, and 1 / 0.5859375 * 100 is 170.666..., so the text must also
        // cope with a share above 100.
        QTest::newRow("600 bytes of 1 KB") << 1.0 / (600.0 / 1024) * 100 << "170.67";
        QTest::newRow("carry") << 9.999 << "10.00";
        // Decimal halves that the binary value lies just below or above.
        QTest::newRow("2.675 is below the half") << 2.675 << "2.67";
        QTest::newRow("1.005 is below the half") << 1.005 << "1.00";
        // The double nearest to 0.005 is slightly larger than 0.005, so this one goes up where
        // 1.005 goes down.
        QTest::newRow("0.005 is above the half") << 0.005 << "0.01";
        QTest::newRow("below 2^-10") << 0.0004 << "0.00";
    }
    // With the separators from init the locale's decimal sign is a point too, so all three forms
    // must give the same text here. otherSeparators covers the case where they differ.
    void formatFixedHasTwoDecimalsNoGrouping() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(formatFixed(value), expected);
        QCOMPARE(formatFixedUtf8(value), expected.toStdString());
        QCOMPARE(fixedWithPoint(value), expected.toStdString());
    }

    // Ties go to the even neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2, 3.5 to 4. The rows just beside
    // a tie make sure that only exact halves get this treatment.
    void roundGoesHalfToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("0.5") << 0.5 << qint64(0);
        QTest::newRow("1.5") << 1.5 << qint64(2);
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("3.5") << 3.5 << qint64(4);
        QTest::newRow("0.4999") << 0.4999 << qint64(0);
        QTest::newRow("0.5001") << 0.5001 << qint64(1);
        QTest::newRow("2.4999") << 2.4999 << qint64(2);
        QTest::newRow("2.5001") << 2.5001 << qint64(3);
        QTest::newRow("-0.5") << -0.5 << qint64(0);
        QTest::newRow("-1.5") << -1.5 << qint64(-2);
        QTest::newRow("-2.5") << -2.5 << qint64(-2);
        QTest::newRow("-2.5001") << -2.5001 << qint64(-3);
        QTest::newRow("1234.5") << 1234.5 << qint64(1234);
        QTest::newRow("1,234,567,890 bytes in KB") << 1234567890.0 / 1024 << qint64(1205633);
        // The result, 3 * 1024^3, does not fit a signed 32-bit integer, so Round must work in 64
        // bits throughout.
        QTest::newRow("3 TiB in KB") << 3298534883328.0 / 1024 << qint64(3221225472);
        // Doubles near 1e15 are 0.125 apart, so the added halves are held exactly and both rows
        // are real ties. The even neighbour lies below in this row and above in the next.
        QTest::newRow("large tie") << 1e15 + 0.5 << qint64(1000000000000000);
        QTest::newRow("large odd tie") << 1e15 + 1.5 << qint64(1000000000000002);
        // Beyond the 64-bit range the result is clamped, never undefined.
        QTest::newRow("2^63") << 9223372036854775808.0 << std::numeric_limits<qint64>::max();
        QTest::newRow("1e300") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << std::numeric_limits<qint64>::max();
        // -2^63 is itself the smallest qint64, so this result is exact; the row after it is the
        // one that needs the lower clamp.
        QTest::newRow("-2^63") << -9223372036854775808.0 << std::numeric_limits<qint64>::min();
        QTest::newRow("-1e300") << -1e300 << std::numeric_limits<qint64>::min();
        // Comparisons such as less-than are false for a NaN, so range checks of that kind do not
        // catch it and it needs its own answer, 0.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
    }
    void roundGoesHalfToEven() {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        // qint64 is long long, while std::int64_t is plain long on some platforms. The cast gives
        // both sides of the comparison the same type.
        QCOMPARE(Round(value), std::int64_t(expected));
    }

    // The locale's separators, single characters of any width; the grouping
    // stays by three whatever the locale would group by.
    void otherSeparators_data() {
        // The separators travel as plain code points and become char32_t again in the test. The
        // last column holds the fixed text of the same value, which takes the decimal separator
        // but no thousands separator.
        QTest::addColumn<uint>("thousands");
        QTest::addColumn<uint>("decimal");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("fixed");
        QTest::newRow("dot and comma N2") << uint('.') << uint(',') << 1234567.891 << 2 << "1.234.567,89"
                                          << "1234567,89";
        QTest::newRow("dot and comma N0") << uint('.') << uint(',') << 1234567890.0 << 0 << "1.234.567.890"
                                          << "1234567890,00";
        // The number column has one decimal and the fixed column always two, so 1234.56 appears as
        // 234,6 at the end of one and as 1234,56 in the other. U+202F takes three bytes in UTF-8,
        // which exercises separators longer than one byte.
        QTest::newRow("narrow no-break space N1")
            << 0x202Fu << uint(',') << 1234.56 << 1 << QStringLiteral("1\u202F234,6") << "1234,56";
        QTest::newRow("narrow no-break space N0")
            << 0x202Fu << uint(',') << 9876543.0 << 0 << QStringLiteral("9\u202F876\u202F543") << "9876543,00";
        QTest::newRow("apostrophe") << uint('\'') << uint('.') << 1234567.0 << 0 << "1'234'567"
                                    << "1234567.00";
        // Here the decimal separator is the one outside ASCII, so the UTF-8 text is a byte longer
        // than its count of characters.
        QTest::newRow("arabic decimal separator")
            << uint(',') << 0x066Bu << 37.52 << 2 << QStringLiteral("37\u066B52") << QStringLiteral("37\u066B52");
    }
    void otherSeparators() {
        QFETCH(uint, thousands);
        QFETCH(uint, decimal);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, number);
        QFETCH(QString, fixed);
        // Must come before the formatting calls, because they take no separators as arguments and
        // use the ones set last.
        setNumberSeparators({char32_t(thousands), char32_t(decimal)});
        QCOMPARE(formatNumber(value, decimals), number);
        QCOMPARE(formatFixed(value), fixed);
        // Made straight into UTF-8, the same bytes; with a point, whatever the locale.
        QCOMPARE(formatNumberUtf8(value, decimals), number.toStdString());
        QCOMPARE(formatFixedUtf8(value), fixed.toStdString());
        QString pointed = fixed;
        // With two decimals the separator is the third character from the end: in "1234567,89" it
        // is at index 10 - 3 = 7. This holds as long as the decimal separator is a single UTF-16
        // unit, as it is in every row.
        pointed[pointed.size() - 3] = QLatin1Char('.');
        QCOMPARE(fixedWithPoint(value), pointed.toStdString());
    }

    // The texts as a user sees them: separators from the user's locale, made
    // once the application object has set the C library's number locale from
    // it too. Hand-written for each locale the tests run under.
    void textsInTheUserLocale_data() {
        // The kind tells the test which function makes the text: "N" and a digit for formatNumber
        // with that many decimals, "fixed", "information" or "disk". The three text columns are
        // for the C, German and French separators.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("fr");
        // The French texts are written with U+202F only; the test swaps it for U+00A0 when the
        // 8-bit French locale is in effect.
        const QString nb = QStringLiteral("\u202F");
        QTest::newRow("N2 tie") << "N2" << 0.125 << "0.13"
                                << "0,13"
                                << "0,13";
        QTest::newRow("N2 below one") << "N2" << 0.390625 << "0.39"
                                      << "0,39"
                                      << "0,39";
        QTest::newRow("N0 bytes") << "N0" << 1234567890.0 << "1,234,567,890"
                                  << "1.234.567.890"
                                  << "1" + nb + "234" + nb + "567" + nb + "890";
        QTest::newRow("N2 megabytes") << "N2" << 1234567890.0 / 1024 / 1024 << "1,177.38"
                                      << "1.177,38"
                                      << "1" + nb + "177,38";
        QTest::newRow("N1 gigabytes") << "N1" << 1234567890.0 / 1024 / 1024 / 1024 << "1.1"
                                      << "1,1"
                                      << "1,1";
        // Between 2^53 and 2^54 doubles are 2 apart, so the literal ending in 567 is stored as the
        // even neighbour ending in 568. The expected digits are those of the stored value.
        QTest::newRow("N2 past 2^53") << "N2" << 12345678901234567.0 << "12,345,678,901,234,568.00"
                                      << "12.345.678.901.234.568,00"
                                      << "12" + nb + "345" + nb + "678" + nb + "901" + nb + "234" + nb + "568,00";
        QTest::newRow("share") << "fixed" << 37.52 << "37.52"
                               << "37,52"
                               << "37,52";
        QTest::newRow("share of a quarter") << "fixed" << 12.25 << "12.25"
                                            << "12,25"
                                            << "12,25";
        QTest::newRow("share tie") << "fixed" << 0.125 << "0.13"
                                   << "0,13"
                                   << "0,13";
        // 409600 bytes are 400 KB and 0.390625 MB, shown as 0.39, and the gigabytes round to 0.0.
        // The 3 folders and 2 files are constants in the test body, not columns, so a change here
        // must be made there too.
        QTest::newRow("information line")
            << "information" << 409600.0
            << QStringLiteral("\u30003 フォルダ   2 ファイル   409,600 バイト ( 400 KB / 0.39 MB / 0.0 GB ) ")
            << QStringLiteral("\u30003 フォルダ   2 ファイル   409.600 バイト ( 400 KB / 0,39 MB / 0,0 GB ) ")
            << QStringLiteral("\u30003 フォルダ   2 ファイル   409") + nb +
                   QStringLiteral("600 バイト ( 400 KB / 0,39 MB / 0,0 GB ) ");
        QTest::newRow("disk-size line")
            << "disk" << 1234567890.0
            << QStringLiteral(
                   "\u3000ディスク上のサイズ\u30001,234,567,890 バイト ( 1,205,633 KB / 1,177.38 MB / 1.1 GB ) ")
            << QStringLiteral(
                   "\u3000ディスク上のサイズ\u30001.234.567.890 バイト ( 1.205.633 KB / 1.177,38 MB / 1,1 GB ) ")
            << QStringLiteral("\u3000ディスク上のサイズ\u30001") + nb + "234" + nb + "567" + nb +
                   QStringLiteral("890 バイト ( 1") + nb + "205" + nb + QStringLiteral("633 KB / 1") + nb +
                   QStringLiteral("177,38 MB / 1,1 GB ) ");
    }
    void textsInTheUserLocale() {
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(QString, c);
        QFETCH(QString, de);
        QFETCH(QString, fr);
        const QString locale = localeInEffect();
        // With the variable set, unexpected separators fail the test; without it, unknown ones
        // merely skip it. A run by hand under some other locale is therefore not reported as an
        // error.
        if (qEnvironmentVariableIsSet("PELNARO_TEST_LOCALE"))
            QCOMPARE(locale, qEnvironmentVariable("PELNARO_TEST_LOCALE"));
        else if (locale == QStringLiteral("other"))
            QSKIP("no texts written for the separators of this locale");
        QString expected = locale == QStringLiteral("de_DE") ? de : locale.startsWith(QStringLiteral("fr_FR")) ? fr : c;
        // Both French locales share one expected column, and only the thousands separator differs
        // between them.
        if (locale == QStringLiteral("fr_FR.ISO-8859-1"))
            expected.replace(QChar(0x202F), QChar(0x00A0));
        // Replaces the comma and point that init has just set. Without this call the German and
        // French texts could not come out.
        setNumberSeparators(platform::userNumberSeparators());
        QString text;
        // Any kind not named in this chain is taken as "N" plus a digit, and its last character
        // gives the number of decimals, so "N2" means 2. A new kind needs its own branch.
        if (kind == QStringLiteral("fixed"))
            text = formatFixed(value);
        else if (kind == QStringLiteral("information"))
            text = ::informationLine(3, 2, value);
        else if (kind == QStringLiteral("disk"))
            text = ::diskSizeLine(value);
        else
            text = formatNumber(value, kind.back().digitValue());
        QCOMPARE(text, expected);
    }

    // The separators are decoded in the character set of the locale that
    // numbers come from, whichever variable names it, also where the
    // characters' locale (LC_CTYPE) has another set. Run where the test
    // locales are made (LOCPATH, the comma-decimal entries).
    void separatorsInTheNumbersCharacterSet_data() {
        QTest::addColumn<QStringList>("environment");  // NAME=value; NAME alone: unset
        QTest::addColumn<uint>("thousands");
        QTest::addColumn<uint>("decimal");
        // These bare names come first in each row's list, so the four variables are cleared before
        // the row's own settings apply. Otherwise a variable from the surrounding shell, LC_ALL
        // above all, could override what the row means to test.
        const QStringList unset{"LC_ALL", "LC_NUMERIC", "LC_CTYPE", "LANG"};
        const auto row = [&](const char* name, const QStringList& set, char32_t thousands, char32_t decimal) {
            QTest::newRow(name) << unset + set << uint(thousands) << uint(decimal);
        };
        row("8-bit French", {"LC_ALL=fr_FR.ISO-8859-1"}, U'\u00A0', U',');
        row("8-bit French from LANG", {"LANG=fr_FR.ISO-8859-1"}, U'\u00A0', U',');
        // The French thousands separator is the single byte 0xA0 here, which is not valid UTF-8 by
        // itself. Decoding it by the character set of LC_CTYPE would fail.
        row("8-bit numbers, UTF-8 characters", {"LANG=C.UTF-8", "LC_CTYPE=C.UTF-8", "LC_NUMERIC=fr_FR.ISO-8859-1"},
            U'\u00A0', U',');
        // The reverse mix: U+202F is three bytes in UTF-8, and reading them as ISO-8859-1 would
        // give three characters instead of one.
        row("UTF-8 numbers, 8-bit characters", {"LANG=fr_FR.ISO-8859-1", "LC_NUMERIC=fr_FR.UTF-8"}, U'\u202F', U',');
        row("French UTF-8", {"LC_ALL=fr_FR.UTF-8"}, U'\u202F', U',');
        row("German UTF-8", {"LC_ALL=de_DE.UTF-8"}, U'.', U',');
        row("C", {"LC_ALL=C.UTF-8"}, U',', U'.');
        // LC_ALL overrides the single categories, so the German separators win although LC_NUMERIC
        // names a French locale.
        row("LC_ALL before LC_NUMERIC", {"LC_ALL=de_DE.UTF-8", "LC_NUMERIC=fr_FR.ISO-8859-1"}, U'.', U',');
        row("an empty LC_ALL counts as unset", {"LC_ALL=", "LC_NUMERIC=de_DE.UTF-8"}, U'.', U',');
        // A locale that cannot be loaded must give comma and point, the same pair as C.
        row("a locale not installed", {"LC_ALL=xx_XX.UTF-8"}, U',', U'.');
    }
    void separatorsInTheNumbersCharacterSet() {
        QFETCH(QStringList, environment);
        QFETCH(uint, thousands);
        QFETCH(uint, decimal);
        if (!qEnvironmentVariableIsSet("LOCPATH"))
            QSKIP("run where the test locales are made: the comma-decimal entries");
        // Holds the earlier value of each variable in the order of the changes. An empty optional
        // means the variable was not set, which must be kept apart from set but empty.
        std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved;
        for (const QString& setting : environment) {
            // The part before the first equals sign, or the whole setting if it has none. The
            // value later is everything after that first sign.
            const QByteArray name = setting.section('=', 0, 0).toLatin1();
            saved.emplace_back(name, qEnvironmentVariableIsSet(name.constData())
                                         ? std::optional<QByteArray>(qgetenv(name.constData()))
                                         : std::nullopt);
            // "LC_ALL=" contains the sign and so sets an empty value, while a bare "LC_ALL"
            // removes the variable. The row about an empty LC_ALL depends on this difference.
            if (setting.contains('='))
                qputenv(name.constData(), setting.section('=', 1).toLatin1());
            else
                qunsetenv(name.constData());
        }
        // Has to be read while the changed environment is still in place, between the loop above
        // and the restoring one below.
        const platform::NumberSeparators found = platform::userNumberSeparators();
        // A variable that a row sets is saved twice: first its original value, then the unset
        // state left by the bare name. Going backwards applies the original last; going forwards
        // would leave, say, LC_ALL unset although it had a value before.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            it->second ? qputenv(it->first.constData(), *it->second) : qunsetenv(it->first.constData());
        // The comparisons wait until the environment is restored, because a failing QCOMPARE
        // returns from the function at once and would leave the changed variables to later tests.
        QCOMPARE(uint(found.thousands), thousands);
        QCOMPARE(uint(found.decimal), decimal);
    }

    // Whole kilobytes past 2^63 (sums of huge sparse files) stay positive
    // and whole, in raw and in finished rows alike.
    void kilobytesPastTwoToThe63() {
        ResultRow row;
        row.depth = 1;
        row.phase = RowPhase::Done;
        // 2^64 lies beyond even the unsigned 64-bit range, so the digits cannot come from a
        // conversion to any 64-bit integer.
        row.kilobytes = 18446744073709551616.0;  // 2^64
        QCOMPARE(subItemText(row, 0), QStringLiteral("18446744073709551616"));
        row.kilobytes = 9223372036854775808.0;  // 2^63
        QCOMPARE(subItemText(row, 0), QStringLiteral("9223372036854775808"));
        // The same number now gets grouping and the unit. In the Done phase above it was bare
        // digits.
        row.phase = RowPhase::Finished;
        row.share = 50.0;
        QCOMPARE(subItemText(row, 0), QStringLiteral("9,223,372,036,854,775,808 KB"));
        // A share of 50 is drawn as 25 bars.
        QCOMPARE(subItemText(row, 1), QString(25, QLatin1Char('|')));
        // A tie at 2.5 gives 2 here, in line with Round and unlike formatNumber, which gives 3.
        QCOMPARE(plainWholeNumber(2.5), QStringLiteral("2"));
        QCOMPARE(plainWholeNumber(1e20), QStringLiteral("100000000000000000000"));
    }

    // The count line ends in three blanks, which the aborted line builds on. The progress text
    // carries as many asterisks as its argument says, down to none for 0.
    void countLineAndProgressText() {
        QCOMPARE(shownCountLine(1, 0), QStringLiteral("1 フォルダ   0 ファイル   "));
        // Plain decimal, never grouped, whatever the separators.
        setNumberSeparators({U'.', U','});
        QCOMPARE(shownCountLine(12345, 1234567), QStringLiteral("12345 フォルダ   1234567 ファイル   "));

        QCOMPARE(shownProgressText(0), QStringLiteral("処理中...\u3000\u3000"));
        QCOMPARE(shownProgressText(1), QStringLiteral("処理中...\u3000\u3000*"));
        QCOMPARE(shownProgressText(10), QStringLiteral("処理中...\u3000\u3000**********"));
    }

    void informationLine_data() {
        QTest::addColumn<int>("folders");
        QTest::addColumn<int>("files");
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty folder") << 1 << 0 << 0.0
                                      << QStringLiteral(
                                             "\u30001 フォルダ   0 ファイル   0 バイト ( 0 KB / 0.00 MB / 0.0 GB ) ");
        QTest::newRow("1,234,567,890 bytes") << 1234 << 5678 << 1234567890.0
                                             << QStringLiteral(
                                                    "\u30001,234 フォルダ   5,678 ファイル   1,234,567,890 バイト "
                                                    "( 1,205,633 KB / 1,177.38 MB / 1.1 GB ) ");
        // The kilobytes of the line are rounded halves up, unlike the rows' Round.
        QTest::newRow("2.5 KB") << 1 << 1 << 2560.0
                                << QStringLiteral(
                                       "\u30001 フォルダ   1 ファイル   2,560 バイト ( 3 KB / 0.00 MB / 0.0 GB ) ");
        // 131072 / 1024 / 1024 is exactly 0.125, so this tie in the megabytes must go up to 0.13.
        QTest::newRow("0.125 MB")
            << 2 << 3 << 131072.0
            << QStringLiteral("\u30002 フォルダ   3 ファイル   131,072 バイト ( 128 KB / 0.13 MB / 0.0 GB ) ");
        // A quarter of a gigabyte is a tie at one decimal and shows as 0.3, while the same size is
        // a whole 256.00 in megabytes.
        QTest::newRow("0.25 GB")
            << 2 << 3 << 268435456.0
            << QStringLiteral(
                   "\u30002 フォルダ   3 ファイル   268,435,456 バイト ( 262,144 KB / 256.00 MB / 0.3 GB ) ");
        // 5 * 1024^4 bytes: the byte and kilobyte figures both exceed 32 bits, and every unit down
        // to the gigabytes needs grouping.
        QTest::newRow("5 TiB") << 1000000 << 20000000 << 5497558138880.0
                               << QStringLiteral(
                                      "\u30001,000,000 フォルダ   20,000,000 ファイル   5,497,558,138,880 バイト "
                                      "( 5,368,709,120 KB / 5,242,880.00 MB / 5,120.0 GB ) ");
    }
    void informationLine() {
        QFETCH(int, folders);
        QFETCH(int, files);
        QFETCH(double, bytes);
        QFETCH(QString, expected);
        // The leading :: is required: inside the class the plain name finds this test slot, which
        // takes no arguments and hides the function under test.
        QCOMPARE(::informationLine(folders, files, bytes), expected);
    }

    void diskSizeLine_data() {
        QTest::addColumn<double>("alloc");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << 0.0
                                 << QStringLiteral(
                                        "\u3000ディスク上のサイズ\u30000 バイト ( 0 KB / 0.00 MB / 0.0 GB ) ");
        // 12288 / 1024 is 12 KB, and 12 / 1024 is about 0.0117 MB, which shows as 0.01.
        QTest::newRow("three units")
            << 12288.0 << QStringLiteral("\u3000ディスク上のサイズ\u300012,288 バイト ( 12 KB / 0.01 MB / 0.0 GB ) ");
        QTest::newRow("1,234,567,890 bytes")
            << 1234567890.0
            << QStringLiteral(
                   "\u3000ディスク上のサイズ\u30001,234,567,890 バイト ( 1,205,633 KB / 1,177.38 MB / 1.1 GB ) ");
    }
    void diskSizeLine() {
        QFETCH(double, alloc);
        QFETCH(QString, expected);
        // Qualified with :: for the same reason as in informationLine, since the slot hides the
        // free function.
        QCOMPARE(::diskSizeLine(alloc), expected);
    }

    void summaryLinesWithOtherSeparators() {
        setNumberSeparators({U'.', U','});
        QCOMPARE(::informationLine(1234, 5678, 1234567890.0),
                 QStringLiteral("\u30001.234 フォルダ   5.678 ファイル   1.234.567.890 バイト "
                                "( 1.205.633 KB / 1.177,38 MB / 1,1 GB ) "));
        // A second change within one test shows that the lines follow the separators in force at
        // each call and do not keep the first ones.
        setNumberSeparators({U'\u202F', U','});
        QCOMPARE(::diskSizeLine(1234567890.0),
                 QStringLiteral("\u3000ディスク上のサイズ\u30001\u202F234\u202F567\u202F890 バイト "
                                "( 1\u202F205\u202F633 KB / 1\u202F177,38 MB / 1,1 GB ) "));
        // The texts in plain decimal keep no separators.
        QCOMPARE(shownAbortedLine(1234, 56789), QStringLiteral("1234 フォルダ   56789 ファイル       処理中断！！"));
        QCOMPARE(allocationLine(4096), QStringLiteral("アロケーションサイズ\u30004096 バイト"));
    }

    // The aborted line uses plain counts like the count line, and the allocation line shows its
    // bytes ungrouped, so 65536 stays without a separator.
    void abortedAndAllocationTexts() {
        // Three blanks close the count line, four more open the notice.
        QCOMPARE(shownAbortedLine(12, 345), QStringLiteral("12 フォルダ   345 ファイル       処理中断！！"));
        QCOMPARE(shownAbortedLine(1, 0), QStringLiteral("1 フォルダ   0 ファイル       処理中断！！"));
        QCOMPARE(shownAbortedStatusText(), QStringLiteral("処理が中断されました"));
        QCOMPARE(allocationLine(2048), QStringLiteral("アロケーションサイズ\u30002048 バイト"));
        QCOMPARE(allocationLine(65536), QStringLiteral("アロケーションサイズ\u300065536 バイト"));
    }
};

// Supplies a main that creates a QCoreApplication without any GUI, so the tests run without a
// display. The .moc include after it is needed because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestNumberText)
#include "TestNumberText.moc"
