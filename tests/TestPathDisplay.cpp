// Paths made into screen texts: the list gets a bounded head and tail of a
// very long path, cut at character boundaries; tool tips are bounded and
// broken into lines.

#include <QTest>
#include <string>

#include "app/PathDisplay.h"
#include "app/ResultTableModel.h"
#include "scan/ResultTable.h"

namespace {

// One UTF-16 unit long, so `middle + 1` in the tests steps exactly past it, and it adds just 1 to
// a length bound.
const QChar kEllipsis(0x2026);

// A path of about `bytes` bytes: "/" and `name` repeated.
std::string longPath(std::size_t bytes, const std::string& name) {
    // Whole names only: the result never ends inside a name or a character, and may pass `bytes`
    // by up to `name.size()` bytes.
    std::string path;
    while (path.size() < bytes)
        path += "/" + name;
    return path;
}

// The expected text, made without the code under test. Bytes that are not UTF-8 become U+FFFD
// instead of failing.
QString decoded(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

// Qt Test runs a slot that has a matching `_data()` slot once per row, and QFETCH takes the
// columns by name. Long results are checked against the whole decoded text as prefix and suffix,
// so the tests hold for other values of the bounds too.
class TestPathDisplay : public QObject {
    Q_OBJECT
private slots:
    void shortPathsShowWhole() {
        const std::string path = "/home/mika/写真/2025";
        QCOMPARE(shownPath(path), decoded(path));
        // Pieces of 9 bytes overshoot by at most 8, so this path has at most 2 * kShownEndBytes -
        // 32 bytes and must still come back without an ellipsis.
        const std::string edge = longPath(2 * kShownEndBytes - 40, "abcdefgh");
        QCOMPARE(shownPath(edge), decoded(edge));
    }

    // Names of one, two, three and four bytes per character put character
    // boundaries everywhere near the cut.
    void longPathsKeepTheirTrueEnds_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("ASCII") << QByteArray("firefox-profile");
        QTest::newRow("two bytes") << QByteArray("Ünïcødé");
        QTest::newRow("three bytes") << QByteArray("写真フォルダ");
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x93\x81x");
        // FF and A0 are kept and decode to U+FFFD. An escaped byte would make the shown ends
        // differ from the plainly decoded path they are compared with.
        QTest::newRow("broken bytes") << QByteArray("a\xE5\x86\x99\xFF\xA0z");  // a stray 0x80 to 0x9F shows escaped
    }
    void longPathsKeepTheirTrueEnds() {
        QFETCH(QByteArray, name);
        // The repeated names all look alike; a last name that occurs once proves the tail comes
        // from the real end.
        const std::string path = longPath(105 * 1024, name.toStdString()) + "/the-end";
        const QString shown = shownPath(path);
        // The bound is in bytes but size() counts UTF-16 units. No character has more units than
        // UTF-8 bytes, so two ends and the ellipsis fit.
        QVERIFY(shown.size() <= static_cast<qsizetype>(2 * kShownEndBytes + 1));
        const qsizetype middle = shown.indexOf(kEllipsis);
        QVERIFY(middle > 0);
        const QString whole = decoded(path);
        QVERIFY(whole.startsWith(shown.left(middle)));
        QVERIFY(whole.endsWith(shown.mid(middle + 1)));
        QVERIFY(shown.endsWith(QStringLiteral("/the-end")));
        // Each end reaches close to its bound: at most one character is dropped.
        QVERIFY(shown.left(middle).toUtf8().size() > static_cast<qsizetype>(kShownEndBytes) - 4);
        // A cut inside a four-byte character drops at most three bytes, which leaves
        // kShownEndBytes - 3.
        QVERIFY(shown.mid(middle + 1).toUtf8().size() > static_cast<qsizetype>(kShownEndBytes) - 4);
        // With valid names, a replacement character could only come from a character cut in two.
        if (!name.contains('\xFF'))
            QVERIFY(!shown.contains(QChar::ReplacementCharacter));
    }

    // Control characters show as the report writes them, in the bounded ends
    // of a long path as in a short one; other bytes are untouched.
    void controlCharactersShowEscaped_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("newline") << QByteArray("/t2/ctl\nname") << QStringLiteral("/t2/ctl\\nname");
        QTest::newRow("tab, return") << QByteArray("/a\tb\rc") << QStringLiteral("/a\\tb\\rc");
        // These arrays are built from C strings, which end at the first zero byte, so a NUL cannot
        // be a row here.
        QTest::newRow("escape, delete, NUL-free low bytes")
            << QByteArray("/\x1B[1m\x7F\x01\x1F") << QStringLiteral("/\\x1B[1m\\x7F\\x01\\x1F");
        // Backslashes are not doubled: this name and one with a real newline show alike, so the
        // text cannot be turned back into a path.
        QTest::newRow("a backslash stays") << QByteArray("/a\\nb") << QStringLiteral("/a\\nb");
        QTest::newRow("UTF-8 around") << QByteArray("/写\n真") << QStringLiteral("/写\\n真");
        QTest::newRow("broken bytes") << QByteArray("/\xFF\n") << QStringLiteral("/\uFFFD\\n");
        // The stray 9B gives one escape, and U+0085 gives one for each of its two bytes. あ is E3
        // 81 82: its last two bytes lie in the same range but belong to a valid character, so they
        // stay.
        QTest::newRow("C1 controls, stray and as characters")
            << QByteArray("/\x9B\xC2\x85\xE3\x81\x82") << QStringLiteral("/\\x9B\\xC2\\x85あ");
        QTest::newRow("line and paragraph separators")
            << QByteArray("/a\xE2\x80\xA8\xE2\x80\xA9") << QStringLiteral("/a\\xE2\\x80\\xA8\\xE2\\x80\\xA9");
    }
    void controlCharactersShowEscaped() {
        QFETCH(QByteArray, raw);
        QFETCH(QString, shown);
        const std::string path = raw.toStdString();
        QCOMPARE(shownPath(path), shown);
        QCOMPARE(escapedText(path), shown);
        // At both ends of a path too long to show whole.
        const std::string middle = longPath(10 * kShownEndBytes, "folder");
        // `middle` and `path` both begin with "/", so broken bytes at a joint cannot combine with
        // what follows.
        const QString cut = shownPath(path + middle + path);
        const qsizetype ellipsis = cut.indexOf(kEllipsis);
        QVERIFY(ellipsis > 0);
        QVERIFY(cut.startsWith(shown));
        QVERIFY(cut.endsWith(shown));
        // The comparisons above cover only the outer ends; this goes through every unit of the cut
        // text, also those next to the ellipsis.
        for (QChar c : cut)
            QVERIFY(c.unicode() >= 0x20 && !(c.unicode() >= 0x7F && c.unicode() <= 0x9F) && c.unicode() != 0x2028 &&
                    c.unicode() != 0x2029);
    }

    void tableHandsTheViewABoundedPathAndTheTipOnRequest() {
        ResultTable table;
        const std::string path = longPath(105 * 1024, "写真フォルダ") + "/末尾";
        table.appendRow(path, 0);
        table.appendRow("/short", 1);
        ResultTableModel model(table);
        // Both rows are appended before publish(), and the model is read only after it.
        model.publish();
        const QString shown = model.data(model.index(0, NameColumn), Qt::DisplayRole).toString();
        QVERIFY(shown.size() <= static_cast<qsizetype>(2 * kShownEndBytes + 1));
        QVERIFY(shown.endsWith(QStringLiteral("/末尾")));
        const QString tip = model.data(model.index(0, NameColumn), Qt::ToolTipRole).toString();
        QVERIFY(tip.endsWith(QStringLiteral("/末尾")));
        // A loose bound: two ends of about kTipEndChars, the ellipsis and the line breaks, whose
        // number depends on where the folders end.
        QVERIFY(tip.size() < 4 * kTipEndChars);
        QCOMPARE(model.data(model.index(1, NameColumn), Qt::DisplayRole).toString(), QStringLiteral("/short"));
        QCOMPARE(model.data(model.index(1, NameColumn), Qt::ToolTipRole).toString(), QStringLiteral("/short"));
        // An invalid QVariant tells the view that the cell has no tool tip.
        QVERIFY(!model.data(model.index(1, SizeColumn), Qt::ToolTipRole).isValid());
    }

    void tipsAreBoundedAndBrokenIntoLines_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << QStringLiteral("/usr/share/doc");
        QTest::newRow("many folders") << decoded(longPath(900, "folder"));
        // Without any "/" a break has to fall inside the name, and the folder check at the end
        // does not apply.
        QTest::newRow("one long name") << QString(350, QLatin1Char('n'));
        QTest::newRow("very long") << decoded(longPath(60000, "写真"));
        // Each repeat is three UTF-16 units, "/" and a surrogate pair, so a limit counted in units
        // can fall inside a pair.
        QTest::newRow("surrogate pairs") << decoded(longPath(5000, "\xF0\x9F\x93\x81"));
    }
    void tipsAreBoundedAndBrokenIntoLines() {
        QFETCH(QString, text);
        const QString tip = tipText(text);
        const QStringList lines = tip.split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            QVERIFY2(line.size() <= kTipLineChars + 1, qPrintable(line));
            // A line starting with a low surrogate would mean the break had split a pair. The
            // empty check comes first because front() needs a character.
            QVERIFY(line.isEmpty() || !line.front().isLowSurrogate());
        }
        // None of the rows contains a newline, so joining the lines removes exactly the breaks
        // that were added.
        const QString joined = lines.join(QString());
        if (text.size() <= 2 * kTipEndChars) {
            QCOMPARE(joined, text);
        } else {
            const qsizetype middle = joined.indexOf(kEllipsis);
            // The head may be one unit longer than kTipEndChars, which leaves room for a pair that
            // straddles the limit to be kept whole.
            QVERIFY(middle >= kTipEndChars && middle <= kTipEndChars + 1);
            QVERIFY(text.startsWith(joined.left(middle)));
            QVERIFY(text.endsWith(joined.mid(middle + 1)));
        }
        // Lines break after a folder's "/" where there is one.
        if (text.count(QLatin1Char('/')) > 1)
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                QVERIFY(lines[i].endsWith(QLatin1Char('/')));
    }
};

// Runs with a QCoreApplication, so no display is needed. The class with Q_OBJECT is defined in
// this source file, so its moc output has to be included here, after the class.
QTEST_GUILESS_MAIN(TestPathDisplay)
#include "TestPathDisplay.moc"
