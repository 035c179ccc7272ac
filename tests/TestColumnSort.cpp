// Column sorting: the comparison pieces on their own (DigitsOnly, foldCase,
// compareRows) and the window's column click after real runs: directions per
// column, stability of ties, empty lists, clicks during a run, and the raw
// kilobyte texts an aborted run leaves.

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "FixtureTree.h"
#include "FormDriver.h"
#include "app/LevelSpinBox.h"
#include "app/TquorlForm.h"
#include "run/ColumnOrder.h"
#include "scan/NumberText.h"
#include "scan/PathTreeOrder.h"
#include "scan/ResultTable.h"
#include "scan/RowText.h"

namespace {

using Signs = std::array<std::int32_t, 4>;
using Order = QStringList;  // captions; the fixture names are all UTF-8

constexpr std::uint64_t KB = 1024;

Order captions(const ResultTable& table) {
    Order out;
    for (std::size_t i = 0; i < table.size(); ++i)
        out.push_back(QString::fromStdString(table.caption(i)));
    return out;
}

// Relative names ("" for the root) to the full paths of `tree`.
Order paths(const FixtureTree& tree, std::initializer_list<const char*> relative) {
    Order out;
    for (const char* name : relative)
        out.push_back(QString::fromStdString(tree.path(name)));
    return out;
}

std::int64_t digitsValue(const QString& text) {
    QString digits;
    DigitsOnly(text, digits);
    return digits.toLongLong();
}

int signOf(long long value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// A row's figures as the table would hold them.
ResultRow makeRow(RowPhase phase, std::int64_t kilobytes, double share = 0.0, std::int32_t depth = 1) {
    ResultRow row;
    row.depth = depth;
    row.kilobytes = kilobytes;
    row.share = share;
    row.phase = phase;
    return row;
}

// Sizes chosen so that no text order of column 1, 2 or 3 gives the size order:
// the size texts have different lengths and one has a thousands separator,
// three bars are empty (shares under 1.5 %), and the share texts sort
// differently as texts ("96.67%" above "100.00%"). Names with capitals and an
// underscore show the byte-wise, upper-case folding comparison.
//   root 1205 KB: gamma 1160 (gamma/inner 1100), Beta 25, alpha 10,
//   _under 5, Epsilon 2, delta 1, and 2 KB of its own.
void buildSizedTree(FixtureTree& tree) {
    tree.file("own", 2 * KB);
    tree.file("alpha/f", 10 * KB);
    tree.file("Beta/f", 25 * KB);
    tree.file("gamma/f", 60 * KB);
    tree.file("gamma/inner/f", 1100 * KB);
    tree.file("delta/f", 1 * KB);
    tree.file("Epsilon/f", 2 * KB);
    tree.file("_under/f", 5 * KB);
}

Order sizesDescending(const FixtureTree& tree) {
    return paths(tree, {"", "gamma", "gamma/inner", "Beta", "alpha", "_under", "Epsilon", "delta"});
}
Order sizesAscending(const FixtureTree& tree) {
    return paths(tree, {"delta", "Epsilon", "_under", "alpha", "Beta", "gamma/inner", "gamma", ""});
}
// Letters folded to capitals before bytes are compared, so "_" (0x5F) comes
// after every letter; a path that begins another comes first.
Order namesAscending(const FixtureTree& tree) {
    return paths(tree, {"", "alpha", "Beta", "delta", "Epsilon", "gamma", "gamma/inner", "_under"});
}
Order namesDescending(const FixtureTree& tree) {
    return paths(tree, {"_under", "gamma/inner", "gamma", "Epsilon", "delta", "Beta", "alpha", ""});
}

// Every neighbouring pair of the table is in the order the form's own
// comparison asks for.
bool consistentWithCompare(TquorlForm& form) {
    const ResultTable& table = form.resultTable();
    for (std::size_t i = 1; i < table.size(); ++i)
        if (form.ListView1Compare(i - 1, i) > 0)
            return false;
    return true;
}

}  // namespace

class TestColumnSort : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setNumberSeparators({U',', U'.'}); }

    // ---- DigitsOnly ------------------------------------------------------

    void digitsOnly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digits");
        QTest::newRow("grouped size") << "1,234 KB"
                                      << "1234";
        QTest::newRow("raw kilobytes") << "1234"
                                       << "1234";
        QTest::newRow("placeholder") << "---- KB"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("large") << "12,345,678,901 KB"
                               << "12345678901";
        QTest::newRow("share") << "37.52%"
                               << "3752";
        QTest::newRow("zero") << "0 KB"
                              << "0";
        QTest::newRow("digits among letters") << "a1b2c3"
                                              << "123";
        QTest::newRow("full-width digits dropped") << QStringLiteral("１２３ KB") << "";
        QTest::newRow("Arabic-Indic digits dropped") << QStringLiteral("\u0661\u0662 KB") << "";
        QTest::newRow("superscript dropped") << QStringLiteral("2\u00B3") << "2";
    }
    void digitsOnly() {
        QFETCH(QString, text);
        QFETCH(QString, digits);
        QString out = QStringLiteral("99");  // whatever was there before goes
        DigitsOnly(text, out);
        QCOMPARE(out, digits);
    }

    // ---- name order: case folding, then plain bytes ---------------------------

    // `expected` is the difference of the first differing folded bytes, or of
    // the lengths; only its sign decides the order.
    void nameOrder_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("same") << QByteArray("abc") << QByteArray("abc") << 0;
        QTest::newRow("ASCII case only") << QByteArray("/Tmp/Dir") << QByteArray("/tmp/dIR") << 0;
        QTest::newRow("both empty") << QByteArray() << QByteArray() << 0;
        QTest::newRow("first differing byte") << QByteArray("abc") << QByteArray("abe") << -2;
        QTest::newRow("folded before compared") << QByteArray("b") << QByteArray("A") << 1;
        // Folding goes to capitals: "_" (0x5F) lies above "A" (0x41) but below "a".
        QTest::newRow("underscore after letters") << QByteArray("_") << QByteArray("a") << 0x5F - 0x41;
        QTest::newRow("bracket after letters") << QByteArray("a") << QByteArray("[") << 0x41 - 0x5B;
        QTest::newRow("prefix is shorter") << QByteArray("ab") << QByteArray("abcd") << -2;
        QTest::newRow("longer is after") << QByteArray("/r/a/b") << QByteArray("/R/A") << 2;
        QTest::newRow("empty against text") << QByteArray() << QByteArray("x") << -1;
        // Bytes from 0x80 up are unsigned and never folded.
        QTest::newRow("high byte above ASCII") << QByteArray("\xff") << QByteArray("z") << 0xFF - 0x5A;
        QTest::newRow("Latin-1 letters not folded") << QByteArray("\xe0") << QByteArray("\xc0") << 0x20;
        QTest::newRow("UTF-8 capital not folded")
            << QByteArray("\xc3\xa9") << QByteArray("\xc3\x89") << 0xA9 - 0x89;                                // é É
        QTest::newRow("Japanese by bytes") << QByteArray("\xe3\x81\x82") << QByteArray("\xe3\x81\x84") << -2;  // あ い
        QTest::newRow("Japanese after ASCII")
            << QByteArray("/r/\xe6\x97\xa5") << QByteArray("/r/z") << 0xE6 - 0x5A;  // 日
        QTest::newRow("NUL is an ordinary byte") << QByteArray("a\0b", 3) << QByteArray("a\0C", 3) << 'B' - 'C';
        QTest::newRow("0x40 and 0x60 not folded") << QByteArray("@") << QByteArray("`") << 0x40 - 0x60;
        QTest::newRow("0x7B not folded") << QByteArray("{") << QByteArray("[") << 0x7B - 0x5B;
    }
    void nameOrder() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(int, expected);
        std::string foldedLeft(a.constData(), static_cast<std::size_t>(a.size()));
        std::string foldedRight(b.constData(), static_cast<std::size_t>(b.size()));
        foldCase(foldedLeft);
        foldCase(foldedRight);
        QCOMPARE(signOf(foldedLeft.compare(foldedRight)), signOf(expected));
        QCOMPARE(signOf(foldedRight.compare(foldedLeft)), -signOf(expected));
    }

    // ---- compareRows ------------------------------------------------------

    void compareRows_data() {
        QTest::addColumn<QByteArray>("pathA");
        QTest::addColumn<qint64>("kbA");
        QTest::addColumn<QByteArray>("pathB");
        QTest::addColumn<qint64>("kbB");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("sign");
        QTest::addColumn<int>("expected");  // sign of the result
        for (int column : {1, 2, 3}) {
            QTest::addRow("column %d larger ascending", column)
                << QByteArray("/a") << qint64(900) << QByteArray("/b") << qint64(1000) << column << 1 << -1;
            QTest::addRow("column %d larger descending", column)
                << QByteArray("/a") << qint64(900) << QByteArray("/b") << qint64(1000) << column << -1 << 1;
            QTest::addRow("column %d equal ascending", column)
                << QByteArray("/a") << qint64(7) << QByteArray("/b") << qint64(7) << column << 1 << 0;
            QTest::addRow("column %d equal descending", column)
                << QByteArray("/a") << qint64(7) << QByteArray("/b") << qint64(7) << column << -1 << 0;
        }
        QTest::newRow("beyond 32 bits") << QByteArray("/a") << qint64(5'000'000'000) << QByteArray("/b")
                                        << qint64(4'000'000'000) << 1 << 1 << 1;
        QTest::newRow("beyond 32 bits, low words reversed")
            << QByteArray("/a") << qint64(0x1'0000'0000) << QByteArray("/b") << qint64(0xFFFF'FFFF) << 1 << 1 << 1;
        QTest::newRow("name ascending") << QByteArray("/r/b") << qint64(1) << QByteArray("/r/A") << qint64(2) << 0 << 1
                                        << 1;
        QTest::newRow("name descending") << QByteArray("/r/b") << qint64(1) << QByteArray("/r/A") << qint64(2) << 0
                                         << -1 << -1;
        QTest::newRow("name case only, ascending")
            << QByteArray("/r/Dup") << qint64(1) << QByteArray("/r/dUP") << qint64(2) << 0 << 1 << 0;
        QTest::newRow("name case only, descending")
            << QByteArray("/r/Dup") << qint64(1) << QByteArray("/r/dUP") << qint64(2) << 0 << -1 << 0;
        QTest::newRow("name ignores size")
            << QByteArray("/r/a") << qint64(100) << QByteArray("/r/b") << qint64(1) << 0 << 1 << -1;
    }
    void compareRows() {
        QFETCH(QByteArray, pathA);
        QFETCH(qint64, kbA);
        QFETCH(QByteArray, pathB);
        QFETCH(qint64, kbB);
        QFETCH(int, column);
        QFETCH(int, sign);
        QFETCH(int, expected);
        std::string foldedA = pathA.toStdString();
        std::string foldedB = pathB.toStdString();
        foldCase(foldedA);
        foldCase(foldedB);
        const RowSortKey a{foldedA, static_cast<double>(kbA)};
        const RowSortKey b{foldedB, static_cast<double>(kbB)};
        QCOMPARE(signOf(::compareRows(a, b, column, sign)), expected);
        QCOMPARE(signOf(::compareRows(b, a, column, sign)), -expected);
    }

    // A row's size key is the number its size text spells, whatever the
    // text's form: raw "1234" after an abort, "1,234 KB" on a finished run.
    // The share (and so the bar) never enters it.
    void sizeKeyIsTheNumberOfTheSizeText() {
        const std::vector<ResultRow> rows = {
            makeRow(RowPhase::Done, 1234),
            makeRow(RowPhase::Finished, 1234, 3.0),
            makeRow(RowPhase::Done, 999),
            makeRow(RowPhase::Finished, 999, 97.0),
            makeRow(RowPhase::Finished, 0, 60.0),
            makeRow(RowPhase::Done, 10'000'000),
            makeRow(RowPhase::Finished, 12, 0.1, 0),
            makeRow(RowPhase::Done, 0),
            makeRow(RowPhase::Finished, 12'345'678'901, 100.0),
            makeRow(RowPhase::Entered, 55),
        };
        for (const ResultRow& row : rows) {
            const QString text = subItemText(row, 0);
            QVERIFY2(sizeKey(row) == digitsValue(text), qPrintable(text));
        }
    }

    // The order of a whole table: ties (equal sizes, names equal but for
    // case) keep the table's order in both directions.
    void sortedOrderOfATable_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("size descending") << 1 << -1 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("size ascending") << 1 << 1 << QList<int>{4, 1, 2, 3, 0};
        QTest::newRow("share ascending") << 3 << 1 << QList<int>{4, 1, 2, 3, 0};
        QTest::newRow("name ascending") << 0 << 1 << QList<int>{0, 2, 3, 1, 4};
        QTest::newRow("name descending") << 0 << -1 << QList<int>{4, 1, 2, 3, 0};
    }
    void sortedOrderOfATable() {
        QFETCH(int, column);
        QFETCH(int, sign);
        QFETCH(QList<int>, order);
        ResultTable table;
        const struct {
            const char* path;
            std::int64_t kilobytes;
        } rows[] = {{"/r", 10}, {"/r/b", 3}, {"/r/A", 3}, {"/r/a", 3}, {"/r/C", 1}};
        for (const auto& row : rows)
            table.completeRow(table.appendRow(std::string_view(row.path), 1), row.kilobytes);
        QList<int> seen;
        for (std::uint32_t index : sortedOrder(table, column, sign))
            seen << int(index);
        QCOMPARE(seen, order);

        // Sorted from another order, ties keep that order: as if the table
        // had been put in it first.
        const std::vector<std::uint32_t> from{4, 2, 0, 3, 1};
        QList<int> fromFirst;
        for (std::uint32_t index : sortedOrder(table, column, sign, from))
            fromFirst << int(index);
        table.reorder(from);
        QList<int> reordered;
        for (std::uint32_t index : sortedOrder(table, column, sign))
            reordered << int(from[index]);
        QCOMPARE(fromFirst, reordered);
    }

    // Many equal keys (more than a sort handles by simple insertion): every
    // group of equal rows keeps its order.
    void sortedOrderKeepsTiesOfALargeTable() {
        ResultTable table;
        QList<int> small, large;
        for (int i = 0; i < 60; ++i) {
            const bool big = (i * 7) % 3 == 0;
            const bool capital = i % 2 == 0;
            table.completeRow(table.appendRow(std::string_view(capital ? "/r/NAME" : "/r/name"), 1), big ? 9 : 4);
            (big ? large : small) << i;
        }
        auto order = [&table](int column, int sign) {
            QList<int> out;
            for (std::uint32_t index : sortedOrder(table, column, sign))
                out << int(index);
            return out;
        };
        QCOMPARE(order(1, -1), large + small);
        QCOMPARE(order(2, 1), small + large);
        QList<int> all;
        for (int i = 0; i < 60; ++i)
            all << i;
        QCOMPARE(order(0, 1), all);
        QCOMPARE(order(0, -1), all);
    }

    // The name column's order comes from the path tree without whole paths;
    // it must be exactly the order of the whole paths under compareRows, ties
    // in their former order. Random trees with names that stress the byte
    // order ("a", "a b", "a-b", "a0" around "a/"), case variants that tie,
    // raw bytes above 0x7F, rows missing for some folders (a depth limit),
    // top paths with and without a trailing "/", and rows re-ordered first.
    void nameOrderThroughTheTreeMatchesWholePaths_data() {
        QTest::addColumn<QByteArray>("top");
        QTest::newRow("top path") << QByteArray("/r");
        QTest::newRow("top path with a trailing separator") << QByteArray("/base/");
        QTest::newRow("file system root") << QByteArray("/");
    }
    void nameOrderThroughTheTreeMatchesWholePaths() {
        QFETCH(QByteArray, top);
        const std::vector<std::string> names = {"a",  "A",  "a b", "a-b",      "a0",   "a.", "b",  "B",
                                                "ab", "Ab", "z",   "\xc3\xa9", "\xff", "_",  "~x", "a/"};
        std::uint64_t seed = 88172645463325252ULL;
        const auto next = [&seed](std::size_t below) {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            return static_cast<std::size_t>(seed % below);
        };
        for (int round = 0; round < 60; ++round) {
            ResultTable table;
            std::vector<PathStore::Node> folders{table.addPath(PathStore::kNoNode, top.toStdString())};
            std::vector<bool> listed{true};
            table.appendRow(folders[0], 0);
            const std::size_t count = 20 + next(80);
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t parent = next(folders.size());
                std::string name = names[next(names.size())];
                if (name == "a/")
                    name = "a";  // a name never holds the separator
                folders.push_back(table.addPath(folders[parent], name));
                // A folder below one without a row has none either.
                listed.push_back(listed[parent] && next(5) != 0);
                if (listed.back())
                    table.appendRow(folders.back(), 1);
            }
            std::vector<std::uint32_t> shuffled(table.size());
            for (std::uint32_t i = 0; i < shuffled.size(); ++i)
                shuffled[i] = i;
            for (std::size_t i = shuffled.size(); i > 1; --i)
                std::swap(shuffled[i - 1], shuffled[next(i)]);
            table.reorder(shuffled);

            for (int sign : {1, -1}) {
                std::vector<std::string> folded;
                for (std::size_t i = 0; i < table.size(); ++i) {
                    folded.push_back(table.caption(i));
                    foldCase(folded.back());
                }
                std::vector<std::uint32_t> expected(table.size());
                for (std::uint32_t i = 0; i < expected.size(); ++i)
                    expected[i] = i;
                std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
                    return ::compareRows({folded[a], 0}, {folded[b], 0}, NameColumn, sign) < 0;
                });
                const std::vector<std::uint32_t> made = sortedOrder(table, NameColumn, sign);
                if (made != expected) {
                    QStringList lines;
                    for (std::size_t i = 0; i < made.size(); ++i)
                        lines << QString::fromStdString(table.caption(made[i]) + "   |   " +
                                                        table.caption(expected[i]));
                    QFAIL(qPrintable(QStringLiteral("round %1, sign %2: made | expected\n").arg(round).arg(sign) +
                                     lines.join(QLatin1Char('\n'))));
                }
            }
        }
    }

    // Ranking with a bound on the keys held gives the ranks of one whole
    // sort: items in one run and across runs, equal keys in one run and in
    // different runs (a small alphabet makes many), runs of one item.
    void rankByKeysMatchesOneSort_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("held");
        QTest::newRow("nothing") << 0 << 4;
        QTest::newRow("one item") << 1 << 4;
        QTest::newRow("exactly one run") << 5 << 5;
        QTest::newRow("one item past the run") << 6 << 5;
        QTest::newRow("runs of one key") << 40 << 1;
        QTest::newRow("many runs") << 1000 << 7;
        QTest::newRow("few runs") << 1000 << 300;
    }
    void rankByKeysMatchesOneSort() {
        QFETCH(int, count);
        QFETCH(int, held);
        std::uint64_t seed = 2463534242ULL + static_cast<std::uint64_t>(count * 31 + held);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            std::string name;
            for (int length = 1 + static_cast<int>(seed % 3); length > 0; --length) {
                seed ^= seed << 13;
                seed ^= seed >> 7;
                seed ^= seed << 17;
                name += "abc"[seed % 3];
            }
            names.push_back(name);
        }
        std::vector<std::uint32_t> expected;
        rankBy(
            names.size(), [&](std::uint32_t a, std::uint32_t b) { return names[a].compare(names[b]); }, expected);
        std::vector<std::uint32_t> ranked;
        std::size_t keysMade = 0;
        rankByKeys(
            names.size(),
            [&](std::size_t i) {
                ++keysMade;
                return names[i];
            },
            [](const std::string& a, const std::string& b) { return a.compare(b); }, ranked,
            static_cast<std::size_t>(held));
        QCOMPARE(ranked, expected);
        // One key per item when one sort holds them all, two when runs are merged.
        QCOMPARE(keysMade, names.size() * (count > held ? 2 : 1));
    }

    // ---- the window's column click -----------------------------------------

    // Each column: the first click after a run descends, the second ascends.
    // Columns 2 and 3 order by size exactly like column 1.
    void firstClickDescendsSecondAscends_data() {
        QTest::addColumn<int>("column");
        QTest::newRow("name") << 0;
        QTest::newRow("size") << 1;
        QTest::newRow("bar") << 2;
        QTest::newRow("share") << 3;
    }
    void firstClickDescendsSecondAscends() {
        QFETCH(int, column);
        FixtureTree tree;
        buildSizedTree(tree);
        TquorlForm form;
        form.RunScan(tree.root());
        QCOMPARE(form.resultTable().size(), std::size_t{8});
        QCOMPARE(form.SortSign, (Signs{1, 1, 1, 1}));

        form.ListView1ColumnClick(column);
        Signs signs{1, 1, 1, 1};
        signs[static_cast<std::size_t>(column)] = -1;
        QCOMPARE(form.SortColumn, column);
        QCOMPARE(form.SortSign, signs);
        QCOMPARE(captions(form.resultTable()), column == 0 ? namesDescending(tree) : sizesDescending(tree));
        QVERIFY(consistentWithCompare(form));

        form.ListView1ColumnClick(column);
        QCOMPARE(form.SortSign, (Signs{1, 1, 1, 1}));
        QCOMPARE(captions(form.resultTable()), column == 0 ? namesAscending(tree) : sizesAscending(tree));
        QVERIFY(consistentWithCompare(form));
        // The rows keep their texts through the sort.
        const ResultTable& table = form.resultTable();
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table.caption(i) == tree.path("gamma/inner"))
                QCOMPARE(table.subItem(i, 0), QStringLiteral("1,100 KB"));
    }

    // Each column keeps its own direction; a run sets them all back to +1 but
    // leaves the column clicked last.
    void eachColumnKeepsItsOwnDirection() {
        FixtureTree tree;
        buildSizedTree(tree);
        TquorlForm form;
        form.RunScan(tree.root());
        struct Step {
            int column;
            Signs signs;
            Order order;
        };
        const std::vector<Step> steps = {
            {1, {1, -1, 1, 1}, sizesDescending(tree)},   {1, {1, 1, 1, 1}, sizesAscending(tree)},
            {0, {-1, 1, 1, 1}, namesDescending(tree)},   {3, {-1, 1, 1, -1}, sizesDescending(tree)},
            {0, {1, 1, 1, -1}, namesAscending(tree)},    {2, {1, 1, -1, -1}, sizesDescending(tree)},
            {1, {1, -1, -1, -1}, sizesDescending(tree)}, {3, {1, -1, -1, 1}, sizesAscending(tree)},
        };
        for (std::size_t i = 0; i < steps.size(); ++i) {
            form.ListView1ColumnClick(steps[i].column);
            const QByteArray where = "after click " + QByteArray::number(int(i + 1));
            QVERIFY2(form.SortColumn == steps[i].column, where);
            QVERIFY2(form.SortSign == steps[i].signs, where);
            QVERIFY2(captions(form.resultTable()) == steps[i].order, where);
        }

        form.RunScan(tree.root());
        QCOMPARE(form.SortSign, (Signs{1, 1, 1, 1}));
        QCOMPARE(form.SortColumn, 3);
        QCOMPARE(captions(form.resultTable()).front(), QString::fromStdString(tree.root()));
        form.ListView1ColumnClick(1);
        QCOMPARE(captions(form.resultTable()), sizesDescending(tree));
    }

    // A click on the heading itself reaches the sort, and the list shows the
    // new order.
    void headerClickSortsTheList() {
        FixtureTree tree;
        buildSizedTree(tree);
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.RunScan(tree.root());
        QHeaderView* header = ui.list().header();
        const QPoint middle(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
        QCOMPARE(form.SortColumn, 1);
        QCOMPARE(form.SortSign, (Signs{1, -1, 1, 1}));
        const Order expected = sizesDescending(tree);
        QCOMPARE(captions(form.resultTable()), expected);
        QAbstractItemModel* model = ui.list().model();
        QCOMPARE(model->rowCount(), int(expected.size()));
        QCOMPARE(model->index(1, 0).data().toString(), expected[1]);
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("1,160 KB"));
    }

    // Names that differ only in the case of ASCII letters are equal: a name
    // sort keeps them in the order they had, in either direction.
    void caseOnlyNamesKeepTheirOrder() {
        FixtureTree tree;
        tree.file("dup/f", 1 * KB);
        tree.file("DUP/f", 2 * KB);
        tree.file("Dup/f", 3 * KB);
        TquorlForm form;
        form.RunScan(tree.root());
        const Order bySizeDown = paths(tree, {"", "Dup", "DUP", "dup"});
        const Order bySizeUp = paths(tree, {"dup", "DUP", "Dup", ""});

        form.ListView1ColumnClick(1);  // size, descending
        QCOMPARE(captions(form.resultTable()), bySizeDown);
        form.ListView1ColumnClick(0);  // name, descending: the root is shortest
        QCOMPARE(captions(form.resultTable()), paths(tree, {"Dup", "DUP", "dup", ""}));
        form.ListView1ColumnClick(0);  // name, ascending
        QCOMPARE(captions(form.resultTable()), paths(tree, {"", "Dup", "DUP", "dup"}));

        form.ListView1ColumnClick(1);  // size, ascending
        QCOMPARE(captions(form.resultTable()), bySizeUp);
        form.ListView1ColumnClick(0);  // name, descending
        QCOMPARE(captions(form.resultTable()), paths(tree, {"dup", "DUP", "Dup", ""}));
        form.ListView1ColumnClick(0);  // name, ascending
        QCOMPARE(captions(form.resultTable()), paths(tree, {"", "dup", "DUP", "Dup"}));
    }

    // Rows of equal size keep the order they had before a size sort, in
    // either direction and in every size column.
    void equalSizesKeepTheirOrder() {
        FixtureTree tree;
        tree.file("p/f", 3 * KB);
        tree.file("q/f", 3 * KB);
        tree.file("r/f", 3 * KB);
        tree.file("s/f", 1 * KB);
        TquorlForm form;
        form.RunScan(tree.root());

        form.ListView1ColumnClick(0);  // name, descending
        QCOMPARE(captions(form.resultTable()), paths(tree, {"s", "r", "q", "p", ""}));
        form.ListView1ColumnClick(1);  // size, descending
        QCOMPARE(captions(form.resultTable()), paths(tree, {"", "r", "q", "p", "s"}));
        form.ListView1ColumnClick(2);  // size again, descending (own sign)
        QCOMPARE(captions(form.resultTable()), paths(tree, {"", "r", "q", "p", "s"}));

        form.ListView1ColumnClick(0);  // name, ascending
        QCOMPARE(captions(form.resultTable()), paths(tree, {"", "p", "q", "r", "s"}));
        form.ListView1ColumnClick(3);  // size, descending
        QCOMPARE(captions(form.resultTable()), paths(tree, {"", "p", "q", "r", "s"}));
        form.ListView1ColumnClick(1);  // size, ascending
        QCOMPARE(captions(form.resultTable()), paths(tree, {"s", "p", "q", "r", ""}));
    }

    // Before the first run every sign is 0: a click sets the column, negates 0
    // to 0 and changes nothing else.
    void clickBeforeAnyRun() {
        TquorlForm form;
        FormDriver ui(form);
        QCOMPARE(form.SortSign, (Signs{0, 0, 0, 0}));
        for (int column : {2, 0, 3, 1}) {
            form.ListView1ColumnClick(column);
            QCOMPARE(form.SortColumn, column);
            QCOMPARE(form.SortSign, (Signs{0, 0, 0, 0}));
            QCOMPARE(form.resultTable().size(), std::size_t{0});
            QCOMPARE(ui.rowCount(), 0);
        }
        QVERIFY(!form.run().running());
    }

    // A finished run can list no row at all (negative depth limit): a click
    // then changes only the column and that column's sign.
    void clickOnAnEmptyListAfterARun() {
        FixtureTree tree;
        tree.file("a/f", 1 * KB);
        TquorlForm form;
        FormDriver ui(form);
        ui.setDepthLimit(true);
        ui.typeLevel(QStringLiteral("-1"));
        form.RunScan(tree.root());
        QCOMPARE(form.resultTable().size(), std::size_t{0});
        const QString info = ui.infoLine();
        form.ListView1ColumnClick(3);
        QCOMPARE(form.SortColumn, 3);
        QCOMPARE(form.SortSign, (Signs{1, 1, 1, -1}));
        form.ListView1ColumnClick(0);
        QCOMPARE(form.SortColumn, 0);
        QCOMPARE(form.SortSign, (Signs{-1, 1, 1, -1}));
        QCOMPARE(form.resultTable().size(), std::size_t{0});
        QCOMPARE(ui.infoLine(), info);
    }

    // Clicks while a run is in progress (the walk's refresh points and the two
    // pumps at its end) change neither the column nor a sign nor the order,
    // and every pair compares equal then.
    void clickDuringARunChangesNothing() {
        FixtureTree tree;
        for (int i = 0; i < 12; ++i)
            tree.file("s" + std::to_string(10 + i) + "/f", static_cast<std::uint64_t>(i + 1) * KB);
        TquorlForm form;
        FormDriver ui(form);
        form.SortColumn = 2;
        int pumps = 0;
        std::size_t mostRows = 0;
        Order lastSeen;
        form.setEventPumpHook([&] {
            ++pumps;
            QVERIFY(form.run().running());
            const Order before = captions(form.resultTable());
            mostRows = std::max(mostRows, std::size_t(before.size()));
            for (int column : {0, 1, 3, 1}) {
                form.ListView1ColumnClick(column);
                emit ui.list().header()->sectionClicked(column);
            }
            QCOMPARE(form.SortColumn, 2);
            QCOMPARE(form.SortSign, (Signs{1, 1, 1, 1}));
            QCOMPARE(captions(form.resultTable()), before);
            const std::size_t rows = form.resultTable().size();
            for (std::size_t i = 0; i < rows; ++i)
                for (std::size_t j = 0; j < rows; ++j)
                    QCOMPARE(form.ListView1Compare(i, j), 0);
            lastSeen = before;
        });
        form.RunScan(tree.root());
        QVERIFY(pumps >= 3);      // the walk's refresh point and the two at the end
        QVERIFY(mostRows >= 11);  // rows of different sizes were there to re-order
        QCOMPARE(captions(form.resultTable()), lastSeen);
        QCOMPARE(captions(form.resultTable()).front(), QString::fromStdString(tree.root()));
        QCOMPARE(form.SortColumn, 2);
        QCOMPARE(form.SortSign, (Signs{1, 1, 1, 1}));
        QVERIFY(!form.run().running());
        // Once idle, the clicks work again.
        form.ListView1ColumnClick(1);
        QCOMPARE(form.SortSign, (Signs{1, -1, 1, 1}));
    }

    // An aborted run leaves its rows with raw kilobyte texts ("1234", no
    // grouping, no unit); the size columns sort them by their numbers.
    void sortAfterAnAbortUsesTheRawKilobytes() {
        FixtureTree tree;
        // Kilobytes with 1 to 5 digits: a text comparison would not give the
        // numeric order.
        const int kilobytes[12] = {7, 50, 99, 100, 300, 900, 1000, 1500, 2048, 12000, 20000, 3};
        for (int i = 0; i < 12; ++i)
            tree.file("s" + std::to_string(10 + i) + "/f", static_cast<std::uint64_t>(kilobytes[i]) * KB);
        TquorlForm form;
        FormDriver ui(form);
        form.setEventPumpHook([&] { form.btnAbortClick(); });
        form.RunScan(tree.root());
        QVERIFY(ui.infoLine().endsWith(QStringLiteral("処理中断！！")));
        const ResultTable& table = form.resultTable();
        QVERIFY(table.size() >= 4);
        const QRegularExpression raw(QStringLiteral("^\\d+$"));
        for (std::size_t i = 0; i < table.size(); ++i)
            QVERIFY2(raw.match(table.subItem(i, 0)).hasMatch(), qPrintable(table.subItem(i, 0)));
        Order unsorted = captions(table);
        std::sort(unsorted.begin(), unsorted.end());

        auto sizes = [&table] {
            std::vector<std::int64_t> out;
            for (std::size_t i = 0; i < table.size(); ++i)
                out.push_back(digitsValue(table.subItem(i, 0)));
            return out;
        };
        struct Step {
            int column;
            bool descending;
        };
        for (const Step step : {Step{1, true}, Step{1, false}, Step{3, true}, Step{2, true}, Step{2, false}}) {
            form.ListView1ColumnClick(step.column);
            const std::vector<std::int64_t> seen = sizes();
            const QByteArray where = "column " + QByteArray::number(step.column);
            if (step.descending)
                QVERIFY2(std::is_sorted(seen.rbegin(), seen.rend()), where);
            else
                QVERIFY2(std::is_sorted(seen.begin(), seen.end()), where);
            // The root holds the sum of the finished folders: largest of all.
            QVERIFY2((step.descending ? captions(table).front() : captions(table).back()) ==
                         QString::fromStdString(tree.root()),
                     where);
            Order now = captions(table);
            std::sort(now.begin(), now.end());
            QVERIFY2(now == unsorted, where);  // the same rows, only re-ordered
        }
        // Sorting changes no text: the rows stay raw.
        for (std::size_t i = 0; i < table.size(); ++i) {
            QVERIFY(raw.match(table.subItem(i, 0)).hasMatch());
            QCOMPARE(table.subItem(i, 1), QStringLiteral("quorl... OK"));
        }
    }
};

QTEST_MAIN(TestColumnSort)
#include "TestColumnSort.moc"
