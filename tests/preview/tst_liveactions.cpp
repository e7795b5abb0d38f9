// The actions of a live video window: the talk pop-up, the zero channel's cells and requests, tags, and with
// windows playing a virtual recorder: sound, talk, recording with its record-file row, and snapshots.
#include "sdkwrapper.h"
#include "zqnettestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"
#include "httpobj.h"
#include "ipspeakermanager.h"
#include "previewliverequests.h"
#include "previewtalkstate.h"
#include "previewtalkwidget.h"
#include "previewvideoframe.h"
#include "previewvideo.h"
#include "previewvideosetting.h"
#include "qdevdataevent.h"
#include "recordpath.h"
#include "stitchdoublespinbox.h"
#include "stitchingpicwidget.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqdatabase.h"
#include "zqdbtestutil.h"
#include "zqdevparamwrap.h"
#include "zqdevsimconfig.h"
#include "zqdevthread.h"
#include "zqdialogbase.h"
#include "zqdialogbasetitlebar.h"
#include "zqspeakeralarmconfig.h"
#include "zqspeechsynth.h"
#include "zqeventtypes.h"
#include "zqlocalalarmtable.h"
#include "zqlocalmanualrecordfileinfotable.h"
#include "zqloginmode.h"
#include "zqtagwidget.h"
#include "zqvideoscreen.h"
#include "zqvideoscreenintercommenu.h"
#include "zqvideoscreenvoiceeditwidget.h"
#include "zqclientbaseaction.h"
#include "zqclientbasespinbox.h"
#include "zqclientsvgpushbtn.h"
#include "zqcontrolbarmanager.h"
#include "zqclientbaselineedit.h"
#include "zqclienticonpushbtn.h"
#include "zqchanneldata.h"
#include "zqclientbaselabel.h"
#include "zqclienttoolbutton.h"
#include "zqdevsession.h"
#include "zqhttptestkit.h"
#include "zqlanguagetable.h"
#include "zqmediadevicebed.h"
#include "zqtesthome.h"
#include "zqtreenodehost.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QImage>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QMouseEvent>
#include <QSignalSpy>

// Stands in for the program's window base, which the talk bar follows by its class name and signal.
class zqwindbase : public QWidget
{
    Q_OBJECT
signals:
    void windowBaseMove();
};

namespace {
namespace lr = previewLiveRequests;

using deviceHost = zqTestDeviceHost;

QJsonObject bodyOf(const zqdevsimapirequest &request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

void postTalkStatus(PreviewVideo *window, const QString &status)
{
    const QByteArray text = QJsonDocument(QJsonObject{{"status", status}}).toJson(QJsonDocument::Compact);
    QCoreApplication::postEvent(window, new QDevDataEvent(zqEventType::kTalk, text.constData(), window));
}

// Answers the next add-tag dialog: saves it with the name, or cancels it with an empty name; counts the dialogs.
struct tagDialogAnswer
{
    int shown = 0;
    QString name;
    QString channel;
    void arm()
    {
        QTimer::singleShot(20, [this] {
            auto *tag = qobject_cast<zqtagwidget *>(QApplication::activeModalWidget()
                                                         ? QApplication::activeModalWidget()->findChild<zqtagwidget *>()
                                                         : nullptr);
            if (!tag) {
                arm();
                return;
            }
            ++shown;
            channel = tag->channelText();
            if (name.isEmpty()) {
                tag->cancelButton()->click();
                return;
            }
            tag->nameEdit()->setText(name);
            tag->saveButton()->click();
        });
    }
};

// A picture with more than one colour: the test pattern, not an empty frame.
// Makes frame the bar frame of its wall's control bar, as a double-click does.
void takeBar(VideoControlBarManager *manager, PreviewVideoFrame *frame)
{
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(4, 4), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    manager->eventFilter(frame, &click);
    QCOMPARE(manager->barFrame(), frame);
}

// Answers the next voice broadcast editor: keeps what it was preset with, then saves it with the text or cancels;
// the wall's frame may be given another channel meanwhile.
struct voiceEditorAnswer
{
    QString presetText;
    int presetPlays = -1;
    QString title;
    QString text;
    std::function<void()> meanwhile;
    void arm()
    {
        QTimer::singleShot(20, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *editor = modal ? modal->findChild<zqvideoscreenvoiceeditwidget *>() : nullptr;
            if (!editor) {
                arm();
                return;
            }
            presetText = editor->textEdit()->text();
            presetPlays = editor->playsBox()->value();
            if (auto *dialog = qobject_cast<zqdialogbase *>(modal))
                title = dialog->getTitleBar()->title();
            if (meanwhile)
                meanwhile();
            if (text.isEmpty()) {
                editor->cancelButton()->click();
                return;
            }
            editor->textEdit()->setText(text);
            editor->okButton()->click();
        });
    }
};

bool hasContent(const QImage &image)
{
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

class tst_liveactions : public QObject
{
    Q_OBJECT

    std::unique_ptr<zqHttpTestBed> bed;
    deviceHost host;
    QTemporaryDir m_dir;
    zqMediaDeviceBed m_media;
    DeviceIteminfo *m_recorder = nullptr;
    std::unique_ptr<zqlocalmanualrecordfileinfotable> m_manualFiles;
    std::unique_ptr<zqlocalalarmtable> m_localAlarms;
    RecordPath m_recordPath;
    zqvideoscreen m_grid;

    // A window of the grid playing a channel of the virtual recorder.
    std::unique_ptr<PreviewVideo> playing(int channel)
    {
        auto window = std::make_unique<PreviewVideo>(nullptr, &m_grid);
        window->setGeometry(channel * 170, 0, 160, 96);
        window->setChannel(m_recorder->m_channels.at(channel));
        window->setVideoScreen(&m_grid);
        window->show();
        window->startPreview(false);
        return window;
    }
    QString m_token;
    QString m_cookie;

    // A device on the bed's first virtual device, logged in to its JSON API.
    bool apiDevice(DeviceIteminfo &device, qint64 id)
    {
        device.m_id = id;
        device.m_address = QStringLiteral("127.0.0.1");
        device.m_webPort = quint16(bed->port(0).toInt());
        device.m_protocol = DeviceIteminfo::ProtocolHttp;
        device.m_devType = DeviceIteminfo::DevDvr;
        device.m_user = QStringLiteral("admin");
        device.m_password = QStringLiteral("admin123");
        zqdevsession::instance()->ensureHttp(device);
        host.devices.insert(quint64(id), &device);
        // One login of the JSON API serves every device object of the program.
        if (m_token.isEmpty() && !bed->apiLogin(0, m_token, m_cookie))
            return false;
        device.m_token = m_token;
        device.m_cookie = m_cookie;
        return true;
    }

private slots:
    void initTestCase()
    {
        bed = std::make_unique<zqHttpTestBed>();
        QVERIFY(bed->started);
        qRegisterMetaType<QJsonObject>();
        qRegisterMetaType<ResultType>("ResultType");
        loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));

        // One real database for the program: the encrypted open is slow.
        zqDbTestInit();
        QVERIFY(QDir().mkpath(m_dir.filePath("db")));
        QVERIFY(zqOpenFreshDatabases(m_dir.filePath("db")));
        m_manualFiles = std::make_unique<zqlocalmanualrecordfileinfotable>();
        m_localAlarms = std::make_unique<zqlocalalarmtable>();
        PreviewVideo::setRecordServices(m_manualFiles.get(), m_localAlarms.get(), &m_recordPath);
        getUserConfig()->setValue(zqClientConfig::instance()->videoPath.key, m_dir.filePath("records"));
        getUserConfig()->setValue(zqClientConfig::instance()->picturePath.key, m_dir.filePath("pictures"));

        // The virtual recorder, logged in by its own protocol.
        std::string error;
        zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 2);
        recorder.stitchingChannel = 1;
        QVERIFY2(m_media.start(recorder, 50, &error), error.c_str());
        m_recorder = m_media.device.get();
        host.devices.insert(50, m_recorder);
        QVERIFY(m_media.login(2));
        for (zqchanneldata *channel : m_recorder->m_channels) {
            channel->m_deviceId = 50;
            channel->m_id = 500 + channel->m_channelNo;
        }
        m_grid.resize(400, 300);
        m_grid.show();
    }
    void cleanupTestCase()
    {
        delete previewTalkWidget::getInstance();
        QVERIFY(m_media.stop());
        m_manualFiles.reset();
        QVERIFY(zqCloseDatabases());
    }

    // The bar floats a quarter of its parent wide, centred 2 px below the parent's top edge.
    void talkBarPlacement()
    {
        zqwindbase window;
        window.setGeometry(100, 50, 600, 400);
        auto *parent = new QWidget(&window);
        parent->setGeometry(0, 0, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        previewTalkWidget *talk = previewTalkWidget::getInstance();
        QCOMPARE(previewTalkWidget::getInstance(), talk);
        talk->showTalkWidget(parent);
        QVERIFY(talk->isTalkWidgetVisible());
        QCOMPARE(talk->talkWidgetParent(), parent);
        QWidget *bar = talk->bar();
        QVERIFY(bar->isWindow());
        QCOMPARE(bar->height(), previewTalkWidgetPrvate::kBaseHeight);
        const QPoint origin = parent->mapToGlobal(QPoint(0, 0));
        QCOMPARE(bar->width(), 100);
        QCOMPARE(bar->pos(), origin + QPoint(150, 2));

        // The window base moves: the bar follows; the same signal of another window changes nothing.
        window.move(window.pos() + QPoint(30, 20));
        QTRY_COMPARE(parent->mapToGlobal(QPoint(0, 0)), origin + QPoint(30, 20));
        zqwindbase other;
        talk->followWindow(&other);
        emit other.windowBaseMove();
        QCOMPARE(bar->pos(), origin + QPoint(150, 2));
        QVERIFY(talk->followWindow(&window));
        QVERIFY(!talk->followWindow(parent));
        QVERIFY(talk->followWindow(&window));
        emit window.windowBaseMove();
        QCOMPARE(bar->pos(), origin + QPoint(180, 22));
        parent->resize(800, 300);
        talk->updatePosition();
        QCOMPARE(bar->width(), 200);

        // Stop button: one signal, the bar stays until a listener hides it; then a fresh hidden bar.
        QSignalSpy closed(talk, &previewTalkWidget::closetalkSig);
        talk->bar()->stopButton()->click();
        QCOMPARE(closed.size(), 1);
        QVERIFY(talk->isTalkWidgetVisible());
        QPointer<QWidget> old = bar;
        talk->hideTalkWidget();
        QVERIFY(!talk->isTalkWidgetVisible());
        QVERIFY(talk->bar() != old);
        QVERIFY(!talk->talkWidgetParent());
        QTRY_VERIFY(old.isNull());
        talk->closeTalk();
        QCOMPARE(closed.size(), 2);
    }

    // Channel and device texts, the broadcast progress, and what a hidden bar keeps.
    void talkBarTexts()
    {
        DeviceIteminfo device;
        device.m_id = 41;
        device.m_name = QStringLiteral("<b>Yard</b>");
        device.m_devType = DeviceIteminfo::DevNvr;
        host.devices.insert(41, &device);
        zqchanneldata channel;
        channel.m_deviceId = 41;
        channel.setName(QStringLiteral("Door"));
        previewTalkWidget *talk = previewTalkWidget::getInstance();
        QWidget parent;
        parent.resize(400, 300);
        parent.show();

        // No HTTP client on the device: nothing is sent, the bar is still filled.
        talk->setBroadcastProgress(1, 2);
        QVERIFY(!talk->text().contains(QLatin1String("1/2")));
        talk->showTalkWidget(&parent);
        talk->setChannelTalkInfo(&channel);
        QCOMPARE(talk->channel(), &channel);
        QCOMPARE(talk->bar()->label()->getText(), QStringLiteral("Door"));
        QVERIFY(talk->iconPath().endsWith(QLatin1String("preview/talkShow.svg")));
        talk->setBroadcastProgress(3, 10);
        QCOMPARE(talk->text(), QStringLiteral("Door 3/10"));
        QCOMPARE(talk->getBroadcastIndex(), 3);
        talk->setBroadcastProgress(3, -1);
        QCOMPARE(talk->text(), QStringLiteral("Door 3/") + QChar(0x221E));
        ipSpeakerTalkActive = true;
        talk->setChannelTalkInfo(&channel);
        ipSpeakerTalkActive = false;
        QVERIFY(talk->iconPath().endsWith(QLatin1String("preview/ipspeakerShow.svg")));
        QCOMPARE(talk->getBroadcastIndex(), 0);

        // A device's name is shown as it is, never as markup.
        talk->setDeviceTalkInfo(&device);
        QCOMPARE(talk->device(), &device);
        QCOMPARE(talk->bar()->label()->getText(), QStringLiteral("<b>Yard</b>"));
        QCOMPARE(talk->bar()->label()->textFormat(), Qt::PlainText);

        talk->hideTalkWidget();
        QVERIFY(!talk->device());
        QVERIFY(!talk->channel());
        // Text and icon survive into the fresh bar.
        QCOMPARE(talk->bar()->label()->getText(), QStringLiteral("<b>Yard</b>"));
        // Hiding a bar that is not shown keeps device and channel.
        talk->setDeviceTalkInfo(&device);
        talk->setChannelTalkInfo(&channel);
        talk->hideTalkWidget();
        QCOMPARE(talk->device(), &device);
        QCOMPARE(talk->channel(), &channel);
        talk->setChannelTalkInfo(nullptr);
        talk->setDeviceTalkInfo(nullptr);
        host.devices.remove(41);
    }

    // A channel talk switches the floodlight audio alarm off on a device of the JSON API; a device talk only
    // for IP cameras under one customer's flag.
    void talkFloodlightRequest()
    {
        DeviceIteminfo device;
        QVERIFY(apiDevice(device, 42));
        device.m_devType = DeviceIteminfo::DevIpc;
        zqchanneldata channel;
        channel.m_deviceId = 42;
        channel.m_channelNo = 0;
        channel.setName(QStringLiteral("Gate"));
        const std::string path = "/API/PreviewChannel/Floodlight2AudioAlarm/Set";
        bed->device(0)->clearApiRequests();
        QSignalSpy answers(&device, &DeviceIteminfo::sendHttpObjSigPreviewPTZ);
        previewTalkWidget::getInstance()->setDeviceTalkInfo(&device);  // not that customer: nothing
        previewTalkWidget::getInstance()->setChannelTalkInfo(&channel);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
        QCOMPARE(answers.at(0).at(0).toInt(), previewTalkWidget::kFloodlightAudioCommand);
        const auto sent = bed->device(0)->apiRequests(path);
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(bed->device(0)->apiRequests().size(), size_t(1));
        const QJsonObject body = bodyOf(sent.front());
        QVERIFY(!body.contains(QLatin1String("version")));
        QCOMPARE(body.value("data").toObject(),
                 (QJsonObject{{"channel", "CH1"}, {"audioAlarm_switch", false}, {"operation_type", "AudioAlarm"}}));
        previewTalkWidget::getInstance()->setChannelTalkInfo(nullptr);
        previewTalkWidget::getInstance()->setDeviceTalkInfo(nullptr);
        host.devices.remove(42);
    }

    void zeroChannelCells_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("cell");
        QTest::newRow("6: right column top") << 6 << QSize(300, 300) << QPoint(250, 50) << 1;
        QTest::newRow("6: right column middle") << 6 << QSize(300, 300) << QPoint(250, 150) << 2;
        QTest::newRow("6: bottom row left") << 6 << QSize(300, 300) << QPoint(50, 250) << 3;
        QTest::newRow("6: large cell") << 6 << QSize(300, 300) << QPoint(120, 120) << 0;
        QTest::newRow("6: bottom right") << 6 << QSize(300, 300) << QPoint(250, 250) << 5;
        QTest::newRow("4: bottom right") << 4 << QSize(400, 300) << QPoint(250, 200) << 3;
        QTest::newRow("4: top right") << 4 << QSize(400, 300) << QPoint(250, 10) << 1;
        QTest::newRow("8: right column third") << 8 << QSize(400, 400) << QPoint(350, 250) << 3;
        QTest::newRow("8: bottom row") << 8 << QSize(400, 400) << QPoint(150, 350) << 5;
        QTest::newRow("9: centre") << 9 << QSize(300, 300) << QPoint(150, 150) << 4;
        QTest::newRow("16: last") << 16 << QSize(400, 400) << QPoint(399, 399) << 15;
        QTest::newRow("16: edge press stays inside") << 16 << QSize(400, 400) << QPoint(400, 400) << 15;
        QTest::newRow("25: plain grid") << 25 << QSize(500, 500) << QPoint(450, 50) << 4;
        QTest::newRow("1: one cell") << 1 << QSize(300, 300) << QPoint(250, 250) << 0;
        QTest::newRow("7: undefined split") << 7 << QSize(300, 300) << QPoint(250, 250) << 0;
        QTest::newRow("4: no width") << 4 << QSize(1, 0) << QPoint(0, 0) << 0;
        QTest::newRow("16: narrower than the split") << 16 << QSize(3, 3) << QPoint(2, 2) << 0;
        QTest::newRow("6: empty window") << 6 << QSize(0, 0) << QPoint(5, 5) << 0;
        QTest::newRow("absurd split") << 2147395600 << QSize(500, 500) << QPoint(450, 450) << 0;
        QTest::newRow("negative split") << -4 << QSize(500, 500) << QPoint(450, 450) << 0;
    }
    void zeroChannelCells()
    {
        QFETCH(int, mode);
        QFETCH(QSize, window);
        QFETCH(QPoint, press);
        QFETCH(int, cell);
        QCOMPARE(lr::zeroChannelCell(mode, window, press), cell);
    }

    void zeroChannelSteps_data()
    {
        QTest::addColumn<int>("split");
        QTest::addColumn<int>("preview");
        QTest::addColumn<int>("cell");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("sdk");
        QTest::addColumn<QString>("expected");  // "-" nothing sent, else "encode/mode", then "+" layout toggles
        const QJsonArray list{5, 6, 32};
        QTest::newRow("one camera shown: layout only") << 1 << 1 << 0 << true << false << "-+";
        QTest::newRow("single split, split picture") << 1 << 0 << 0 << true << false << "-";
        QTest::newRow("camera shown, no request") << 4 << 1 << 0 << false << false << "-+";
        QTest::newRow("camera shown, restore") << 4 << 1 << 0 << true << false << "200/0+";
        QTest::newRow("split, maximise cell 1") << 4 << 0 << 1 << true << false << "6/1+";
        QTest::newRow("split, no request") << 4 << 0 << 1 << false << false << "6/1";
        QTest::newRow("http: short list takes 1") << 4 << 0 << 3 << true << false << "1/1+";
        QTest::newRow("http: cell outside") << 4 << 0 << -1 << true << false << "1/1+";
        QTest::newRow("sdk: no camera in the cell") << 4 << 0 << 2 << true << true << "-";
        QTest::newRow("sdk: short list") << 4 << 0 << 3 << true << true << "-";
        QTest::newRow("sdk: cell 0") << 9 << 0 << 0 << true << true << "5/1+";
        QTest::newRow("sdk: restore") << 9 << 1 << 0 << true << true << "200/0+";
    }
    void zeroChannelSteps()
    {
        QFETCH(int, split);
        QFETCH(int, preview);
        QFETCH(int, cell);
        QFETCH(bool, flag);
        QFETCH(bool, sdk);
        QFETCH(QString, expected);
        const lr::zeroChannelStep step = lr::zeroChannelStepFor(split, preview, QJsonArray{5, 6, 32}, cell, flag, sdk);
        QString seen = step.send ? QStringLiteral("%1/%2").arg(step.encodeChannel).arg(step.previewMode) : "-";
        if (step.changeLayout)
            seen += '+';
        QCOMPARE(seen, expected);
        if (step.send) {
            const QByteArray record = lr::zeroChannelRecord(step);
            QByteArray want(32, '\0');
            want[0] = 32;
            want[4] = 1;
            want[5] = char(step.previewMode);
            want[6] = char(step.encodeChannel);
            QCOMPARE(record, want);
        }
    }

    void answersReadSafely_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<QString>("time");  // "yyyy-MM-dd hh:mm:ss", empty for none
        QTest::newRow("ISO date") << QByteArray(R"({"data":{"date":"2024-03-05","time":"07:08:09","date_format":"YYYY-MM-DD","Tag_name":{"max_len":20}}})")
                                  << 20 << "2024-03-05 07:08:09";
        QTest::newRow("day first") << QByteArray(R"({"data":{"date":"05/03/2024","time":"07:08:09","date_format":"DD/MM/YYYY"}})")
                                   << -1 << "2024-03-05 07:08:09";
        QTest::newRow("month first") << QByteArray(R"({"data":{"date":"03/05/2024","time":"07:08:09","date_format":"MM/DD/YYYY"}})")
                                     << -1 << "2024-03-05 07:08:09";
        QTest::newRow("unknown format reads month first")
            << QByteArray(R"({"data":{"date":"03/05/2024","time":"23:59:59","date_format":"Y.M.D"}})") << -1
            << "2024-03-05 23:59:59";
        QTest::newRow("wrong types") << QByteArray(R"({"data":{"date":5,"time":[],"Tag_name":{"max_len":"39"}}})") << -1
                                     << "";
        QTest::newRow("absurd length") << QByteArray(R"({"data":{"Tag_name":{"max_len":100000}}})") << -1 << "";
        QTest::newRow("negative length") << QByteArray(R"({"data":{"Tag_name":{"max_len":-3}}})") << -1 << "";
        QTest::newRow("no data") << QByteArray(R"({"result":"success","data":[1,2]})") << -1 << "";
    }
    void answersReadSafely()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, nameLength);
        QFETCH(QString, time);
        const QJsonObject a = QJsonDocument::fromJson(answer).object();
        QCOMPARE(lr::tagNameLength(a), nameLength);
        const QDateTime t = lr::deviceTime(a);
        QCOMPARE(t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString(), time);
    }

    // The tag and zero-channel requests as the virtual device takes and answers them.
    void requestsAgainstDevice()
    {
        DeviceIteminfo device;
        QVERIFY(apiDevice(device, 43));
        QSignalSpy tagRange(&device, &DeviceIteminfo::sendSearchTagPlayBack);
        QSignalSpy time(&device, QOverload<int, QJsonObject, int, QJsonObject>::of(&DeviceIteminfo::sendGetPreviewTime));
        QSignalSpy zero(&device, &DeviceIteminfo::SendHttpZeroChnInfo);
        httpObj *http = device.m_httpObj;
        http->sendJsonRequest(lr::kTagRangePath, lr::tagRangeBody("CH1"), lr::TagRange, lr::kTimeoutSeconds, true);
        QTRY_COMPARE_WITH_TIMEOUT(tagRange.size(), 1, 10000);
        const QJsonObject range = tagRange.at(0).at(1).toJsonObject();
        QVERIFY(lr::isGoodAnswer(range, tagRange.at(0).at(2).toInt()));
        QCOMPARE(lr::tagNameLength(range), 32);

        http->sendJsonRequestWithParam(lr::kDeviceTimePath, QJsonObject{{"version", "1.0"}}, lr::DeviceTime,
                                       QJsonObject{{"address", 77}}, lr::kTimeoutSeconds, true);
        QTRY_COMPARE_WITH_TIMEOUT(time.size(), 1, 10000);
        QCOMPARE(time.at(0).at(3).toJsonObject().value("address").toInt(), 77);
        const QDateTime now = lr::deviceTime(time.at(0).at(1).toJsonObject());
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 60);

        bed->device(0)->clearApiRequests();
        http->sendJsonRequest(lr::kTagSetPath, lr::tagSetBody("CH1", "Tag", QDateTime({2024, 3, 5}, {7, 8, 9})),
                              lr::TagSet, lr::kTimeoutSeconds, true);
        QTRY_COMPARE_WITH_TIMEOUT(bed->device(0)->apiRequestCount(lr::kTagSetPath), 1, 10000);
        QCOMPARE(bodyOf(bed->device(0)->apiRequests(lr::kTagSetPath).front()).value("data").toObject(),
                 (QJsonObject{{"channel", QJsonArray{"CH1"}}, {"Tag_name", "Tag"}, {"Tag_date", "03/05/2024"},
                              {"Tag_time", "07:08:09"}, {"operate", 0}}));

        // Zero channel: the state, a set of the pressed cell's camera, and the state that follows it.
        http->sendJsonRequest(lr::kZeroChnStateGetPath, QJsonObject{{"version", "1.0"}}, lr::ZeroChnState,
                              lr::kTimeoutSeconds, true);
        QTRY_COMPARE_WITH_TIMEOUT(zero.size(), 1, 10000);
        QJsonObject data = zero.at(0).at(1).toJsonObject().value("data").toObject();
        const int split = data.value("split_mode").toInt();
        QCOMPARE(split, 4);
        const int cell = lr::zeroChannelCell(split, QSize(400, 300), QPoint(10, 10));
        const lr::zeroChannelStep step = lr::zeroChannelStepFor(split, data.value("preview_mode").toInt(),
                                                                data.value("chn_list").toArray(), cell, true, false);
        QVERIFY(step.send);
        http->sendJsonRequest(lr::kZeroChnStateSetPath, lr::zeroChannelSetBody(step), lr::ZeroChnSet,
                              lr::kTimeoutSeconds, true);
        QTRY_COMPARE_WITH_TIMEOUT(bed->device(0)->apiRequestCount(lr::kZeroChnStateSetPath), 1, 10000);
        http->sendJsonRequest(lr::kZeroChnStateGetPath, QJsonObject{{"version", "1.0"}}, lr::ZeroChnState,
                              lr::kTimeoutSeconds, true);
        QTRY_COMPARE_WITH_TIMEOUT(zero.size(), 2, 10000);
        data = zero.at(1).at(1).toJsonObject().value("data").toObject();
        QCOMPARE(data.value("preview_mode").toInt(), 1);
        QCOMPARE(data.value("encode_ch").toInt(), 0);
        host.devices.remove(43);
    }

    // Sound plays in one window at a time; talk moves between windows and ends by the device or the pop-up.
    void soundAndTalk()
    {
        std::unique_ptr<PreviewVideo> first = playing(0);
        std::unique_ptr<PreviewVideo> second = playing(1);
        QTRY_VERIFY_WITH_TIMEOUT(first->isPictureRendered() && second->isPictureRendered(), 15000);

        PreviewVideo unbound;
        unbound.openSound();
        QVERIFY(!unbound.isSoundWanted());
        first->openSound();
        QVERIFY(first->isSoundWanted() && first->isSoundAudible());
        second->openOrCloseSound();
        QVERIFY(second->isSoundWanted());
        QVERIFY(!first->isSoundWanted());
        second->closeSoundSwitchVideo();
        QVERIFY(second->isSoundWanted() && !second->isSoundAudible());
        second->openSoundSwitchVideo();
        QVERIFY(second->isSoundAudible());
        second->setSoundOn(false);
        QVERIFY(!second->isSoundWanted());

        const int before = channelTalkCount;
        QSignalSpy status(first.get(), &PreviewVideo::videoStatusChanged);
        QSignalSpy talkSound(first.get(), &PreviewVideo::talkChangeSound);
        first->openOrCloseTalk(true, &m_grid);
        QVERIFY(first->isChannelTalkOn());
        QCOMPARE(channelTalkCount, before + 1);
        QVERIFY(previewTalkWidget::getInstance()->isTalkWidgetVisible());
        QCOMPARE(previewTalkWidget::getInstance()->channel(), m_recorder->m_channels.at(0));
        QCOMPARE(talkSound.size(), 1);
        QVERIFY(!status.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(m_media.sim->device(0)->log().size() > 0, 10000);
        auto talks = [this] {
            int n = 0;
            for (const std::string &line : m_media.sim->device(0)->log())
                n += line.rfind("talk ch=", 0) == 0;
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(talks(), 1, 10000);

        // A second window's talk ends the first: one talk at a time.
        second->openOrCloseTalk(true, &m_grid);
        QVERIFY(second->isChannelTalkOn());
        QVERIFY(!first->isChannelTalkOn());
        QCOMPARE(channelTalkCount, before + 1);
        QCOMPARE(previewTalkWidget::getInstance()->channel(), m_recorder->m_channels.at(1));

        // The device ends it: its text is shown and the pop-up goes; a status without a talk shows nothing.
        postTalkStatus(second.get(), "talk busy");
        QTRY_VERIFY(!second->isChannelTalkOn());
        QCOMPARE(channelTalkCount, before);
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(2774));
        QVERIFY(!previewTalkWidget::getInstance()->isTalkWidgetVisible());
        zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
        QSignalSpy secondStatus(second.get(), &PreviewVideo::videoStatusChanged);
        postTalkStatus(second.get(), "talk busy");
        postTalkStatus(second.get(), "not a status");
        QTRY_COMPARE(secondStatus.size(), 1);
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), QStringLiteral("-"));

        // "close direct" ends without a message; the pop-up's stop button ends a talk as well.
        second->openOrCloseTalk(true, nullptr);
        postTalkStatus(second.get(), "close direct");
        QTRY_VERIFY(!second->isChannelTalkOn());
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), QStringLiteral("-"));
        first->openOrCloseTalk(true, nullptr);
        QVERIFY(first->isChannelTalkOn());
        previewTalkWidget::getInstance()->bar()->stopButton()->click();
        QVERIFY(!first->isChannelTalkOn());
        QCOMPARE(channelTalkCount, before);
        QVERIFY(!previewTalkWidget::getInstance()->isTalkWidgetVisible());

        // Stopping a window with sound and talk ends both.
        first->openSound();
        first->openOrCloseTalk(false, nullptr);
        first->stopPreview();
        QVERIFY(!first->isSoundWanted());
        QVERIFY(!first->isChannelTalkOn());
        QCOMPARE(channelTalkCount, before);
    }

    // A related IP speaker: intercom and broadcast take it one window at a time, report progress on the bar,
    // and a speaker going offline keeps the broadcast to resume from the index the bar showed.
    void speakerTalk()
    {
        DeviceIteminfo speaker;
        speaker.m_name = QStringLiteral("Hall speaker");
        speaker.m_nConnStatus = DeviceIteminfo::StateOnline;
        setRelatedSpeakerLookup([&speaker](zqchanneldata *) { return &speaker; });
        PreviewVideo first(nullptr, &m_grid), second(nullptr, &m_grid);
        first.setChannel(m_recorder->m_channels.at(0));
        first.setVideoScreen(&m_grid);
        second.setChannel(m_recorder->m_channels.at(1));
        IPSpeakerManager *manager = IPSpeakerManager::getInstance();
        previewTalkWidget *bar = previewTalkWidget::getInstance();

        first.openOrCloseSpeakerIntercom();
        QVERIFY(first.isSpeakerIntercomOn());
        QVERIFY(ipSpeakerTalkActive);
        QVERIFY(bar->isTalkWidgetVisible());
        QVERIFY(bar->iconPath().endsWith(QLatin1String("preview/ipspeakerShow.svg")));
        QCOMPARE(manager->userOf(&speaker), &first);
        second.openOrCloseSpeakerIntercom();
        QVERIFY(!second.isSpeakerIntercomOn());
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(IPSpeakerManager::kBusyText));
        first.openOrCloseSpeakerIntercom();
        QVERIFY(!first.isSpeakerIntercomOn());
        QVERIFY(!ipSpeakerTalkActive);
        QVERIFY(!manager->userOf(&speaker));
        QVERIFY(!bar->isTalkWidgetVisible());

        // Without speech the text has no voice file.
        first.openOrCloseSpeakerBroadcast({false, 3, 0, QStringLiteral("Please leave")});
        QVERIFY(!first.isSpeakerBroadcastOn());
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(2815));

        const QString file = m_dir.filePath("voice.wav");
        QFile voice(file);
        QVERIFY(voice.open(QIODevice::WriteOnly));
        voice.write("RIFF");
        voice.close();
        first.openOrCloseSpeakerBroadcast({true, 10, 2, file});
        QVERIFY(first.isSpeakerBroadcastOn());
        QCOMPARE(bar->text(), m_recorder->m_channels.at(0)->getName() + QStringLiteral(" 3/10"));
        emit manager->ipSpeakerStatusSig(&first, &speaker, IPSpeakerManager::Progress, QString(), 1, 0);
        QTRY_COMPARE(bar->getBroadcastIndex(), 4);
        // Another window's status is not this window's.
        emit manager->ipSpeakerStatusSig(&second, &speaker, IPSpeakerManager::Offline, QString(), 0, 0);
        const int tasks = ipspeakerOfflineTaskManager::getInstance()->count();
        emit manager->ipSpeakerStatusSig(&first, &speaker, IPSpeakerManager::Offline, QStringLiteral("<i>gone</i>"), 0, 0);
        QTRY_VERIFY(!first.isSpeakerBroadcastOn());
        QCOMPARE(ipspeakerOfflineTaskManager::getInstance()->count(), tasks + 1);
        const QList<ipspeakerOfflineTaskManager::Task> kept = ipspeakerOfflineTaskManager::getInstance()->takeTasks(&speaker);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().settings.playsDone, 4);
        QCOMPARE(kept.first().window.data(), &first);
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), QStringLiteral("<i>gone</i>"));
        QVERIFY(!ipSpeakerTalkActive);
        QVERIFY(!manager->userOf(&speaker));

        // The bar's stop ends every window's speaker action.
        second.openOrCloseSpeakerIntercom();
        QVERIFY(second.isSpeakerIntercomOn());
        bar->bar()->stopButton()->click();
        QVERIFY(!second.isSpeakerIntercomOn());
        QVERIFY(!manager->userOf(&speaker));
        setRelatedSpeakerLookup(nullptr);
    }

    // Voice files: one per text, a new name after removal; a broadcast's file goes with it unless an alarm entry
    // speaks the same text; a broadcast cut by the speaker going offline resumes in its window once the speaker is
    // back and no channel talk holds the microphone.
    void voiceFilesAndResume()
    {
        // The installed engine, when there is one, writes a wave file; without one nothing is left behind.
        const QString direct = m_dir.filePath("direct.wav");
        const QString made = zqspeechsynth::speakToFile(QStringLiteral("Welcome"), direct);
        QCOMPARE(made.isEmpty(), !zqspeechsynth::available());
        QCOMPARE(QFileInfo::exists(direct), !made.isEmpty());
        const QString tooLong = m_dir.filePath("long.wav");
        QVERIFY(zqspeechsynth::speakToFile(QString(zqspeechsynth::kMaxTextLength + 1, QLatin1Char('a')), tooLong)
                    .isEmpty());
        QVERIFY(!QFileInfo::exists(tooLong));

        textToAudioFileManager *files = textToAudioFileManager::getInstance();
        int spoken = 0;
        files->setSpeaker([&spoken](const QString &, const QString &path) {
            ++spoken;
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return QString();
            file.write("RIFF");
            return path;
        });
        const QString welcome = files->textToWavFile(QStringLiteral("Welcome"));
        QVERIFY(welcome.startsWith(files->folder() + QLatin1Char('/')));
        QVERIFY(QFileInfo::exists(welcome));
        QCOMPARE(files->textToWavFile(QStringLiteral("Welcome")), welcome);
        QCOMPARE(spoken, 1);
        files->removeWavFile(QStringLiteral("Welcome"));
        QVERIFY(!QFileInfo::exists(welcome));
        const QString again = files->textToWavFile(QStringLiteral("Welcome"));
        QVERIFY(again != welcome);
        QCOMPARE(spoken, 2);
        files->removeWavFile(QStringLiteral("Welcome"));
        QCOMPARE(files->fileCount(), 0);

        DeviceIteminfo speaker;
        speaker.m_id = 77;
        speaker.m_nConnStatus = DeviceIteminfo::StateOnline;
        setRelatedSpeakerLookup([&speaker](zqchanneldata *) { return &speaker; });
        IPSpeakerManager *manager = IPSpeakerManager::getInstance();
        ipspeakerOfflineTaskManager *tasks = ipspeakerOfflineTaskManager::getInstance();
        previewTalkWidget *bar = previewTalkWidget::getInstance();
        PreviewVideo window(nullptr, &m_grid);
        window.setChannel(m_recorder->m_channels.at(0));
        window.setVideoScreen(&m_grid);
        window.show();

        {
            zqspeakeralarmconfig alarms;
            alarms.setAlarmAudioTexts(77, {QStringLiteral("Please leave")});
            window.openOrCloseSpeakerBroadcast({false, 3, 0, QStringLiteral("Please leave")});
            QVERIFY(window.isSpeakerBroadcastOn());
            const QString kept = files->textToWavFile(QStringLiteral("Please leave"));
            window.openOrCloseSpeakerBroadcast({});
            QVERIFY(!window.isSpeakerBroadcastOn());
            QVERIFY(QFileInfo::exists(kept));
            QCOMPARE(spoken, 3);
        }
        files->removeWavFile(QStringLiteral("Please leave"));

        window.openOrCloseSpeakerBroadcast({false, 5, 1, QStringLiteral("Stay back")});
        QVERIFY(window.isSpeakerBroadcastOn());
        const QString voice = files->textToWavFile(QStringLiteral("Stay back"));
        QVERIFY(QFileInfo::exists(voice));
        emit manager->ipSpeakerStatusSig(&window, &speaker, IPSpeakerManager::Progress, QString(), 1, 0);
        QTRY_COMPARE(bar->getBroadcastIndex(), 3);
        speaker.m_nConnStatus = 0;
        emit manager->ipSpeakerStatusSig(&window, &speaker, IPSpeakerManager::Offline, QString(), 0, 0);
        QTRY_VERIFY(!window.isSpeakerBroadcastOn());
        QVERIFY(!QFileInfo::exists(voice));
        QCOMPARE(tasks->count(), 1);

        speaker.m_nConnStatus = DeviceIteminfo::StateOnline;
        ++channelTalkCount;
        emit speaker.sendConnectStatus(speaker.m_nConnStatus, false, 0);
        QCOMPARE(tasks->count(), 1);
        QVERIFY(!window.isSpeakerBroadcastOn());
        // The talk ends; the next state change of any framed window replays the task.
        --channelTalkCount;
        PreviewVideoFrame frame;
        emit frame.video()->videoStatusChanged();
        QVERIFY(window.isSpeakerBroadcastOn());
        QCOMPARE(tasks->count(), 0);
        QCOMPARE(manager->userOf(&speaker), &window);
        QCOMPARE(manager->lastVoiceSettings().playsDone, 3);
        QCOMPARE(manager->lastVoiceSettings().textOrPath, QStringLiteral("Stay back"));
        QCOMPARE(bar->getBroadcastIndex(), 4);
        window.openOrCloseSpeakerBroadcast({});

        // A task whose window is no longer on screen is dropped without a broadcast.
        window.hide();
        tasks->addTask({m_recorder->m_channels.at(0), &speaker, &window, {false, 2, 0, QStringLiteral("Stay back")}});
        tasks->replayNextTask();
        QCOMPARE(tasks->count(), 0);
        QVERIFY(!window.isSpeakerBroadcastOn());

        // A window or a speaker that goes takes its waiting tasks along.
        speaker.m_nConnStatus = 0;
        auto gone = std::make_unique<PreviewVideo>(nullptr, &m_grid);
        tasks->addTask({m_recorder->m_channels.at(0), &speaker, gone.get(), {false, 2, 0, QStringLiteral("Stay back")}});
        QCOMPARE(tasks->count(), 1);
        gone.reset();
        QCOMPARE(tasks->count(), 0);
        {
            DeviceIteminfo other;
            tasks->addTask({m_recorder->m_channels.at(0), &other, &window, {false, 2, 0, QStringLiteral("Stay back")}});
            QCOMPARE(tasks->count(), 1);
        }
        QCOMPARE(tasks->count(), 0);
        files->setSpeaker(nullptr);
        setRelatedSpeakerLookup(nullptr);
    }

    // The bar's talk buttons by customer edition, the device's talk abilities and user right, its related IP
    // speaker and the talks open anywhere in the process; customer 2 also loses PTZ on its listed models.
    void barTalkButtons_data()
    {
        QTest::addColumn<int>("customer");
        QTest::addColumn<bool>("family");
        QTest::addColumn<QVariant>("userSetRight");
        QTest::addColumn<bool>("talk");
        QTest::addColumn<bool>("talkback");
        QTest::addColumn<int>("speaker");  // 0 none, 1 online, 2 offline
        QTest::addColumn<QString>("busy");
        QTest::addColumn<QString>("model");
        // Shown: talk, device talk, speaker talk, PTZ, record tag; then whether the talk buttons can be used.
        QTest::addColumn<QList<bool>>("shown");
        QTest::addColumn<bool>("enabled");
        const QVariant bit9(512);
        const QString listed = QStringLiteral("QD-B2041");
        using L = QList<bool>;
        QTest::newRow("all offered") << 0 << false << bit9 << true << true << 1 << "" << listed
                                     << L{true, true, true, true, true} << true;
        QTest::newRow("customer 2: no talk, listed model without PTZ")
            << 2 << false << bit9 << true << true << 1 << "" << listed << L{false, false, true, false, true} << true;
        QTest::newRow("customer 2: other model keeps PTZ")
            << 2 << false << bit9 << true << true << 1 << "" << "QD-B2050" << L{false, false, true, true, true}
            << true;
        QTest::newRow("customer 41: no device talk, no tag")
            << 41 << false << bit9 << true << true << 1 << "" << listed << L{true, false, true, true, false} << true;
        QTest::newRow("model family") << 0 << true << bit9 << true << true << 1 << "" << listed
                                      << L{false, false, true, true, true} << true;
        QTest::newRow("no user talk right") << 0 << false << QVariant(0x1ff) << true << true << 1 << "" << listed
                                            << L{false, false, true, true, true} << true;
        QTest::newRow("user right as text") << 0 << false << QVariant(QStringLiteral("512")) << true << true << 1 << ""
                                            << listed << L{false, false, true, true, true} << true;
        QTest::newRow("no channel talk") << 0 << false << bit9 << false << true << 1 << "" << listed
                                         << L{false, true, true, true, true} << true;
        QTest::newRow("no talkback") << 0 << false << bit9 << true << false << 1 << "" << listed
                                     << L{true, false, true, true, true} << true;
        QTest::newRow("speaker offline") << 0 << false << bit9 << true << true << 2 << "" << listed
                                         << L{true, true, false, true, true} << true;
        QTest::newRow("no speaker") << 0 << false << bit9 << true << true << 0 << "" << listed
                                    << L{true, true, false, true, true} << true;
        QTest::newRow("channel talk elsewhere") << 0 << false << bit9 << true << true << 1 << "channel" << listed
                                                << L{true, true, true, true, true} << false;
        QTest::newRow("speaker talk elsewhere") << 0 << false << bit9 << true << true << 1 << "speaker" << listed
                                                << L{true, true, true, true, true} << false;
        QTest::newRow("device talk elsewhere") << 0 << false << bit9 << true << true << 1 << "device" << listed
                                               << L{true, true, true, true, true} << false;
    }

    void barTalkButtons()
    {
        QFETCH(int, customer);
        QFETCH(bool, family);
        QFETCH(QVariant, userSetRight);
        QFETCH(bool, talk);
        QFETCH(bool, talkback);
        QFETCH(int, speaker);
        QFETCH(QString, busy);
        QFETCH(QString, model);
        QFETCH(QList<bool>, shown);
        QFETCH(bool, enabled);

        zqClientConfig *config = zqClientConfig::instance();
        if (customer)
            config->customer[customer] = true;
        DeviceIteminfo device;
        device.m_id = 47;
        device.m_devType = DeviceIteminfo::DevDvr;
        device.m_protocol = DeviceIteminfo::ProtocolMedia;
        zqdevparamwrap abilities;
        abilities.setDevice(&device);
        // A one-channel recorder of the maker's own SDK, as its login reply tells it.
        QJsonObject reply{{"ChannelNum", 1}, {"AnalogChNum", 1}, {"AudioNum", 1}, {"ProductName", model},
                          {"TalkMode", talk ? 4 : 0}, {"DualtalkShowTag", talkback ? 1 : 0},
                          {"LowType", family ? 0x02000000 : 0}, {"UserSetRight", QJsonValue::fromVariant(userSetRight)}};
        abilities.init(0, reply, 0, false);
        abilities.chnInfo(0)->abilityWord |= 1u << 10;  // PTZ
        abilities.chnInfo(0)->recordTag = 1;
        device.m_loginPortType = DeviceIteminfo::ProtocolHttp;
        device.setParamWrap(&abilities);
        host.devices.insert(47, &device);
        zqchanneldata channel;
        channel.m_deviceId = 47;
        channel.m_id = 470;
        DeviceIteminfo related;
        related.m_devType = DeviceIteminfo::DevIpSpeaker;
        related.m_nConnStatus = speaker == 1 ? int(DeviceIteminfo::StateOnline) : 0;
        setRelatedSpeakerLookup([&related, speaker](zqchanneldata *) { return speaker ? &related : nullptr; });
        if (busy == QLatin1String("channel"))
            ++channelTalkCount;
        ipSpeakerTalkActive = busy == QLatin1String("speaker");
        deviceTalkRunning = busy == QLatin1String("device");

        auto *frame = new PreviewVideoFrame(&m_grid, 0);
        frame->setChannel(&channel);
        VideoControlBarManager *manager = m_grid.controlBarManager();
        takeBar(manager, frame);
        manager->updateButtonStatus();
        using M = VideoControlBarManager;
        const QList<zqclientsvgpushbtn *> buttons{manager->button(M::Talk), manager->button(M::DevTalk),
                                                  manager->button(M::SpeakerTalk), manager->button(M::Ptz),
                                                  manager->button(M::Tag)};
        QList<bool> seen;
        for (zqclientsvgpushbtn *b : buttons)
            seen << !b->isHidden();
        const bool seenEnabled = manager->button(M::Talk)->isEnabled() && manager->button(M::DevTalk)->isEnabled()
            && manager->button(M::SpeakerTalk)->isEnabled();
        bool anyChecked = manager->button(M::Talk)->isChecked() || manager->button(M::DevTalk)->isChecked()
            || manager->button(M::SpeakerTalk)->isChecked();
        // A device without a session refuses the talk; a device talk nobody runs: neither button stays checked.
        QSignalSpy devTalk(manager, &M::OpenDevTalkSig);
        if (enabled) {
            manager->button(M::Talk)->click();
            manager->button(M::DevTalk)->click();
            QCOMPARE(devTalk.size(), 1);
            anyChecked = anyChecked || manager->button(M::Talk)->isChecked() || manager->button(M::DevTalk)->isChecked();
        }

        delete frame;
        if (busy == QLatin1String("channel"))
            --channelTalkCount;
        ipSpeakerTalkActive = false;
        deviceTalkRunning = false;
        setRelatedSpeakerLookup(nullptr);
        host.devices.remove(47);
        device.setParamWrap(nullptr);
        if (customer)
            config->customer[customer] = false;

        QCOMPARE(seen, shown);
        QCOMPARE(seenEnabled, enabled);
        QVERIFY(!anyChecked);
    }

    // The speaker button offers intercom or broadcast above itself; the intercom runs in the bar's window and the
    // button then ends it; the broadcast editor opens with the last settings, and what it saves is broadcast, unless
    // the window shows another channel by the time it closes.
    void barSpeakerTalk()
    {
        DeviceIteminfo speaker;
        speaker.m_devType = DeviceIteminfo::DevIpSpeaker;
        speaker.m_nConnStatus = DeviceIteminfo::StateOnline;
        setRelatedSpeakerLookup([&speaker](zqchanneldata *) { return &speaker; });
        textToAudioFileManager *files = textToAudioFileManager::getInstance();
        files->setSpeaker([](const QString &, const QString &path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("RIFF") == 4 ? path : QString();
        });
        using M = VideoControlBarManager;
        VideoControlBarManager *manager = m_grid.controlBarManager();
        zqvideoscreenintercommenu *menu = manager->intercomMenu();
        zqclientsvgpushbtn *button = manager->button(M::SpeakerTalk);
        auto *frame = new PreviewVideoFrame(&m_grid, 0);
        frame->setChannel(m_recorder->m_channels.at(0));
        PreviewVideo *video = frame->video();
        video->setChannel(m_recorder->m_channels.at(0));
        takeBar(manager, frame);
        manager->updateButtonStatus();
        QVERIFY(!button->isHidden());
        QVERIFY(button->isEnabled());
        QVERIFY(menu->isHidden());

        QSignalSpy selected(manager, &M::setVideoSelRequest);
        button->click();
        QVERIFY(menu->isVisible());
        QVERIFY(!button->isChecked());
        const QPoint at = button->mapToGlobal(QPoint(0, 0));
        QCOMPARE(menu->pos(), QPoint(at.x() + button->width() / 2, at.y() - menu->height() + 5));
        menu->intercomAction()->trigger();
        QVERIFY(menu->isHidden());
        QVERIFY(video->isSpeakerIntercomOn());
        QCOMPARE(selected.size(), 1);
        // The window that talks keeps its button; every other talk waits.
        QVERIFY(button->isChecked());
        QVERIFY(button->isEnabled());
        QVERIFY(!manager->button(M::Talk)->isEnabled());
        QVERIFY(!manager->button(M::DevTalk)->isEnabled());
        button->click();
        QVERIFY(!video->isSpeakerIntercomOn());
        QVERIFY(menu->isHidden());
        manager->updateButtonStatus();
        QVERIFY(!button->isChecked());

        // Cancelled: nothing is broadcast.
        IPSpeakerManager::getInstance()->setLastVoiceSettings({false, 3, 0, QStringLiteral("Mind the step")});
        voiceEditorAnswer cancel;
        cancel.arm();
        manager->intercomTypeSlot(false);
        QCOMPARE(cancel.presetText, QStringLiteral("Mind the step"));
        QCOMPARE(cancel.presetPlays, 3);
        QCOMPARE(cancel.title, getLangText(zqvideoscreenintercommenu::kBroadcastText));
        QVERIFY(!video->isSpeakerBroadcastOn());

        voiceEditorAnswer save;
        save.text = QStringLiteral("Exit now");
        save.arm();
        manager->intercomTypeSlot(false);
        QCOMPARE(save.presetText, QStringLiteral("Mind the step"));
        QVERIFY(video->isSpeakerBroadcastOn());
        QCOMPARE(IPSpeakerManager::getInstance()->lastVoiceSettings().textOrPath, QStringLiteral("Exit now"));
        QCOMPARE(IPSpeakerManager::getInstance()->lastVoiceSettings().totalPlays, 3);
        manager->updateButtonStatus();
        QVERIFY(button->isChecked());
        button->click();
        QVERIFY(!video->isSpeakerBroadcastOn());
        QVERIFY(!ipSpeakerTalkActive);

        // The window moves on to another channel while the editor is open: its new channel gets no broadcast.
        voiceEditorAnswer moved;
        moved.text = QStringLiteral("Wrong door");
        moved.meanwhile = [&] {
            frame->setChannel(m_recorder->m_channels.at(1));
            video->setChannel(m_recorder->m_channels.at(1));
        };
        moved.arm();
        manager->intercomTypeSlot(false);
        QCOMPARE(moved.presetText, QStringLiteral("Exit now"));
        QCOMPARE(frame->channel(), m_recorder->m_channels.at(1));
        QVERIFY(!video->isSpeakerBroadcastOn());
        QVERIFY(!IPSpeakerManager::getInstance()->userOf(&speaker));

        // On a playing window under the pointer: the menu reaching past the window stays while the pointer is on
        // it, and goes with the bar once the pointer leaves both.
        frame->setGeometry(0, 150, 160, 120);
        frame->show();
        frame->playChannel(m_recorder->m_channels.at(0), true, true);
        QTRY_VERIFY_WITH_TIMEOUT(video->isPlaying(), 20000);
        QCursor::setPos(frame->mapToGlobal(frame->rect().center()));
        QCoreApplication::processEvents();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(frame, &enter);
        QVERIFY(manager->isControlBarVisible());
        manager->setHideInterval(10);
        button->click();
        QVERIFY(menu->isVisible());
        const QPoint onMenu(menu->geometry().right() - 2, menu->geometry().center().y());
        QVERIFY(!QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size()).contains(onMenu));
        QCursor::setPos(onMenu);
        QTest::qWait(100);
        QVERIFY(menu->isVisible());
        QVERIFY(manager->isControlBarVisible());
        QCursor::setPos(frame->mapToGlobal(QPoint(-50, -50)));
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(!manager->isControlBarVisible());
        manager->setHideInterval(VideoControlBarManager::kHideIntervalMs);

        delete frame;
        files->setSpeaker(nullptr);
        setRelatedSpeakerLookup(nullptr);
    }

    void stitchAnswersReadSafely_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<double>("distance");
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("closed");
        const QString fallback = QStringLiteral("(2~200)");
        QTest::newRow("good") << QByteArray(R"({"result":"success","data":{"channel_info":{"CH1":{"ds_distance":12.34,
            "ds_distance_range":{"min":5,"max":50}}}}})") << 12.3 << "(5~50)" << false;
        QTest::newRow("text numbers") << QByteArray(R"({"result":"success","data":{"channel_info":{"CH1":{
            "ds_distance":"12","ds_distance_range":{"min":"5","max":"50"}}}}})") << 2.0 << fallback << false;
        QTest::newRow("negative and huge") << QByteArray(R"({"result":"success","data":{"channel_info":{"CH1":{
            "ds_distance":-4,"ds_distance_range":{"min":-1,"max":1e300}}}}})") << 2.0 << fallback << false;
        QTest::newRow("range upside down") << QByteArray(R"({"result":"success","data":{"channel_info":{"CH1":{
            "ds_distance":7,"ds_distance_range":{"min":50,"max":5}}}}})") << 7.0 << fallback << false;
        QTest::newRow("other channel only") << QByteArray(R"({"result":"success","data":{"channel_info":{"CH9":{
            "ds_distance":7}}}})") << 2.0 << fallback << false;
        QTest::newRow("entry not an object") << QByteArray(R"({"result":"success","data":{"channel_info":{"CH1":3}}})")
                                             << 2.0 << fallback << false;
        QTest::newRow("empty data") << QByteArray(R"({"result":"success","data":{}})") << 2.0 << fallback << true;
        QTest::newRow("refused") << QByteArray(R"({"result":"fail","data":{"channel_info":{}}})") << 2.0 << fallback
                                 << true;
    }

    // The device's stitching answer is untrusted: only sane numbers reach the dialog; an empty or refused
    // answer ends it. The read never comes back on its own here, so each row's answer is the only one.
    void stitchAnswersReadSafely()
    {
        QFETCH(QByteArray, answer);
        QFETCH(double, distance);
        QFETCH(QString, range);
        QFETCH(bool, closed);
        DeviceIteminfo device;
        QVERIFY(apiDevice(device, 46));
        zqchanneldata channel;
        channel.m_deviceId = 46;
        zqdevsimhttpfault never;
        never.silent = true;
        bed->device(0)->setHttpFault("/API/SystemConfig/ImageStitching/Get", never);
        StitchingPicWidget form(&channel, &device);
        QSignalSpy done(&form, &Widget_DialogBase::doneRequest);
        // An answer to a request the dialog did not send is not its own.
        form.RecvHttpObjSigHttpStitch(StitchingPicWidget::kWriteCommand, QJsonDocument::fromJson(answer).object(), 0);
        QCOMPARE(done.size(), 0);
        form.RecvHttpObjSigHttpStitch(StitchingPicWidget::kReadCommand, QJsonDocument::fromJson(answer).object(), 0);
        bed->device(0)->clearHttpFaults();
        host.devices.remove(46);
        QCOMPARE(done.size(), closed ? 1 : 0);
        if (closed)
            QCOMPARE(done.first().first().toInt(), -1);
        QCOMPARE(form.isEnabled(), !closed);
        QCOMPARE(form.distanceBox()->value(), distance);
        QCOMPARE(form.rangeLabel()->text(), range + getLangText(3445));
    }

    // The stitching dialog opens for a channel that the device says stitches; a device offline and a channel
    // without the ability get their reason instead.
    void stitchingDialog()
    {
        PreviewVideo window(nullptr, &m_grid);
        window.setChannel(m_recorder->m_channels.at(1));
        zqclientmsgpopup *popup = zqclientmsgpopup::getInstance();
        popup->showMessage(QStringLiteral("-"));
        window.openStitchingSetting();
        QCOMPARE(popup->message(), getLangText(2514));

        Json::Value answer;
        answer["result"] = "success";
        answer["data"] = m_media.sim->device(0)->apiChannelInfo();
        m_recorder->paramWrap()->parseChannelParam(
            QJsonDocument::fromJson(QByteArray::fromStdString(zqdevsimjson::write(answer))).object());
        QVERIFY(!m_recorder->paramWrap()->isChnSupportStitching(0));
        QVERIFY(m_recorder->paramWrap()->isChnSupportStitching(1));

        const int status = m_recorder->m_nConnStatus;
        m_recorder->m_nConnStatus = 0;
        popup->showMessage(QStringLiteral("-"));
        window.openStitchingSetting();
        m_recorder->m_nConnStatus = status;
        QCOMPARE(popup->message(), getLangText(1720));

        // The recorder's own protocol has no JSON API: the dialog may end itself on its failed read first.
        bool shown = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<zqdialogbase *>(QApplication::activeModalWidget());
            auto *form = dialog ? qobject_cast<StitchingPicWidget *>(dialog->getContent()) : nullptr;
            if (!form)
                return;
            poll.stop();
            shown = form->channel() == m_recorder->m_channels.at(1) && form->device() == m_recorder
                    && form->rangeLabel()->text() == QStringLiteral("(2~200)") + getLangText(3445);
            dialog->close();
        });
        popup->showMessage(QStringLiteral("-"));
        poll.start();
        window.openStitchingSetting();
        poll.stop();
        QVERIFY(shown || popup->message() == getLangText(3444));
        QVERIFY(!QApplication::activeModalWidget());

        // Through the JSON API: the device's distance and range; a save is clamped to the range and the
        // device tells the saved distance afterwards; a failed read ends the dialog with its message.
        DeviceIteminfo device;
        QVERIFY(apiDevice(device, 45));
        zqchanneldata channel;
        channel.m_deviceId = 45;
        zqdevsimdevice *sim = bed->device(0);
        sim->clearApiRequests();
        const std::string setPath = "/API/SystemConfig/ImageStitching/Set";
        for (const double expected : {10.0, 50.0}) {
            StitchingPicWidget form(&channel, &device);
            QSignalSpy done(&form, &Widget_DialogBase::doneRequest);
            QTRY_VERIFY_WITH_TIMEOUT(form.isEnabled(), 15000);
            QCOMPARE(form.distanceBox()->value(), expected);
            QCOMPARE(form.rangeLabel()->text(), QStringLiteral("(5~50)") + getLangText(3445));
            if (expected > 10.0)
                break;
            form.distanceBox()->setValue(70);
            form.saveButton()->click();
            QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 15000);
            QCOMPARE(done.first().first().toInt(), 1);
            QCOMPARE(popup->message(), getLangText(2502));
            QCOMPARE(sim->apiRequests(setPath).size(), size_t(1));
            const QJsonObject info = bodyOf(sim->apiRequests(setPath).front()).value("data").toObject().value(
                "channel_info").toObject();
            QCOMPARE(info.value("CH1").toObject().value("ds_distance").toDouble(), 50.0);
        }
        sim->setHttpFault("/API/SystemConfig/ImageStitching/Get", zqdevsimhttpfault(0, 0, "fail"));
        {
            StitchingPicWidget form(&channel, &device);
            QSignalSpy done(&form, &Widget_DialogBase::doneRequest);
            QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 15000);
            QCOMPARE(done.first().first().toInt(), -1);
            QVERIFY(!form.isEnabled());
            QCOMPARE(popup->message(), getLangText(3444));
        }
        sim->clearHttpFaults();
        host.devices.remove(45);
    }

    // The own SDK's zero-channel state: the pressed cell's camera goes to the device as the 32-byte record and the
    // grid changes its layout; a cell without a camera changes nothing.
    void zeroChannelFromSdk()
    {
        PreviewVideo window(nullptr, &m_grid);
        window.setGeometry(0, 0, 160, 96);
        window.setChannel(m_recorder->m_channels.at(0));
        window.setVideoScreen(&m_grid);
        window.requestZeroChannelState(true);
        window.setLastPress(QPoint(100, 10));
        QSignalSpy toggles(&m_grid, &zqvideoscreen::layoutToggled);
        const auto records = [this] {
            int n = 0;
            for (const std::string &line : m_media.sim->device(0)->log())
                n += line == "simple main=890 sub=336 bytes=32";
            return n;
        };
        const int before = records();
        const auto post = [&window](const char *json) {
            QCoreApplication::postEvent(&window, new QDevDataEvent(zqEventType::kRemoteTest, lr::kZeroChannelMessage, 0,
                                                                   json, nullptr));
        };
        post(R"({"SplitMode":4,"PreviewMode":0,"ChnList":[0,32,1,1]})");
        post("not json");
        post(R"({"SplitMode":4,"PreviewMode":0,"ChnList":[0,1,1,1]})");
        QTRY_COMPARE_WITH_TIMEOUT(records(), before + 1, 10000);
        QCOMPARE(toggles.size(), 1);
    }

    // A manual recording writes its file and, once stopped, its row; a start that fails leaves no row.
    void recording()
    {
        std::unique_ptr<PreviewVideo> window = playing(0);
        QTRY_VERIFY_WITH_TIMEOUT(window->isPictureRendered(), 15000);
        const auto rows = [] {
            return zqQueryColumn(QStringLiteral("Local"), QStringLiteral("SELECT FilePath FROM TLocalManualRecordFileInfo"));
        };
        const int rowsBefore = rows().size();

        window->startOrStopRecord();
        QVERIFY(window->isRecording());
        const QString path = window->recordFilePath();
        QVERIFY(path.startsWith(m_dir.filePath("records")));
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(262));
        QCOMPARE(m_manualFiles->openCount(), 1);
        // The row needs a recording of at least a second.
        QTest::qWait(1200);
        window->startOrStopRecord();
        QVERIFY(!window->isRecording());
        QVERIFY(QFileInfo(path).size() > 0);
        QCOMPARE(m_manualFiles->openCount(), 0);
        ZQ_TRY_COMPARE(rows().size(), rowsBefore + 1);
        QVERIFY(rows().contains(path));
        QVERIFY(m_recorder->m_channels.at(0)->m_hasRecord);

        // The record folder cannot be made: the start fails and nothing is registered.
        const QString blocked = m_dir.filePath("blocked");
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        getUserConfig()->setValue(zqClientConfig::instance()->videoPath.key, blocked + "/records");
        window->startOrStopRecord();
        getUserConfig()->setValue(zqClientConfig::instance()->videoPath.key, m_dir.filePath("records"));
        QVERIFY(!window->isRecording());
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(261));
        QCOMPARE(m_manualFiles->openCount(), 0);
        QCOMPARE(rows().size(), rowsBefore + 1);

        // A blocked record folder starts nothing.
        m_recordPath.flagB = true;
        window->startOrStopRecord();
        m_recordPath.flagB = false;
        QVERIFY(!window->isRecording());
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(3378));
    }

    // Snapshots into the capture folder and into a named file hold the channel's picture.
    void snapshots()
    {
        std::unique_ptr<PreviewVideo> window = playing(1);
        QTRY_VERIFY_WITH_TIMEOUT(window->isPictureRendered(), 15000);
        window->startCapture();
        const QString captured = window->lastCapturePath();
        QVERIFY(captured.startsWith(m_dir.filePath("pictures")));
        QTRY_VERIFY(QFileInfo::exists(captured));
        QImage picture;
        QTRY_VERIFY(picture.load(captured));
        QVERIFY(hasContent(picture));
        QCOMPARE(zqclientmsgpopup::getInstance()->messageType(), 1);

        const QString named = m_dir.filePath("named.png");
        QVERIFY(window->capturePictureTo(named));
        QTRY_VERIFY(picture.load(named));
        QVERIFY(hasContent(picture));
        m_recordPath.flagA = true;
        QVERIFY(!window->capturePictureTo(m_dir.filePath("blocked.png")));
        m_recordPath.flagA = false;
        QVERIFY(!QFileInfo::exists(m_dir.filePath("blocked.png")));

        // The video settings dialog leaves the sound on that was on.
        window->openSound();
        PreviewVideoSetting *shown = nullptr;
        std::function<void()> closeSettings = [&] {
            QWidget *modal = QApplication::activeModalWidget();
            shown = modal ? modal->findChild<PreviewVideoSetting *>() : nullptr;
            if (!shown) {
                QTimer::singleShot(20, closeSettings);
                return;
            }
            QCOMPARE(shown->channel(), m_recorder->m_channels.at(1));
            shown->closeButton()->click();
        };
        QTimer::singleShot(20, closeSettings);
        window->openVideoSetting();
        QVERIFY(shown);
        QVERIFY(window->isSoundWanted() && window->isSoundAudible());

        // Bound but not started, and with nothing bound: no handle, nothing taken, and a failure either way.
        PreviewVideo idle(nullptr, &m_grid);
        idle.setChannel(m_recorder->m_channels.at(1));
        QVERIFY(!idle.capturePictureTo(m_dir.filePath("idle.png")));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("idle.png")));
        PreviewVideo unbound;
        QVERIFY(!unbound.capturePictureTo(m_dir.filePath("unbound.png")));
    }

    // A tag: the name limit from the device, the device time, the dialog, the set; a cancelled dialog sends
    // nothing, and a second window of the device opens no dialog for the first one's answer.
    void tagFromWindow()
    {
        DeviceIteminfo device;
        QVERIFY(apiDevice(device, 44));
        zqchanneldata channel;
        channel.m_deviceId = 44;
        channel.setName(QStringLiteral("Porch"));
        PreviewVideo asking;
        PreviewVideo other;
        asking.setChannel(&channel);
        other.setChannel(&channel);
        bed->device(0)->clearApiRequests();

        tagDialogAnswer answer;
        answer.arm();
        other.addTag();
        QTRY_COMPARE_WITH_TIMEOUT(answer.shown, 1, 15000);
        QCOMPARE(other.tagNameLength(), 32);
        QCOMPARE(answer.channel, QStringLiteral("CH1"));

        answer.name = QStringLiteral("Parcel");
        answer.arm();
        asking.addTag();
        QTRY_COMPARE_WITH_TIMEOUT(bed->device(0)->apiRequestCount(lr::kTagSetPath), 1, 15000);
        QCOMPARE(answer.shown, 2);
        const QJsonObject data = bodyOf(bed->device(0)->apiRequests(lr::kTagSetPath).front()).value("data").toObject();
        QCOMPARE(data.value("Tag_name").toString(), QStringLiteral("Parcel"));
        QCOMPARE(data.value("channel").toArray(), QJsonArray{"CH1"});

        // A talk that cannot open says so and changes nothing.
        const int talks = channelTalkCount;
        zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
        asking.openOrCloseTalk(true, nullptr);
        QVERIFY(!asking.isChannelTalkOn());
        QCOMPARE(channelTalkCount, talks);
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(166));
        QVERIFY(!previewTalkWidget::getInstance()->isTalkWidgetVisible());

        // The zero-channel state is asked of a device of the JSON API; its answer leaves a window that does not
        // show the zero channel alone.
        QSignalSpy toggles(&m_grid, &zqvideoscreen::layoutToggled);
        asking.setVideoScreen(&m_grid);
        QSignalSpy zero(&device, &DeviceIteminfo::SendHttpZeroChnInfo);
        asking.requestZeroChannelState(true);
        QTRY_COMPARE_WITH_TIMEOUT(zero.size(), 1, 10000);
        QCOMPARE(bed->device(0)->apiRequestCount(lr::kZeroChnStateGetPath), 1);
        QCOMPARE(bed->device(0)->apiRequestCount(lr::kZeroChnStateSetPath), 0);
        QCOMPARE(toggles.size(), 0);
        host.devices.remove(44);
    }
};

ZQ_TEST_MAIN(tst_liveactions)
#include "tst_liveactions.moc"
