#pragma once
// Checks and helpers shared by the suites that drive the real window.

#include <QString>
#include <QStringList>
#include <string>

class TquorlForm;

// The error box text for a file that cannot be created, written out here
// rather than taken from the program.
QString cannotCreateText(const std::string& name);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// Everything a finished run shows: the folder line, the summary lines, the
// status panels and every row.
QStringList display(TquorlForm& form);

// Checks 結果を出力 and selects output method `index`.
void chooseOutput(TquorlForm& form, int index);

// The window is idle: no run, 実行 enabled, abort disabled, normal cursor;
// after a run from the tool bar, 再実行 enabled too. Check
// QTest::currentTestFailed() after calling.
enum class StartedFrom { Anywhere, ToolBar };
void verifyIdle(TquorlForm& form, StartedFrom started = StartedFrom::Anywhere);

// Makes `row` the list's current and only selected row, as a click on it does.
void selectRow(TquorlForm& form, int row);
