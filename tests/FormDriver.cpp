/*
 * Turns test steps into calls on the form's own widgets and actions, and reads answers back from
 * those same widgets, so nothing is cached here. Clicks and triggers go through Qt's signals as a
 * user's would, while the plain setters change a value with fewer signals. The references handed
 * out belong to the form and hold only while it lives, as does the driver itself, which keeps just
 * a pointer to it.
 */
#include "FormDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "app/LevelSpinBox.h"
#include "app/ResultListView.h"
#include "app/TquorlForm.h"

void FormDriver::clickExecute() {
    // click() does nothing on a disabled button, so a test that expects an effect should ask
    // canExecute() first. Slots connected directly have run by the time it returns.
    form_->btnExecute->click();
}

void FormDriver::clickAbort() {
    form_->btnAbort->click();
}

void FormDriver::clickReRun() {
    form_->btnReRun->click();
}

void FormDriver::clickExit() {
    form_->btnExit->click();
}

void FormDriver::clickOptions() {
    form_->btnOption->click();
}

bool FormDriver::canExecute() const {
    return form_->btnExecute->isEnabled();
}

bool FormDriver::canAbort() const {
    return form_->btnAbort->isEnabled();
}

bool FormDriver::canReRun() const {
    return form_->btnReRun->isEnabled();
}

bool FormDriver::canExit() const {
    return form_->btnExit->isEnabled();
}

void FormDriver::clickDepthLimit() {
    form_->chkLimit->click();
}

void FormDriver::setDepthLimit(bool checked) {
    // setChecked() emits toggled when the state changes but never clicked, which is what sets it
    // apart from clickDepthLimit().
    form_->chkLimit->setChecked(checked);
}

bool FormDriver::depthLimitChecked() const {
    return form_->chkLimit->isChecked();
}

void FormDriver::setLevel(int level) {
    form_->spnLevel->setLevelValue(level);
}

int FormDriver::level() const {
    return form_->spnLevel->levelValue();
}

void FormDriver::typeLevel(const QString& text) {
    // setText() emits textChanged but not textEdited, so a slot on the latter does not see this
    // text.
    levelEdit().setText(text);
}

QString FormDriver::levelText() const {
    return levelEdit().text();
}

void FormDriver::clickOutput() {
    form_->chkLog->click();
}

void FormDriver::setOutput(bool checked) {
    form_->chkLog->setChecked(checked);
}

bool FormDriver::outputChecked() const {
    return form_->chkLog->isChecked();
}

void FormDriver::chooseOutputMethod(int index) {
    // A change made in code emits currentIndexChanged, not activated, which is kept for a user's
    // choice.
    form_->cmbFile->setCurrentIndex(index);
}

int FormDriver::outputMethod() const {
    return form_->cmbFile->currentIndex();
}

QString FormDriver::folderLine() const {
    return form_->edtFolder->text();
}

QString FormDriver::infoLine() const {
    return form_->lblInfo->text();
}

QString FormDriver::diskLine() const {
    return form_->lblFol->text();
}

int FormDriver::rowCount() const {
    // Counts the model's top-level rows, scrolled into view or not.
    return form_->ListView1->model()->rowCount();
}

void FormDriver::focusList() {
    form_->ListView1->setFocus();
}

bool FormDriver::listHasFocus() const {
    return form_->ListView1->hasFocus();
}

void FormDriver::pressKeyInList(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The key goes straight to the list, whether or not it has the focus.
    QTest::keyClick(form_->ListView1, key, modifiers);
}

void FormDriver::chooseTrash() {
    // trigger() does nothing while the action is disabled.
    form_->popTrash->trigger();
}

bool FormDriver::canTrash() const {
    // Called directly, the handler brings the entry's enabled state up to date without opening the
    // menu.
    form_->PopupMenu1Popup();
    return form_->popTrash->isEnabled();
}

void FormDriver::selectRow(int row) {
    // Making a row current also selects it, unless the view's selection mode forbids selection.
    form_->ListView1->setCurrentIndex(form_->ListView1->model()->index(row, 0));
}

void FormDriver::chooseReRunFolder() {
    form_->popM1->trigger();
}

void FormDriver::chooseOpenFolder() {
    form_->popM3->trigger();
}

bool FormDriver::canReRunFolder() const {
    // Unlike canTrash(), this does not run the menu's handler first: it reads the state as last
    // set.
    return form_->popM1->isEnabled();
}

bool FormDriver::canOpenFolder() const {
    return form_->popM3->isEnabled();
}

void FormDriver::pressTreemapKey() {
    // Sent to the form itself, so the test need not focus a control first.
    QTest::keyClick(form_, Qt::Key_F9);
}

void FormDriver::chooseTreemap() {
    form_->popTreemap->trigger();
}

TreemapWindow* FormDriver::treemapWindow() const {
    return form_->treemapWindow();
}

bool FormDriver::rowMenuShown() const {
    return form_->PopupMenu1->isVisible();
}

void FormDriver::chooseLargestFiles() {
    form_->popLargestFiles->trigger();
}

LargestFilesWindow& FormDriver::largestFiles() const {
    return form_->largestFilesWindow();
}

// Judged by the button's checked state, not by the panel's visibility.
bool FormDriver::optionsShown() const {
    return form_->btnOption->isChecked();
}

// With nothing selected, value(0) gives an empty string instead of reading past the list's end.
QString FormDriver::chosenSaveFile() const {
    // The dialog exists once a name was first asked for.
    return form_->digFileSave ? form_->digFileSave->selectedFiles().value(0) : QString();
}

QToolButton& FormDriver::exitButton() const {
    return *form_->btnExit;
}

QToolButton& FormDriver::executeButton() const {
    return *form_->btnExecute;
}

QToolButton& FormDriver::abortButton() const {
    return *form_->btnAbort;
}

QToolButton& FormDriver::reRunButton() const {
    return *form_->btnReRun;
}

QToolButton& FormDriver::optionsButton() const {
    return *form_->btnOption;
}

QFrame& FormDriver::toolBar() const {
    return *form_->Panel1;
}

QFrame& FormDriver::optionPanel() const {
    return *form_->pnlOption;
}

QCheckBox& FormDriver::depthLimitBox() const {
    return *form_->chkLimit;
}

QLabel& FormDriver::levelCaption() const {
    return *form_->Label1;
}

LevelSpinBox& FormDriver::levelBox() const {
    return *form_->spnLevel;
}

QLineEdit& FormDriver::levelEdit() const {
    // The edit field is found by type among the level box's children, so the box must hold a
    // QLineEdit: the result is dereferenced at once.
    return *form_->spnLevel->findChild<QLineEdit*>();
}

QCheckBox& FormDriver::outputBox() const {
    return *form_->chkLog;
}

QLabel& FormDriver::outputCaption() const {
    return *form_->Label2;
}

QComboBox& FormDriver::outputMethodBox() const {
    return *form_->cmbFile;
}

QFrame& FormDriver::linesPanel() const {
    return *form_->Panel3;
}

QLabel& FormDriver::folderLabel() const {
    return *form_->edtFolder;
}

QLabel& FormDriver::infoLabel() const {
    return *form_->lblInfo;
}

QLabel& FormDriver::diskLabel() const {
    return *form_->lblFol;
}

ResultListView& FormDriver::list() const {
    return *form_->ListView1;
}

QStatusBar& FormDriver::statusBar() const {
    return *form_->StatusBar1;
}

// Handed out as it stands, without the handler that canTrash() runs.
QMenu& FormDriver::rowMenu() const {
    return *form_->PopupMenu1;
}
