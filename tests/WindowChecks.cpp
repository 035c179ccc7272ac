/*
 * Sets up the window through its own widgets, reads its state back and moves raw bytes to and from
 * files. A test picks an output method before starting a run, then checks that the window came to
 * rest; the shown texts are flattened into a string list so that two runs can be compared with one
 * equality.
 */
#include "WindowChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/TquorlForm.h"
#include "scan/ResultTable.h"

namespace fs = std::filesystem;

QString cannotCreateText(const std::string& name) {
    return QStringLiteral("ﾌｧｲﾙ ") + QString::fromUtf8(name.data(), qsizetype(name.size())) +
           QStringLiteral(" を作成できません.");
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(fs::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

QStringList display(TquorlForm& form) {
    QStringList out{form.edtFolder->text(), form.lblInfo->text(), form.lblFol->text(), form.statusPanelText(0),
                    form.statusPanelText(1)};
    const ResultTable& table = form.resultTable();
    // Rows follow the five fixed texts, so table row 0 is entry 5 of the list.
    for (std::size_t i = 0; i < table.size(); ++i)
        out << QString::fromStdString(table.caption(i)) + " | " + table.subItem(i, 0) + " | " + table.subItem(i, 1) +
                   " | " + table.subItem(i, 2);
    return out;
}

void chooseOutput(TquorlForm& form, int index) {
    form.chkLog->setChecked(true);
    // setChecked() does not emit clicked(), so the click handler is called by hand.
    form.chkLogClick();
    form.cmbFile->setCurrentIndex(index);
}

void verifyIdle(TquorlForm& form, StartedFrom started) {
    // A failed QVERIFY returns from this function only, skipping the checks below it.
    QVERIFY(!form.run().running());
    QVERIFY(form.btnExecute->isEnabled());
    QVERIFY(!form.btnAbort->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    if (started == StartedFrom::ToolBar)
        QVERIFY(form.btnReRun->isEnabled());
}

void selectRow(TquorlForm& form, int row) {
    const QModelIndex index = form.ListView1->model()->index(row, 0);
    form.ListView1->setCurrentIndex(index);
    form.ListView1->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
