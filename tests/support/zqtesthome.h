#pragma once

#include <QString>
#include <QStringList>
#include <QtTest>

// The source tree and the folder of the built programs. Only one source file of this library knows them,
// so that no other test object depends on where the clone lies and the compiler cache serves any clone.
const char *zqTestSourceDir();
const char *zqTestProgramDir();
#define ZQ_SOURCE_DIR zqTestSourceDir()
#define ZQ_PROGRAM_DIR zqTestProgramDir()

// Gives the test process a private home: HOME and the XDG folders in a fresh temporary folder.
// Call before the application object exists.
QString zqSetUpTempHome();

// Keeps every message the process logs from then on, from any thread, and still hands it to the handler before.
void zqCaptureLog();
// The messages kept since the last call; they are let go.
QStringList zqTakeCapturedLog();

// The permission bits of a file or folder, as chmod takes them; -1 when it cannot be read.
int zqFileMode(const QString &path);

// Test main with a private home. A test that also acts as a child process defines
// `int zqChildMain(int argc, char **argv)` and uses ZQ_TEST_MAIN_WITH_CHILD.
#define ZQ_TEST_MAIN(TestObject)                                                                             \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        zqSetUpTempHome();                                                                                   \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

#define ZQ_TEST_MAIN_WITH_CHILD(TestObject)                                                                  \
    int zqChildMain(int argc, char **argv);                                                                  \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        if (argc > 1 && qstrcmp(argv[1], "--child") == 0)                                                   \
            return zqChildMain(argc, argv);                                                                  \
        zqSetUpTempHome();                                                                                   \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
