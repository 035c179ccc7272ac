/*
 * Free functions that let a test act on a live form and read back what it shows. Some drive it
 * through FormDriver or the list's selection model, others turn its contents into strings or check
 * that it is at rest. They keep no state between calls.
 */
#include "WindowChecks.h"

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FormDriver.h"
#include "app/TquorlForm.h"
#include "scan/ResultTable.h"

namespace fs = std::filesystem;

QString cannotCreateText(const std::string& name) {
    return QStringLiteral("ﾌｧｲﾙ ") + QString::fromUtf8(name.data(), qsizetype(name.size())) +
           QStringLiteral(" を作成できません.");
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(fs::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

QStringList display(TquorlForm& form) {
    const FormDriver ui(form);
    QStringList out{ui.folderLine(), ui.infoLine(), ui.diskLine(), form.statusPanelText(0), form.statusPanelText(1)};
    const ResultTable& table = form.resultTable();
    // Rows follow the five fixed lines, so row i is entry 5 + i: three rows give eight entries.
    for (std::size_t i = 0; i < table.size(); ++i)
        out << QString::fromStdString(table.caption(i)) + " | " + table.subItem(i, 0) + " | " + table.subItem(i, 1) +
                   " | " + table.subItem(i, 2);
    return out;
}

void chooseOutput(TquorlForm& form, int index) {
    FormDriver ui(form);
    ui.setOutput(true);
    form.chkLogClick();
    ui.chooseOutputMethod(index);
}

void verifyIdle(TquorlForm& form, StartedFrom started) {
    // A failing QVERIFY returns from this function only, so the caller carries on.
    QVERIFY(!form.run().running());
    const FormDriver ui(form);
    QVERIFY(ui.canExecute());
    QVERIFY(!ui.canAbort());
    // Null only when no override cursor is left on the stack.
    QVERIFY(!QApplication::overrideCursor());
    if (started == StartedFrom::ToolBar)
        QVERIFY(ui.canReRun());
}

void selectRow(TquorlForm& form, int row) {
    ResultListView& list = FormDriver(form).list();
    const QModelIndex index = list.model()->index(row, 0);
    list.setCurrentIndex(index);
    // ClearAndSelect drops the earlier selection; Rows extends the new one from column 0 across
    // the row.
    list.selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
