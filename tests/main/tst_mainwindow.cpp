#include "mainwindow.h"
#include "model_servicelocator.h"
#include "qdevdataevent.h"
#include "widget_about.h"
#include "zqclientconfig.h"
#include "zqdevregistry.h"
#include "zqdevthread.h"
#include "zqeventtypes.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>

// The main window's P2P notices and the closing splash.
class tst_mainwindow : public QObject
{
    Q_OBJECT

    static QObject *p2pReceiver()
    {
        zqDevRegistry &r = zqDevRegistry::get();
        QMutexLocker lock(&r.sessionMutex);
        return r.p2pReceiver;
    }

private slots:
    void p2pNotices()
    {
        auto *window = new MainWindow;
        QCOMPARE(p2pReceiver(), static_cast<QObject *>(window));
        QSignalSpy ready(window, &MainWindow::p2pProcessReady);
        QCoreApplication::postEvent(window, new QDevDataEvent(zqEventType::kP2PNotice, "p2p process starting",
                                                              static_cast<const char *>(nullptr), nullptr));
        QCoreApplication::postEvent(window, new QDevDataEvent(zqEventType::kP2PNotice, "p2p process success",
                                                              static_cast<const char *>(nullptr), nullptr));
        QVERIFY(ready.wait(5000));
        QCOMPARE(ready.count(), 1);
        QVERIFY(window->isP2PProcessReady());
        delete window;
        QCOMPARE(p2pReceiver(), static_cast<QObject *>(nullptr));
    }

    void aboutNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("/opt/plarix/bin/plarix") << QStringLiteral("plarix");
        QTest::newRow(".exe removed") << QStringLiteral("C:/Program Files/client.exe") << QStringLiteral("client");
        QTest::newRow("upper case kept") << QStringLiteral("/x/client.EXE") << QStringLiteral("client.EXE");
    }

    void aboutNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(Widget_About::applicationName(path), name);
    }

    void aboutRows()
    {
        zqClientConfig *config = zqClientConfig::instance();
        QCOMPARE(Widget_About::versionText(QStringLiteral("1.0.0"), QStringLiteral("x86_64")), QStringLiteral("1.0.0(x64)"));
        QCOMPARE(Widget_About::versionText(QStringLiteral("1.0.0"), QStringLiteral("arm64")), QStringLiteral("1.0.0(arm64)"));
        for (const bool support : {false, true}) {
            config->setCompanyName(QString::fromLatin1(support ? zqClientConfig::customerName(9) : "Plarix"),
                                   QStringLiteral("1.0.0"), true);
            Widget_About about;
            about.show();
            QVERIFY(about.findChild<QWidget *>(QStringLiteral("m_LabVersion"))->isVisible());
            QCOMPARE(about.findChild<QWidget *>(QStringLiteral("m_LabEmail"))->isVisible(), support);
            QCOMPARE(about.findChild<QWidget *>(QStringLiteral("m_EmailLab"))->isVisible(), support);
        }
    }
};

QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
