// The layout picker, the turntable, the fisheye selector, the lens panel and the lens progress poll.
#include "presetcruisemodel.h"
#include "zqchanneldata.h"
#include "previewptz.h"
#include "ptzcontrolwidget.h"
#include "ptzpushbutton.h"
#include "zqclientbasecheckbox.h"
#include "zqclienttoolbutton.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientbaseradiobtn.h"
#include "zqclientbasetableview.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientslider.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqcloudptzwidget.h"
#include "zqconsumptzwidget.h"
#include "zqdialogbase.h"
#include "zqcustomlayouts.h"
#include "zqdevparamwrap.h"
#include "zqfisheyemodewidget.h"
#include "zqlanguagetable.h"
#include "zqlayoutpicker.h"
#include "zqptzprogresspoll.h"
#include "zqptzspritestyle.h"
#include "zqtesthome.h"
#include "zqthemepath.h"
#include "zqturnptzbutton.h"
#include "zqvideoscreenlayout.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(NewDirectionFlags)
Q_DECLARE_METATYPE(FISHEYE_COMB_TYPE_E)
Q_DECLARE_METATYPE(NewKeepWatchFlags)

class tst_ptzwidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pickerButtonsUpToTheMaximum_data();
    void pickerButtonsUpToTheMaximum();
    void pickerReportsLayoutIndex();
    void pickerCustomButtons();
    void spriteCells_data();
    void spriteCells();
    void turntableSectors_data();
    void turntableSectors();
    void turntableShowsTheLitCell();
    void turntableRepeatsWhileHeld();
    void turntableStopsWhenTheHandLeaves_data();
    void turntableStopsWhenTheHandLeaves();
    void turntableScaleAndNewSprite();
    void discZones_data();
    void discZones();
    void discCentreLatchesAndReleasesStop();
    void discUnsupportedCommands();
    void classicPanelCommands();
    void classicPanelRangeAndModes();
    void fisheyeButtons_data();
    void fisheyeButtons();
    void fisheyeChoice();
    void lensQuickClickHeldBack();
    void lensStepSizes_data();
    void lensStepSizes();
    void lensRangeAnswer();
    void lensStatusAndLocks();
    void lensTdnAfFollowsAfMode_data();
    void lensTdnAfFollowsAfMode();
    void lensFocusModes();
    void lensErrors();
    void lensAnswersOfAnyShape();
    void progressPoll();
    void cloudPanelGroups_data();
    void cloudPanelGroups();
    void cloudPanelLens_data();
    void cloudPanelLens();
    void cloudPanelSpeed();
    void cloudPanelPointUse_data();
    void cloudPanelPointUse();
    void cloudPanelSettings();
    void consumerPanel();
    void consumerPanelDrag();
};

namespace {
QList<zqclientsvgpushbtn *> visibleButtons(QWidget *root, const QString &prefix)
{
    QList<zqclientsvgpushbtn *> out;
    for (zqclientsvgpushbtn *b : root->findChildren<zqclientsvgpushbtn *>()) {
        if (b->objectName().startsWith(prefix) && b->isVisibleTo(root))
            out << b;
    }
    return out;
}

QPoint centreOffset(const QWidget &w, int dx, int dy) { return QPoint(w.width() / 2 + dx, w.height() / 2 + dy); }

zqCustomLayout customLayout(const QString &name)
{
    zqCustomLayout layout;
    layout.name = name;
    ScreenElement cell;
    cell.rect = QRect(0, 0, 2, 2);
    cell.rowSpan = 2;
    cell.columnSpan = 2;
    layout.cells << cell;
    layout.rows = 3;
    layout.columns = 3;
    return layout;
}

struct Turntable
{
    QWidget window;
    zqturnptzbutton *button;
    QSignalSpy spy;
    Turntable(double scale = 1.0)
        : button(new zqturnptzbutton(&window))
        , spy(button, &zqturnptzbutton::posPtzCurise)
    {
        button->setBaseSize(152, 152);
        button->setScale(scale);
        button->setImage(getPngPath(QStringLiteral("preview/turntableptz")), 152);
        window.resize(400, 400);
        window.show();
    }
    QList<QPair<int, bool>> moves() const
    {
        QList<QPair<int, bool>> out;
        for (const QList<QVariant> &s : spy)
            out << qMakePair(int(s.at(0).value<NewDirectionFlags>()), s.at(1).toBool());
        return out;
    }
};

using Moves = QList<QPair<int, bool>>;

void clickLens(QWidget *w, const QPoint &at = QPoint())
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
}
} // namespace

// The groups a camera reports, each present as an empty object; speed min to max unless noSpeed.
QJsonObject cloudCapabilities(const QStringList &groups, int min = 1, int max = 8, int presets = 1)
{
    QJsonObject ptz;
    for (const QString &g : groups)
        ptz.insert(g, QJsonObject{});
    QJsonArray rows;
    for (int i = 0; i < presets; ++i)
        rows.append(QJsonObject{});
    return QJsonObject{
        {"ptz_operation", QJsonObject{{"items", ptz}}},
        {"more_operation", QJsonObject{{"items", QJsonObject{{"speed", QJsonObject{{"min", min}, {"max", max}}}}}}},
        {"preset_point_operation",
         QJsonObject{{"items", QJsonObject{{"preset_point_obj", QJsonObject{{"items", rows}}}}}}}};
}

const QStringList kAllGroups{"ptz_direction_control", "zoom_minus_add", "focus_minus_add", "iris_minus_add"};

// Which groups of the cloud page show: turntable, zoom, focus, iris, speed and presets as letters.
QString shownGroups(zqcloudptzwidget &page)
{
    QString out;
    out += page.turntable()->isVisibleTo(&page) ? "T" : "-";
    out += page.lensButton(10)->isVisibleTo(&page) && page.lensButton(11)->isVisibleTo(&page) ? "Z" : "-";
    out += page.lensButton(12)->isVisibleTo(&page) && page.lensButton(13)->isVisibleTo(&page) ? "F" : "-";
    out += page.lensButton(14)->isVisibleTo(&page) && page.lensButton(15)->isVisibleTo(&page) ? "I" : "-";
    out += page.speedSlider()->isVisibleTo(&page) && page.speedUpButton()->isVisibleTo(&page)
                   && page.speedDownButton()->isVisibleTo(&page)
               ? "S"
               : "-";
    out += page.presetTable()->isVisibleTo(&page) ? "P" : "-";
    return out;
}

void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton, const QPoint &global = QPoint())
{
    const QPoint at = w->rect().center();
    const bool move = type == QEvent::MouseMove;
    QMouseEvent event(type, at, global.isNull() ? w->mapToGlobal(at) : global, move ? Qt::NoButton : button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Answers the next modal kit dialog: 0 yes, -1 cancel, 1 closes it.
void answerNextDialog(int answer)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto *dialog = qobject_cast<zqdialogbase *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            if (answer == 1)
                dialog->close();
            else
                dialog->doneResponse(answer, nullptr);
        }
    });
    timer->start();
}

void tst_ptzwidgets::initTestCase()
{
    qRegisterMetaType<NewKeepWatchFlags>("NewKeepWatchFlags");
    qRegisterMetaType<NewDirectionFlags>("NewDirectionFlags");
    qRegisterMetaType<FISHEYE_COMB_TYPE_E>("FISHEYE_COMB_TYPE_E");
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    QVERIFY(!getLangText(2514).isEmpty());
    QVERIFY(!QImage(getPngPath(QStringLiteral("preview/turntableptz"))).isNull());
}

void tst_ptzwidgets::pickerButtonsUpToTheMaximum_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("shown");
    QTest::newRow("9 windows") << 9 << 5;
    QTest::newRow("16 windows") << 16 << 11;
    QTest::newRow("32 windows") << 32 << 16;
    QTest::newRow("all") << 128 << 19;
}

void tst_ptzwidgets::pickerButtonsUpToTheMaximum()
{
    QFETCH(int, maximum);
    QFETCH(int, shown);
    zqVideoScreenLayoutMenu picker;
    picker.setMaxLayout(maximum);
    const auto fixed = visibleButtons(&picker, QStringLiteral("m_pBtn"));
    QCOMPARE(fixed.size(), shown);
    for (zqclientsvgpushbtn *button : fixed)
        QCOMPARE(button->baseWidth(), 24.0);
    // No owner call yet: neither the edit button nor a custom button is offered.
    QVERIFY(!picker.editButton()->isVisibleTo(&picker));
    QVERIFY(visibleButtons(&picker, QStringLiteral("m_pbtnCustom")).isEmpty());
}

void tst_ptzwidgets::pickerReportsLayoutIndex()
{
    zqVideoScreenLayoutMenu picker;
    QSignalSpy chosen(&picker, &zqVideoScreenLayoutMenu::currentIndexChanged);
    picker.show();
    for (const char *name : {"m_pBtn131", "m_pBtn1", "m_pBtn128"}) {
        auto *button = picker.findChild<zqclientsvgpushbtn *>(QLatin1String(name));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(chosen.size(), 3);
    QCOMPARE(chosen.at(0).at(0).toInt(), 8);
    QCOMPARE(chosen.at(1).at(0).toInt(), 0);
    QCOMPARE(chosen.at(2).at(0).toInt(), 18);
    QVERIFY(picker.isVisible());
}

void tst_ptzwidgets::pickerCustomButtons()
{
    QMap<int, zqCustomLayout> &store = customLayoutStore();
    store.clear();
    for (int index : {27, 21, 22, 26, 23, 24, 25})
        store.insert(index, customLayout(QStringLiteral("mine %1").arg(index)));
    zqVideoScreenLayoutMenu picker;
    QSignalSpy chosen(&picker, &zqVideoScreenLayoutMenu::currentIndexChanged);
    picker.show();
    picker.updateCustomButtons();
    QVERIFY(picker.editButton()->isVisible());
    QCOMPARE(visibleButtons(&picker, QStringLiteral("m_pbtnCustom")).size(), 5);
    QCOMPARE(picker.customButton(0)->toolTip(), QStringLiteral("mine 21"));
    QCOMPARE(picker.customButton(4)->toolTip(), QStringLiteral("mine 25"));
    QTest::mouseClick(picker.customButton(2), Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 23);

    // A slot beyond the layouts the wall has does nothing.
    store.remove(21);
    picker.updateCustomButtons();
    QCOMPARE(picker.customButton(4)->toolTip(), QStringLiteral("mine 26"));
    QTest::mouseClick(picker.customButton(4), Qt::LeftButton);
    QTest::mouseClick(picker.customButton(0), Qt::LeftButton);
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.at(1).at(0).toInt(), 22);

    // After editing, the wall's layouts follow the store.
    QTest::mouseClick(picker.editButton(), Qt::LeftButton);
    QVERIFY(!picker.isVisible());
    zqVideoScreenLayout *layout = zqVideoScreenLayoutManager::instance()->getLayout(22);
    QVERIFY(layout->isCustom());
    quint8 rows = 0, columns = 0;
    layout->getSize(rows, columns);
    QCOMPARE(int(rows), 3);
    store.clear();
}

void tst_ptzwidgets::spriteCells_data()
{
    QTest::addColumn<QSize>("sprite");
    QTest::addColumn<int>("cellSize");
    QTest::addColumn<QStringList>("slices");
    QTest::newRow("turntable row") << QSize(760, 152) << 152
                                   << QStringList{"0 608 0 0", "0 456 0 152", "0 304 0 304", "0 152 0 456",
                                                  "0 0 0 608"};
    QTest::newRow("two rows") << QSize(200, 200) << 100
                              << QStringList{"0 100 100 0", "0 0 100 100", "100 100 0 0", "100 0 0 100"};
    QTest::newRow("smaller than a cell") << QSize(100, 100) << 152 << QStringList{};
    QTest::newRow("no cell size") << QSize(100, 100) << 0 << QStringList{};
}

void tst_ptzwidgets::spriteCells()
{
    QFETCH(QSize, sprite);
    QFETCH(int, cellSize);
    QFETCH(QStringList, slices);
    QCOMPARE(zqPtzSpriteStyle::cutCells(sprite, cellSize), slices);
}

void tst_ptzwidgets::turntableSectors_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("offset"); // from the centre
    QTest::addColumn<int>("sector");
    QTest::newRow("1: up, 50 above") << 1.0 << QPoint(0, -50) << 1;
    QTest::newRow("1: right") << 1.0 << QPoint(60, 0) << 2;
    QTest::newRow("1: down") << 1.0 << QPoint(0, 60) << 3;
    QTest::newRow("1: left") << 1.0 << QPoint(-60, 0) << 4;
    QTest::newRow("1: 44 degrees is up") << 1.0 << QPoint(41, -40) << 1;
    QTest::newRow("1: 42 degrees is right") << 1.0 << QPoint(45, -40) << 2;
    QTest::newRow("1: 42 degrees below is right") << 1.0 << QPoint(45, 40) << 2;
    QTest::newRow("1: 44 degrees below left is down") << 1.0 << QPoint(-41, 40) << 3;
    QTest::newRow("1: dead centre") << 1.0 << QPoint(0, -46) << 0;
    QTest::newRow("1: outside the disc") << 1.0 << QPoint(0, -76) << 0;
    QTest::newRow("1: corner") << 1.0 << QPoint(70, -70) << 0;
    QTest::newRow("1.5: 50 above is dead") << 1.5 << QPoint(0, -50) << 0;
    QTest::newRow("1.5: 69 above is dead") << 1.5 << QPoint(0, -69) << 0;
    QTest::newRow("1.5: 70 above is up") << 1.5 << QPoint(0, -70) << 1;
    QTest::newRow("1.5: left") << 1.5 << QPoint(-100, 10) << 4;
    QTest::newRow("1.5: 42 degrees is right") << 1.5 << QPoint(67, -60) << 2;
    QTest::newRow("1.5: outside the disc") << 1.5 << QPoint(114, 0) << 0;
}

void tst_ptzwidgets::turntableSectors()
{
    QFETCH(double, scale);
    QFETCH(QPoint, offset);
    QFETCH(int, sector);
    Turntable t(scale);
    QCOMPARE(t.button->size(), QSize(qRound(152 * scale), qRound(152 * scale)));
    QTest::mousePress(t.button, Qt::LeftButton, Qt::NoModifier, centreOffset(*t.button, offset.x(), offset.y()));
    if (!sector) {
        QVERIFY(t.spy.isEmpty());
        QCOMPARE(t.button->shownCell(), 0);
        QVERIFY(!t.button->isTurning());
        return;
    }
    QCOMPARE(t.moves(), (Moves{{sector, true}}));
    QCOMPARE(t.button->shownCell(), sector);
    QTest::mouseRelease(t.button, Qt::LeftButton, Qt::NoModifier, centreOffset(*t.button, offset.x(), offset.y()));
    QCOMPARE(t.moves(), (Moves{{sector, true}, {sector, false}}));
    QCOMPARE(t.button->shownCell(), 0);
}

// The face drawn is the sprite's cell of the pressed sector.
void tst_ptzwidgets::turntableShowsTheLitCell()
{
    Turntable t;
    const QImage sprite = QImage(getPngPath(QStringLiteral("preview/turntableptz"))).convertToFormat(QImage::Format_RGB32);
    const auto face = [&] { return t.button->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage idle = face();
    QTest::mousePress(t.button, Qt::LeftButton, Qt::NoModifier, centreOffset(*t.button, 60, 0));
    const QImage right = face();
    QVERIFY(idle != right);
    const auto samePixel = [&](const QImage &shown, int cell, QPoint at) {
        return shown.pixel(at) == sprite.pixel(at + QPoint(cell * 152, 0));
    };
    // Inside the right sector, and on the up arrow, which only the idle face and the up face light.
    for (QPoint at : {QPoint(126, 76), QPoint(76, 28), QPoint(30, 76)}) {
        QVERIFY(samePixel(right, 2, at));
        QVERIFY(samePixel(idle, 0, at));
    }
    QVERIFY(right.pixel(126, 76) != idle.pixel(126, 76));
    QTest::mouseRelease(t.button, Qt::LeftButton, Qt::NoModifier, centreOffset(*t.button, 60, 0));
    QCOMPARE(face(), idle);
}

void tst_ptzwidgets::turntableRepeatsWhileHeld()
{
    Turntable t;
    QTest::mousePress(t.button, Qt::LeftButton, Qt::NoModifier, centreOffset(*t.button, 0, -50));
    // A second press while turning changes only the face.
    QTest::mousePress(t.button, Qt::LeftButton, Qt::NoModifier, centreOffset(*t.button, -60, 0));
    QCOMPARE(t.moves(), (Moves{{1, true}}));
    QCOMPARE(t.button->shownCell(), 4);
    QTRY_COMPARE_WITH_TIMEOUT(t.spy.size(), 2, 2500);
    QCOMPARE(t.moves().last(), qMakePair(4, true));
    // The stop carries the sector of the release.
    QTest::mouseRelease(t.button, Qt::LeftButton, Qt::NoModifier, centreOffset(*t.button, 0, 60));
    QCOMPARE(t.moves().last(), qMakePair(3, false));
    QVERIFY(!t.button->isTurning());
    QCOMPARE(t.button->shownCell(), 0);
}

void tst_ptzwidgets::turntableStopsWhenTheHandLeaves_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("release in the dead centre") << 0;
    QTest::newRow("release outside the disc") << 1;
    QTest::newRow("pointer leaves") << 2;
    QTest::newRow("window loses activation") << 3;
    QTest::newRow("focus lost") << 4;
    QTest::newRow("hidden") << 5;
}

void tst_ptzwidgets::turntableStopsWhenTheHandLeaves()
{
    QFETCH(int, how);
    Turntable t;
    QTest::mousePress(t.button, Qt::LeftButton, Qt::NoModifier, centreOffset(*t.button, 0, 60));
    QVERIFY(t.button->isTurning());
    switch (how) {
    case 0:
        QTest::mouseRelease(t.button, Qt::LeftButton, Qt::NoModifier, centreOffset(*t.button, 0, 0));
        break;
    case 1:
        QTest::mouseRelease(t.button, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        break;
    case 2: {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(t.button, &leave);
        break;
    }
    case 3: {
        QEvent change(QEvent::ActivationChange);
        QApplication::sendEvent(t.button, &change);
        break;
    }
    case 4: {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(t.button, &out);
        break;
    }
    default:
        t.button->hide();
    }
    QCOMPARE(t.moves(), (Moves{{3, true}, {3, false}}));
    QVERIFY(!t.button->isTurning());
    QCOMPARE(t.button->shownCell(), 0);
}

void tst_ptzwidgets::turntableScaleAndNewSprite()
{
    Turntable t;
    t.button->setScale(1.5);
    QCOMPARE(t.button->size(), QSize(228, 228));
    t.button->setScale(1.5 + 1e-15);
    t.button->setScale(0);
    QCOMPARE(t.button->size(), QSize(228, 228));
    t.button->setScale(1.0);

    QTemporaryDir dir;
    QImage two(304, 152, QImage::Format_ARGB32);
    two.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("two.png"));
    QVERIFY(two.save(path));
    QTest::mousePress(t.button, Qt::LeftButton, Qt::NoModifier, centreOffset(*t.button, 60, 0));
    t.button->setImage(path, 152);
    QCOMPARE(t.button->shownCell(), 0);
    QCOMPARE(t.button->cellSlices(), (QStringList{"0 152 0 0", "0 0 0 152"}));
    QCOMPARE(QColor(t.button->grab().toImage().pixel(76, 76)), QColor(Qt::red));
}

void tst_ptzwidgets::discZones_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("zone");
    QTest::newRow("1: centre") << 1.0 << QPoint(0, 0) << 5;
    QTest::newRow("1: edge of the centre") << 1.0 << QPoint(0, -19) << 5;
    QTest::newRow("1: between centre and ring") << 1.0 << QPoint(0, -30) << 0;
    QTest::newRow("1: up") << 1.0 << QPoint(0, -55) << 1;
    QTest::newRow("1: up right") << 1.0 << QPoint(39, -39) << 2;
    QTest::newRow("1: right") << 1.0 << QPoint(55, 0) << 3;
    QTest::newRow("1: down right") << 1.0 << QPoint(39, 39) << 4;
    QTest::newRow("1: down") << 1.0 << QPoint(0, 55) << 6;
    QTest::newRow("1: down left") << 1.0 << QPoint(-39, 39) << 7;
    QTest::newRow("1: left") << 1.0 << QPoint(-55, 0) << 8;
    QTest::newRow("1: up left") << 1.0 << QPoint(-39, -39) << 9;
    QTest::newRow("1: 20 degrees is right") << 1.0 << QPoint(52, -19) << 3;
    QTest::newRow("1: 23 degrees is up right") << 1.0 << QPoint(50, -21) << 2;
    QTest::newRow("1: inside the rim") << 1.0 << QPoint(0, -65) << 1;
    QTest::newRow("1: on the rim") << 1.0 << QPoint(0, -67) << 0;
    QTest::newRow("1.5: centre") << 1.5 << QPoint(0, -25) << 5;
    QTest::newRow("1.5: between centre and ring") << 1.5 << QPoint(0, -35) << 0;
    QTest::newRow("1.5: 60 is still inside the ring") << 1.5 << QPoint(0, -60) << 0;
    QTest::newRow("1.5: up") << 1.5 << QPoint(0, -75) << 1;
    QTest::newRow("1.5: up right") << 1.5 << QPoint(60, -60) << 2;
    QTest::newRow("1.5: left") << 1.5 << QPoint(-90, 5) << 8;
    QTest::newRow("1.5: on the rim") << 1.5 << QPoint(0, 100) << 0;
}

void tst_ptzwidgets::discZones()
{
    QFETCH(double, scale);
    QFETCH(QPoint, offset);
    QFETCH(int, zone);
    QWidget window;
    auto *disc = new PTZPushButton(&window);
    disc->setScale(scale);
    disc->setImage(getPngPath(QStringLiteral("preview/PTZ_disc")), 152);
    QCOMPARE(disc->cellSlices().size(), 10);
    QCOMPARE(disc->cellSlices().at(7), QStringLiteral("152 304 0 304"));
    window.show();
    QCOMPARE(disc->size(), QSize(qRound(144 * scale), qRound(144 * scale)));
    QSignalSpy moves(disc, &PTZPushButton::posPtzCurise);
    const QPoint at = centreOffset(*disc, offset.x(), offset.y());
    QTest::mousePress(disc, Qt::LeftButton, Qt::NoModifier, at);
    if (!zone) {
        QVERIFY(moves.isEmpty());
        QCOMPARE(disc->shownCell(), 0);
        return;
    }
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves.at(0), (QList<QVariant>{zone, true, PTZPushButton::commandOf(zone)}));
    QCOMPARE(disc->shownCell(), zone);
    QTest::mouseRelease(disc, Qt::LeftButton, Qt::NoModifier, at);
    // The centre latches on a press; its release sends nothing.
    QCOMPARE(moves.size(), zone == 5 ? 1 : 2);
    QCOMPARE(disc->shownCell(), zone == 5 ? 5 : 0);
}

void tst_ptzwidgets::discCentreLatchesAndReleasesStop()
{
    QWidget window;
    auto *disc = new PTZPushButton(&window);
    disc->setScale(1.0);
    disc->setImage(getPngPath(QStringLiteral("preview/PTZ_disc")), 152);
    window.show();
    QSignalSpy moves(disc, &PTZPushButton::posPtzCurise);
    const auto press = [&](int dx, int dy) { QTest::mousePress(disc, Qt::LeftButton, Qt::NoModifier, centreOffset(*disc, dx, dy)); };
    const auto release = [&](int dx, int dy) { QTest::mouseRelease(disc, Qt::LeftButton, Qt::NoModifier, centreOffset(*disc, dx, dy)); };
    press(0, 0);
    release(0, 0);
    press(0, 0);
    release(0, 0);
    QCOMPARE(moves.size(), 2);
    QCOMPARE(moves.at(0), (QList<QVariant>{5, true, QStringLiteral("Ptz_Cmd_CircleCenter")}));
    QCOMPARE(moves.at(1), (QList<QVariant>{5, false, QStringLiteral("Ptz_Cmd_CircleCenter")}));
    QCOMPARE(disc->shownCell(), 0);

    // Up, released over right: the stop of the zone under the hand.
    moves.clear();
    press(0, -55);
    release(55, 0);
    QCOMPARE(moves.at(1), (QList<QVariant>{3, false, QStringLiteral("Ptz_Cmd_Right")}));
    // Released where no zone lies, in the centre, or lost by leave or hiding: the held move still stops.
    for (int how = 0; how < 4; ++how) {
        moves.clear();
        press(0, -55);
        if (how == 0) {
            release(0, -30);
        } else if (how == 1) {
            release(0, 0);
        } else if (how == 2) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(disc, &leave);
        } else {
            disc->hide();
        }
        QCOMPARE(moves.size(), 2);
        QCOMPARE(moves.at(1), (QList<QVariant>{1, false, QStringLiteral("Ptz_Cmd_Up")}));
        QVERIFY(!disc->centerLatched());
        QCOMPARE(disc->heldZone(), 0);
        disc->show();
    }
    disc->setCenterLatched(true);
    QCOMPARE(disc->shownCell(), 5);
    QCOMPARE(moves.size(), 2);
}

void tst_ptzwidgets::discUnsupportedCommands()
{
    QWidget window;
    auto *disc = new PTZPushButton(&window);
    disc->setScale(1.0);
    window.show();
    QSignalSpy moves(disc, &PTZPushButton::posPtzCurise);
    zqclientmsgpopup *popup = zqclientmsgpopup::getInstance();
    popup->showMessage(QStringLiteral("before"));
    disc->setSupportedCommands(QJsonArray{"Ptz_Cmd_Up", "Ptz_Cmd_Down", "Ptz_Cmd_Left", "Ptz_Cmd_Right", "x", 7});
    QTest::mouseClick(disc, Qt::LeftButton, Qt::NoModifier, centreOffset(*disc, 39, -39));
    QCOMPARE(popup->message(), getLangText(2514));
    QVERIFY(moves.isEmpty());
    // A non-string entry must not make a position outside every zone act.
    QTest::mouseClick(disc, Qt::LeftButton, Qt::NoModifier, centreOffset(*disc, 0, -30));
    QVERIFY(moves.isEmpty());

    popup->showMessage(QStringLiteral("before"));
    disc->setSupportedCommands(QJsonArray{"Ptz_Cmd_Up", "Ptz_Cmd_Down", "Ptz_Cmd_Left", "Ptz_Cmd_Right"});
    QTest::mouseClick(disc, Qt::LeftButton, Qt::NoModifier, centreOffset(*disc, 39, -39));
    QCOMPARE(popup->message(), QStringLiteral("before"));
    QTest::mouseClick(disc, Qt::LeftButton, Qt::NoModifier, centreOffset(*disc, 0, 0));
    QCOMPARE(popup->message(), getLangText(2514));
    QTest::mouseClick(disc, Qt::LeftButton, Qt::NoModifier, centreOffset(*disc, 0, 55));
    QCOMPARE(moves.size(), 2);
}

void tst_ptzwidgets::classicPanelCommands()
{
    PTZControlWidget panel;
    panel.show();
    QSignalSpy commands(&panel, &PTZControlWidget::ptzNormalCtrl);
    // Until a device is opened the lens buttons send nothing.
    QTest::mouseClick(panel.lensButton(10), Qt::LeftButton);
    QVERIFY(commands.isEmpty());
    panel.setControlsDisabled(false);
    QTest::mouseClick(panel.lensButton(10), Qt::LeftButton);
    QTest::mouseClick(panel.lensButton(15), Qt::LeftButton);
    QCOMPARE(commands.size(), 4);
    QCOMPARE(commands.at(0), (QList<QVariant>{10, true, 50, QStringLiteral("Ptz_Cmd_ZoomAdd")}));
    QCOMPARE(commands.at(1), (QList<QVariant>{10, false, 50, QStringLiteral("Ptz_Cmd_ZoomAdd")}));
    QCOMPARE(commands.at(3), (QList<QVariant>{15, false, 50, QStringLiteral("Ptz_Cmd_IrisMinus")}));
    QTest::mouseClick(panel.speedPlus(), Qt::LeftButton);
    QTest::mouseClick(panel.speedPlus(), Qt::LeftButton);
    QTest::mouseClick(panel.speedMinus(), Qt::LeftButton);
    QCOMPARE(panel.speedSlider()->value(), 51);
    QCOMPARE(panel.speedSlider()->toolTip(), QStringLiteral("51"));

    commands.clear();
    PTZPushButton *disc = panel.disc();
    QTest::mousePress(disc, Qt::LeftButton, Qt::NoModifier, centreOffset(*disc, 0, -55));
    QTest::mouseRelease(disc, Qt::LeftButton, Qt::NoModifier, centreOffset(*disc, 0, 0));
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands.at(0), (QList<QVariant>{1, true, 51, QStringLiteral("Ptz_Cmd_Up")}));
    QCOMPARE(commands.at(1), (QList<QVariant>{1, false, 51, QStringLiteral("Ptz_Cmd_Up")}));

    // A device counting speeds up to 255 is still driven, in its own units.
    panel.applyPtzRange(QJsonObject{{"speed", QJsonObject{{"min", 1}, {"max", 255}}},
                                    {"ptz_direction_control", QJsonObject{{"x", 1}}},
                                    {"zoom_minus_add", QJsonObject{{"x", 1}}}});
    QCOMPARE(panel.speedSlider()->value(), 128);
    commands.clear();
    QTest::mouseClick(disc, Qt::LeftButton, Qt::NoModifier, centreOffset(*disc, 55, 0));
    QTest::mouseClick(panel.lensButton(11), Qt::LeftButton);
    QCOMPARE(commands.size(), 4);
    QCOMPARE(commands.at(0), (QList<QVariant>{3, true, 128, QStringLiteral("Ptz_Cmd_Right")}));
    QCOMPARE(commands.at(2).at(2).toInt(), 128);
    QVERIFY(!panel.lensButton(14)->isVisibleTo(&panel));

    // Coaxial mode: a direction sends the protocol once, the centre on every press.
    QSignalSpy coaxial(&panel, &PTZControlWidget::setPtzUtcProtocol);
    panel.applyPtzRange(QJsonObject{{"utc_protocol", QJsonObject{{"items", QJsonArray{"COAX1", "COAX2"}}}},
                                    {"ptz_direction_control", QJsonObject{{"x", 1}}},
                                    {"preset_point", QJsonObject{{"x", 1}}}});
    QVERIFY(panel.utcCheck()->isVisibleTo(&panel));
    panel.utcCheck()->setChecked(true);
    QVERIFY(panel.utcProtocols()->isEnabled());
    commands.clear();
    QTest::mouseClick(disc, Qt::LeftButton, Qt::NoModifier, centreOffset(*disc, -55, 0));
    QTest::mouseClick(disc, Qt::LeftButton, Qt::NoModifier, centreOffset(*disc, 0, 0));
    QTest::mouseClick(disc, Qt::LeftButton, Qt::NoModifier, centreOffset(*disc, 0, 0));
    QCOMPARE(coaxial.size(), 3);
    QCOMPARE(coaxial.at(0), (QList<QVariant>{8, QStringLiteral("COAX1")}));
    QCOMPARE(coaxial.at(2).at(0).toInt(), 5);
    QVERIFY(commands.isEmpty());
    panel.setUtcVisible(false);
    QVERIFY(!panel.utcCheck()->isChecked());
    QVERIFY(!panel.utcProtocols()->isEnabled());
}

void tst_ptzwidgets::classicPanelRangeAndModes()
{
    PTZControlWidget panel;
    const int full = panel.panelHeight();
    panel.applyPtzRange(QJsonObject{{"btn_refresh", QJsonObject{{"x", 1}}}, {"preset_point", QJsonObject{{"x", 1}}}});
    const int withButtons = panel.panelHeight();
    panel.applyPtzRange(QJsonObject{{"btn_refresh", QJsonObject{}}, {"preset_point", QJsonObject{{"x", 1}}}});
    QCOMPARE(withButtons - panel.panelHeight(), 80);
    QVERIFY(full > withButtons);
    QVERIFY(!panel.sectionVisible(PTZControlWidget::DiscSection));

    QSignalSpy asValues(&panel, &PTZControlWidget::setPTZJsonData);
    QSignalSpy asJson(&panel, &PTZControlWidget::setPTZconSig);
    panel.setAfInfo(QJsonObject{{"FocusMode", 2}, {"PowerMode", 1}, {"TDNAF", 0}});
    QCOMPARE(panel.afMode()->currentText(), QStringLiteral("AUTO"));
    QCOMPARE(panel.powerMode()->currentText(), QStringLiteral("SAVE POSI"));
    QCOMPARE(panel.tdnAf()->currentText(), QStringLiteral("OFF"));
    QVERIFY(asValues.isEmpty() && asJson.isEmpty());
    QVERIFY(panel.sectionVisible(PTZControlWidget::AfSection));

    panel.afMode()->setCurrentIndex(0);
    QCOMPARE(asValues.size(), 1);
    QCOMPARE(asValues.at(0), (QList<QVariant>{0, 1, 0}));
    QVERIFY(!panel.disc()->isEnabled());
    QVERIFY(!panel.lensButton(10)->isEnabled());
    QVERIFY(!panel.tdnAf()->isEnabled());
    QVERIFY(panel.afMode()->isEnabled());
    panel.afMode()->setCurrentIndex(1);
    QVERIFY(panel.disc()->isEnabled());
    QVERIFY(panel.powerMode()->isEnabled());
    QVERIFY(!panel.tdnAf()->isEnabled());

    panel.setAfInfo(QJsonObject{{"AFMode", 3}});
    panel.powerMode()->setCurrentIndex(2);
    QCOMPARE(asJson.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(asJson.at(0).at(0).toString().toUtf8()).object(),
             (QJsonObject{{"AFMode", 3}, {"PowerMode", 2}, {"TDNAFSwitch", 0}}));
    panel.setAfInfo(QJsonObject{});
    QVERIFY(!panel.sectionVisible(PTZControlWidget::AfSection));
}

void tst_ptzwidgets::fisheyeButtons_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("textId");
    QTest::newRow("ceiling fisheye") << 0 << "m_pBtnCeil1" << 0 << 88;
    QTest::newRow("ceiling 360") << 3 << "m_pBtnCeil7" << 0 << 1286;
    QTest::newRow("ceiling 2 ptz") << 5 << "m_pBtnCeil4" << 0 << 1280;
    QTest::newRow("ceiling 8 ptz") << 12 << "m_pBtnCeil13" << 0 << 1292;
    QTest::newRow("desktop 4 ptz") << 18 << "m_pBtnDesktop4" << 2 << 1281;
    QTest::newRow("desktop 360 3 ptz") << 20 << "m_pBtnDesktop8" << 2 << 1288;
    QTest::newRow("wall panorama") << 27 << "m_pBtnWall3" << 1 << 1282;
    QTest::newRow("tilt 8 ptz") << 40 << "m_pBtnTilt8" << 3 << 1292;
}

void tst_ptzwidgets::fisheyeButtons()
{
    QFETCH(int, value);
    QFETCH(QString, button);
    QFETCH(int, page);
    QFETCH(int, textId);
    zqfisheyemodewidget selector;
    QSignalSpy chosen(&selector, &zqfisheyemodewidget::setFisheyeModeReq);
    QCOMPARE(selector.modeButton(value)->objectName(), button);
    QCOMPARE(selector.modeButton(value)->toolTip(), getLangText(textId));
    // Its four-state pictogram was found: the button takes the size of one state.
    QCOMPARE(selector.modeButton(value)->baseWidth(), 24.0);
    selector.setFisheyeMode(FISHEYE_COMB_TYPE_E(value));
    QCOMPARE(selector.pages()->currentIndex(), page);
    QVERIFY(selector.tabs().at(page)->isChecked());
    QVERIFY(selector.modeButton(value)->isChecked());
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(int(chosen.at(0).at(0).value<FISHEYE_COMB_TYPE_E>()), value);
    int checked = 0;
    for (int v = 0; v <= 40; ++v)
        checked += selector.modeButton(v)->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
}

void tst_ptzwidgets::fisheyeChoice()
{
    zqfisheyemodewidget selector;
    QSignalSpy chosen(&selector, &zqfisheyemodewidget::setFisheyeModeReq);
    QSignalSpy hidden(&selector, &zqfisheyemodewidget::hideFisheye);
    QCOMPARE(selector.findChildren<zqclientsvgpushbtn *>().size(), 41);
    selector.show();
    QCOMPARE(selector.pages()->currentIndex(), 0);

    // A tab changes only the page; a click on a button of that page chooses it and unchecks the others.
    selector.setFisheyeMode(FISHEYE_COMB_TYPE_E(8));
    QTest::mouseClick(selector.tabs().at(1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(selector.pages()->currentIndex(), 1);
    QCOMPARE(chosen.size(), 1);
    QTest::mouseClick(selector.modeButton(30), Qt::LeftButton);
    QCOMPARE(int(chosen.last().at(0).value<FISHEYE_COMB_TYPE_E>()), 30);
    QVERIFY(!selector.modeButton(8)->isChecked());
    // The chosen button again switches dewarping off.
    QTest::mouseClick(selector.modeButton(30), Qt::LeftButton);
    QCOMPARE(int(chosen.last().at(0).value<FISHEYE_COMB_TYPE_E>()), int(FISHEYE_COMB_NONE));
    QVERIFY(!selector.modeButton(30)->isChecked());
    QCOMPARE(chosen.size(), 3);

    for (int none : {41, 42, -1}) {
        selector.setFisheyeMode(FISHEYE_COMB_TYPE_E(8));
        selector.setFisheyeMode(FISHEYE_COMB_TYPE_E(none));
        QVERIFY(!selector.modeButton(8)->isChecked());
        QCOMPARE(selector.pages()->currentIndex(), 0);
    }
    QCOMPARE(chosen.size(), 6);

    selector.setFisheyeMode(FISHEYE_COMB_TYPE_E(36));
    selector.setFisheyeMode(FISHEYE_COMB_TYPE_E(8));
    chosen.clear();
    selector.resetToDefault();
    QVERIFY(chosen.isEmpty());
    QCOMPARE(selector.pages()->currentIndex(), 0);
    for (int v : {8, 0, 25, 13, 33})
        QVERIFY2(selector.modeButton(v)->isChecked(), qPrintable(QString::number(v)));

    selector.hide();
    selector.show();
    selector.hide();
    QCOMPARE(hidden.size(), 2);
}

void tst_ptzwidgets::lensQuickClickHeldBack()
{
    previewPTZ panel;
    panel.show();
    QSignalSpy commands(&panel, &previewPTZ::NewptzNormalCtrl);
    QElapsedTimer held;
    held.start();
    clickLens(panel.zoomPlus());
    QVERIFY(held.elapsed() >= previewPTZ::kMinHoldMs - 5);
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands.at(0), (QList<QVariant>{10, true, 50, QStringLiteral("Ptz_Cmd_ZoomAdd")}));
    QCOMPARE(commands.at(1), (QList<QVariant>{10, false, 50, QStringLiteral("Ptz_Cmd_ZoomAdd")}));
    QCOMPARE(panel.zoomSlider()->value(), 52);
    // The release locks the lens until the device reports or the unlock timer runs out.
    QVERIFY(panel.controlsLocked());
    QVERIFY(!panel.zoomPlus()->isEnabled());
    QVERIFY(panel.unlockPending());
    panel.zoomtimeout();
    QVERIFY(!panel.controlsLocked());
    QVERIFY(panel.zoomPlus()->isEnabled());

    // A slider release sends the position under the pointer.
    commands.clear();
    QSlider *focus = panel.focusSlider();
    clickLens(focus, QPoint(focus->width() / 4, focus->height() / 2));
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.at(0).at(0).toInt(), 22);
    QCOMPARE(commands.at(0).at(1).toBool(), false);
    QCOMPARE(focus->value(), 25);
}

void tst_ptzwidgets::lensStepSizes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("stepIndex");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("code");
    QTest::newRow("zoom plus, 1") << "m_pBtnZoStepAdd" << 0 << 52 << 50 << 10;
    QTest::newRow("zoom plus, 5") << "m_pBtnZoStepAdd" << 1 << 60 << 50 << 10;
    QTest::newRow("zoom minus, 20") << "m_pBtnZoStepRe" << 2 << 10 << 50 << 11;
    QTest::newRow("focus minus, 5") << "m_pBtnFoStepRe" << 1 << 50 << 40 << 12;
    QTest::newRow("focus plus, 20") << "m_pBtnFoStepAdd" << 2 << 50 << 90 << 13;
}

void tst_ptzwidgets::lensStepSizes()
{
    QFETCH(QString, button);
    QFETCH(int, stepIndex);
    QFETCH(int, zoom);
    QFETCH(int, focus);
    QFETCH(int, code);
    previewPTZ panel;
    panel.show();
    panel.zoomSteps()->setCurrentIndex(stepIndex);
    panel.focusSteps()->setCurrentIndex(stepIndex);
    QSignalSpy commands(&panel, &previewPTZ::NewptzNormalCtrl);
    // Held long enough that no wait is added.
    auto *target = panel.findChild<QWidget *>(button);
    QTest::mousePress(target, Qt::LeftButton);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, QPoint(), previewPTZ::kMinHoldMs + 10);
    QCOMPARE(panel.zoomSlider()->value(), zoom);
    QCOMPARE(panel.focusSlider()->value(), focus);
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands.at(0).at(0).toInt(), code);
    const previewPTZ::LensValues values = panel.lensValues();
    QCOMPARE(values.zoomStep, QList<int>({1, 5, 20}).at(stepIndex));
    QCOMPARE(values.zoomPosition, zoom);
}

void tst_ptzwidgets::lensRangeAnswer()
{
    previewPTZ panel;
    panel.show();
    QJsonArray many;
    for (int i = 0; i < 1000; ++i)
        many << i;
    const QJsonObject range{
        {"btn_autofocus", QJsonObject{{"x", 1}}},
        {"btn_default", QJsonObject{}},
        {"btn_refresh", QJsonObject{{"x", 1}}},
        {"zoom_step", QJsonObject{{"items", QJsonArray{}}}},
        {"zoom_slider", QJsonObject{}},
        {"focus_step", QJsonObject{{"items", many}}},
        {"focus_slider", QJsonObject{{"min", 10}, {"max", 400}}},
        {"speed", QJsonObject{{"min", 1}, {"max", 255}}},
    };
    panel.analyPTZData(range);
    QVERIFY(!panel.zoomStepLabel()->isVisibleTo(&panel));
    QVERIFY(!panel.zoomSteps()->isVisibleTo(&panel));
    QVERIFY(!panel.zoomSlider()->isVisibleTo(&panel));
    QVERIFY(!panel.restoreButton()->isVisibleTo(&panel));
    QVERIFY(panel.autoFocusButton()->isVisibleTo(&panel));
    QVERIFY(panel.refreshButton()->isVisibleTo(&panel));
    QCOMPARE(panel.focusSteps()->count(), previewPTZ::kMaxStepItems);
    QCOMPARE(panel.focusSlider()->maximum(), 400);
    QCOMPARE(panel.focusSlider()->minimum(), 10);
    // A device speed range above 100 still gives its middle.
    QCOMPARE(panel.speed(), 128);
    QSignalSpy commands(&panel, &previewPTZ::NewptzNormalCtrl);
    QTest::mouseClick(panel.refreshButton(), Qt::LeftButton);
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.at(0), (QList<QVariant>{20, true, 128, QStringLiteral("Ptz_Btn_Refresh")}));
    QVERIFY(!panel.controlsLocked());
    QCOMPARE(panel.lensValues().zoomPosition, 50);
    QCOMPARE(panel.lensValues().focusStep, 0);
}

void tst_ptzwidgets::lensStatusAndLocks()
{
    previewPTZ panel;
    panel.show();
    panel.analyPTZData(QJsonObject{{"zoom_slider", 30}});
    QCOMPARE(panel.zoomSlider()->value(), 50);
    panel.analyPTZData(QJsonObject{{"zoom_slider", 30}, {"focus_slider", "70"}});
    QCOMPARE(panel.zoomSlider()->value(), 50);
    panel.analyPTZData(QJsonObject{{"zoom_slider", 30}, {"focus_slider", 70}});
    QCOMPARE(panel.zoomSlider()->value(), 30);
    QCOMPARE(panel.focusSlider()->value(), 70);

    panel.analyPTZData(QJsonObject{{"isctl", false}});
    QVERIFY(panel.controlsLocked());
    QVERIFY(panel.unlockPending());
    QVERIFY(!panel.restoreButton()->isEnabled());
    panel.analyPTZData(QJsonObject{{"isctl", true}});
    QVERIFY(!panel.controlsLocked());
    QVERIFY(!panel.unlockPending());

    // Restore locks only when asked to.
    QSignalSpy commands(&panel, &previewPTZ::NewptzNormalCtrl);
    QTest::mouseClick(panel.restoreButton(), Qt::LeftButton);
    QVERIFY(!panel.controlsLocked());
    panel.setLockAfterButtons(true);
    QTest::mouseClick(panel.autoFocusButton(), Qt::LeftButton);
    QVERIFY(panel.controlsLocked());
    QCOMPARE(commands.at(0), (QList<QVariant>{0, true, 50, QStringLiteral("Ptz_Btn_Default")}));
    QCOMPARE(commands.at(1), (QList<QVariant>{19, true, 50, QStringLiteral("Ptz_Btn_AutoFocus")}));
    panel.stopTimers();
    QVERIFY(!panel.controlsLocked());

    panel.updateButtonStatus(QJsonObject{{"curZoomValue", 12}, {"curFocusValue", 34}, {"autoFocusState", 1},
                                         {"zoomStep", 2}, {"focusStep", 7}});
    QVERIFY(panel.controlsLocked());
    QVERIFY(!panel.afMode()->isEnabled());
    QCOMPARE(panel.zoomSlider()->value(), 12);
    QCOMPARE(panel.focusSlider()->value(), 34);
    QCOMPARE(panel.zoomSteps()->currentIndex(), 2);
    QCOMPARE(panel.focusSteps()->currentIndex(), 0);
    panel.updateButtonStatus(QJsonObject{{"autoFocusState", 0}});
    QVERIFY(!panel.controlsLocked());
    QVERIFY(panel.afMode()->isEnabled());
}

void tst_ptzwidgets::lensTdnAfFollowsAfMode_data()
{
    QTest::addColumn<int>("afMode");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("tdnEnabled");
    QTest::newRow("manual, unlocked") << 1 << false << false;
    QTest::newRow("auto, unlocked") << 2 << false << true;
    QTest::newRow("semi, unlocked") << 3 << false << true;
    QTest::newRow("auto, locked") << 2 << true << false;
    QTest::newRow("manual, locked") << 1 << true << false;
}

void tst_ptzwidgets::lensTdnAfFollowsAfMode()
{
    QFETCH(int, afMode);
    QFETCH(bool, locked);
    QFETCH(bool, tdnEnabled);
    previewPTZ panel;
    panel.afMode()->setCurrentIndex(afMode);
    panel.analyPTZData(QJsonObject{{"isctl", !locked}});
    QCOMPARE(panel.tdnAf()->isEnabled(), tdnEnabled);
}

void tst_ptzwidgets::lensFocusModes()
{
    previewPTZ panel;
    QSignalSpy asJson(&panel, &previewPTZ::setPTZconSig);
    QSignalSpy asValues(&panel, &previewPTZ::setPTZJsonData);
    // Without a device nothing leaves.
    panel.afMode()->setCurrentIndex(2);
    QVERIFY(asJson.isEmpty() && asValues.isEmpty());

    zqdevparamwrap recorder;
    recorder.init(1, QJsonObject{{"autoFocus", QJsonObject{{"maxZoomPosition", 900}, {"mixZoomPosition", 100},
                                                             {"mixFocusPosition", 5}, {"maxFocusPosition", 800}}}},
                  0, true);
    panel.bindDeviceModel(&recorder);
    QCOMPARE(panel.zoomSlider()->maximum(), 900);
    QCOMPARE(panel.zoomSlider()->minimum(), 100);
    QCOMPARE(panel.focusSlider()->maximum(), 800);
    panel.afMode()->setCurrentIndex(0);
    QCOMPARE(asValues.size(), 1);
    QCOMPARE(asValues.at(0), (QList<QVariant>{0, 2, 1}));
    QVERIFY(panel.controlsLocked());
    QVERIFY(panel.unlockPending());
    emit recorder.updatePTZIpcStat(QJsonObject{{"curZoomValue", 300}, {"autoFocusState", 0}});
    QCOMPARE(panel.zoomSlider()->value(), 300);
    QVERIFY(!panel.controlsLocked());

    zqdevparamwrap camera;
    camera.init(zqdevparamwrap::kDevTypeIpc, QJsonObject{}, 0, true);
    panel.bindDeviceModel(&camera);
    // The old device's reports no longer reach the panel.
    emit recorder.updatePTZIpcStat(QJsonObject{{"curZoomValue", 77}});
    QVERIFY(panel.zoomSlider()->value() != 77);
    panel.powerMode()->setCurrentIndex(1);
    QCOMPARE(asJson.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(asJson.at(0).at(0).toString().toUtf8()).object(),
             (QJsonObject{{"AFMode", 0}, {"PowerMode", 1}, {"TDNAFSwitch", 1}}));

    asJson.clear();
    panel.applyFocusModes(QJsonObject{{"AFMode", 1}, {"PowerMode", 0}, {"TDNAFSwitch", 0}, {"FocusMode", 3}});
    QVERIFY(asJson.isEmpty());
    QCOMPARE(panel.afMode()->currentIndex(), 1);
    QCOMPARE(panel.powerMode()->currentIndex(), 0);
    QVERIFY(!panel.tdnAf()->isEnabled());
    panel.bindDeviceModel(&recorder);
    panel.applyFocusModes(QJsonObject{{"AFMode", 0}, {"FocusMode", 2}, {"TDNAF", 1}});
    QCOMPARE(panel.afMode()->currentIndex(), 2);
    QVERIFY(panel.tdnAf()->isEnabled());
    QVERIFY(asValues.size() == 1);
}

void tst_ptzwidgets::lensErrors()
{
    previewPTZ panel;
    zqclientmsgpopup *popup = zqclientmsgpopup::getInstance();
    panel.reportError(QJsonObject{{"result", "failed"}, {"error_code", "no_permission"}, {"reason", "denied here"}});
    QCOMPARE(popup->message(), getLangText(1972));
    const QString longReason(5000, QLatin1Char('x'));
    panel.reportError(QJsonObject{{"result", "failed"}, {"reason", "<b>" + longReason}});
    QVERIFY(popup->message().startsWith(QStringLiteral("<b>x")));
    QCOMPARE(popup->message().size(), 256);
    panel.reportError(QJsonObject{{"result", "success"}, {"reason", "fine"}});
    QVERIFY(popup->message().startsWith(QStringLiteral("<b>x")));
}

// Device answers of any shape leave the panel usable and within its bounds.
void tst_ptzwidgets::lensAnswersOfAnyShape()
{
    previewPTZ panel;
    QRandomGenerator random(18);
    const QStringList keys{"isctl", "speed", "btn_autofocus", "btn_refresh", "btn_default", "zoom_minus_add", "zoom_step",
                           "focus_step", "zoom_slider", "focus_slider", "items", "min", "max", "curZoomValue",
                           "autoFocusState", "zoomStep", "focusStep", "error_code", "result", "reason"};
    std::function<QJsonValue(int)> value = [&](int depth) -> QJsonValue {
        switch (random.bounded(depth > 2 ? 5 : 7)) {
        case 0: return QJsonValue(random.bounded(2) == 1);
        case 1: return QJsonValue(double(qint64(random.generate64())) * (random.bounded(2) ? 1 : 1e-3));
        case 2: return QJsonValue(random.bounded(-5, 300));
        case 3: return QJsonValue(QStringLiteral("failed"));
        case 4: return QJsonValue();
        case 5: {
            QJsonArray array;
            for (int i = random.bounded(90); i > 0; --i)
                array << value(depth + 1);
            return array;
        }
        default: {
            QJsonObject object;
            for (int i = random.bounded(6); i > 0; --i)
                object.insert(keys.at(random.bounded(keys.size())), value(depth + 1));
            return object;
        }
        }
    };
    for (int round = 0; round < 80; ++round) {
        QJsonObject answer;
        for (int i = random.bounded(8); i > 0; --i)
            answer.insert(keys.at(random.bounded(keys.size())), value(0));
        panel.analyPTZData(answer);
        panel.updateButtonStatus(answer);
        panel.reportError(answer);
        QVERIFY(panel.zoomSteps()->count() <= previewPTZ::kMaxStepItems);
        QVERIFY(panel.focusSteps()->count() <= previewPTZ::kMaxStepItems);
        QVERIFY(panel.zoomSlider()->minimum() <= panel.zoomSlider()->maximum());
    }
    panel.stopTimers();
    QVERIFY(!panel.controlsLocked());
}

void tst_ptzwidgets::progressPoll()
{
    bool leaves = false;
    int sent = 0;
    zqPtzProgressPoll poll([&] {
        ++sent;
        return leaves;
    });
    poll.setIntervals(30, 120);
    QVERIFY(!poll.queryNow()); // not active
    QCOMPARE(sent, 0);
    poll.setActive(true);
    // A query that did not leave leaves nothing pending, and the poll tries again.
    QTRY_VERIFY_WITH_TIMEOUT(sent >= 2, 2000);
    QVERIFY(!poll.pending());
    leaves = true;
    QTRY_VERIFY_WITH_TIMEOUT(poll.pending(), 2000);
    const int atSend = sent;
    QVERIFY(!poll.queryNow());
    QCOMPARE(sent, atSend);
    poll.answered();
    QVERIFY(!poll.pending());
    QTRY_VERIFY_WITH_TIMEOUT(sent > atSend, 2000);
    // An answer that never comes is given up and polling goes on.
    const int beforeTimeout = sent;
    QTRY_VERIFY_WITH_TIMEOUT(sent > beforeTimeout, 2000);
    poll.setActive(false);
    QVERIFY(!poll.pending());
}

void tst_ptzwidgets::cloudPanelGroups_data()
{
    QTest::addColumn<QJsonObject>("capabilities");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("speedMin");
    QTest::addColumn<int>("speedMax");
    QTest::newRow("every group") << cloudCapabilities(kAllGroups) << "TZFISP" << 578 << 1 << 8;
    QTest::newRow("nothing") << QJsonObject() << "------" << 40 << 1 << 10;
    QTest::newRow("no zoom") << cloudCapabilities({"ptz_direction_control", "focus_minus_add", "iris_minus_add"})
                             << "T-FISP" << 554 << 1 << 8;
    QJsonObject noMore = cloudCapabilities(kAllGroups);
    noMore.remove("more_operation");
    QTest::newRow("no more_operation") << noMore << "TZFI-P" << 564 << 1 << 10;
    QJsonObject nullSpeed = cloudCapabilities(kAllGroups);
    nullSpeed["more_operation"] = QJsonObject{{"items", QJsonObject{{"speed", QJsonValue::Null}}}};
    QTest::newRow("speed null") << nullSpeed << "TZFI-P" << 564 << 1 << 10;
    QTest::newRow("no presets") << cloudCapabilities(kAllGroups, 1, 8, 0) << "TZFIS-" << 278 << 1 << 8;
    QJsonObject presetsNotArray = cloudCapabilities({"zoom_minus_add"});
    presetsNotArray["preset_point_operation"] =
        QJsonObject{{"items", QJsonObject{{"preset_point_obj", QJsonObject{{"items", "1,2"}}}}}};
    QTest::newRow("preset items not a list") << presetsNotArray << "-Z--S-" << 78 << 1 << 8;
    QTest::newRow("speed beyond the vocabulary") << cloudCapabilities({"iris_minus_add"}, -5, 900, 0) << "---IS-" << 78
                                                 << 0 << 100;
    QTest::newRow("speed upside down") << cloudCapabilities({"iris_minus_add"}, 9, 3, 0) << "---IS-" << 78 << 9 << 9;
    QJsonObject speedText = cloudCapabilities({"iris_minus_add"}, 0, 0, 0);
    speedText["more_operation"] = QJsonObject{{"items", QJsonObject{{"speed", QJsonObject{{"min", "2"}, {"max", "7"}}}}}};
    QTest::newRow("speed as text") << speedText << "---IS-" << 78 << 0 << 0;
    QJsonObject ptzText = cloudCapabilities(kAllGroups);
    ptzText["ptz_operation"] = "all";
    QTest::newRow("ptz_operation not an object") << ptzText << "----SP" << 354 << 1 << 8;
    QJsonObject nullGroup = cloudCapabilities(kAllGroups);
    nullGroup["ptz_operation"] = QJsonObject{{"items", QJsonObject{{"ptz_direction_control", QJsonValue::Null},
                                                                   {"zoom_minus_add", false}}}};
    QTest::newRow("null is not reported, false is") << nullGroup << "-Z--SP" << 378 << 1 << 8;
}

void tst_ptzwidgets::cloudPanelGroups()
{
    QFETCH(QJsonObject, capabilities);
    QFETCH(QString, shown);
    QFETCH(int, height);
    zqcloudptzwidget page;
    // Before any capability every group shows.
    QCOMPARE(shownGroups(page), QStringLiteral("TZFISP"));
    QVERIFY(!page.rangeReceived());
    page.applyPtzRange(capabilities, nullptr);
    QCOMPARE(shownGroups(page), shown);
    QCOMPARE(page.panelHeight(), height);
    QTEST(page.speedSlider()->minimum(), "speedMin");
    QTEST(page.speedSlider()->maximum(), "speedMax");
    QVERIFY(page.presetTable()->isColumnHidden(presetCruiseModel::TimeColumn));
    QCOMPARE(page.turntable()->size(), QSize(152, 152));
    QCOMPARE(page.lensButton(10)->size(), QSize(36, 24));
}

void tst_ptzwidgets::cloudPanelLens_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("events"); // p press, r release, d double click, l leave, f focus out, h page hidden
    QTest::addColumn<QString>("emitted");
    QTest::newRow("zoom in") << 10 << "pr" << "10+ 10-";
    QTest::newRow("zoom out") << 11 << "pr" << "11+ 11-";
    QTest::newRow("focus near") << 12 << "pr" << "12+ 12-";
    QTest::newRow("focus far") << 13 << "pr" << "13+ 13-";
    QTest::newRow("iris open") << 14 << "pr" << "14+ 14-";
    QTest::newRow("iris close") << 15 << "pr" << "15+ 15-";
    QTest::newRow("double click: the double click itself sends nothing") << 10 << "prdr" << "10+ 10- 10-";
    QTest::newRow("pointer leaves while held") << 13 << "plr" << "13+ 13- 13-";
    QTest::newRow("focus lost while held") << 11 << "pf" << "11+ 11-";
    QTest::newRow("page hidden while held") << 14 << "ph" << "14+ 14-";
    QTest::newRow("leave without a press") << 10 << "l" << "";
}

void tst_ptzwidgets::cloudPanelLens()
{
    QFETCH(int, code);
    QFETCH(QString, events);
    zqcloudptzwidget page;
    page.show();
    QSignalSpy spy(&page, &zqcloudptzwidget::ptzFocusCtrl);
    zqclientsvgpushbtn *button = page.lensButton(code);
    for (const QChar e : events) {
        switch (e.toLatin1()) {
        case 'p': sendMouse(button, QEvent::MouseButtonPress); break;
        case 'r': sendMouse(button, QEvent::MouseButtonRelease); break;
        case 'd': sendMouse(button, QEvent::MouseButtonDblClick); break;
        case 'l': {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(button, &leave);
            break;
        }
        case 'f': {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(button, &out);
            break;
        }
        case 'h': page.hide(); break;
        }
    }
    QStringList emitted;
    for (const QList<QVariant> &args : qAsConst(spy))
        emitted << QStringLiteral("%1%2").arg(args.at(0).toInt()).arg(args.at(1).toBool() ? "+" : "-");
    QTEST(emitted.join(' '), "emitted");
}

void tst_ptzwidgets::cloudPanelSpeed()
{
    zqcloudptzwidget page;
    page.show();
    QSignalSpy moves(&page, &zqcloudptzwidget::sendcloudptzctrl);
    QSignalSpy presets(&page, &zqcloudptzwidget::ptzPresetCtrlReq);
    zqturnptzbutton *turn = page.turntable();
    // No capability yet: moves carry no speed.
    QTest::mouseClick(turn, Qt::LeftButton, Qt::NoModifier, QPoint(76, 20));
    QCOMPARE(moves.size(), 2);
    QCOMPARE(moves.at(0).at(2).toInt(), -1);

    page.applyPtzRange(cloudCapabilities(kAllGroups, 1, 20), nullptr);
    page.speedSlider()->setValue(12, true);
    QCOMPARE(page.speedSlider()->toolTip(), QStringLiteral("12"));
    QTest::mouseClick(turn, Qt::LeftButton, Qt::NoModifier, QPoint(130, 76));
    QCOMPARE(moves.at(2), (QList<QVariant>{QVariant::fromValue(NewDirection_Right), true, 12}));
    QCOMPARE(moves.at(3), (QList<QVariant>{QVariant::fromValue(NewDirection_Right), false, 12}));
    QTest::mouseClick(page.speedDownButton(), Qt::LeftButton);
    QCOMPARE(page.speedSlider()->value(), 11);
    page.speedSlider()->setValue(20, true);
    QTest::mouseClick(page.speedUpButton(), Qt::LeftButton);
    QCOMPARE(page.speedSlider()->value(), 20);

    // Without a speed range moves carry -1 again, while preset operations still carry the slider's value.
    QJsonObject noSpeed = cloudCapabilities(kAllGroups);
    noSpeed.remove("more_operation");
    page.applyPtzRange(noSpeed, nullptr);
    QCOMPARE(page.speedSlider()->value(), 10);
    QTest::mouseClick(turn, Qt::LeftButton, Qt::NoModifier, QPoint(76, 130));
    QCOMPARE(moves.at(4).at(2).toInt(), -1);
    page.AddPresetPoint(4, QStringLiteral("Gate"), 30);
    page.DeletePresetPoint(4, QStringLiteral("Gate"), 30);
    page.RenamePresetPoint(2, QStringLiteral("Door"), 30);
    QCOMPARE(presets.size(), 3);
    QCOMPARE(presets.at(0), (QList<QVariant>{4, 16, 10, QStringLiteral("Gate")}));
    QCOMPARE(presets.at(1), (QList<QVariant>{4, 17, 10, QStringLiteral("Gate")}));
    QCOMPARE(presets.at(2), (QList<QVariant>{2, 23, 10, QStringLiteral("Door")}));
}

void tst_ptzwidgets::cloudPanelPointUse_data()
{
    QTest::addColumn<int>("pointUse");
    QTest::addColumn<int>("answer"); // -2 no question expected
    QTest::addColumn<bool>("called");
    QTest::addColumn<bool>("worn");
    QTest::newRow("worn out") << 100 << -2 << false << true;
    QTest::newRow("wearing, confirmed") << 95 << 0 << true << false;
    QTest::newRow("wearing, cancelled") << 95 << -1 << false << false;
    QTest::newRow("wearing, closed") << 90 << 1 << false << false;
    QTest::newRow("fine") << 89 << -2 << true << false;
    QTest::newRow("beyond the scale") << 250 << 0 << true << false;
}

void tst_ptzwidgets::cloudPanelPointUse()
{
    QFETCH(int, pointUse);
    QFETCH(int, answer);
    QFETCH(bool, called);
    QFETCH(bool, worn);
    zqcloudptzwidget page;
    page.applyPtzSettings(QJsonObject{{"point_times_use", pointUse}});
    QCOMPARE(page.pointUse(), pointUse);
    QSignalSpy presets(&page, &zqcloudptzwidget::ptzPresetCtrlReq);
    zqclientmsgpopup *popup = zqclientmsgpopup::getInstance();
    popup->showMessage(QStringLiteral("before"));
    if (answer != -2)
        answerNextDialog(answer);
    page.CallPresetPoint(1, QStringLiteral("Yard"), 0);
    QCOMPARE(presets.size(), called ? 1 : 0);
    if (called)
        QCOMPARE(presets.first(), (QList<QVariant>{1, 18, page.speedSlider()->value(), QStringLiteral("Yard")}));
    QCOMPARE(popup->message(), worn ? getLangText(3448) : QStringLiteral("before"));
    // Only calls are checked.
    page.AddPresetPoint(1, QStringLiteral("Yard"), 0);
    page.DeletePresetPoint(1, QStringLiteral("Yard"), 0);
    page.RenamePresetPoint(1, QStringLiteral("Yard"), 0);
    QCOMPARE(presets.size(), (called ? 1 : 0) + 3);
}

void tst_ptzwidgets::cloudPanelSettings()
{
    zqcloudptzwidget page;
    const QJsonObject row{{"no", 1}, {"name", "Door"}, {"time", 9}};
    page.applyPtzSettings(QJsonObject{
        {"preset_point_operation", QJsonObject{{"preset_point_obj", QJsonArray{row, "not a row", row}}}},
        {"more_operation", QJsonObject{{"speed", 7}}},
        {"point_times_use", 100}});
    QCOMPARE(page.presetModel()->rowCount(), 2);
    QCOMPARE(page.presetModel()->presetName(0), QStringLiteral("Door"));
    QCOMPARE(page.speedSlider()->value(), 7);
    QCOMPARE(page.speedSlider()->toolTip(), QStringLiteral("7"));
    // A later answer without the level resets it; one without presets keeps the table.
    page.applyPtzSettings(QJsonObject{{"more_operation", QJsonObject{{"speed", QJsonValue::Null}}}});
    QCOMPARE(page.pointUse(), 0);
    QCOMPARE(page.presetModel()->rowCount(), 2);
    QCOMPARE(page.speedSlider()->value(), 7);
    // Reported without a list: the table empties. A speed beyond the range is held inside it.
    zqchanneldata channel;
    page.applyPtzRange(cloudCapabilities(kAllGroups, 1, 8), nullptr);
    QVERIFY(!page.rangeReceived());
    page.applyPtzRange(cloudCapabilities(kAllGroups, 1, 8), &channel);
    QVERIFY(page.rangeReceived());
    page.applyPtzSettings(QJsonObject{{"preset_point_operation", QJsonObject{}}, {"more_operation", QJsonObject{{"speed", 99}}}});
    QCOMPARE(page.presetModel()->rowCount(), 0);
    QCOMPARE(page.speedSlider()->value(), 8);
}

void tst_ptzwidgets::consumerPanel()
{
    for (const char *picture : {"preview/SetPosition", "preview/GotoPosition"})
        QCOMPARE(QImage(getPngPath(QLatin1String(picture))).size(), QSize(96, 24));
    zqconsumptzwidget page;
    page.show();
    QCOMPARE(page.baseWidth(), 200.0);
    QCOMPARE(page.baseHeight(), 170.0);
    QCOMPARE(page.turntable()->size(), QSize(152, 152));
    // The two buttons stand one above the other, left of the turntable.
    QVERIFY(page.setPositionButton()->geometry().bottom() < page.gotoPositionButton()->geometry().top());
    QVERIFY(page.gotoPositionButton()->geometry().right() < page.turntable()->geometry().left());
    QSignalSpy watch(&page, &zqconsumptzwidget::sendptzkeepwatch);
    QSignalSpy moves(&page, &zqconsumptzwidget::sendconsumptzctrl);
    QTest::mouseClick(page.gotoPositionButton(), Qt::LeftButton);
    QTest::mouseClick(page.setPositionButton(), Qt::LeftButton);
    QCOMPARE(watch.size(), 2);
    QCOMPARE(watch.at(0), (QList<QVariant>{QVariant::fromValue(NewKeepWatch_GotoPosition), 0}));
    QCOMPARE(watch.at(1), (QList<QVariant>{QVariant::fromValue(NewKeepWatch_SetPosition), 0}));
    // A held turn repeats its start with speed -1 until the release, which stops with the release's sector.
    QTest::mousePress(page.turntable(), Qt::LeftButton, Qt::NoModifier, QPoint(130, 76));
    QTRY_COMPARE_WITH_TIMEOUT(moves.size(), 2, 2500);
    QTest::mouseRelease(page.turntable(), Qt::LeftButton, Qt::NoModifier, QPoint(76, 130));
    QCOMPARE(moves.size(), 3);
    QCOMPARE(moves.at(0), (QList<QVariant>{QVariant::fromValue(NewDirection_Right), true, -1}));
    QCOMPARE(moves.at(1), (QList<QVariant>{QVariant::fromValue(NewDirection_Right), true, -1}));
    QCOMPARE(moves.at(2), (QList<QVariant>{QVariant::fromValue(NewDirection_Down), false, -1}));
}

void tst_ptzwidgets::consumerPanelDrag()
{
    zqconsumptzwidget page;
    page.show();
    QSignalSpy offsets(&page, &Widget_DialogBase::moveMainWindowRequest);
    const QPoint start(300, 300);
    sendMouse(&page, QEvent::MouseButtonPress, Qt::RightButton, start);
    sendMouse(&page, QEvent::MouseMove, Qt::RightButton, start + QPoint(5, 0));
    sendMouse(&page, QEvent::MouseButtonRelease, Qt::RightButton, start + QPoint(5, 0));
    QVERIFY(offsets.isEmpty());
    sendMouse(&page, QEvent::MouseButtonPress, Qt::LeftButton, start);
    sendMouse(&page, QEvent::MouseMove, Qt::LeftButton, start + QPoint(5, 0));
    sendMouse(&page, QEvent::MouseMove, Qt::LeftButton, start + QPoint(8, 2));
    sendMouse(&page, QEvent::MouseButtonRelease, Qt::LeftButton, start + QPoint(8, 2));
    sendMouse(&page, QEvent::MouseMove, Qt::NoButton, start + QPoint(20, 20));
    QCOMPARE(offsets.size(), 2);
    QCOMPARE(offsets.at(0).at(0).toPoint(), QPoint(5, 0));
    QCOMPARE(offsets.at(1).at(0).toPoint(), QPoint(3, 2));
}

ZQ_TEST_MAIN(tst_ptzwidgets)
#include "tst_ptzwidgets.moc"
