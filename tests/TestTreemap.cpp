// The treemap: its tree made from the rows (aborted runs, depth-limit gaps,
// any row order), the squarified layout (aspect ratios, areas in proportion,
// what is too small, deep chains, the hit test) and its window beside the
// main one (F9 and the menu, cleared by a run, click, outline, double-click).

#include <QApplication>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "app/ResultListView.h"
#include "app/ResultTableModel.h"
#include "app/TquorlForm.h"
#include "app/TreemapView.h"
#include "app/TreemapWindow.h"
#include "run/TreemapFileTiles.h"
#include "run/TreemapLayout.h"
#include "run/TreemapTree.h"
#include "scan/ResultTable.h"

namespace {

using Index = TreemapTree::Index;

// A table of rows below "/r" by relative paths ("" is the root), each with
// its bytes, or none while only entered. A path's parents need no row of
// their own (as with a depth limit switched on during the walk).
class Rows {
public:
    Rows& row(const std::string& path, std::optional<std::uint64_t> bytes) {
        const PathStore::Node node = nodeOf(path);
        const std::size_t index = table.appendRow(node, depthOf(path));
        if (bytes)
            table.completeRow(index, std::round(static_cast<double>(*bytes) / 1024.0), ByteSum(*bytes),
                              ByteSum(*bytes));
        return *this;
    }
    PathStore::Node nodeOf(const std::string& path) {
        if (const auto found = nodes_.find(path); found != nodes_.end())
            return found->second;
        PathStore::Node node;
        if (path.empty()) {
            node = table.addPath(PathStore::kNoNode, "/r");
        } else {
            const std::size_t slash = path.rfind('/');
            const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
            node = table.addPath(nodeOf(parent), slash == std::string::npos ? path : path.substr(slash + 1));
        }
        nodes_[path] = node;
        return node;
    }
    static std::int32_t depthOf(const std::string& path) {
        return path.empty() ? 0 : 1 + static_cast<std::int32_t>(std::count(path.begin(), path.end(), '/'));
    }

    ResultTable table;

private:
    std::map<std::string, PathStore::Node> nodes_;
};

Index folderOf(Rows& rows, const TreemapTree& tree, const std::string& path) {
    return tree.folderOfPath(rows.nodeOf(path));
}

double aspect(const TreemapRect& rect) {
    return std::max(rect.width / rect.height, rect.height / rect.width);
}

bool near(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

// Nothing left out for being small, no frames: the layout as the algorithm defines it.
TreemapLayoutStyle exactStyle() {
    TreemapLayoutStyle style;
    style.frame = 0.0;
    style.smallestSplit = 0.0;
    style.smallestTileArea = 1e-12;
    return style;
}

struct Placed {
    std::string path;
    TreemapRect rect;
};

// The example of the squarified layout's paper: 6, 6, 4, 3, 2, 2, 1 in 6 x 4.
Rows paperExample() {
    Rows rows;
    rows.row("", 24).row("a", 6).row("b", 6).row("c", 4).row("d", 3).row("e", 2).row("f", 2).row("g", 1);
    return rows;
}

}  // namespace

class TestTreemap : public QObject {
    Q_OBJECT
private slots:
    void worstAspectRatioOfARow_data();
    void worstAspectRatioOfARow();
    void squarifiedRowsOfThePapersExample();
    void areasAddUpInProportion_data();
    void areasAddUpInProportion();
    void zeroSizedFolders();
    void treeOfAnAbortedRunAndOfGaps();
    void fileTilesShrinkTheOwnTile();
    void largestFilesGoIntoTheDeepestFolderHoldingThem();
    void deepChainIsLaidOutAsFarAsItsPixelsGo();
    void hitTestFindsTheInnermostFolder();
    void keyAndMenuOpenTheMapOfTheLastRun();
    void newRunClearsTheMapAndItsEndDrawsIt();
    void clickSelectsTheRowAndTheRowIsOutlined();
    void doubleClickScansTheFolderAnew();
};

void TestTreemap::worstAspectRatioOfARow_data() {
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("smallest");
    QTest::addColumn<double>("sum");
    QTest::addColumn<double>("side");
    QTest::addColumn<double>("worst");
    // One tile of area 6 along a side of 4: 4 x 1.5.
    QTest::newRow("one tile") << 6.0 << 6.0 << 6.0 << 4.0 << 4.0 / 1.5;
    // Two of 6 along 4: a column 3 wide, each 3 x 2.
    QTest::newRow("two equal") << 6.0 << 6.0 << 12.0 << 4.0 << 1.5;
    // 6, 6 and 4 along 4: 4 wide, the 4 only 1 high.
    QTest::newRow("the smallest is worst") << 6.0 << 4.0 << 16.0 << 4.0 << 4.0;
    // A square tile is the best there is.
    QTest::newRow("square") << 9.0 << 9.0 << 9.0 << 3.0 << 1.0;
}

void TestTreemap::worstAspectRatioOfARow() {
    QFETCH(double, largest);
    QFETCH(double, smallest);
    QFETCH(double, sum);
    QFETCH(double, side);
    QFETCH(double, worst);
    QVERIFY(near(worstAspectRatio(largest, smallest, sum, side), worst));
}

void TestTreemap::squarifiedRowsOfThePapersExample() {
    Rows rows = paperExample();
    const TreemapTree tree = TreemapTree::fromRows(rows.table, RowFigure::Bytes);
    const TreemapLayout layout(tree, 6.0, 4.0, exactStyle());
    // Rows: {6, 6} down the left, {4, 3} along the top of the rest, then 2, 2
    // and 1 one by one: each row ends where one more tile would make its
    // worst ratio worse.
    const double third = 7.0 / 3.0;
    const std::vector<Placed> expected = {
        {"a", {0, 0, 3, 2}},
        {"b", {0, 2, 3, 2}},
        {"c", {3, 0, 12.0 / 7.0, third}},
        {"d", {3 + 12.0 / 7.0, 0, 9.0 / 7.0, third}},
        {"e", {3, third, 1.2, 4 - third}},
        {"f", {4.2, third, 1.2, 4 - third}},
        {"g", {5.4, third, 0.6, 4 - third}},
    };
    double worstSquarified = 0.0;
    for (const Placed& placed : expected) {
        const TreemapRect* rect = layout.folderRect(folderOf(rows, tree, placed.path));
        QVERIFY2(rect, placed.path.c_str());
        QVERIFY2(near(rect->x, placed.rect.x) && near(rect->y, placed.rect.y) && near(rect->width, placed.rect.width) &&
                     near(rect->height, placed.rect.height),
                 placed.path.c_str());
        worstSquarified = std::max(worstSquarified, aspect(*rect));
    }
    // Slice and dice: one strip each across the 6, the full 4 high.
    double worstSliced = 0.0;
    for (const double size : {6.0, 6.0, 4.0, 3.0, 2.0, 2.0, 1.0})
        worstSliced = std::max(worstSliced, aspect({0, 0, 6.0 * size / 24.0, 4.0}));
    QVERIFY(worstSquarified < 3.0);
    QVERIFY(worstSliced > 15.0);
}

void TestTreemap::areasAddUpInProportion_data() {
    QTest::addColumn<double>("frame");
    QTest::addColumn<double>("smallestTileArea");
    QTest::addColumn<int>("tinyChildren");
    QTest::newRow("no frames") << 0.0 << 1e-12 << 0;
    QTest::newRow("a pixel of frame per level") << 1.0 << 1e-12 << 0;
    // Children each far below a pixel: laid out as part of the own tile.
    QTest::newRow("tiny children join the own tile") << 1.0 << 1.0 << 500;
}

// In every folder split into tiles, its children, own tile and file tiles
// fill the folder's rectangle less its frames, each in proportion to its size.
void TestTreemap::areasAddUpInProportion() {
    QFETCH(double, frame);
    QFETCH(double, smallestTileArea);
    QFETCH(int, tinyChildren);
    // Sizes in thousands: one byte is then well below a pixel of 640 x 400.
    constexpr std::uint64_t k = 1000;
    const std::uint64_t tinyBytes = static_cast<std::uint64_t>(tinyChildren);
    Rows rows;
    rows.row("", 850 * k + tinyBytes).row("a", 400 * k).row("a/x", 200 * k).row("a/y", 100 * k).row("b", 300 * k);
    rows.row("c", 50 * k + tinyBytes).row("c/z", 40 * k).row("d", 0);
    for (int i = 0; i < tinyChildren; ++i)
        rows.row("c/t" + std::to_string(i), 1);
    TreemapTree tree = TreemapTree::fromRows(rows.table, RowFigure::Bytes);
    tree.setFileTiles(0, {{60.0 * k, "big.iso"}});
    TreemapLayoutStyle style = exactStyle();
    style.frame = frame;
    style.smallestTileArea = smallestTileArea;
    const TreemapLayout layout(tree, 640.0, 400.0, style);

    std::map<Index, double> filled;  // the area of each split folder's tiles and child rectangles
    std::map<Index, int> parts;
    const auto add = [&](Index folder, const TreemapRect& rect, double size) {
        const TreemapTree::Folder& parent = tree.folder(folder);
        const TreemapRect& outer = *layout.folderRect(folder);
        const double inner = (outer.width - 2 * frame) * (outer.height - 2 * frame);
        filled[folder] += rect.area();
        parts[folder] += 1;
        QVERIFY2(near(rect.area() / inner, size / parent.size), tree.folder(folder).path == 0 ? "root" : "below");
    };
    for (const TreemapTile& tile : layout.tiles()) {
        if (tile.kind == TreemapTileKind::Own) {
            const TreemapTree::Folder& folder = tree.folder(tile.folder);
            double own = folder.own;
            for (const Index child : tree.children(tile.folder))
                if (!layout.folderRect(child))
                    own += tree.folder(child).size;
            add(tile.folder, tile.rect, own);
        } else if (tile.kind == TreemapTileKind::File) {
            add(tile.folder, tile.rect, tree.fileTiles(tile.folder)[tile.file].size);
        }
    }
    for (Index folder = 1; folder < tree.size(); ++folder)
        if (const TreemapRect* rect = layout.folderRect(folder))
            add(tree.folder(folder).parent, *rect, tree.folder(folder).size);
    QVERIFY(!filled.empty());
    for (const auto& [folder, area] : filled) {
        const TreemapRect& outer = *layout.folderRect(folder);
        QVERIFY(near(area, (outer.width - 2 * frame) * (outer.height - 2 * frame)));
    }
    // The root: a, b, c, its own files and the file tile; d holds nothing.
    QCOMPARE(parts[0], 5);
    QVERIFY(!layout.folderRect(folderOf(rows, tree, "d")));
    // c: z and its own tile, with or without the tiny ones laid out alone.
    QCOMPARE(parts[folderOf(rows, tree, "c")], smallestTileArea < 1e-6 ? 2 + tinyChildren : 2);
}

void TestTreemap::zeroSizedFolders() {
    Rows empty;
    empty.row("", 0).row("a", 0).row("a/b", 0);
    const TreemapTree emptyTree = TreemapTree::fromRows(empty.table, RowFigure::Bytes);
    const TreemapLayout emptyLayout(emptyTree, 100.0, 80.0);
    // The whole tree is one tile with a finite cushion.
    QCOMPARE(emptyLayout.tiles().size(), std::size_t(1));
    const TreemapTile& only = emptyLayout.tiles().front();
    QCOMPARE(only.rect.area(), 8000.0);
    QVERIFY(std::isfinite(only.surface.xx) && std::isfinite(only.surface.x) && std::isfinite(only.surface.yy) &&
            std::isfinite(only.surface.y));
    QCOMPARE(emptyLayout.folderAt(50, 40), Index(0));

    // Beside a folder that holds something, an empty one has no place at all.
    Rows some;
    some.row("", 100).row("full", 100).row("none", 0);
    const TreemapTree tree = TreemapTree::fromRows(some.table, RowFigure::Bytes);
    const TreemapLayout layout(tree, 100.0, 80.0);
    QVERIFY(!layout.folderRect(folderOf(some, tree, "none")));
    for (int x = 0; x < 100; x += 7)
        for (int y = 0; y < 80; y += 7)
            QVERIFY(layout.folderAt(x, y) != folderOf(some, tree, "none"));
}

// Rows still entered have no sums: they hold what their counted children
// do. A row whose folder's parent has no row belongs to the nearest one
// above. The order of the rows (a column sort) changes nothing.
void TestTreemap::treeOfAnAbortedRunAndOfGaps() {
    for (const bool sorted : {false, true}) {
        Rows rows;
        rows.row("", std::nullopt).row("a", 10).row("b", std::nullopt).row("b/c", 5).row("b/e", std::nullopt);
        rows.row("g/h", 7);  // g itself got no row
        if (sorted)
            rows.table.reorder({5, 4, 3, 2, 1, 0});
        const TreemapTree tree = TreemapTree::fromRows(rows.table, RowFigure::Bytes);
        QCOMPARE(tree.size(), std::size_t(6));
        QCOMPARE(tree.folderOfPath(rows.nodeOf("")), Index(0));
        QCOMPARE(tree.folderOfPath(rows.nodeOf("g")), TreemapTree::kNone);
        const auto size = [&](const std::string& path) { return tree.folder(folderOf(rows, tree, path)).size; };
        const auto own = [&](const std::string& path) { return tree.folder(folderOf(rows, tree, path)).own; };
        QCOMPARE(size(""), 22.0);
        QCOMPARE(own(""), 0.0);
        QCOMPARE(size("b"), 5.0);
        QCOMPARE(own("b"), 0.0);
        QCOMPARE(size("b/e"), 0.0);
        QCOMPARE(tree.folder(folderOf(rows, tree, "g/h")).parent, Index(0));
        // The largest child first.
        const auto children = tree.children(0);
        QCOMPARE(children.size(), std::size_t(3));
        QCOMPARE(children[0], folderOf(rows, tree, "a"));
        QCOMPARE(children[1], folderOf(rows, tree, "g/h"));
        QCOMPARE(children[2], folderOf(rows, tree, "b"));
    }
    // Finished rows: a folder's own tile is what its child rows do not hold.
    Rows done;
    done.row("", 100).row("a", 30).row("a/b", 30);
    const TreemapTree tree = TreemapTree::fromRows(done.table, RowFigure::Bytes);
    QCOMPARE(tree.folder(0).own, 70.0);
    QCOMPARE(tree.folder(folderOf(done, tree, "a")).own, 0.0);
}

void TestTreemap::fileTilesShrinkTheOwnTile() {
    Rows rows;
    rows.row("", 100).row("a", 30);
    TreemapTree tree = TreemapTree::fromRows(rows.table, RowFigure::Bytes);
    tree.setFileTiles(0, {{50.0, "one"}, {5.0, "two"}});
    QCOMPARE(tree.folder(0).own, 15.0);
    tree.setFileTiles(0, {{20.0, "other"}});  // replaces, from the own tile as it was
    QCOMPARE(tree.folder(0).own, 50.0);
    tree.setFileTiles(0, {{500.0, "more than there is"}});
    QCOMPARE(tree.folder(0).own, 0.0);
    QCOMPARE(tree.fileTiles(0).size(), std::size_t(1));
    QVERIFY(tree.fileTiles(1).empty());
}

// Each of the largest files goes into the deepest folder with a row above it:
// one below the depth limit, or below a folder without a row, into the
// listed folder above; none beyond what a folder's own tile holds, none
// outside the root, none into a folder an aborted run left open.
void TestTreemap::largestFilesGoIntoTheDeepestFolderHoldingThem() {
    Rows rows;
    rows.row("", 1000).row("a", 600).row("a/b", 100).row("g/h", 200).row("open", std::nullopt).row("open/x", 10);
    TreemapTree tree = TreemapTree::fromRows(rows.table, RowFigure::Bytes);
    const std::vector<LargeFile> files{
        {300, 1, "/r/a/deeper/unlisted/big"},  // below a's row: in a
        {90, 2, "/r/a/b/in-b"},
        {80, 3, "/r/top"},
        {150, 4, "/r/g/h/in-h"},     // g has no row: g/h is the child's path
        {60, 5, "/r/a/b/too-much"},  // b's own tile holds 100 - 90 = 10
        {50, 6, "/r/open/in-open"},  // an open folder has no own figure
        {40, 7, "/rest/outside"},
        {0, 8, "/r/empty"},
    };
    addLargestFileTiles(tree, files, RowFigure::Bytes, rows.table.paths());
    const auto names = [&](const std::string& path) {
        std::vector<std::string> found;
        for (const TreemapTree::FileTile& tile : tree.fileTiles(folderOf(rows, tree, path)))
            found.push_back(tile.label);
        return found;
    };
    QCOMPARE(names("a"), std::vector<std::string>{"deeper/unlisted/big"});  // its path below a
    QCOMPARE(names("a/b"), std::vector<std::string>{"in-b"});
    QCOMPARE(names(""), std::vector<std::string>{"top"});
    QCOMPARE(names("g/h"), std::vector<std::string>{"in-h"});
    QVERIFY(names("open").empty());
    QCOMPARE(tree.folder(folderOf(rows, tree, "a")).own, 200.0);
    QCOMPARE(tree.folder(folderOf(rows, tree, "a/b")).own, 10.0);
    // By space on disk, the files' other figure counts.
    TreemapTree byDisk = TreemapTree::fromRows(rows.table, RowFigure::Disk);
    addLargestFileTiles(byDisk, std::vector<LargeFile>{{1, 5, "/r/top"}}, RowFigure::Disk, rows.table.paths());
    QCOMPARE(byDisk.fileTiles(0).front().size, 5.0);
}

// A chain far deeper than the map has pixels: each level's frame takes a
// pixel a side, so the layout stops a few hundred levels down, painted as one there.
void TestTreemap::deepChainIsLaidOutAsFarAsItsPixelsGo() {
    constexpr int kDepth = 30000;
    Rows rows;
    PathStore::Node node = rows.nodeOf("");
    for (int depth = 0; depth <= kDepth; ++depth) {
        if (depth > 0)
            node = rows.table.addPath(node, "d");
        const std::size_t row = rows.table.appendRow(node, depth);
        const auto bytes = static_cast<std::uint64_t>(kDepth + 1 - depth);
        rows.table.completeRow(row, 0, ByteSum(bytes), ByteSum(bytes));
    }
    const TreemapTree tree = TreemapTree::fromRows(rows.table, RowFigure::Bytes);
    QCOMPARE(tree.size(), std::size_t(kDepth + 1));
    const TreemapLayout layout(tree, 1280.0, 800.0);
    const Index innermost = layout.folderAt(640, 400);
    int levels = 0;
    for (Index folder = innermost; folder != 0; folder = tree.folder(folder).parent)
        ++levels;
    QVERIFY2(levels > 300 && levels < 400, QByteArray::number(levels));
    QVERIFY(layout.tiles().size() < 1000);
}

void TestTreemap::hitTestFindsTheInnermostFolder() {
    Rows rows = paperExample();
    const TreemapTree tree = TreemapTree::fromRows(rows.table, RowFigure::Bytes);
    const TreemapLayout flat(tree, 600.0, 400.0, exactStyle());
    struct Hit {
        double x, y;
        const char* path;  // none: outside the map
    };
    for (const Hit& hit : std::initializer_list<Hit>{{150, 100, "a"},
                                                     {150, 300, "b"},
                                                     {385, 100, "c"},
                                                     {530, 100, "d"},
                                                     {360, 300, "e"},
                                                     {480, 300, "f"},
                                                     {570, 300, "g"},
                                                     {-1, 10, nullptr},
                                                     {600, 10, nullptr}})
        QCOMPARE(flat.folderAt(hit.x, hit.y), hit.path ? folderOf(rows, tree, hit.path) : TreemapTree::kNone);

    // With frames: a point in a folder's frame is that folder's, not a child's.
    Rows nested;
    nested.row("", 100).row("a", 100).row("a/b", 100);
    const TreemapTree deep = TreemapTree::fromRows(nested.table, RowFigure::Bytes);
    TreemapLayoutStyle style = exactStyle();
    style.frame = 2.0;
    const TreemapLayout framed(deep, 100.0, 100.0, style);
    QCOMPARE(framed.folderAt(1, 50), Index(0));
    QCOMPARE(framed.folderAt(3, 50), folderOf(nested, deep, "a"));
    QCOMPARE(framed.folderAt(50, 50), folderOf(nested, deep, "a/b"));
}

namespace {

void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        qFatal("the window did not become active");
}

void makeTree(FixtureTree& tree) {
    tree.file("big/data", 400000);
    tree.file("small/data", 100000);
    tree.file("small/inner/data", 50000);
    tree.file("top", 10000);
}

int rowNamed(TquorlForm& form, const std::string& path) {
    for (std::size_t row = 0; row < form.run().rows().size(); ++row)
        if (form.run().rows().caption(row) == path)
            return static_cast<int>(row);
    return -1;
}

int selectedListRow(FormDriver& driver) {
    const QModelIndexList rows = driver.list().selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

// The centre of the folder of list row `row` in the map.
QPoint centreOfRow(TquorlForm& form, TreemapView& view, int row) {
    const Index folder = view.tree()->folderOfPath(form.run().rows().row(static_cast<std::size_t>(row)).path);
    const TreemapRect* rect = view.layout().folderRect(folder);
    if (!rect)
        qFatal("the folder was not laid out");
    return QPoint(static_cast<int>(rect->x + rect->width / 2), static_cast<int>(rect->y + rect->height / 2));
}

}  // namespace

void TestTreemap::keyAndMenuOpenTheMapOfTheLastRun() {
    FixtureTree tree;
    makeTree(tree);
    TquorlForm form;
    FormDriver driver(form);
    showActive(form);
    form.RunScan(tree.root());
    QVERIFY(!driver.treemapWindow());  // nothing made before it is asked for
    driver.pressTreemapKey();
    TreemapWindow* window = driver.treemapWindow();
    QVERIFY(window && window->isVisible());
    QVERIFY(window->isWindow());
    QVERIFY(window->windowTitle().startsWith(QStringLiteral("Pelnaro")));
    QVERIFY(window->view().tree());
    QCOMPARE(window->view().tree()->size(), form.run().rows().size());

    // The list's menu: an entry below the folder's opens it again.
    window->close();
    QVERIFY(!window->isVisible());
    const QList<QAction*> entries = driver.rowMenu().actions();
    QVERIFY(entries.contains(form.popTreemap));
    QVERIFY(entries.indexOf(form.popM3) < entries.indexOf(form.popTreemap));
    driver.chooseTreemap();
    QVERIFY(window->isVisible());
    QCOMPARE(driver.treemapWindow(), window);
}

void TestTreemap::newRunClearsTheMapAndItsEndDrawsIt() {
    FixtureTree tree;
    makeTree(tree);
    TquorlForm form;
    FormDriver driver(form);
    showActive(form);
    form.RunScan(tree.root());
    form.showTreemap();
    TreemapView& view = driver.treemapWindow()->view();
    QVERIFY(view.tree());

    int pumpsWithMap = 0;
    int pumps = 0;
    form.setEventPumpHook([&] {
        ++pumps;
        pumpsWithMap += view.tree() != nullptr;
    });
    form.RunScan(tree.path("small"));
    QVERIFY(pumps > 0);
    QCOMPARE(pumpsWithMap, 0);
    QVERIFY(view.tree());
    QCOMPARE(view.tree()->size(), std::size_t(2));  // small and small/inner

    // An aborted run draws what was counted.
    form.setEventPumpHook([&] { form.btnAbortClick(); });
    form.RunScan(tree.root());
    form.setEventPumpHook({});
    QVERIFY(!form.run().figures().Running);
    QVERIFY(view.tree());
    QCOMPARE(view.tree()->size(), form.run().rows().size());

    // Hidden at the end of a run, it is drawn once it shows.
    driver.treemapWindow()->hide();
    form.RunScan(tree.path("big"));
    QVERIFY(!view.tree());
    form.showTreemap();
    QVERIFY(view.tree());
    QCOMPARE(view.tree()->size(), std::size_t(1));
}

void TestTreemap::clickSelectsTheRowAndTheRowIsOutlined() {
    FixtureTree tree;
    makeTree(tree);
    TquorlForm form;
    FormDriver driver(form);
    showActive(form);
    form.RunScan(tree.root());
    form.showTreemap();
    TreemapWindow& window = *driver.treemapWindow();
    TreemapView& view = window.view();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const int big = rowNamed(form, tree.path("big"));
    QVERIFY(big >= 0);
    const QPoint inBig = centreOfRow(form, view, big);
    QMouseEvent move(QEvent::MouseMove, inBig, view.mapToGlobal(inBig), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    // big's one file is a tile of its own: the status line names the file.
    QCOMPARE(window.statusText(), QString::fromStdString(tree.path("big/data")) + QStringLiteral("　391 KB"));
    // On a folder's frame, beside its files' tiles: the folder.
    const TreemapRect* small = view.layout().folderRect(
        view.tree()->folderOfPath(form.run().rows().row(rowNamed(form, tree.path("small"))).path));
    QVERIFY(small);
    const QPoint onFrame(static_cast<int>(std::ceil(small->x - 0.5)), static_cast<int>(small->y + small->height / 2));
    QMouseEvent toFrame(QEvent::MouseMove, onFrame, view.mapToGlobal(onFrame), Qt::NoButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&view, &toFrame);
    QCOMPARE(window.statusText(), QString::fromStdString(tree.path("small")) + QStringLiteral("　146 KB"));
    QTest::mouseClick(&view, Qt::LeftButton, {}, inBig);
    QCOMPARE(selectedListRow(driver), big);
    QCOMPARE(view.outlined(), view.tree()->folderOfPath(form.run().rows().row(big).path));

    // A row chosen in the list, in another column order, is outlined in the map.
    form.ListView1ColumnClick(SizeColumn);
    const int inner = rowNamed(form, tree.path("small/inner"));
    driver.list().selectionModel()->setCurrentIndex(form.tableModel().index(inner, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(view.outlined(), view.tree()->folderOfPath(form.run().rows().row(inner).path));
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOfRow(form, view, inner));
    QCOMPARE(selectedListRow(driver), inner);

    // The pop-up menu on a folder of the map is the list's, on that folder's
    // row: from the mouse the folder under it, from the keyboard the outlined one.
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, inBig, view.mapToGlobal(inBig));
    QApplication::sendEvent(&view, &byMouse);
    QCOMPARE(selectedListRow(driver), rowNamed(form, tree.path("big")));  // the rows are by size now
    QVERIFY(form.PopupMenu1->isVisible());
    QVERIFY(form.popTrash->isEnabled());
    form.PopupMenu1->close();
    form.ListView1ColumnClick(NameColumn);
    const int innerNow = rowNamed(form, tree.path("small/inner"));
    driver.list().selectionModel()->setCurrentIndex(form.tableModel().index(innerNow, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QContextMenuEvent byKeyboard(QContextMenuEvent::Keyboard, QPoint(0, 0), view.mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(&view, &byKeyboard);
    QCOMPARE(selectedListRow(driver), innerNow);
    QVERIFY(form.PopupMenu1->isVisible());
    form.PopupMenu1->close();
}

void TestTreemap::doubleClickScansTheFolderAnew() {
    FixtureTree tree;
    makeTree(tree);
    TquorlForm form;
    FormDriver driver(form);
    showActive(form);
    form.RunScan(tree.root());
    form.showTreemap();
    TreemapView& view = driver.treemapWindow()->view();
    QVERIFY(QTest::qWaitForWindowExposed(driver.treemapWindow()));
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centreOfRow(form, view, rowNamed(form, tree.path("small"))));
    QCOMPARE(form.lastFolder(), tree.path("small"));
    QCOMPARE(form.run().rows().size(), std::size_t(2));
    QVERIFY(view.tree());
    QCOMPARE(view.tree()->size(), std::size_t(2));
}

QTEST_MAIN(TestTreemap)
#include "TestTreemap.moc"
