// Draws the login dialog, both pages of the administrator registration and the password reset in both
// themes on a real X server (Xvfb) and keeps the pictures as test artifacts.
#include "adaptivedpiserver.h"
#include "colormanager.h"
#include "tnright.h"
#include "widget_account_add.h"
#include "widget_account_lock.h"
#include "widget_account_table.h"
#include "widget_login_initialize.h"
#include "widget_newuserlogin.h"
#include "widget_resetpwd.h"
#include "widget_rights_add.h"
#include "widget_superuser_register.h"
#include "zqaccounttablemodel.h"
#include "zqclientconfig.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientstackedwidget.h"
#include "zqcredentials.h"
#include "zqcurrentuser.h"
#include "zqdbtestutil.h"
#include "zqdialogbase.h"
#include "zqdialogbasetitlebar.h"
#include "zqlanguagetable.h"
#include "zqpasswordreset.h"
#include "zqrightsmodel.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"
#include "zqthemechild.h"
#include "zqthemepath.h"

#include <QTemporaryDir>

#include <cstdio>

class tst_loginscreenshot : public QObject
{
    Q_OBJECT
private slots:
    void bothThemes_data();
    void bothThemes();
};

namespace {

const char *const kPictures[] = {"login",       "login_cloud", "register",    "register_questions", "reset",
                                 "cloud_signup", "account_add", "rights_add",  "accounts_page",      "lock"};

QImage shoot(zqdialogbase &dialog)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        std::fprintf(stderr, "dialog was not exposed\n");
    dialog.setScale(1.0);
    QCoreApplication::processEvents();
    QTest::qWait(50);
    const QImage image = dialog.grab().toImage();
    dialog.hide();
    return image;
}

QImage shootWidget(QWidget &widget, const QSize &size)
{
    widget.resize(size);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        std::fprintf(stderr, "widget was not exposed\n");
    QCoreApplication::processEvents();
    QTest::qWait(50);
    const QImage image = widget.grab().toImage();
    widget.hide();
    return image;
}

// The dialog drew its own content: enough colours and not only the theme's background.
bool looksDrawn(const QImage &image)
{
    return image.width() > 300 && image.height() > 300 && zqDistinctColours(image) > 40;
}

} // namespace

void tst_loginscreenshot::bothThemes_data()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("light") << 0;
    QTest::newRow("dark") << 1;
}

void tst_loginscreenshot::bothThemes()
{
    QFETCH(int, skin);
    QVERIFY2(!zqArtifactDir().isEmpty(), "ZQ_ARTIFACT_DIR names the folder of the pictures");
    const zqChildResult r = zqRunThemeChild(skin, zqArtifactDir(), 180000);
    QVERIFY2(r.finished && r.exitCode == 0, r.output.constData());
    const QString theme = zqThemeTitle(skin);
    for (const char *picture : kPictures)
        QVERIFY(!QImage(zqArtifactDir() + QStringLiteral("/%1_%2.png").arg(QLatin1String(picture), theme)).isNull());
}

int zqChildMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    zqDbTestInit();
    const zqThemeChild themeChild = zqStartThemeChild(argv);
    const QString out = themeChild.folder;
    const QString theme = themeChild.theme();
    adaptiveDpiServer::getInstance()->start();
    QTemporaryDir data;
    if (!zqOpenFreshDatabases(data.path()))
        return 3;
    int failed = 0;
    {
        zqrightsmodel rights;
        zqCurrentUser::setRightsModel(&rights);
        rights.reload();
        zqaccounttablemodel accounts;
        zquser admin;
        admin.name = QStringLiteral("admin");
        admin.type = 0;
        admin.password = zqCredentials::hashSecret(QStringLiteral("Admin-pass1"));
        accounts.addUser(admin);
        zqpasswordreset::saveQuestions(1, QStringLiteral("a"), 8, QStringLiteral("b"));
        accounts.reloadUsers();
        accounts.login(QStringLiteral("admin"), QStringLiteral("Admin-pass1"), false, true, false);

        QList<QPair<QString, QImage>> images;
        {
            auto *content = new Widget_NewUserLogin(nullptr, true, false, 0, false);
            content->setAccounts(&accounts);
            zqdialogbase dialog(content, QString());
            content->setHostDialog(&dialog);
            dialog.getTitleBar()->hide();
            images << qMakePair(QStringLiteral("login"), shoot(dialog));
        }
        {
            auto *content = new Widget_NewUserLogin(nullptr, true, true, 0, false);
            content->setAccounts(&accounts);
            zqdialogbase dialog(content, QString());
            content->setHostDialog(&dialog);
            dialog.getTitleBar()->hide();
            images << qMakePair(QStringLiteral("login_cloud"), shoot(dialog));
        }
        {
            auto *content = new Widget_Login_Initialize(Widget_Login_Initialize::SignUp);
            zqdialogbase dialog(content, QString());
            content->setHostDialog(&dialog);
            dialog.getTitleBar()->hide();
            images << qMakePair(QStringLiteral("cloud_signup"), shoot(dialog));
        }
        {
            auto *content = new Widget_Account_Add(&accounts);
            zqdialogbase dialog(content, getLangText(437));
            images << qMakePair(QStringLiteral("account_add"), shoot(dialog));
        }
        {
            TNRight right;
            auto *content = new Widget_Rights_Add(&right);
            zqdialogbase dialog(content, getLangText(3230));
            images << qMakePair(QStringLiteral("rights_add"), shoot(dialog));
        }
        {
            Widget_Account_Table page(&accounts, &rights);
            images << qMakePair(QStringLiteral("accounts_page"), shootWidget(page, QSize(1280, 720)));
        }
        {
            auto *content = new Widget_Account_Lock;
            zqdialogbase dialog(content, QString());
            dialog.getTitleBar()->hide();
            images << qMakePair(QStringLiteral("lock"), shoot(dialog));
        }
        {
            auto *content = new Widget_SuperUser_register;
            zqdialogbase dialog(content, getLangText(1719));
            content->findChild<zqclientpasswordlineedit *>(QStringLiteral("m_pEdtPwd"))->setText(QStringLiteral("Abcdefg1"));
            images << qMakePair(QStringLiteral("register"), shoot(dialog));
            content->findChild<zqclientstackedwidget *>(QStringLiteral("stackedWidget"))->setCurrentIndex(1);
            images << qMakePair(QStringLiteral("register_questions"), shoot(dialog));
        }
        {
            auto *content = new Widget_ResetPwd;
            zqdialogbase dialog(content, getLangText(893));
            images << qMakePair(QStringLiteral("reset"), shoot(dialog));
        }
        for (const auto &image : qAsConst(images)) {
            const QString name = QStringLiteral("%1/%2_%3.png").arg(out, image.first, theme);
            if (!looksDrawn(image.second)) {
                std::fprintf(stderr, "%s does not look drawn\n", qPrintable(image.first));
                ++failed;
            }
            if (!image.second.save(name))
                ++failed;
            else
                std::printf("saved %s\n", qPrintable(name));
        }
        zqCurrentUser::clear();
    }
    if (!zqCloseDatabases())
        return 4;
    return failed;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_loginscreenshot)
#include "tst_loginscreenshot.moc"
