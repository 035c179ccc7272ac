#pragma once
// Drives the main window as a user does and reads what it shows, so that the
// suites name what they do (run, abort, set the level, read the summary line)
// and only this file knows the form's controls by name.

#include <QString>
#include <Qt>

class LargestFilesWindow;
class LevelSpinBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QToolButton;
class ResultListView;
class TquorlForm;
class TreemapWindow;

class FormDriver {
public:
    explicit FormDriver(TquorlForm& form) : form_(&form) {}

    // The tool bar: 実行 (with the folder dialog), 中断, 再実行, 終了 and the
    // option panel's button, clicked; and whether each can be clicked now.
    void clickExecute();
    void clickAbort();
    void clickReRun();
    void clickExit();
    void clickOptions();
    bool canExecute() const;
    bool canAbort() const;
    bool canReRun() const;
    bool canExit() const;

    // 階層制限: the depth limit box, clicked or set without its handler, and the level.
    void clickDepthLimit();
    void setDepthLimit(bool checked);
    bool depthLimitChecked() const;
    void setLevel(int level);
    int level() const;
    // The level as typed into its box, not yet read back into a value.
    void typeLevel(const QString& text);
    QString levelText() const;

    // 結果を出力: the output box, clicked or set without its handler, and its method.
    void clickOutput();
    void setOutput(bool checked);
    bool outputChecked() const;
    void chooseOutputMethod(int index);
    int outputMethod() const;

    // The lines above the list: the scanned folder, the summary and the disk size.
    QString folderLine() const;
    QString infoLine() const;
    QString diskLine() const;

    // The list: its rows as shown, the focus, a key pressed in it.
    int rowCount() const;
    void focusList();
    bool listHasFocus() const;
    void pressKeyInList(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The list's menu: このフォルダを再実行 and このフォルダを開く chosen, and whether they can be.
    void chooseReRunFolder();
    void chooseOpenFolder();
    bool canReRunFolder() const;
    bool canOpenFolder() const;
    // ゴミ箱へ移動 on the selected row, and whether the menu offers it (the
    // menu asked first, as opening it asks).
    void chooseTrash();
    bool canTrash() const;
    // Selects row `row` of the list, as a click on it does.
    void selectRow(int row);
    bool rowMenuShown() const;
    // The list's menu entry for the largest files chosen, and their window.
    void chooseLargestFiles();
    LargestFilesWindow& largestFiles() const;

    // The treemap: F9 pressed in the window, its entry in the list's menu
    // chosen, and its window (none until first opened).
    void pressTreemapKey();
    void chooseTreemap();
    TreemapWindow* treemapWindow() const;

    // Is the option panel open (its button down)?
    bool optionsShown() const;

    // The file the save dialog was given last.
    QString chosenSaveFile() const;

    // The controls themselves, for what has no operation here (geometry,
    // fonts, key presses and focus inside them).
    QToolButton& exitButton() const;
    QToolButton& executeButton() const;
    QToolButton& abortButton() const;
    QToolButton& reRunButton() const;
    QToolButton& optionsButton() const;
    QFrame& toolBar() const;
    QFrame& optionPanel() const;
    QCheckBox& depthLimitBox() const;
    QLabel& levelCaption() const;
    LevelSpinBox& levelBox() const;
    QLineEdit& levelEdit() const;
    QCheckBox& outputBox() const;
    QLabel& outputCaption() const;
    QComboBox& outputMethodBox() const;
    QFrame& linesPanel() const;
    QLabel& folderLabel() const;
    QLabel& infoLabel() const;
    QLabel& diskLabel() const;
    ResultListView& list() const;
    QStatusBar& statusBar() const;
    QMenu& rowMenu() const;

private:
    TquorlForm* form_;
};
