#pragma once

#include <QProcessEnvironment>
#include <QImage>
#include <QStringList>

// A run of a child process and what it left.
struct zqChildResult
{
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray output;
};

// Runs a program to its end (or kills it after the timeout) and collects its merged output.
zqChildResult zqRunChild(const QString &program, const QStringList &args,
                         const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                         int timeoutMs = 60000);

// A fresh program folder holding a link to the given executable and the program's read-only files
// (default.ini, Language, sqldatabase, base.db), so a child started from it sees its own program folder.
QString zqMakeProgramDir(const QString &root, const QString &executable);

// An environment whose HOME and XDG folders lie under root.
QProcessEnvironment zqHomeEnvironment(const QString &root);

// Runs this test program again as "--child <skin> <folder>" in a fresh private home on the platform plugin of
// this process: the picture tests draw each theme in a process of its own, since a process reads its theme once.
zqChildResult zqRunThemeChild(int skin, const QString &folder, int timeoutMs);

// The folder that ZQ_ARTIFACT_DIR names for the pictures of a test (empty when unset), and the theme's name in them.
inline QString zqArtifactDir() { return QString::fromLocal8Bit(qgetenv("ZQ_ARTIFACT_DIR")); }
inline QString zqThemeTitle(int skin) { return skin == 1 ? QStringLiteral("dark") : QStringLiteral("light"); }

// The distinct colours among every second pixel of every second row: enough of them show drawn content.
int zqDistinctColours(const QImage &image);

// Moves the test process into a network namespace of its own with its loopback up, then runs each "ip" command
// (tap interfaces, addresses) in it, so that no datagram of the test reaches a real network. Empty on success,
// else why not (no namespace, or the failed command).
QString zqEnterTestNetworkNamespace(const QList<QStringList> &ipCommands);
