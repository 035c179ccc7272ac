/*
 * Finds, reads and updates the settings file. An empty path from userSettingsFile means there is
 * no config location: reading it gives empty text and saving does nothing. Saving rewrites the
 * whole text with one value set.
 */
#include "app/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/SettingsText.h"
#include "platform/RegularFileRead.h"
#include "platform/SafeFileWrite.h"

namespace {

// A settings file is a few hundred bytes; anything far larger is none.
constexpr std::size_t kSettingsLimit = 64 * 1024;

}  // namespace

std::string userSettingsFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        return {};
    return QFile::encodeName(folder + QStringLiteral("/pelnaro/pelnaro.conf")).toStdString();
}

std::string readSettingsText(const std::string& settingsFile) {
    std::string text;
    if (settingsFile.empty() || !platform::readRegularFile(settingsFile, kSettingsLimit, text))
        return {};
    return text;
}

void saveSetting(const std::string& settingsFile, std::string_view group, std::string_view key,
                 std::string_view valueText) {
    if (settingsFile.empty())
        return;
    // On a first save the folder may be missing; mkpath also succeeds when it already exists.
    const QString folder = QFileInfo(QFile::decodeName(QByteArray::fromStdString(settingsFile))).path();
    if (!QDir().mkpath(folder))
        return;
    // The file is read afresh here, so the new text builds on its present lines.
    const std::string text = settingsTextSetting(readSettingsText(settingsFile), group, key, valueText);
    (void)platform::replaceFile(settingsFile, text, platform::TargetLinks::Follow);
}
