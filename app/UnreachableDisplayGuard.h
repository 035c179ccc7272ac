#pragma once
// Qt ends the program with abort() (status 134 and a core dump) when no
// platform plugin can reach a display while the application object is made: a
// stale DISPLAY over SSH or in tmux, a Wayland socket gone, a platform that
// does not load. While an UnreachableDisplayGuard lives, that end goes through
// `noDisplay` instead, given Qt's own reason ("could not connect to display
// :999"), and the program ends at once with the status it returns. Qt's
// platform messages meanwhile are held back (they would only repeat the
// reason) and passed on when the guard ends without such a failure.

#include <QString>
#include <QStringList>
#include <string>

class UnreachableDisplayGuard {
public:
    using NoDisplay = int (*)(const std::string& reason);
    explicit UnreachableDisplayGuard(NoDisplay noDisplay);
    ~UnreachableDisplayGuard();
    UnreachableDisplayGuard(const UnreachableDisplayGuard&) = delete;
    UnreachableDisplayGuard& operator=(const UnreachableDisplayGuard&) = delete;
};

// The reason among Qt's platform messages before its fatal one: a failed
// connection to a display Qt names, else the first platform message, else the
// fatal message's first line; blanks and a full stop at its end dropped.
QString unreachableDisplayReason(const QStringList& platformMessages, const QString& fatal);
