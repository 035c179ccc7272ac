#include "app/MessageText.h"

QString applicationTitle() {
    return QStringLiteral("Pelnaro");
}

QString withFullStop(const QString& text) {
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

QString cannotCreateFileText(const QString& fileName) {
    return QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(fileName);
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

QString savedToFileText(const QString& fileName) {
    // A line feed, then a carriage return, in that order.
    return QStringLiteral("結果を保存しました！\n\r") + fileName;
}

QString savedToClipboardText() {
    return QStringLiteral("結果をクリップボードに保存しました！");
}
