/*
 * Builds the message box texts: each function looks up its Japanese source text in the
 * "MessageText" context at the moment of the call, so it follows the translators installed then.
 * File names pass through escapedText before they are put in.
 */
#include "app/MessageText.h"

#include <QCoreApplication>

#include "app/PathDisplay.h"

QString applicationTitle() {
    return QStringLiteral("Pelnaro");
}

QString withFullStop(const QString& text) {
    // The empty check must come first, as back() needs a character. A text ending in ")" (U+0029)
    // stays as it is, while one ending in "ｰ" (U+FF70) gets the stop.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

QString cannotCreateFileText(std::string_view fileName) {
    return QCoreApplication::translate("MessageText", "ﾌｧｲﾙ %1 を作成できません").arg(escapedText(fileName));
}

QString streamWriteErrorText() {
    return QCoreApplication::translate("MessageText", "ｽﾄﾘｰﾑへの書き込みｴﾗｰ");
}

QString cannotCreateFolderText() {
    return QCoreApplication::translate("MessageText", "ﾃﾞｨﾚｸﾄﾘを作成することができません");
}

QString createFolderQuestionText() {
    return QCoreApplication::translate("MessageText", "指定されたﾃﾞｨﾚｸﾄﾘが存在しません。作成しますか？");
}

QString savedToFileText(std::string_view fileName) {
    // A line feed, then a carriage return, in that order.
    return QCoreApplication::translate("MessageText", "結果を保存しました！\n\r%1").arg(escapedText(fileName));
}

QString savedToClipboardText() {
    return QCoreApplication::translate("MessageText", "結果をクリップボードに保存しました！");
}

QString clipboardTooLargeText(std::size_t limitMegabytes) {
    return QCoreApplication::translate(
               "MessageText",
               "結果が大きすぎるため、クリップボードに保存できません（上限 %1 MB）\nファイルに出力してください")
        .arg(limitMegabytes);
}

QString outOfMemoryText() {
    return QCoreApplication::translate("MessageText", "ﾒﾓﾘが足りません");
}

namespace {

// "The file cannot be read", then why on a line of its own.
QString cannotReadText(std::string_view fileName, const QString& why) {
    // Both values go into one arg call, which fills the places in a single pass: a file name
    // containing "%2" is not filled with the reason.
    return QCoreApplication::translate("MessageText", "ﾌｧｲﾙ %1 を読み込めません\n%2").arg(escapedText(fileName), why);
}

}  // namespace

QString exportOutOfMemoryText(std::string_view fileName) {
    return cannotReadText(fileName, outOfMemoryText());
}

QString cannotReadExportText(std::string_view fileName, std::string_view reason) {
    // The reason arrives as raw bytes, so it is escaped too and keeps to its one line.
    return cannotReadText(fileName, escapedText(reason));
}
