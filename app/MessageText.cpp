#include "app/MessageText.h"

#include "app/PathDisplay.h"

QString applicationTitle() {
    return QStringLiteral("Pelnaro");
}

QString withFullStop(const QString& text) {
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

QString cannotCreateFileText(std::string_view fileName) {
    return QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(escapedText(fileName));
}

QString streamWriteErrorText() {
    return QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ");
}

QString cannotCreateFolderText() {
    return QStringLiteral("ﾃﾞｨﾚｸﾄﾘを作成することができません");
}

QString createFolderQuestionText() {
    return QStringLiteral("指定されたﾃﾞｨﾚｸﾄﾘが存在しません。作成しますか？");
}

QString savedToFileText(std::string_view fileName) {
    // A line feed, then a carriage return, in that order.
    return QStringLiteral("結果を保存しました！\n\r") + escapedText(fileName);
}

QString savedToClipboardText() {
    return QStringLiteral("結果をクリップボードに保存しました！");
}

QString clipboardTooLargeText(std::size_t limitMegabytes) {
    return QStringLiteral(
               "結果が大きすぎるため、クリップボードに保存できません（上限 %1 MB）\nファイルに出力してください")
        .arg(limitMegabytes);
}

QString outOfMemoryText() {
    return QStringLiteral("ﾒﾓﾘが足りません");
}

QString exportOutOfMemoryText(std::string_view fileName) {
    return QStringLiteral("ﾌｧｲﾙ %1 を読み込めません\n").arg(escapedText(fileName)) + outOfMemoryText();
}

QString cannotReadExportText(std::string_view fileName, std::string_view reason) {
    return QStringLiteral("ﾌｧｲﾙ %1 を読み込めません\n%2").arg(escapedText(fileName), escapedText(reason));
}
