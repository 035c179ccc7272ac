// The text report: display widths, the row line layout, the whole report text
// and its order, writing the file, and the output step of a run through the
// real window (save dialog, file in the scanned folder, clipboard, failures).

#include <QByteArrayView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTest>
#include <QToolButton>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ByteText.h"
#include "CurrentFolderGuard.h"
#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "WindowChecks.h"
#include "app/TquorlForm.h"
#include "report/DisplayWidth.h"
#include "report/ReportFile.h"
#include "report/ReportText.h"
#include "report/TsvReport.h"
#include "scan/ByteSum.h"
#include "scan/NumberText.h"
#include "scan/PathTreeOrder.h"
#include "scan/ResultTable.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t KiB = 1024;
const std::string kLineEnd = "\r\n";
const QString kSavedToFile = QStringLiteral("結果を保存しました！\n\r");
const QString kSavedToClipboard = QStringLiteral("結果をクリップボードに保存しました！");
const QString kStreamWriteError = QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ.");
const QString kClipboardTooLarge =
    QStringLiteral("結果が大きすぎるため、クリップボードに保存できません（上限 128 MB）\nファイルに出力してください.");

// Removes a tree entry when the test ends: the temporary folder cannot remove
// names that are not UTF-8.
struct RemoveOnExit {
    FixtureTree& tree;
    std::string relative;
    ~RemoveOnExit() {
        if (!relative.empty() && !relative.starts_with('/'))
            tree.remove(relative);
    }
};

// One row line from its fields as they appear in the file: the 16-column size
// field and the 8-column share field already justified by hand.
std::string rowLine(std::string_view sizeField, std::string_view shareField, const std::string& path) {
    if (sizeField.size() != 16 || shareField.size() != 8)
        qFatal("a hand-made field has the wrong width");
    return " " + std::string(sizeField) + std::string(shareField) + " " + path + kLineEnd;
}

// The tree the report tests scan. Every file is a multiple of 64 KiB, so the
// disk size equals the byte size on any volume whose allocation unit divides
// 64 KiB. A sub-folder with a folder below it, a Japanese name, and two names
// that differ only in case; "Tmp" sorts after "sub" only when case is ignored.
//   root 704 KiB: own 64, sub 192 (sub/deep 64), 日本語 256, Tmp 64, tmp 128.
void buildReportTree(FixtureTree& tree) {
    tree.file("own", 64 * KiB);
    tree.file("sub/f", 128 * KiB);
    tree.file("sub/deep/f", 64 * KiB);
    tree.file("日本語/f", 256 * KiB);
    tree.file("Tmp/f", 64 * KiB);
    tree.file("tmp/f", 128 * KiB);
}

// The report of that tree, written out by hand from the layout. `scanned` is
// the folder as the run was given it. The lines of "Tmp" and "tmp" compare
// equal, so either of the two orders is a correct report.
std::array<std::string, 2> expectedReports(const FixtureTree& tree, const std::string& scanned,
                                           const QString& allocationLine) {
    const std::string head = rowLine("          704 KB", " 100.00%", scanned) +
                             rowLine("          192 KB", "  27.27%", tree.path("sub")) +
                             rowLine("           64 KB", "   9.09%", tree.path("sub/deep"));
    const std::string upper = rowLine("           64 KB", "   9.09%", tree.path("Tmp"));
    const std::string lower = rowLine("          128 KB", "  18.18%", tree.path("tmp"));
    // Both summary lines are right-justified to 100 columns: the information
    // line is 73 columns wide, the disk-size line 67 (a full-width character
    // counts two).
    const std::string tail =
        rowLine("          256 KB", "  36.36%", tree.path("日本語")) + std::string(80, '-') + kLineEnd + scanned +
        kLineEnd + std::string(27, ' ') + "　6 フォルダ   6 ファイル   720,896 バイト ( 704 KB / 0.69 MB / 0.0 GB ) " +
        kLineEnd + std::string(33, ' ') + "　ディスク上のサイズ　720,896 バイト ( 704 KB / 0.69 MB / 0.0 GB ) " +
        kLineEnd + allocationLine.toStdString() + kLineEnd + "tevlani v1.2" + kLineEnd;
    return {head + upper + lower + tail, head + lower + upper + tail};
}

bool isOneOf(const std::string& actual, const std::array<std::string, 2>& expected) {
    return actual == expected[0] || actual == expected[1];
}

// The message shown on failure: the report next to the first expected one.
QByteArray reportMismatch(const std::string& actual, const std::array<std::string, 2>& expected) {
    return "\n--- written\n" + bytes(actual) + "\n--- expected (or with Tmp and tmp swapped)\n" + bytes(expected[0]);
}

bool isAllocationLine(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^アロケーションサイズ　[0-9]+ バイト$"));
    return pattern.match(text).hasMatch();
}

// A run from the tool bar on `folder`, the folder dialog answered by `prompts`.
void runFromToolbar(TquorlForm& form, FakePrompts& prompts, const std::string& folder) {
    prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(folder), false};
    form.btnExecuteClick();
}

// The path part of every row line of a report, in order.
std::vector<std::string> rowPaths(const std::string& report, std::size_t rows) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        const std::size_t end = report.find(kLineEnd, at);
        out.push_back(report.substr(at + 26, end - at - 26));
        at = end + 2;
    }
    return out;
}

std::vector<std::string> reportLines(const std::string& report) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < report.size()) {
        const std::size_t end = report.find(kLineEnd, at);
        if (end == std::string::npos) {
            out.push_back(report.substr(at));
            break;
        }
        out.push_back(report.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// A tree whose report tests the clipboard's bytes: a Japanese name, one
// that is not UTF-8 and one with a stray 0x9B byte (escaped in the report).
struct ClipboardTree {
    FixtureTree& tree;
    const std::string notUtf8 = "bad\xff\xfe";
    const std::string cutShort = "cut\xe4\xb8 short";  // the first two bytes of "中"
    const std::string stray = "csi\x9b[1m";
    RemoveOnExit removeNotUtf8{tree, notUtf8};
    RemoveOnExit removeCutShort{tree, cutShort};
    RemoveOnExit removeStray{tree, stray};

    explicit ClipboardTree(FixtureTree& fixture) : tree(fixture) {
        tree.file("日本語/f", 64 * KiB);
        tree.file(notUtf8 + "/f", 64 * KiB);
        tree.file(cutShort + "/f", 64 * KiB);
        tree.file(stray + "/f", 64 * KiB);
    }

    // The report as the clipboard holds it: U+FFFD for each byte that is
    // not UTF-8, every other byte as the file has it.
    static QByteArray pasted(const std::string& report) {
        QByteArray text = bytes(report);
        text.replace("bad\xff\xfe", "bad\uFFFD\uFFFD");
        text.replace("cut\xe4\xb8 short", "cut\uFFFD\uFFFD short");
        return text;
    }

    // The same report written to the scanned folder by a run of `form`.
    std::string reportFile(TquorlForm& form) const {
        chooseOutput(form, 1);
        form.btnReRunClick();
        const std::string report = readFile(tree.path("quorl_result.txt"));
        if (report.find("\xff\xfe") == std::string::npos || report.find("cut\xe4\xb8 short") == std::string::npos ||
            report.find("csi\\x9B[1m") == std::string::npos || report.find("日本語") == std::string::npos)
            qFatal("the report lacks a name of the clipboard tree");
        return report;
    }
};

}  // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setNumberSeparators({U',', U'.'}); }
    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

    // ---- display widths ------------------------------------------------------

    void displayWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ASCII") << QStringLiteral("1,234 KB") << 8;
        QTest::newRow("kanji and kana") << QStringLiteral("日本語のフォルダ") << 16;
        QTest::newRow("half-width katakana") << QStringLiteral("ﾌｧｲﾙｰ") << 5;
        QTest::newRow("full-width forms") << QStringLiteral("Ａ％＝￥～") << 10;
        QTest::newRow("ideographic space") << QStringLiteral("　") << 2;
        QTest::newRow("long vowel mark") << QStringLiteral("ー") << 2;
        QTest::newRow("Latin with accents") << QStringLiteral("é Ü ß") << 5;
        QTest::newRow("ambiguous width counts one") << QStringLiteral("±°→") << 3;
        QTest::newRow("Hangul") << QStringLiteral("한글") << 4;
        QTest::newRow("CJK beyond the BMP") << QStringLiteral("\U0002000B") << 2;
        QTest::newRow("emoji beyond the BMP") << QStringLiteral("\U0001F600x") << 3;
        QTest::newRow("wide symbols in the BMP") << QStringLiteral("☔✅⚡") << 6;
        QTest::newRow("squared katakana") << QStringLiteral("\U0001F201") << 2;
        QTest::newRow("mahjong tile") << QStringLiteral("\U0001F004") << 2;
        QTest::newRow("newer emoji block") << QStringLiteral("\U0001FA70") << 2;
        QTest::newRow("half-width forms") << QStringLiteral("\uFFE8") << 1;
    }
    void displayWidth() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QCOMPARE(::displayWidth(text), width);
    }

    void cutToWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("cut");
        QTest::newRow("ASCII cut") << QStringLiteral("abcdef") << 3 << QStringLiteral("abc");
        QTest::newRow("ASCII fits") << QStringLiteral("ab") << 5 << QStringLiteral("ab");
        QTest::newRow("exact width") << QStringLiteral("日本") << 4 << QStringLiteral("日本");
        QTest::newRow("wide on the cut") << QStringLiteral("日本語") << 3 << QStringLiteral("日 ");
        QTest::newRow("wide after ASCII on the cut") << QStringLiteral("a日") << 2 << QStringLiteral("a ");
        QTest::newRow("wide on a cut of one") << QStringLiteral("日") << 1 << QStringLiteral(" ");
        QTest::newRow("half-width katakana") << QStringLiteral("ｱｲｳｴ") << 2 << QStringLiteral("ｱｲ");
        QTest::newRow("surrogate pair on the cut") << QStringLiteral("x\U0001F600y") << 2 << QStringLiteral("x ");
        QTest::newRow("surrogate pair kept whole")
            << QStringLiteral("x\U0001F600y") << 3 << QStringLiteral("x\U0001F600");
        QTest::newRow("zero columns") << QStringLiteral("abc") << 0 << QString();
    }
    void cutToWidth() {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(QString, cut);
        const QString result = ::cutToWidth(text, columns);
        QCOMPARE(result, cut);
        QVERIFY(::displayWidth(result) <= columns);
    }

    void padLeftToWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("padded");
        QTest::newRow("ASCII") << QStringLiteral("abc") << 5 << QStringLiteral("  abc");
        QTest::newRow("wide counts two") << QStringLiteral("日本") << 5 << QStringLiteral(" 日本");
        QTest::newRow("as wide as the field") << QStringLiteral("日本") << 4 << QStringLiteral("日本");
        QTest::newRow("wider than the field") << QStringLiteral("abcdef") << 3 << QStringLiteral("abcdef");
        QTest::newRow("half-width katakana count one") << QStringLiteral("ｱｲ") << 4 << QStringLiteral("  ｱｲ");
        QTest::newRow("empty") << QString() << 3 << QStringLiteral("   ");
    }
    void padLeftToWidth() {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(QString, padded);
        QCOMPARE(::padLeftToWidth(text, columns), padded);
    }

    // A report's field made from UTF-8 as padLeftToWidth and cutToWidth make it.
    void rightAlignedField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("blankAfter");
        QTest::newRow("ASCII padded") << QStringLiteral("1,234 KB") << 16 << false;
        QTest::newRow("ASCII with the blank") << QStringLiteral("37.52%") << 8 << true;
        QTest::newRow("ASCII filling the field, the blank kept") << QStringLiteral("100.00%!") << 8 << true;
        QTest::newRow("ASCII one over, the blank cut") << QStringLiteral("1000.00%!") << 8 << true;
        QTest::newRow("ASCII cut") << QStringLiteral("128,849,023,384 KB") << 16 << false;
        QTest::newRow("no-break spaces") << QStringLiteral("1\u202F234\u202F567 KB") << 16 << false;
        QTest::newRow("no-break spaces cut") << QStringLiteral("128\u00A0849\u00A0023\u00A0384 KB") << 16 << false;
        QTest::newRow("wide on the cut") << QStringLiteral("1234567日") << 8 << false;
        QTest::newRow("wide on the blank's cut") << QStringLiteral("123456日") << 8 << true;
        QTest::newRow("wide fits before the blank") << QStringLiteral("12345日") << 8 << true;
        QTest::newRow("surrogate pair") << QStringLiteral("\U0001F600 KB") << 8 << false;
        QTest::newRow("empty") << QString() << 8 << true;
    }
    void rightAlignedField() {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(bool, blankAfter);
        QString field = ::padLeftToWidth(text, columns);
        if (blankAfter)
            field += QLatin1Char(' ');
        const std::string expected = ::cutToWidth(field, columns + (blankAfter ? 1 : 0)).toStdString();
        std::string made = "| ";
        appendRightAligned(made, text.toStdString(), columns, blankAfter);
        QCOMPARE(made, "| " + expected);
    }

    // ---- row lines -------------------------------------------------------------

    void reportRowLine_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("line");
        // lead | size (16) | share (8) | blank | path
        QTest::newRow("typical") << "1,234 KB"
                                 << "37.52%" << QByteArray("/x/y")
                                 << QByteArray(
                                        " "
                                        "        1,234 KB"
                                        "  37.52%"
                                        " "
                                        "/x/y");
        QTest::newRow("root row") << "0 KB"
                                  << "100.00%" << QByteArray("/")
                                  << QByteArray(
                                         " "
                                         "            0 KB"
                                         " 100.00%"
                                         " "
                                         "/");
        QTest::newRow("size of exactly 16 columns") << "1,234,567,890 KB"
                                                    << "5.00%" << QByteArray("/r")
                                                    << QByteArray(
                                                           " "
                                                           "1,234,567,890 KB"
                                                           "   5.00%"
                                                           " "
                                                           "/r");
        QTest::newRow("size of 17 columns is cut") << "12,345,678,901 KB"
                                                   << "5.00%" << QByteArray("/r")
                                                   << QByteArray(
                                                          " "
                                                          "12,345,678,901 K"
                                                          "   5.00%"
                                                          " "
                                                          "/r");
        QTest::newRow("blanks at both ends trimmed") << "1 KB"
                                                     << "5.00%" << QByteArray("  /a b  ")
                                                     << QByteArray(
                                                            " "
                                                            "            1 KB"
                                                            "   5.00%"
                                                            " "
                                                            "/a b");
        // Control characters are escaped, at the ends too: dropped, "/x\n"
        // would read as "/x", and a name of control characters would vanish.
        QTest::newRow("controls at the ends escaped, blanks outside them trimmed")
            << "1 KB"
            << "5.00%" << QByteArray("  \t/a b \r\n\x01 ")
            << QByteArray(
                   " "
                   "            1 KB"
                   "   5.00%"
                   " "
                   "\\t/a b \\r\\n\\x01");
        QTest::newRow("NUL and unit separator escaped") << "1 KB"
                                                        << "5.00%" << QByteArray("\x1f/x\0", 4)
                                                        << QByteArray(
                                                               " "
                                                               "            1 KB"
                                                               "   5.00%"
                                                               " "
                                                               "\\x1F/x\\x00");
        QTest::newRow("line feed inside a name cannot make a row")
            << "1 KB"
            << "5.00%" << QByteArray("/r/x\n        999,999 KB  99.99% /etc/forged")
            << QByteArray(
                   " "
                   "            1 KB"
                   "   5.00%"
                   " "
                   "/r/x\\n        999,999 KB  99.99% /etc/forged");
        QTest::newRow("ESC sequence and DEL escaped") << "1 KB"
                                                      << "5.00%" << QByteArray("/r/\x1b[2Jx\x7f")
                                                      << QByteArray(
                                                             " "
                                                             "            1 KB"
                                                             "   5.00%"
                                                             " "
                                                             "/r/\\x1B[2Jx\\x7F");
        QTest::newRow("backslash stays itself") << "1 KB"
                                                << "5.00%" << QByteArray("/r/a\\nb\\")
                                                << QByteArray(
                                                       " "
                                                       "            1 KB"
                                                       "   5.00%"
                                                       " "
                                                       "/r/a\\nb\\");
        // Bytes from 0x80 up are part of a name, never trimmed.
        QTest::newRow("Japanese name kept whole") << "1 KB"
                                                  << "5.00%" << QByteArray("/r/日本語")
                                                  << QByteArray(
                                                         " "
                                                         "            1 KB"
                                                         "   5.00%"
                                                         " "
                                                         "/r/日本語");
        QTest::newRow("invalid UTF-8 kept as bytes") << "1 KB"
                                                     << "5.00%" << QByteArray("/r/bad\xff\xa0")
                                                     << QByteArray(
                                                            " "
                                                            "            1 KB"
                                                            "   5.00%"
                                                            " "
                                                            "/r/bad\xff\xa0");
        QTest::newRow("accent at the end kept") << "1 KB"
                                                << "5.00%" << QByteArray("/r/caf\xc3\xa9")
                                                << QByteArray(
                                                       " "
                                                       "            1 KB"
                                                       "   5.00%"
                                                       " "
                                                       "/r/caf\xc3\xa9");
        const QByteArray longPath = "/" + QByteArray(2999, 'a');
        QTest::newRow("path over 2048 bytes kept whole") << "1 KB"
                                                         << "5.00%" << longPath
                                                         << QByteArray(
                                                                " "
                                                                "            1 KB"
                                                                "   5.00%"
                                                                " ") +
                                                                longPath;
    }
    void reportRowLine() {
        QFETCH(QString, size);
        QFETCH(QString, share);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, line);
        const std::string made =
            ::reportRowLine(size, share, std::string_view(path.constData(), std::size_t(path.size())));
        QCOMPARE(bytes(made), line);
    }

    // ---- the whole report text -------------------------------------------------

    // Lines sorted by path, case ignored, a folder before the folders below
    // it, whatever the order of the table; sizes of 16 and 17 columns.
    void reportTextOrderAndSizeFields() {
        ResultTable table;
        const struct {
            const char* path;
            std::int64_t kilobytes;
        } rows[] = {
            {"/r", 12'345'678'901},
            {"/r/B", 1'234'567'890},
            {"/r/a/x", 3},
            {"/r/日本", 4},
            {"/r/a b", 5},
            {"/r/a", 6},
            {"/r/c", 7},
        };
        for (const auto& row : rows) {
            const std::size_t index = table.appendRow(row.path, row.path == std::string_view("/r") ? 0 : 1);
            table.completeRow(index, row.kilobytes);
            table.finishRow(index, 12.5);
        }
        const ReportTrailer trailer{"/r", QStringLiteral("info"), QStringLiteral("disk"), QStringLiteral("alloc")};
        const std::string report = reportText(table, trailer);
        const std::vector<std::string> lines = reportLines(report);
        QCOMPARE(lines.size(), std::size_t{7 + 6});
        QStringList order;
        for (const std::string& path : rowPaths(report, 7))
            order << QString::fromStdString(path);
        QCOMPARE(order, (QStringList{"/r", "/r/a", "/r/a b", "/r/a/x", "/r/B", "/r/c", "/r/日本"}));
        QCOMPARE(bytes(lines[0]), QByteArray(" 12,345,678,901 K 100.00% /r"));
        QCOMPARE(bytes(lines[4]), QByteArray(" 1,234,567,890 KB  12.50% /r/B"));
        QCOMPARE(bytes(lines[1]), bytes(std::string(13, ' ') + "6 KB  12.50% /r/a"));
    }

    void summaryLinesAreJustifiedTo100Columns_data() {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("line");
        const QString x98(98, QLatin1Char('x'));
        const QString x99(99, QLatin1Char('x'));
        QTest::newRow("short") << QStringLiteral("　1 フォルダ ") << QString(87, ' ') + QStringLiteral("　1 フォルダ ");
        QTest::newRow("exactly 100") << x99 + "y" << x99 + "y";
        QTest::newRow("101 cut to 100") << x99 + "yz" << x99 + "y";
        QTest::newRow("wide character across the cut") << x99 + QStringLiteral("日本") << x99 + " ";
        QTest::newRow("wide character ends at the cut") << x98 + QStringLiteral("日本") << x98 + QStringLiteral("日");
        QTest::newRow("all wide") << QString(60, QChar(0x3042)) << QString(50, QChar(0x3042));
    }
    void summaryLinesAreJustifiedTo100Columns() {
        QFETCH(QString, summary);
        QFETCH(QString, line);
        ResultTable table;
        // Both summary lines get the same treatment.
        const ReportTrailer trailer{"/r", summary, summary, QStringLiteral("alloc")};
        const std::vector<std::string> lines = reportLines(reportText(table, trailer));
        QCOMPARE(lines.size(), std::size_t{6});
        QCOMPARE(QString::fromStdString(lines[2]), line);
        QCOMPARE(QString::fromStdString(lines[3]), line);
    }

    // The trailer of a table without rows, byte by byte: no byte-order mark,
    // every line (the last too) ending with CR LF, the folder as raw bytes.
    void trailerLines() {
        ResultTable table;
        const ReportTrailer trailer{"/r/bad\xff", QStringLiteral("info"), QStringLiteral("disk"),
                                    QStringLiteral("アロケーションサイズ　4096 バイト")};
        const std::string expected = std::string(80, '-') + "\r\n" + "/r/bad\xff\r\n" + std::string(96, ' ') +
                                     "info\r\n" + std::string(96, ' ') + "disk\r\n" +
                                     "アロケーションサイズ　4096 バイト\r\n" + "tevlani v1.2\r\n";
        QCOMPARE(bytes(reportText(table, trailer)), bytes(expected));
    }

    // A report larger than one piece reaches the writer in several pieces that
    // join to exactly the whole text; a writer that fails stops it at once.
    void reportInPiecesIsTheWholeText() {
        ResultTable table;
        const PathStore::Node root = table.addPath(PathStore::kNoNode, "/r");
        table.appendRow(root, 0);
        PathStore::Node parent = root;
        for (int depth = 1; depth <= 300; ++depth) {  // paths of up to 300 KB: several megabytes of lines
            parent = table.addPath(parent, std::string(1000, static_cast<char>('a' + depth % 26)));
            table.appendRow(parent, depth);
        }
        for (std::size_t i = 0; i < table.size(); ++i) {
            table.completeRow(i, static_cast<double>(i));
            table.finishRow(i, 1.0);
        }
        const ReportTrailer trailer{"/r", QStringLiteral("info"), QStringLiteral("disk"), QStringLiteral("alloc")};
        std::string joined;
        int pieces = 0;
        QVERIFY(writeReportText(table, trailer, [&](std::string_view piece) {
            joined.append(piece);
            ++pieces;
            return true;
        }));
        QVERIFY(pieces > 1);
        QCOMPARE(joined.size(), reportText(table, trailer).size());
        QVERIFY(joined == reportText(table, trailer));

        int calls = 0;
        QVERIFY(!writeReportText(table, trailer, [&](std::string_view) { return ++calls, false; }));
        QCOMPARE(calls, 1);
    }

    // The row lines follow the order given, the trailer stays the same.
    void reportTextInAGivenOrder() {
        ResultTable table;
        for (const char* path : {"/r", "/r/a", "/r/b"}) {
            const std::size_t index = table.appendRow(path, path == std::string_view("/r") ? 0 : 1);
            table.completeRow(index, 1);
            table.finishRow(index, 50.0);
        }
        const ReportTrailer trailer{"/r", QStringLiteral("info"), QStringLiteral("disk"), QStringLiteral("alloc")};
        std::string joined;
        QVERIFY(writeReportText(table, trailer, {2, 0, 1}, [&](std::string_view piece) {
            joined.append(piece);
            return true;
        }));
        QCOMPARE(rowPaths(joined, 3), (std::vector<std::string>{"/r/b", "/r", "/r/a"}));
        const std::string inPathOrder = reportText(table, trailer);
        QCOMPARE(rowPaths(inPathOrder, 3), (std::vector<std::string>{"/r", "/r/a", "/r/b"}));
        const std::size_t trailerStart = inPathOrder.find(std::string(80, '-'));
        QCOMPARE(bytes(joined.substr(trailerStart)), bytes(inPathOrder.substr(trailerStart)));
        QCOMPARE(reportPathOrder(table), (std::vector<std::uint32_t>{0, 1, 2}));
    }

    // A folder of more children than the collation keys held at once: the
    // same order as a narrow one. Names in reverse order, case mixed, two
    // that tie ("Dup", "dup") far apart in the table, and subfolders whose
    // rows follow their folder.
    void wideFolderInPathOrder() {
        const std::size_t children = kKeysHeld * 2 + 3;
        ResultTable table;
        const PathStore::Node top = table.addPath(PathStore::kNoNode, "/w");
        table.appendRow(top, 0);
        const auto add = [&](PathStore::Node parent, const std::string& name) {
            const PathStore::Node node = table.addPath(parent, name);
            table.appendRow(node, 1);
            return node;
        };
        add(top, "dup");
        std::vector<std::string> expected{"/w"};
        for (std::size_t i = children; i-- > 0;) {
            char name[32];
            std::snprintf(name, sizeof name, "%c%06zu", i % 2 ? 'N' : 'n', i);
            const PathStore::Node node = add(top, name);
            if (i % 1000 == 7)
                add(node, "below");
        }
        add(top, "Dup");
        for (std::size_t i = 0; i < children; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/w/%c%06zu", i % 2 ? 'N' : 'n', i);
            if (i == 0)
                expected.insert(expected.end(), {"/w/dup", "/w/Dup"});
            expected.push_back(name);
            if (i % 1000 == 7)
                expected.push_back(std::string(name) + "/below");
        }
        std::vector<std::string> made;
        for (std::uint32_t row : reportPathOrder(table))
            made.push_back(table.caption(row));
        QCOMPARE(made.size(), expected.size());
        QVERIFY(made == expected);
    }

    // ---- the report for scripts (tsv) -------------------------------------------

    // Exact bytes, a point for any locale's decimal separator, the text
    // report's rounding of the share, the depth, the path escaped (never
    // trimmed: a script gets the name as it is), one line feed.
    void tsvRowLine_data() {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<quint64>("alloc");
        QTest::addColumn<double>("share");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("commaDecimal");  // the user's locale writes 37,52
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("typical") << quint64(1537) << quint64(4096) << 37.5249 << 2 << QByteArray("/r/a/b") << false
                                 << QByteArray("1537\t4096\t37.52\t2\t/r/a/b\n");
        QTest::newRow("comma-decimal locale") << quint64(1537) << quint64(4096) << 37.5249 << 2 << QByteArray("/r/a/b")
                                              << true << QByteArray("1537\t4096\t37.52\t2\t/r/a/b\n");
        QTest::newRow("root row is 100.00 whatever its share")
            << quint64(0) << quint64(0) << 0.0 << 0 << QByteArray("/r") << true << QByteArray("0\t0\t100.00\t0\t/r\n");
        QTest::newRow("a half rounds up, as in the text report")
            << quint64(1) << quint64(4096) << 0.125 << 1 << QByteArray("/r/x") << false
            << QByteArray("1\t4096\t0.13\t1\t/r/x\n");
        QTest::newRow("9 TiB and 2^53 - 1 bytes exact")
            << quint64(9895604649984) << quint64(9007199254740991) << 99.999 << 1 << QByteArray("/r/big") << false
            << QByteArray("9895604649984\t9007199254740991\t100.00\t1\t/r/big\n");
        QTest::newRow("2^62 + 1 and 2^64 - 1 bytes exact")
            << (quint64(1) << 62) + 1 << ~quint64(0) << 50.0 << 1 << QByteArray("/r/sparse") << false
            << QByteArray("4611686018427387905\t18446744073709551615\t50.00\t1\t/r/sparse\n");
        QTest::newRow("C1 controls and a line separator escaped")
            << quint64(10) << quint64(4096) << 5.0 << 1 << QByteArray("/r/\x9B\xC2\x85\xE2\x80\xA8\xE3\x81\x82")
            << false << QByteArray("10\t4096\t5.00\t1\t/r/\\x9B\\xC2\\x85\\xE2\\x80\\xA8\xE3\x81\x82\n");
        QTest::newRow("tab and line feed escaped")
            << quint64(10) << quint64(4096) << 5.0 << 1 << QByteArray("/r/a\tb\nc") << false
            << QByteArray("10\t4096\t5.00\t1\t/r/a\\tb\\nc\n");
        QTest::newRow("controls and blanks at the ends")
            << quint64(10) << quint64(4096) << 5.0 << 1 << QByteArray(" /r/x\x1b[2J\r ") << false
            << QByteArray("10\t4096\t5.00\t1\t /r/x\\x1B[2J\\r \n");
        QTest::newRow("invalid UTF-8 kept as bytes")
            << quint64(10) << quint64(4096) << 5.0 << 1 << QByteArray("/r/bad\xff\xa0") << false
            << QByteArray("10\t4096\t5.00\t1\t/r/bad\xff\xa0\n");
    }
    void tsvRowLine() {
        QFETCH(quint64, bytes);
        QFETCH(quint64, alloc);
        QFETCH(double, share);
        QFETCH(int, depth);
        QFETCH(QByteArray, path);
        QFETCH(bool, commaDecimal);
        QFETCH(QByteArray, line);
        setNumberSeparators(commaDecimal ? platform::NumberSeparators{U'.', U','} : platform::NumberSeparators{});
        ResultRow row;
        row.depth = depth;
        row.kilobytes = roundToWhole(static_cast<double>(bytes) / 1024);
        row.bytes = ByteSum(bytes);
        row.allocBytes = ByteSum(alloc);
        row.share = share;
        row.phase = RowPhase::Finished;
        const std::string made = ::tsvRowLine(row, std::string_view(path.constData(), std::size_t(path.size())));
        setNumberSeparators({U',', U'.'});
        QCOMPARE(::bytes(made), line);
    }

    // Sums of file sizes stay exact past 2^64 (three files of 2^63 - 1 bytes
    // already pass it), zeros inside the number included.
    void exactSumsInDecimal_data() {
        QTest::addColumn<quint64>("size");
        QTest::addColumn<int>("files");
        QTest::addColumn<QByteArray>("sum");
        QTest::newRow("nothing") << quint64(0) << 1 << QByteArray("0");
        QTest::newRow("2^64 - 1") << ~quint64(0) << 1 << QByteArray("18446744073709551615");
        QTest::newRow("2^64 - 2 in two") << (~quint64(0) >> 1) << 2 << QByteArray("18446744073709551614");
        QTest::newRow("three files of 2^63 - 1") << (~quint64(0) >> 1) << 3 << QByteArray("27670116110564327421");
        QTest::newRow("2^64 exactly") << (quint64(1) << 62) << 4 << QByteArray("18446744073709551616");
        QTest::newRow("zeros inside") << quint64(1'000'000'000'000'000'001) << 100
                                      << QByteArray("100000000000000000100");
        QTest::newRow("a million files of 2^63 - 1")
            << (~quint64(0) >> 1) << 1'000'000 << QByteArray("9223372036854775807000000");
    }
    void exactSumsInDecimal() {
        QFETCH(quint64, size);
        QFETCH(int, files);
        QFETCH(QByteArray, sum);
        ByteSum total;
        ByteSum half;  // the same sum made of two halves, as folders add their subfolders'
        for (int i = 0; i < files; ++i)
            (i < files / 2 ? half : total) += size;
        total += half;
        std::string text = "x";
        appendDecimal(text, total);
        QCOMPARE(::bytes(text), "x" + sum);
    }

    // The lines of the rows in the order given, in pieces that join to the
    // whole; a writer that fails stops it at once.
    void tsvInPiecesAndInOrder() {
        ResultTable table;
        const PathStore::Node root = table.addPath(PathStore::kNoNode, "/r");
        table.appendRow(root, 0);
        PathStore::Node parent = root;
        for (int depth = 1; depth <= 300; ++depth) {  // several megabytes of lines
            parent = table.addPath(parent, std::string(1000, static_cast<char>('a' + depth % 26)));
            table.appendRow(parent, depth);
        }
        std::vector<std::uint32_t> order;
        for (std::size_t i = 0; i < table.size(); ++i) {
            table.completeRow(i, 1, ByteSum(1024 * i), ByteSum(4096));
            table.finishRow(i, 1.0);
            order.insert(order.begin(), static_cast<std::uint32_t>(i));  // deepest first
        }
        std::string joined;
        int pieces = 0;
        QVERIFY(writeReportTsv(table, order, [&](std::string_view piece) {
            joined.append(piece);
            ++pieces;
            return true;
        }));
        QVERIFY(pieces > 1);
        std::string expected;
        for (std::uint32_t index : order)
            expected += ::tsvRowLine(table.row(index), table.caption(index));
        QVERIFY(joined == expected);
        QVERIFY(joined.starts_with("307200\t4096\t1.00\t300\t/r/"));
        QVERIFY(joined.ends_with("0\t4096\t100.00\t0\t/r\n"));
        QVERIFY(joined.find('\r') == std::string::npos);

        int calls = 0;
        QVERIFY(!writeReportTsv(table, order, [&](std::string_view) { return ++calls, false; }));
        QCOMPARE(calls, 1);
    }

    // ---- writing the file --------------------------------------------------------

    void writeTextFile_data() {
        QTest::addColumn<QByteArray>("name");      // relative to a temporary folder, or absolute
        QTest::addColumn<QByteArray>("existing");  // what the file holds before; "<folder>" for a folder
        QTest::addColumn<int>("result");
        QTest::newRow("new file") << QByteArray("out.txt") << QByteArray() << int(FileWriteOutcome::Written);
        QTest::newRow("longer file replaced")
            << QByteArray("out.txt") << QByteArray(5000, 'Z') << int(FileWriteOutcome::Written);
        QTest::newRow("name of raw bytes")
            << QByteArray("r\xff\xfe.txt") << QByteArray() << int(FileWriteOutcome::Written);
        QTest::newRow("missing folder") << QByteArray("missing/out.txt") << QByteArray()
                                        << int(FileWriteOutcome::CannotCreate);
        QTest::newRow("name taken by a folder")
            << QByteArray("out.txt") << QByteArray("<folder>") << int(FileWriteOutcome::CannotCreate);
        QTest::newRow("empty name") << QByteArray("") << QByteArray() << int(FileWriteOutcome::CannotCreate);
        QTest::newRow("device, no regular file")
            << QByteArray("/dev/full") << QByteArray() << int(FileWriteOutcome::CannotCreate);
    }
    void writeTextFile() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, existing);
        QFETCH(int, result);
        if (name == "/dev/full" && !fs::exists("/dev/full"))
            QSKIP("no /dev/full here");
        FixtureTree tree;
        // A name Qt cannot decode would stay behind in the temporary folder.
        const RemoveOnExit cleanUp{tree, name.toStdString()};
        const std::string path = name.isEmpty()         ? std::string()
                                 : name.startsWith('/') ? name.toStdString()
                                                        : tree.path(name.toStdString());
        if (existing == "<folder>")
            tree.folder(name.toStdString());
        else if (!existing.isEmpty())
            writeFile(path, existing.toStdString());
        const std::string text = std::string("a\r\n\xe6\x97\xa5\0\xff\r\n", 10) + std::string(100'000, 'q');
        QCOMPARE(int(::writeTextFile(path, text).outcome), result);
        if (result == int(FileWriteOutcome::Written))
            QCOMPARE(bytes(readFile(path)), bytes(text));
        if (name == "missing/out.txt")
            QVERIFY(!fs::exists(fs::path(tree.path("missing"))));
    }

    // ---- the output step of a run --------------------------------------------------

    // Output 1: "quorl_result.txt" in the scanned folder, one "/" between,
    // also when the folder was given with a trailing "/".
    void reportInTheScannedFolder_data() {
        QTest::addColumn<bool>("trailingSeparator");
        QTest::newRow("folder") << false;
        QTest::newRow("folder with a trailing separator") << true;
    }
    void reportInTheScannedFolder() {
        QFETCH(bool, trailingSeparator);
        FixtureTree tree;
        buildReportTree(tree);
        const std::string scanned = tree.root() + (trailingSeparator ? "/" : "");
        FakePrompts fake;
        TquorlForm form;
        form.setPrompts(&fake);
        chooseOutput(form, 1);
        form.RunScan(scanned);

        const std::string target = tree.root() + "/quorl_result.txt";
        QCOMPARE(fake.messages, QStringList{kSavedToFile + QString::fromStdString(target)});
        QCOMPARE(fake.errors, QStringList());
        QCOMPARE(fake.saveDialogs, 0);
        QVERIFY(isAllocationLine(form.statusPanelText(0)));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        verifyIdle(form);
        const auto expected = expectedReports(tree, scanned, form.statusPanelText(0));
        const std::string written = readFile(target);
        QVERIFY2(isOneOf(written, expected), reportMismatch(written, expected).constData());
    }

    // Output 2: the same text on the clipboard, nothing written to disk.
    void reportOnTheClipboard() {
        FixtureTree tree;
        buildReportTree(tree);
        FakePrompts fake;
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&fake);
        chooseOutput(form, 2);
        runFromToolbar(form, fake, tree.root());

        QCOMPARE(fake.messages, QStringList{kSavedToClipboard});
        QCOMPARE(fake.errors, QStringList());
        QVERIFY(!fs::exists(fs::path(tree.path("quorl_result.txt"))));
        verifyIdle(form);
        QVERIFY(ui.canReRun());
        const auto expected = expectedReports(tree, tree.root(), form.statusPanelText(0));
        const QString clip = QGuiApplication::clipboard()->text();
        QVERIFY2(clip == QString::fromStdString(expected[0]) || clip == QString::fromStdString(expected[1]),
                 reportMismatch(clip.toStdString(), expected).constData());
    }

    // Output 0: the file named in the save dialog. It replaces what the file
    // held, run after run; the chosen file's folder becomes the current folder
    // and the dialog keeps the name for next time.
    void reportToTheChosenFile() {
        FixtureTree tree;
        buildReportTree(tree);
        FixtureTree elsewhere;
        const CurrentFolderGuard restoreCurrentFolder;
        const std::string chosen = elsewhere.path("chosen report.txt");
        writeFile(chosen, std::string(200'000, 'Z'));
        FakePrompts fake;
        fake.saveFileName = QString::fromStdString(chosen);
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&fake);
        chooseOutput(form, 0);

        runFromToolbar(form, fake, tree.root());
        QCOMPARE(fake.saveDialogs, 1);
        QCOMPARE(fake.messages, QStringList{kSavedToFile + QString::fromStdString(chosen)});
        QCOMPARE(fake.errors, QStringList());
        const std::string first = readFile(chosen);
        QCOMPARE(QString::fromStdString(fs::current_path().string()), QString::fromStdString(elsewhere.root()));
        QCOMPARE(ui.chosenSaveFile(), QString::fromStdString(chosen));
        QVERIFY(!fs::exists(fs::path(tree.path("quorl_result.txt"))));
        verifyIdle(form);
        QVERIFY(ui.canReRun());

        // The same output again replaces the file.
        form.btnReRunClick();
        QCOMPARE(fake.saveDialogs, 2);
        QCOMPARE(fake.messages.size(), 2);
        QCOMPARE(bytes(readFile(chosen)), bytes(first));
        verifyIdle(form);

        const auto expected = expectedReports(tree, tree.root(), form.statusPanelText(0));
        QVERIFY2(isOneOf(first, expected), reportMismatch(first, expected).constData());
    }

    // Folder names with control characters, the scanned folder's own too:
    // each stays on its own line, escaped, in the file and on the clipboard;
    // a planted line feed adds no row.
    void controlCharactersInNames() {
        FixtureTree tree;
        const std::string scannedName = "scan\rroot";
        const std::string forged = "x\n        999,999 KB  99.99% forged";  // one name
        const std::string coloured = "c\x1b[31m";
        tree.file(scannedName + "/" + forged + "/f", 64 * KiB);
        tree.file(scannedName + "/" + coloured + "/f", 64 * KiB);
        const std::string scanned = tree.path(scannedName);
        const std::string escapedRoot = tree.root() + "/scan\\rroot";
        FakePrompts fake;
        TquorlForm form;
        form.setPrompts(&fake);
        chooseOutput(form, 2);
        runFromToolbar(form, fake, scanned);
        const std::string copied = QGuiApplication::clipboard()->text().toStdString();
        chooseOutput(form, 1);
        form.btnReRunClick();
        QCOMPARE(fake.errors, QStringList());
        const std::string report = readFile(scanned + "/quorl_result.txt");
        QCOMPARE(bytes(copied), bytes(report));
        const std::vector<std::string> lines = reportLines(report);
        QVERIFY2(lines.size() == 3 + 6, report.c_str());
        QCOMPARE(bytes(lines[0].substr(26)), bytes(escapedRoot));
        QCOMPARE(bytes(lines[1].substr(26)), bytes(escapedRoot + "/c\\x1B[31m"));
        QCOMPARE(bytes(lines[2].substr(26)), bytes(escapedRoot + "/x\\n        999,999 KB  99.99% forged"));
        QCOMPARE(bytes(lines[4]), bytes(escapedRoot));
        for (const std::string& line : lines)
            QVERIFY2(line.find_first_of("\r\n\x1b") == std::string::npos, line.c_str());
    }

    // The clipboard holds the report file's bytes made valid UTF-8, under
    // both text types: Japanese names as they are, U+FFFD for each byte of
    // a name that is not UTF-8 (or is cut short), a stray 0x9B byte escaped.
    void clipboardHoldsTheReportBytes() {
        FixtureTree tree;
        const ClipboardTree names(tree);
        FakePrompts fake;
        TquorlForm form;
        form.setPrompts(&fake);
        chooseOutput(form, 2);
        runFromToolbar(form, fake, tree.root());
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        const QByteArray utf8 = data->data(QStringLiteral("text/plain;charset=utf-8"));
        const QByteArray plain = data->data(QStringLiteral("text/plain"));
        const std::string report = names.reportFile(form);
        QCOMPARE(fake.errors, QStringList());
        QCOMPARE(utf8, ClipboardTree::pasted(report));
        QVERIFY(QByteArrayView(utf8).isValidUtf8());
        QCOMPARE(plain, utf8);
        QVERIFY(utf8.isSharedWith(plain));  // one buffer for both
    }

    // Other programs get those bytes from the clipboard for each text
    // target, and they decode as UTF-8 with no error (a GTK field given one
    // invalid byte pastes every Japanese character as "?"). Needs an X
    // server and xclip: the ClipboardX11 entry runs it.
    void clipboardServedToOtherPrograms_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("UTF8_STRING") << QStringLiteral("UTF8_STRING");
        QTest::newRow("text/plain;charset=utf-8") << QStringLiteral("text/plain;charset=utf-8");
        QTest::newRow("text/plain") << QStringLiteral("text/plain");
    }
    void clipboardServedToOtherPrograms() {
        QFETCH(QString, target);
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the xcb platform (the ClipboardX11 entry)");
        const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
        if (xclip.isEmpty())
            QSKIP("xclip is not installed");
        FixtureTree tree;
        const ClipboardTree names(tree);
        FakePrompts fake;
        TquorlForm form;
        form.setPrompts(&fake);
        chooseOutput(form, 2);
        runFromToolbar(form, fake, tree.root());
        const std::string report = names.reportFile(form);
        QProcess paste;
        paste.start(xclip, {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                            QStringLiteral("-t"), target});
        // This process serves the selection: its events run while xclip reads.
        QTRY_VERIFY_WITH_TIMEOUT(paste.state() == QProcess::NotRunning, 20000);
        QCOMPARE(paste.exitCode(), 0);
        const QByteArray pasted = paste.readAllStandardOutput();
        QCOMPARE(pasted, ClipboardTree::pasted(report));
        QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = strict.decode(pasted);
        QVERIFY(!strict.hasError());
        QVERIFY(text.contains(QStringLiteral("日本語")));
        QVERIFY(text.contains(QStringLiteral("/bad\uFFFD\uFFFD\r\n")));
    }

    // A report larger than the clipboard's bound is refused with the box
    // that says why, instead of taking all memory: the full paths of a deep
    // chain grow with the square of its depth. A chain of long names is
    // refused before the report is begun; one of control characters, whose
    // escapes make the report four times the paths, as it is made. The
    // finished run stays, the clipboard keeps what it held.
    void clipboardRefusesAHugeReport_data() {
        QTest::addColumn<std::string>("name");  // of each folder of the chain, as the export writes it
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("refused");
        QTest::newRow("long names, 1100 deep: 150 MB") << std::string(250, 'd') << 1100 << true;
        QTest::newRow("control characters, 1100 deep: 290 MB") << [] {
            std::string name;
            for (int i = 0; i < 120; ++i)
                name += "\\u0001";
            return name;
        }() << 1100 << true;
        QTest::newRow("long names, 300 deep: 11 MB") << std::string(250, 'd') << 300 << false;
    }
    void clipboardRefusesAHugeReport() {
        QFETCH(std::string, name);
        QFETCH(int, depth);
        QFETCH(bool, refused);
        FixtureTree tree;
        std::string chain = "[1,2,{},[{\"name\":\"/deep\"}";
        for (int i = 0; i < depth; ++i)
            chain += ",[{\"name\":\"" + name + "\"}";
        chain += std::string(static_cast<std::size_t>(depth) + 2, ']');
        writeFile(tree.path("chain.json"), chain);
        FakePrompts fake;
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&fake);
        chooseOutput(form, 2);
        form.openImport(tree.path("chain.json"));
        QCOMPARE(form.resultTable().size(), std::size_t(depth + 1));
        QVERIFY(ui.diskLine().size() > 0);  // a complete run
        verifyIdle(form);
        if (refused) {
            QCOMPARE(fake.errors, QStringList{kClipboardTooLarge});
            QCOMPARE(fake.messages, QStringList());
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        } else {
            QCOMPARE(fake.errors, QStringList());
            QCOMPARE(fake.messages, QStringList{kSavedToClipboard});
            QVERIFY(QGuiApplication::clipboard()->text().size() > 10'000'000);
        }
    }

    // The report does not follow the list's order: sorted by size on screen,
    // it still comes out in path order.
    void reportOrderWhileSortedBySize() {
        FixtureTree tree;
        buildReportTree(tree);
        FixtureTree elsewhere;
        TquorlForm form;
        form.RunScan(tree.root());
        std::vector<std::string> written;
        for (int click = 0; click < 2; ++click) {
            form.ListView1ColumnClick(1);  // descending, then ascending: the root row first, then last
            const ResultTable& table = form.resultTable();
            QCOMPARE(table.caption(click == 0 ? 0 : table.size() - 1), tree.root());
            const std::string target = elsewhere.path("sorted" + std::to_string(click) + ".txt");
            QVERIFY(form.WriteReport(target, true));
            written.push_back(readFile(target));
        }
        const auto expected = expectedReports(tree, tree.root(), form.statusPanelText(0));
        for (const std::string& report : written)
            QVERIFY2(isOneOf(report, expected), reportMismatch(report, expected).constData());
    }

    // Failures: the error box with the right text, no confirmation, the
    // finished run stays on display and the window is idle again (a next run
    // works).
    void writeFailures_data() {
        QTest::addColumn<int>("output");
        QTest::addColumn<QByteArray>("chosen");  // the save dialog's answer; relative to the tree unless absolute
        QTest::addColumn<QByteArray>("target");  // the name the error names, relative to the tree; empty: none
        QTest::addColumn<bool>("streamError");
        QTest::newRow("chosen device, no regular file")
            << 0 << QByteArray("/dev/full") << QByteArray("/dev/full") << false;
        QTest::newRow("chosen file in a missing folder")
            << 0 << QByteArray("missing/out.txt") << QByteArray("missing/out.txt") << false;
        QTest::newRow("result name taken by a folder") << 1 << QByteArray() << QByteArray("quorl_result.txt") << false;
    }
    void writeFailures() {
        QFETCH(int, output);
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, target);
        QFETCH(bool, streamError);
        if (chosen == "/dev/full" && !fs::exists("/dev/full"))
            QSKIP("no /dev/full here");
        FixtureTree tree;
        buildReportTree(tree);
        if (target == "quorl_result.txt")
            tree.folder("quorl_result.txt");
        const CurrentFolderGuard restoreCurrentFolder;
        FakePrompts fake;
        if (!chosen.isEmpty())
            fake.saveFileName =
                QString::fromStdString(chosen.startsWith('/') ? chosen.toStdString() : tree.path(chosen.toStdString()));
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&fake);
        chooseOutput(form, output);
        runFromToolbar(form, fake, tree.root());

        QCOMPARE(fake.messages, QStringList());
        const std::string named = target.startsWith('/') ? target.toStdString() : tree.path(target.toStdString());
        QCOMPARE(fake.errors, QStringList{streamError ? kStreamWriteError : cannotCreateText(named)});
        if (!streamError)
            QVERIFY(!fs::is_regular_file(fs::path(named)));
        verifyIdle(form);
        QVERIFY(ui.canReRun());
        // The finished run stays on display.
        QVERIFY(ui.infoLine().startsWith(QStringLiteral("　")));
        QVERIFY(ui.diskLine().startsWith(QStringLiteral("　ディスク上のサイズ　")));
        QCOMPARE(form.resultTable().subItem(0, 2), QStringLiteral("100.00%"));
        QCOMPARE(form.statusPanelText(1), QString());

        chooseOutput(form, 2);
        form.btnReRunClick();
        QCOMPARE(fake.messages, QStringList{kSavedToClipboard});
        QCOMPARE(fake.errors.size(), 1);
        verifyIdle(form);
    }

    // Runs that write nothing and show no message: output off, no entry
    // chosen, the save dialog cancelled, and every aborted run.
    void nothingWritten_data() {
        QTest::addColumn<bool>("outputOn");
        QTest::addColumn<int>("output");
        QTest::addColumn<bool>("dialogAnswers");
        QTest::addColumn<bool>("abort");
        QTest::addColumn<int>("saveDialogs");
        QTest::newRow("output off") << false << 1 << true << false << 0;
        QTest::newRow("no entry chosen") << true << -1 << true << false << 0;
        QTest::newRow("save dialog cancelled") << true << 0 << false << false << 1;
        QTest::newRow("aborted, save dialog") << true << 0 << true << true << 0;
        QTest::newRow("aborted, scanned folder") << true << 1 << true << true << 0;
        QTest::newRow("aborted, clipboard") << true << 2 << true << true << 0;
    }
    void nothingWritten() {
        QFETCH(bool, outputOn);
        QFETCH(int, output);
        QFETCH(bool, dialogAnswers);
        QFETCH(bool, abort);
        QFETCH(int, saveDialogs);
        FixtureTree tree;
        buildReportTree(tree);
        FixtureTree elsewhere;
        const CurrentFolderGuard restoreCurrentFolder;
        const fs::path before = fs::current_path();
        FakePrompts fake;
        if (dialogAnswers)
            fake.saveFileName = QString::fromStdString(elsewhere.path("chosen.txt"));
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&fake);
        chooseOutput(form, output);
        ui.setOutput(outputOn);
        if (abort)  // the end of the walk pumps events: the abort lands there
            form.setEventPumpHook([&form] { form.btnAbortClick(); });
        runFromToolbar(form, fake, tree.root());

        QCOMPARE(ui.infoLine().endsWith(QStringLiteral("処理中断！！")), abort);
        QCOMPARE(fake.saveDialogs, saveDialogs);
        QCOMPARE(fake.messages, QStringList());
        QCOMPARE(fake.errors, QStringList());
        QVERIFY(!fs::exists(fs::path(tree.path("quorl_result.txt"))));
        QVERIFY(!fs::exists(fs::path(elsewhere.path("chosen.txt"))));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(QString::fromStdString(fs::current_path().string()), QString::fromStdString(before.string()));
        verifyIdle(form);
        QVERIFY(ui.canReRun());
    }

    // Folder paths that are not UTF-8 reach the report as their bytes, in the
    // row line and in the folder line of the trailer.
    void nonUtf8FolderReportedAsBytes() {
        FixtureTree tree;
        const std::string name = "bad\xff\xfe";
        tree.file(name + "/f", 64 * KiB);
        const std::string scanned = tree.path(name);
        const RemoveOnExit cleanUp{tree, name};
        FakePrompts fake;
        TquorlForm form;
        form.setPrompts(&fake);
        chooseOutput(form, 1);
        form.RunScan(scanned);

        QCOMPARE(fake.errors, QStringList());
        QCOMPARE(fake.messages.size(), 1);
        QVERIFY(fake.messages[0].startsWith(kSavedToFile));
        const std::vector<std::string> lines = reportLines(readFile(scanned + "/quorl_result.txt"));
        QCOMPARE(lines.size(), std::size_t{1 + 6});
        QCOMPARE(bytes(lines[0]), bytes(" "
                                        "           64 KB"
                                        " 100.00%"
                                        " " +
                                        scanned));
        QCOMPARE(bytes(lines[2]), bytes(scanned));
    }
};

QTEST_MAIN(TestReport)
#include "TestReport.moc"
