/*
 * Catches Qt's messages while a guard lives, so that a fatal one ends the process through the
 * caller's function instead of abort(). The constructor installs a handler that holds back
 * `qt.qpa` messages and forwards the others at once. A fatal message picks its reason from those
 * held and exits with the status the caller's function returns; otherwise the destructor restores
 * the earlier handler and replays them. A Qt handler is a plain function pointer, so this state is
 * file-wide, under one mutex, and serves one guard at a time.
 */
#include "app/UnreachableDisplayGuard.h"

#include <QRegularExpression>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    // Qt's categories, files and functions are static texts, so the pointers outlive the guard.
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

std::mutex guardMutex;
QtMessageHandler previousHandler = nullptr;
UnreachableDisplayGuard::NoDisplay noDisplayHandler = nullptr;
std::vector<HeldMessage> heldMessages;

bool isPlatformMessage(const QMessageLogContext& context) {
    return context.category && QLatin1String(context.category).startsWith(QLatin1String("qt.qpa"));
}

void guardedHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::unique_lock lock(guardMutex);
    if (type == QtFatalMsg) {
        QStringList platformMessages;
        for (const HeldMessage& held : heldMessages)
            platformMessages << held.text;
        const std::string reason = unreachableDisplayReason(platformMessages, text).toStdString();
        // Before abort() can run: no core, and no destructor of a half-made application.
        std::_Exit(noDisplayHandler(reason));
    }
    if (isPlatformMessage(context)) {
        heldMessages.push_back({type, context.file, context.line, context.function, context.category, text});
        return;
    }
    // Copied under the lock and called after it is released, so a slow handler does not block
    // other threads' messages.
    const QtMessageHandler passOn = previousHandler;
    lock.unlock();
    passOn(type, context, text);
}

// Trims first, so a stop before a line break is found: "not found.\n" gives "not found". Only one
// stop goes.
QString tidied(QString reason) {
    reason = reason.trimmed();
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

}  // namespace

UnreachableDisplayGuard::UnreachableDisplayGuard(NoDisplay noDisplay) {
    const std::lock_guard lock(guardMutex);
    noDisplayHandler = noDisplay;
    heldMessages.clear();
    previousHandler = qInstallMessageHandler(guardedHandler);
}

UnreachableDisplayGuard::~UnreachableDisplayGuard() {
    std::vector<HeldMessage> held;
    QtMessageHandler passOn = nullptr;
    {
        const std::lock_guard lock(guardMutex);
        qInstallMessageHandler(previousHandler);
        passOn = previousHandler;
        held.swap(heldMessages);
    }
    // Replayed in order of arrival, outside the lock.
    for (const HeldMessage& message : held)
        passOn(message.type, QMessageLogContext(message.file, message.line, message.function, message.category),
               message.text);
}

QString unreachableDisplayReason(const QStringList& platformMessages, const QString& fatal) {
    // The `\S` demands a name after "display", so a message with an empty one does not match here.
    static const QRegularExpression namedDisplay(QStringLiteral("could not connect to display \\S"),
                                                 QRegularExpression::CaseInsensitiveOption);
    for (const QString& message : platformMessages)
        if (message.contains(namedDisplay))
            return tidied(message);
    for (const QString& message : platformMessages)
        if (!tidied(message).isEmpty())
            return tidied(message);
    return tidied(fatal.section(QLatin1Char('\n'), 0, 0));
}
