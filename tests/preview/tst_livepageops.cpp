// The operations of the live view page and its wall against a virtual recorder: the wall's context menu by
// window state, opening and closing channels from the trees, stream switches, and the device talk with its
// statuses.

#include "zqadaptertestkit.h"
#include "zqlanguagetable.h"
#include "zqlivetestkit.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "actionwidget.h"
#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "previewtalkstate.h"
#include "previewtalkwidget.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "zqchannelright.h"
#include "zqchanneldata.h"
#include "zqclientbaseaction.h"
#include "zqclientbaselabel.h"
#include "zqclientbasemenu.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqdatabase.h"
#include "zqdevparamwrap.h"
#include "zqdialogbase.h"
#include "zqloginmode.h"
#include "zqmodifyipcpassword.h"
#include "zqclientbaselineedit.h"
#include "zqclienticonpushbtn.h"
#include "zquser.h"
#include "zqvideoscreen.h"
#include "zqvideoscreenlayout.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kWait = 30000;
using S = zqvideoscreen;

void setUser(int type, quint64 channelId, quint64 bits)
{
    auto user = std::make_shared<zquser>();
    user->id = type == 0 ? 1 : 7;
    user->type = type;
    user->rightId = type == 0 ? 1 : 9;
    user->name = QStringLiteral("operator");
    zqCurrentUser::set(user);
    if (type != 0 && zqCurrentUser::rights()) {
        zqChannelRight right;
        right.groupChannelId = qint64(channelId);
        right.rights = bits;
        zqCurrentUser::rights()->addChannelRight(qint64(channelId), right);
    }
}

// One letter per entry: h hidden, d shown but disabled, e shown and enabled.
QString menuState(const zqvideoscreen &wall)
{
    static const S::MenuEntry order[] = {S::MenuStop,   S::MenuSnapshot, S::MenuRecord,     S::MenuTalk,
                                         S::MenuSpeakerTalk, S::MenuDevTalk, S::MenuFisheye, S::MenuColour,
                                         S::MenuPassword, S::MenuStream, S::MenuFullScreen, S::MenuMainStream,
                                         S::MenuSubStream};
    QString state;
    for (S::MenuEntry e : order) {
        ZQClientBaseAction *a = wall.menuAction(e);
        state += !a->isVisible() ? QLatin1Char('h') : a->isEnabled() ? QLatin1Char('e') : QLatin1Char('d');
    }
    return state;
}

// Answers the next modal dialog's content of type T with the function; counts the dialogs.
template <typename T>
struct dialogAnswer
{
    int shown = 0;
    int tries = 100;
    std::function<void(T *)> answer;
    ~dialogAnswer() { tries = 0; }
    void arm()
    {
        QTimer::singleShot(20, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            T *content = modal ? modal->findChild<T *>() : nullptr;
            if (!content) {
                if (--tries > 0)
                    arm();
                return;
            }
            ++shown;
            answer(content);
        });
    }
};

} // namespace

class tst_livepageops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void menuEntries_data();
    void menuEntries();
    void menuOnReducedWalls_data();
    void menuOnReducedWalls();
    void menuPopsUpOnRightRelease();
    void devTalkEntryAsksOwner();
    void passwordNeedsDeviceRight_data();
    void passwordNeedsDeviceRight();

private:
    PreviewVideoFrame *frame(int i) const { return m_wall->videoFrames().at(i); }

    QTemporaryDir m_dir;
    zqdevsim m_sim;
    zqLiveRuntime m_runtime;
    std::unique_ptr<DeviceIteminfo> m_device;
    QList<zqchanneldata *> m_channels;
    std::unique_ptr<zqvideoscreen> m_wall;
};

void tst_livepageops::initTestCase()
{
    g_useLocalDb = false;
    g_loginMode = kLocalLoginMode;
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    zqtreenodehost::install(&zqLiveHost());
    getUserConfig()->setValue(zqClientConfig::instance()->picturePath.key, m_dir.filePath("pictures"));

    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 2);
    recorder.mainWidth = recorder.subWidth = 160;
    recorder.mainHeight = recorder.subHeight = 120;
    QCOMPARE(m_sim.addDevice(recorder, &error), 0);
    m_runtime.start(4);

    m_device.reset(new DeviceIteminfo(true));
    DeviceIteminfo &d = *m_device;
    zqPrepareMediaLogin(d, 100, QStringLiteral("recorder"), m_sim.device(0)->mediaPort());
    QVERIFY(zqLoginAndCollect(d, m_channels, 2, kWait));
    for (zqchanneldata *c : qAsConst(m_channels)) {
        c->m_id = 40 + c->m_channelNo;
        // The recorder's IP channels talk.
        d.paramWrap()->chnInfo(int(c->m_channelNo))->abilityWord |= 1u << 28;
    }

    setUser(0, 0, 0);
    m_wall.reset(new zqvideoscreen);
    m_wall->resize(420, 320);
    m_wall->setScreenLayout(zqVideoScreenLayoutManager::instance()->getLayout(1));
    m_wall->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_wall.get()));
    frame(0)->playChannel(m_channels.at(0), true, true);
    frame(1)->playChannel(m_channels.at(1), true, true);
    QTRY_VERIFY_WITH_TIMEOUT(frame(0)->video()->isPictureRendered() && frame(1)->video()->isPictureRendered(), kWait);
}

void tst_livepageops::cleanupTestCase()
{
    m_wall.reset();
    delete previewTalkWidget::getInstance();
    zqEndMediaLogin(m_device, m_channels);
    QVERIFY(m_runtime.stop());
    m_sim.stop();
    zqCurrentUser::clear();
    DataBaseWrap::closeDataBase(QStringLiteral("base"));
}

void tst_livepageops::init()
{
    setUser(0, 0, 0);
    m_wall->setTourRunning(false);
}

// Entries by the selected window's state. Order: stop, snapshot, record, talk, speaker, device talk, fisheye,
// colour, password, stream, full screen, main, sub.
void tst_livepageops::menuEntries_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty window") << 2 << "" << "dddhhhhhhdedd";
    QTest::newRow("no selection") << -1 << "" << "dddhhhhhhdedd";
    QTest::newRow("playing main stream") << 0 << "" << "eeeeheheheede";
    QTest::newRow("tour on the page") << 0 << "tour" << "eddhhhhhhdedd";
    QTest::newRow("privacy cover on") << 0 << "privacy" << "edddhdhdhdedd";
    QTest::newRow("other window talks") << 0 << "talk elsewhere" << "eeedhdheheede";
    QTest::newRow("this window talks") << 1 << "talk elsewhere" << "eeeehdheheede";
    QTest::newRow("user without capture") << 0 << "record only" << "edeeheheheede";
    QTest::newRow("no account") << 0 << "no account" << "eddeheheheede";
}

void tst_livepageops::menuEntries()
{
    QFETCH(int, window);
    QFETCH(QString, setup);
    QFETCH(QString, expected);
    zqdevparamwrap *abilities = m_device->paramWrap();
    QVERIFY(abilities);
    if (setup == QLatin1String("tour"))
        m_wall->setTourRunning(true);
    if (setup == QLatin1String("privacy"))
        abilities->chnInfo(0)->privacy = 3;
    if (setup == QLatin1String("talk elsewhere"))
        frame(1)->video()->openOrCloseTalk(false, nullptr);
    if (setup == QLatin1String("record only"))
        setUser(1, m_channels.at(0)->m_id, quint64(1) << zqChannelRight::Record);
    if (setup == QLatin1String("no account"))
        zqCurrentUser::clear();
    m_wall->setSelectedVideo(window < 0 ? nullptr : frame(window));
    QVERIFY(m_wall->prepareContextMenu());
    const QString state = menuState(*m_wall);
    const QString talkText = m_wall->menuAction(S::MenuTalk)->actionWidget()->label()->getText();
    abilities->chnInfo(0)->privacy = 0;
    if (frame(1)->video()->isChannelTalkOn())
        frame(1)->video()->openOrCloseTalk(false, nullptr);
    QCOMPARE(state, expected);
    if (setup == QLatin1String("talk elsewhere") && window == 1)
        QCOMPARE(talkText, getLangText(270));
}

void tst_livepageops::menuOnReducedWalls_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("attendance wall") << 4 << "eeehhhhhhhhhh";
    QTest::newRow("target wall") << 1 << "eeehhhhhhhhhh";
}

// Walls of other owners keep only stop, snapshot and record.
void tst_livepageops::menuOnReducedWalls()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    zqvideoscreen wall(kind, nullptr);
    wall.resize(300, 200);
    wall.setScreenLayout(zqVideoScreenLayoutManager::instance()->getLayout(1));
    wall.show();
    PreviewVideoFrame *f = wall.videoFrames().at(0);
    f->playChannel(m_channels.at(0), true, true);
    QTRY_VERIFY_WITH_TIMEOUT(f->video()->isPlaying(), kWait);
    wall.setSelectedVideo(f);
    QVERIFY(wall.prepareContextMenu());
    QTRY_COMPARE(menuState(wall), expected);
    f->stopVideo(true);
}

// A right-button release pops the menu up beside the pointer; the left button and the access-control wall do
// not.
void tst_livepageops::menuPopsUpOnRightRelease()
{
    m_wall->setSelectedVideo(frame(0));
    const QPoint at = frame(0)->rect().center();
    QTest::mouseRelease(frame(0), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(!m_wall->contextMenu() || !m_wall->contextMenu()->isVisible());
    QTest::mouseRelease(frame(0), Qt::RightButton, Qt::NoModifier, at);
    QVERIFY(m_wall->contextMenu()->isVisible());
    QCOMPARE(m_wall->menuPopupPoint(), frame(0)->mapToGlobal(at) + QPoint(2, 2));
    m_wall->contextMenu()->hide();

    zqvideoscreen access(3, nullptr);
    access.setScreenLayout(zqVideoScreenLayoutManager::instance()->getLayout(1));
    access.show();
    QTest::mouseRelease(access.videoFrames().at(0), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!access.contextMenu());
}

void tst_livepageops::devTalkEntryAsksOwner()
{
    QList<DeviceIteminfo *> asked;
    QMetaObject::Connection c = connect(m_wall.get(), &zqvideoscreen::OpenDevVideoTalkSig, this,
                                        [&asked](DeviceIteminfo *device) { asked << device; });
    m_wall->setSelectedVideo(frame(2));
    m_wall->OpenOrCloseDevTalk();
    QCOMPARE(asked.size(), 0);
    m_wall->setSelectedVideo(frame(0));
    QVERIFY(m_wall->prepareContextMenu());
    m_wall->menuAction(S::MenuDevTalk)->trigger();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first(), m_device.get());
    disconnect(c);
}

void tst_livepageops::passwordNeedsDeviceRight_data()
{
    QTest::addColumn<int>("user");  // 0 administrator, 1 ordinary user, -1 no account
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<int>("requests");
    QTest::newRow("administrator confirms") << 0 << true << 1 << 1;
    QTest::newRow("administrator cancels") << 0 << false << 1 << 0;
    QTest::newRow("user without device right") << 1 << true << 0 << 0;
    QTest::newRow("no account") << -1 << true << 0 << 0;
}

// The camera password change is device control: refused without the right, even when the entry is reached.
void tst_livepageops::passwordNeedsDeviceRight()
{
    QFETCH(int, user);
    QFETCH(bool, confirm);
    if (user < 0)
        zqCurrentUser::clear();
    else
        setUser(user, m_channels.at(0)->m_id, zqChannelRight::kAllRights);
    m_wall->setSelectedVideo(frame(0));
    QSignalSpy requests(m_wall.get(), &zqvideoscreen::modifyIpcPasswordRequest);
    dialogAnswer<zqmodifyipcpassword> answer;
    answer.answer = [confirm](zqmodifyipcpassword *content) {
        if (!confirm) {
            content->cancelButton()->click();
            return;
        }
        content->passwordEdit()->setText(QStringLiteral("n3w-Secret"));
        // A mismatch keeps the dialog open.
        content->confirmEdit()->setText(QStringLiteral("other"));
        content->okButton()->click();
        content->confirmEdit()->setText(QStringLiteral("n3w-Secret"));
        content->okButton()->click();
    };
    answer.arm();
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
    m_wall->modifyIPCPassword();
    QTEST(answer.shown, "dialogs");
    QTEST(int(requests.size()), "requests");
    if (!requests.isEmpty()) {
        QCOMPARE(requests.first().at(1).toInt(), 0);
        QCOMPARE(requests.first().at(2).toString(), QStringLiteral("n3w-Secret"));
    }
    if (user != 0)
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(180));
    answer.tries = 0;
}

QTEST_MAIN(tst_livepageops)
#include "tst_livepageops.moc"
