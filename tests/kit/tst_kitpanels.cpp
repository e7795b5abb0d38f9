// Switches, title row and scroll area, special push buttons, text edit, volume pop-up, slide-in pop-ups,
// side bars and docks, tool box, group box, flip widget and the Qwt bar charts.
#include "colormanager.h"
#include "distroscaledraw.h"
#include "sspushbutton.h"
#include "zqchannelchoosebtn.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbaselabel.h"
#include "zqclientbasetextedit.h"
#include "zqclientbasetoolbox.h"
#include "zqclientbasewidget.h"
#include "zqclientcheckcomboboxitem.h"
#include "zqclientconfig.h"
#include "zqclientdroplistwidget.h"
#include "zqclientgroupbox.h"
#include "zqclienthidewidgetbtn.h"
#include "zqclientlistpushbtn.h"
#include "zqclientqwtplot.h"
#include "zqclientscrollarea.h"
#include "zqclientslider.h"
#include "zqclientsvgpushbtn.h"
#include "zqclientswitchbtn.h"
#include "zqclientthemewidget.h"
#include "zqclienttoolboxitem.h"
#include "zqclienttoolbutton.h"
#include "zqdocksidebar.h"
#include "zqdockwidget.h"
#include "zqflowlayout.h"
#include "zqlanguagetable.h"
#include "zqlfcolumnsymbol.h"
#include "zqlfmultibarchart.h"
#include "zqpopupdialog.h"
#include "zqswitchcontrol.h"
#include "zqtesthome.h"
#include "zqthemepath.h"
#include "zqtransformwidget.h"
#include "zqvolumewidget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>

class tst_kitpanels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void kitClassesAreRecognised();
    void switchGeometry_data();
    void switchGeometry();
    void switchClicks();
    void pictureSwitch();
    void titleRowAndScrollArea();
    void listPushButton();
    void channelChooseButton();
    void borderImageButton();
    void textEditLimit();
    void volumePopup();
    void slideInPopup();
    void sideBar();
    void toolBox();
    void groupBox();
    void flipWidget();
    void drops();
    void barChartLayout();
    void barChartLabelsAndTooltip();
};

namespace {
void releaseAt(QWidget *w, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(QEvent::MouseButtonRelease, pos, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
} // namespace

void tst_kitpanels::initTestCase()
{
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
}

// Every kit widget of these families takes a window's scale through its kit interface.
void tst_kitpanels::kitClassesAreRecognised()
{
    QWidget parent;
    const QList<QObject *> kit{new zqclientswitchbtn(&parent),     new zqclientthemewidget(&parent),
                               new zqclientscrollarea(&parent),    new zqclientlistpushbtn(&parent),
                               new zqchannelchoosebtn(&parent),    new zqclientbasetextedit(&parent),
                               new zqvolumewidget(&parent),        new zqpopupdialog(nullptr, &parent),
                               new zqclienthidewidgetbtn(&parent), new zqdocksidebar(&parent),
                               new ZQDockWidget(&parent),          new zqclientbasetoolbox(&parent),
                               new zqclientgroupbox(&parent),      new ZQClientQwtPlot(&parent)};
    for (QObject *o : kit)
        QVERIFY2(o->inherits("IWidgetBase"), o->metaObject()->className());
    QVERIFY(kit.at(0)->inherits("IStyleSheetBase"));
    QVERIFY(!zqswitchcontrol().inherits("IWidgetBase"));
    QVERIFY(!zqtransformwidget().inherits("IWidgetBase"));
}

void tst_kitpanels::switchGeometry_data()
{
    QTest::addColumn<double>("baseHeight");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("track");
    QTest::addColumn<int>("knob");
    QTest::addColumn<QPoint>("off");
    QTest::addColumn<QPoint>("on");
    QTest::addColumn<int>("knobRadius");
    QTest::addColumn<int>("trackRadius");
    QTest::newRow("default at 1") << 14.0 << 1.0 << QSize(26, 14) << 10 << QPoint(2, 2) << QPoint(14, 2) << 5 << 7;
    QTest::newRow("default at 1.5") << 14.0 << 1.5 << QSize(39, 21) << 15 << QPoint(3, 3) << QPoint(21, 3) << 7 << 10;
    QTest::newRow("height 20") << 20.0 << 1.0 << QSize(26, 20) << 16 << QPoint(2, 2) << QPoint(8, 2) << 8 << 10;
}

void tst_kitpanels::switchGeometry()
{
    QFETCH(double, baseHeight);
    QFETCH(double, scale);
    QFETCH(QSize, track);
    QFETCH(int, knob);
    QFETCH(QPoint, off);
    QFETCH(QPoint, on);
    QFETCH(int, knobRadius);
    QFETCH(int, trackRadius);
    zqclientswitchbtn sw;
    sw.setBaseHeight(baseHeight);
    sw.setScale(scale);
    QCOMPARE(sw.size(), track);
    QCOMPARE(sw.knob()->width(), knob);
    QCOMPARE(sw.offPosition(), off);
    QCOMPARE(sw.onPosition(), on);
    QCOMPARE(sw.knob()->pos(), off);
    QVERIFY(sw.knob()->styleSheet().startsWith(QStringLiteral("QLabel{border-radius: %1px;").arg(knobRadius)));
    QCOMPARE(sw.styleSheet(), QStringLiteral("border-radius: %1px;border: 0px;background-color: %2")
                                  .arg(trackRadius)
                                  .arg(ColorManager::getColorName(ColorManager::CN_SWITCHBTN_OFF)));
}

void tst_kitpanels::switchClicks()
{
    zqclientswitchbtn sw;
    QSignalSpy clicks(&sw, &zqclientswitchbtn::clicked);
    QSignalSpy status(&sw, &zqclientswitchbtn::statusChange);
    releaseAt(&sw, QPoint(5, 5));
    QVERIFY(sw.isChecked());
    releaseAt(&sw, QPoint(5, 5)); // turns back before the slide ends
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(clicks.last().at(0).toBool(), false);
    QCOMPARE(status.size(), 0);
    QTRY_COMPARE(status.size(), 1);
    QCOMPARE(status.first().at(0).toBool(), false);
    QCOMPARE(sw.knob()->pos(), sw.offPosition());

    releaseAt(&sw, QPoint(40, 40)); // outside
    releaseAt(&sw, QPoint(5, 5), Qt::RightButton);
    QCOMPARE(clicks.size(), 2);

    status.clear();
    sw.setChecked(false);
    QCOMPARE(status.size(), 0);
    sw.setChecked(true);
    QCOMPARE(status.size(), 1);
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(sw.knob()->pos(), sw.onPosition());
    QVERIFY(sw.styleSheet().endsWith(ColorManager::getColorName(ColorManager::CN_THEME)));
    sw.setEnabledStyle(false);
    QVERIFY(sw.styleSheet().endsWith(ColorManager::getColorName(ColorManager::CN_SWITCHBTN_ON_DISABLE)));
    releaseAt(&sw, QPoint(5, 5)); // disabled: no toggle
    QVERIFY(sw.isChecked());
}

void tst_kitpanels::pictureSwitch()
{
    zqswitchcontrol sw;
    QCOMPARE(sw.size(), QSize(50, 25));
    sw.setImages(getPngPath(QStringLiteral("common/switch_off")), getPngPath(QStringLiteral("common/switch_on")));
    QSignalSpy changes(&sw, &zqswitchcontrol::checkedChanged);
    QTest::mousePress(&sw, Qt::RightButton);
    QVERIFY(sw.isChecked());
    QCOMPARE(changes.size(), 1);
    sw.setChecked(true, true);
    QCOMPARE(changes.size(), 1);
    sw.setChecked(false, false);
    QCOMPARE(changes.size(), 1);
    QVERIFY(!sw.grab().isNull());
}

void tst_kitpanels::titleRowAndScrollArea()
{
    zqclientthemewidget title;
    QCOMPARE(title.titleWidth(), 42);
    title.setText(QStringLiteral("Alarm linkage"));
    QVERIFY(title.titleWidth() > 42);
    title.setScale(1.5);
    QCOMPARE(title.height(), 54);
    QVERIFY(title.styleSheet().contains(QStringLiteral("border-top-left-radius: 12px;")));
    QVERIFY(title.styleSheet().contains(QStringLiteral("border: 1.5px solid")));

    zqclientscrollarea area;
    auto *content = new QWidget;
    auto *direct = new zqclientbaselabel(content);
    direct->setBaseSize(100, 20);
    auto *holder = new QWidget(content);
    auto *deeper = new zqclientbaselabel(holder);
    deeper->setBaseSize(100, 20);
    area.setWidget(content);
    area.setScale(1.5);
    QCOMPARE(direct->width(), 150);
    QVERIFY(deeper->width() != 150);
    QVERIFY(area.verticalScrollBar()->inherits("zqclientscrollbar"));
}

void tst_kitpanels::listPushButton()
{
    zqclientlistpushbtn button;
    button.setupAllItem(Qt::Unchecked);
    button.addItem(QStringLiteral("Entry"), Qt::Unchecked);
    button.addItem(QStringLiteral("Exit"), Qt::Unchecked);
    QSignalSpy changes(&button, &zqclientlistpushbtn::itemchange);
    button.items().at(0)->checkBox()->click();
    QCOMPARE(button.allItem()->checkState(), Qt::PartiallyChecked);
    QCOMPARE(changes.size(), 1);
    button.allItem()->checkBox()->click();
    QCOMPARE(button.allItem()->checkState(), Qt::Checked);
    QCOMPARE(button.getCheckedTexts(), QStringList({"Entry", "Exit"}));
    QCOMPARE(button.items().at(1)->value(), 1);
    QCOMPARE(zqclientlistpushbtn::popupOffset(300, 200), QPoint(-50, 2));
    QCOMPARE(zqclientlistpushbtn::popupOffset(201, 200), QPoint(0, 2));
    QCOMPARE(zqclientlistpushbtn::popupOffset(100, 200), QPoint(50, 2));
    button.clearItems();
    QVERIFY(!button.allItem());
    QVERIFY(button.getCheckedTexts().isEmpty());
}

void tst_kitpanels::channelChooseButton()
{
    zqchannelchoosebtn button;
    button.setScale(1);
    QCOMPARE(button.size(), QSize(24, 24));
    QVERIFY(button.styleSheet().contains(QStringLiteral("border:1px solid %1;").arg(ColorManager::getColorName(ColorManager::CN_SUBMODULE_BORDER))));
    QSignalSpy states(&button, &zqchannelchoosebtn::selectedStateChanged);
    button.click();
    QVERIFY(button.isSelected());
    QCOMPARE(states.size(), 1);
    QVERIFY(button.styleSheet().contains(QStringLiteral("border:0px solid %1;").arg(ColorManager::getColorName(ColorManager::CN_SUBMODULE_BORDER))));
    button.setSelectedState(true);
    QCOMPARE(states.size(), 2);
    QVERIFY(!button.isCheckable());
}

void tst_kitpanels::borderImageButton()
{
    QCOMPARE(SSPushButton::borderSlices(QSize(80, 20), 3, 20).join(QLatin1Char(':')),
             QStringLiteral("0 60 0 0:0 40 0 20:0 20 0 40:0 0 0 60"));
    QCOMPARE(SSPushButton::borderSlices(QSize(20, 60), 1, 20).join(QLatin1Char(':')), QStringLiteral("0 0 40 0:20 0 20 0:40 0 0 0"));
    QCOMPARE(SSPushButton::borderSlices(QSize(20, 60), 2, 20).first(), QStringLiteral("40 0 0 0"));
    QCOMPARE(SSPushButton::borderSlices(QSize(80, 20), 4, 20).first(), QStringLiteral("0 0 0 60"));
    QVERIFY(SSPushButton::borderSlices(QSize(), 3, 20).isEmpty());
    QTemporaryDir dir;
    QImage sprite(80, 20, QImage::Format_ARGB32);
    sprite.fill(Qt::blue);
    const QString path = dir.filePath(QStringLiteral("sprite.png"));
    QVERIFY(sprite.save(path));
    SSPushButton button;
    button.setBorderImageStyle(path, 3, 20, 6, 0);
    QCOMPARE(button.styleSheet(), QStringLiteral("QPushButton{border-image:url(%1) 0 60 0 0;}QPushButton:hover{border-image:"
                                                 "url(%1) 0 40 0 20;}QPushButton:pressed{border-image:url(%1) 0 20 0 40; "
                                                 "padding: 1px; margin: 1px;}QPushButton:disabled{border-image:url(%1) 0 0 "
                                                 "0 60;}")
                                      .arg(path));
    QCOMPARE(button.normalImage(), path);
    const QString before = button.styleSheet();
    button.setBorderImageStyle(path, 3, 20, 7, 0);
    QCOMPARE(button.styleSheet(), before);
    button.setBorderImageStyle(path, 3, 20, 3, 1);
    QCOMPARE(button.styleSheet(), QStringLiteral("QPushButton{border-image:url(%1) 0 40 0 20;}QPushButton:hover{border-image:"
                                                 "url(%1) 0 20 0 40;}")
                                      .arg(path));
}

void tst_kitpanels::textEditLimit()
{
    zqclientbasetextedit edit;
    QSignalSpy remaining(&edit, &zqclientbasetextedit::RemainingLengthChanged);
    QTest::keyClicks(edit.viewport(), QStringLiteral("ab"));
    edit.insertPlainText(QStringLiteral("cd"));
    QCOMPARE(remaining.size(), 0);
    edit.clear();
    edit.setMaxLength(200);
    QCOMPARE(remaining.last().at(0).toULongLong(), 200ull);
    edit.insertPlainText(QStringLiteral("x"));
    QCOMPARE(remaining.last().at(0).toULongLong(), 199ull);

    // Over the limit: the insertion is undone where it was made; the end of the text stays.
    edit.setPlainText(QStringLiteral("0123456789"));
    edit.setMaxLength(10);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(5);
    edit.setTextCursor(cursor);
    remaining.clear();
    QSignalSpy changes(&edit, &QTextEdit::textChanged);
    edit.insertPlainText(QStringLiteral("X"));
    QCOMPARE(edit.toPlainText(), QStringLiteral("0123456789"));
    QCOMPARE(edit.textCursor().position(), 5);
    QCOMPARE(remaining.size(), 1);
    QCOMPARE(remaining.first().at(0).toULongLong(), 0ull);
    QCOMPARE(changes.size(), 1);
    // A paste over a selection that would go over is undone as a whole, the selected text comes back.
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    edit.insertPlainText(QStringLiteral("ABCDE"));
    QCOMPARE(edit.toPlainText(), QStringLiteral("0123456789"));
    // Lowering the limit cuts the end.
    edit.setMaxLength(5);
    QCOMPARE(edit.toPlainText(), QStringLiteral("01234"));
    QCOMPARE(remaining.last().at(0).toULongLong(), 0ull);

    edit.setScale(1.5);
    QCOMPARE(edit.styleSheet().left(60), QStringLiteral("QTextEdit{border-radius: 9px;color: %1;padding: 10.5px;")
                                             .arg(ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT))
                                             .left(60));
    QVERIFY(edit.styleSheet().contains(QStringLiteral("border:1.5px solid")));
}

void tst_kitpanels::volumePopup()
{
    zqvolumewidget volume;
    QSignalSpy level(&volume, &zqvolumewidget::setVolumeReq);
    QSignalSpy sound(&volume, &zqvolumewidget::SoundControlReq);
    QCOMPARE(volume.ui()->m_LabValue->getText(), QStringLiteral("25"));
    QCOMPARE(volume.ui()->m_sldVolume->value(), 25);
    QCOMPARE(volume.ui()->m_sldVolume->maximum(), 100);
    QCOMPARE(volume.shownIcon(), QStringLiteral("playback/Mute"));
    emit volume.ui()->m_sldVolume->sliderClickSig(40, true);
    QCOMPARE(volume.ui()->m_LabValue->getText(), QStringLiteral("40"));
    QCOMPARE(level.size(), 0);
    emit volume.ui()->m_sldVolume->sliderClickSig(45, false);
    QCOMPARE(level.size(), 1);
    QCOMPARE(level.first().at(0).toInt(), 45);
    volume.ui()->m_btnSound->click();
    volume.ui()->m_btnSound->click();
    QCOMPARE(sound.size(), 2);
    QCOMPARE(sound.at(0).at(0).toBool(), true);
    QCOMPARE(sound.at(1).at(0).toBool(), false);

    volume.setRange(true, 70, 0, 200);
    QCOMPARE(volume.ui()->m_sldVolume->value(), 70);
    QCOMPARE(volume.ui()->m_LabValue->getText(), QStringLiteral("70"));
    volume.show();
    volume.setRange(false, 10, 0, 100);
    QCOMPARE(volume.value(), 10);
    QCOMPARE(volume.ui()->m_LabValue->getText(), QStringLiteral("70"));
    QCOMPARE(volume.ui()->m_sldVolume->value(), 70);
    volume.setType(1);
    QCOMPARE(volume.shownIcon(), QStringLiteral("preview/Light_off"));
    QVERIFY(!volume.isOn());
    QCOMPARE(sound.size(), 2);
    QSignalSpy closed(&volume, &zqvolumewidget::volumepageclose);
    QVERIFY(!volume.close());
    QCOMPARE(closed.size(), 1);
    QVERIFY(volume.isHidden());
}

void tst_kitpanels::slideInPopup()
{
    QWidget page;
    page.resize(1000, 600);
    auto *content = new zqclientbasewidget;
    content->setBaseWidth(420);
    auto *popup = new zqpopupdialog(content, &page);
    popup->setFixedSize(page.size());
    popup->setScale(1.5);
    page.show();
    QSignalSpy hidden(popup, &zqpopupdialog::hideSig);
    popup->showPopup();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->panel()->width(), 630);
    QCOMPARE(popup->slideAnimation()->state(), QAbstractAnimation::Running);
    QCOMPARE(popup->slideAnimation()->endValue().toPoint(), QPoint(1000 - 630, 0));
    popup->showPopup(); // still sliding: nothing
    QCOMPARE(popup->slideAnimation()->state(), QAbstractAnimation::Running);
    QTRY_COMPARE(popup->slideAnimation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(popup->layout()->count(), 2);
    popup->closeButton()->click();
    QCOMPARE(hidden.size(), 1);
    QVERIFY(popup->isHidden());
    QCOMPARE(popup->layout()->count(), 1);
}

void tst_kitpanels::sideBar()
{
    zqClientConfig *config = zqClientConfig::instance();
    auto *content = new QWidget;
    zqdocksidebar bar;
    bar.setContentWidget(content);
    bar.resize(200, 300);
    QSignalSpy shown(&bar, &zqdocksidebar::showWidget);
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);

    config->dockAutoHideSeconds = -1; // only the button
    bar.show();
    QCoreApplication::sendEvent(&bar, &leave);
    QVERIFY(bar.isContentVisible());
    QVERIFY(!bar.hideTimer()->isActive());
    bar.hideButton()->arrowButton()->click();
    QVERIFY(!bar.isContentVisible());
    QVERIFY(content->isHidden());
    QCOMPARE(bar.hideButton()->shownIcon(), getPngPath(QStringLiteral("preview/showFace")));
    bar.hideButton()->arrowButton()->click();
    QVERIFY(bar.isContentVisible());
    QCOMPARE(shown.size(), 2);

    config->dockAutoHideSeconds = 3;
    QCoreApplication::sendEvent(&bar, &leave);
    QVERIFY(bar.hideTimer()->isActive());
    QCOMPARE(bar.hideTimer()->interval(), 3000);
    // The mouse came back inside: the timer starts again instead of hiding.
    QCursor::setPos(bar.mapToGlobal(QPoint(10, 10)));
    bar.hideTimeout();
    QVERIFY(bar.isContentVisible());
    QVERIFY(bar.hideTimer()->isActive());
    QCursor::setPos(bar.mapToGlobal(QPoint(-50, -50)));
    bar.hideTimeout();
    QVERIFY(!bar.isContentVisible());

    config->dockAutoHideSeconds = 0;
    QCoreApplication::sendEvent(&bar, &enter);
    QVERIFY(bar.isContentVisible());
    QCoreApplication::sendEvent(&bar, &leave);
    QVERIFY(!bar.isContentVisible());
    config->dockAutoHideSeconds = -1;

    // The arrow keeps the scale its width stands for.
    bar.setScale(1.5);
    bar.hideButton()->setExpanded(false);
    QCOMPARE(bar.hideButton()->arrowButton()->width(), 15);
    QCOMPARE(bar.hideButton()->shownIcon(), getPngPath(QStringLiteral("preview/showFace")));
    QVERIFY(bar.hideButton()->arrowButton()->styleSheet().contains(QStringLiteral("border-top-right-radius: 7.5px;")));

    // Without a content the bar still works.
    zqdocksidebar empty;
    empty.contentVisiBle(false);
    QVERIFY(!empty.isContentVisible());

    // The dock's panel folds away; its content, the bar, stays shown under it.
    ZQDockWidget dock;
    QVERIFY(!dock.isContentVisible());
    auto *status = new QWidget;
    status->setFixedHeight(30);
    dock.panel()->setFixedHeight(200);
    dock.setContentWidget(status);
    dock.show();
    dock.setContentVisible(false);
    QVERIFY(!dock.isContentVisible());
    QCOMPARE(dock.sizeHint().height(), 30);
    QVERIFY(status->isVisible());
    dock.setContentVisible(true);
    QVERIFY(dock.isContentVisible());
    QCOMPARE(dock.sizeHint().height(), 230);
    dock.resize(dock.width(), 230);
    QTRY_COMPARE(status->geometry().top(), 200);
    dock.setContentWidget(nullptr);
    QVERIFY(dock.isContentVisible());
    delete status;
}

void tst_kitpanels::toolBox()
{
    zqclientbasetoolbox box;
    QCOMPARE(box.addItem(QStringLiteral("none"), nullptr), -1);
    QList<QWidget *> pages;
    for (int i = 0; i < 3; ++i) {
        pages << new QWidget;
        QCOMPARE(box.addItem(QStringLiteral("Page %1").arg(i), pages.last()), i);
    }
    QVERIFY(!pages.at(0)->isHidden());
    QVERIFY(pages.at(1)->isHidden() && pages.at(2)->isHidden());
    QVERIFY(box.header(0)->isExpanded());
    QCOMPARE(box.header(0)->arrowLabel()->getImagePath(), getPngPath(QStringLiteral("common/close")));
    releaseAt(box.header(2), QPoint(2, 2));
    QVERIFY(!pages.at(2)->isHidden());
    QVERIFY(pages.at(0)->isHidden());
    QSignalSpy clicks(box.header(1), &zqClientToolBoxItem::itemClicked);
    releaseAt(box.header(2), QPoint(2, 2));
    QVERIFY(!pages.at(2)->isHidden());
    releaseAt(box.header(0), QPoint(2, 2), Qt::RightButton);
    QVERIFY(pages.at(0)->isHidden());
    box.expandItem(1);
    QCOMPARE(clicks.size(), 1);
    QVERIFY(!pages.at(1)->isHidden());
    box.expandItem(1);
    QCOMPARE(clicks.size(), 1);
    box.expandItem(7);
    box.setScale(1.5);
    QCOMPARE(box.width(), 432);
    QCOMPARE(box.header(0)->height(), 60);
}

void tst_kitpanels::groupBox()
{
    zqclientgroupbox group;
    group.setTitle(QStringLiteral("Linkage"));
    group.setCheckable(true);
    auto *flow = new zqFlowlayout(&group, 4, 6, 6);
    for (int i = 0; i < 3; ++i) {
        auto *label = new zqclientbaselabel(QStringLiteral("chip"), &group);
        label->setBaseSize(40, 20);
        flow->addWidget(label);
    }
    group.setScale(1);
    QVERIFY(group.styleSheet().contains(QStringLiteral("QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;"
                                                      "left: 8px;margin-left:4px; margin-right:4px;spacing: 2px;}")));
    QVERIFY(group.styleSheet().contains(QStringLiteral("QGroupBox::indicator{width: 20px;height: 20px;}")));
    group.setScale(1.5);
    QVERIFY(group.styleSheet().contains(QStringLiteral("QGroupBox::indicator{width: 30px;height: 30px;}")));
    QVERIFY(group.styleSheet().contains(QStringLiteral("margin-top:12px;")));
    QCOMPARE(group.findChildren<zqclientbaselabel *>().first()->width(), 60);
    QCOMPARE(group.font().pixelSize(), 21);
    zqclientgroupbox plain;
    plain.setLayoutMargins(QMargins(10, 10, 10, 10)); // no layout yet: nothing
    auto *column = new QVBoxLayout(&plain);
    column->setSpacing(4);
    plain.setLayoutMargins(QMargins(10, 10, 10, 10));
    plain.setScale(1.5);
    QCOMPARE(column->contentsMargins(), QMargins(15, 15, 15, 15));
    QCOMPARE(column->spacing(), 6);
    plain.setLayoutSpacing(8, 8);
    plain.setScale(1.5); // applied again at the same scale
    QCOMPARE(column->spacing(), 12);
}

void tst_kitpanels::flipWidget()
{
    QVERIFY(!zqtransformwidget::showsBack(0));
    QVERIFY(!zqtransformwidget::showsBack(90));
    QVERIFY(zqtransformwidget::showsBack(91));
    QVERIFY(!zqtransformwidget::showsBack(180));
    QVERIFY(!zqtransformwidget::showsBack(270));
    QVERIFY(zqtransformwidget::showsBack(271));
    QVERIFY(!zqtransformwidget::showsBack(360));

    zqtransformwidget flip;
    QCOMPARE(flip.size(), QSize(350, 510));
    QVERIFY(!flip.grab().isNull()); // no pages yet: nothing to draw, nothing breaks
    auto *front = new QWidget;
    auto *back = new QWidget;
    flip.setFrontWidget(front);
    flip.setBackWidget(back);
    flip.setFrontWidget(nullptr);
    QCOMPARE(flip.pageAt(91), back);
    QCOMPARE(flip.pageAt(180), front);
    QSignalSpy changes(&flip, &zqtransformwidget::tranformYChanged);
    flip.setTranformY(0);
    QCOMPARE(changes.size(), 0);
    flip.setTranformY(120);
    QCOMPARE(changes.size(), 1);
    QVERIFY(!flip.grab().isNull());

    QPropertyAnimation *animation = flip.flipAnimation();
    flip.startFlip();
    animation->setCurrentTime(zqtransformwidget::kFlipMs);
    QCOMPARE(flip.tranformY(), 360.0);
    flip.startFlip();
    QCOMPARE(animation->direction(), QAbstractAnimation::Backward);
    animation->setCurrentTime(0);
    QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
    QCOMPARE(flip.tranformY(), 0.0);
    delete front;
    delete back;
}

void tst_kitpanels::drops()
{
    QMimeData mime;
    mime.setData(QString::fromLatin1(zqclientdroplistwidget::kDragFormat), zqclientdroplistwidget::dragPayload(1234));
    quint32 value = 0;
    QVERIFY(zqclientdroplistwidget::payloadValue(&mime, &value));
    QCOMPARE(value, 1234u);
    QMimeData longer;
    longer.setData(QString::fromLatin1(zqclientdroplistwidget::kDragFormat), QByteArray(8, '\1'));
    QVERIFY(!zqclientdroplistwidget::payloadValue(&longer, &value));
    // A drop that did not start in this program has no source widget and is refused.
    QDropEvent foreign(QPointF(1, 1), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!foreign.source());
    QVERIFY(!zqclientdroplistwidget::acceptDrop(&foreign, &value));
}

void tst_kitpanels::barChartLayout()
{
    ZQClientQwtPlot plot;
    plot.resize(700, 400);
    auto *chart = new zqlfMultiBarChart(false);
    chart->attach(&plot);
    chart->setScale(1.5);
    QCOMPARE(chart->margin(), 15);
    QCOMPARE(chart->spacing(), 15);
    chart->setSamples({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    QCOMPARE(chart->margin(), (5 * 700) / 89);
    QCOMPARE(chart->margin(), 39);
    QCOMPARE(chart->dataSize(), size_t(4));
    plot.resize(500, 400);
    plot.show();
    QTRY_COMPARE(chart->margin(), (5 * 500) / 89);

    // Bars take their colour by value index; one without a colour is light grey.
    chart->setBarColors({Qt::red});
    struct Probe : zqlfMultiBarChart
    {
        using zqlfMultiBarChart::zqlfMultiBarChart;
        using zqlfMultiBarChart::specialSymbol;
    };
    Probe probe(true);
    probe.setBarColors({Qt::red});
    probe.setSamples({{2.7, 9}});
    std::unique_ptr<QwtColumnSymbol> first(probe.specialSymbol(0, 0));
    std::unique_ptr<QwtColumnSymbol> second(probe.specialSymbol(0, 1));
    std::unique_ptr<QwtColumnSymbol> outside(probe.specialSymbol(5, 9));
    QCOMPARE(static_cast<zqlfColumnSymbol *>(first.get())->colour(), QColor(Qt::red));
    QCOMPARE(static_cast<zqlfColumnSymbol *>(first.get())->value(), 2);
    QCOMPARE(static_cast<zqlfColumnSymbol *>(second.get())->colour(), QColor(240, 240, 240));
    QCOMPARE(static_cast<zqlfColumnSymbol *>(outside.get())->value(), 0);

    // Only the first chart follows the plot's scale.
    auto *other = new zqlfMultiBarChart(false);
    other->attach(&plot);
    plot.setScale(2);
    QCOMPARE(chart->currentScale(), 2.0);
    QCOMPARE(other->currentScale(), 1.0);
}

void tst_kitpanels::barChartLabelsAndTooltip()
{
    DistroScaleDraw axis(Qt::Horizontal, {QStringLiteral("Mon"), QStringLiteral("Tue")}, false);
    QCOMPARE(axis.label(0).text(), QStringLiteral("Mon"));
    QCOMPARE(axis.label(1).text(), QStringLiteral("Tue"));
    QCOMPARE(axis.label(0.6).text(), QStringLiteral("Tue"));
    QCOMPARE(axis.label(2).text(), QStringLiteral("2"));
    QCOMPARE(axis.label(-1).text(), QStringLiteral("-1"));
    QCOMPARE(axis.label(0).color(), QColor(255, 255, 255, 255));
    DistroScaleDraw dark(Qt::Vertical, {}, true);
    QCOMPARE(dark.label(3).color(), QColor(Qt::black));
    dark.setLabelColor(ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT_SUB_LIGHT));
    QCOMPARE(dark.label(3).color(), ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT_SUB_LIGHT));
    axis.setScale(1.5);
    QCOMPARE(axis.spacing(), 6.0);
    QCOMPARE(axis.labelFont().pixelSize(), 18);
    QCOMPARE(axis.tickLength(QwtScaleDiv::MajorTick), 0.0);
    QVERIFY(!axis.hasComponent(QwtAbstractScaleDraw::Backbone));

    ZQClientQwtPlot plot;
    plot.resize(600, 400);
    auto *canvas = new QwtPlotCanvas;
    plot.setCanvasWidget(canvas);
    QVERIFY(canvas->testAttribute(Qt::WA_MouseTracking));
    plot.setAxisScaleDraw(QwtPlot::xBottom, new DistroScaleDraw(Qt::Horizontal, {QStringLiteral("A"), QStringLiteral("B")}, true));
    plot.setAxisScale(QwtPlot::yLeft, 0, 20);
    auto *chart = new zqlfMultiBarChart(false);
    chart->setBarColors({Qt::blue, Qt::green});
    chart->attach(&plot);
    chart->setSamples({{12.5, 4}, {8, 16}});
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.replot();
    const QRectF bar = ZQClientQwtPlot::barRect(&plot, chart, 0, 0, canvas->contentsRect().width());
    QVERIFY(bar.width() > 1 && bar.height() > 1);
    double value = 0;
    QVERIFY(plot.barAt(bar.center().toPoint(), &value));
    QCOMPARE(value, 12.5);
    QMouseEvent over(QEvent::MouseMove, bar.center(), canvas->mapToGlobal(bar.center().toPoint()), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QVERIFY(plot.eventFilter(canvas, &over));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("12.5"));
    const QPoint empty(canvas->width() - 2, 2);
    QVERIFY(!plot.barAt(empty, nullptr));
    QMouseEvent away(QEvent::MouseMove, empty, canvas->mapToGlobal(empty), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    plot.eventFilter(canvas, &away);
    QTRY_VERIFY(!QToolTip::isVisible());
    // A new canvas takes over the tool tips; the old one is gone with its tracking.
    auto *next = new QwtPlotCanvas;
    plot.setCanvasWidget(next);
    QVERIFY(next->testAttribute(Qt::WA_MouseTracking));
}

ZQ_TEST_MAIN(tst_kitpanels)
#include "tst_kitpanels.moc"
