#pragma once

#include <QString>
#include <QStringList>

// What the process does at its end: removes the files and folders planned for removal, then, when a restart was
// asked for, starts its own program again with its arguments and the option that tells the new process to wait
// for this one to end. Nothing goes through a shell.
class zqRestart
{
public:
    static constexpr const char *kRestartAfterOption = "--restart-after";

    // The running program and its arguments; a test names another program.
    zqRestart();
    void setProgram(const QString &program, const QStringList &arguments);

    // A file or a folder with everything in it; a symbolic link is removed, not followed.
    void removeAtExit(const QString &path);
    void setRestartRequested(bool requested) { m_restart = requested; }
    bool restartRequested() const { return m_restart; }

    QString program() const { return m_program; }
    // The arguments of the new process: this one's without an earlier restart option, then the option and
    // this process's id.
    QStringList restartArguments() const;

    // Runs the plan. False when a step failed; errors names each (and every step still runs).
    bool runAtExit(QStringList *errors = nullptr, qint64 *startedPid = nullptr) const;

    // The process a restarted program must wait for, from its arguments; 0 when there is none.
    static qint64 previousProcess(const QStringList &arguments);
    // Waits until the process with this id has ended, when it runs this same program. False on time-out.
    static bool waitForProcessEnd(qint64 pid, int timeoutMs);
    // Refuses what must never be removed whole: a relative path, the root, the home folder and its ancestors.
    static bool isSafeToRemove(const QString &path);

    enum SwapResult { NothingStaged, Swapped, SwapFailed };
    // Puts staged in the place of target and keeps the old target as previous (an earlier previous goes).
    // A failed step is rolled back, so target is never left missing when it was there.
    static SwapResult swapInStagedFile(const QString &target, const QString &staged, const QString &previous,
                                       QString *error = nullptr);

private:
    QString m_program;
    QStringList m_arguments;
    QStringList m_removals;
    bool m_restart = false;
};
