// Draws a demo page with every widget family of the kit in both themes at scales 1 and 1.5 on a real X
// server (Xvfb) and keeps the pictures as test artifacts.
#include "adaptivedpiserver.h"
#include "checkcombobox.h"
#include "distroscaledraw.h"
#include "perioddatetimeedit.h"
#include "zqcalendar.h"
#include "zqchannelchoosebtn.h"
#include "zqclearlineedit.h"
#include "zqclientbasedoublespinbox.h"
#include "zqclientbasespinbox.h"
#include "zqclientbasetab.h"
#include "zqclientbasetextedit.h"
#include "zqclientbasetimeedit.h"
#include "zqclientbasetoolbox.h"
#include "zqclientbaselistwidget.h"
#include "zqclientcheckcombobox.h"
#include "zqclientcheckcomboboxnoall.h"
#include "zqclientgroupbox.h"
#include "zqclienticonlineedit.h"
#include "zqclientlistcombobox.h"
#include "zqclientlistpushbtn.h"
#include "zqclientmultiplecombobox.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientpathlineedit.h"
#include "zqclientpwdhideeyelineedit.h"
#include "zqclientqwtplot.h"
#include "zqclientswitchbtn.h"
#include "zqclienttabwidget.h"
#include "zqclientthemewidget.h"
#include "zqcustomtreewidget.h"
#include "zqdateformat.h"
#include "zqdatetimeedit.h"
#include "zqdatetimeeditpopup.h"
#include "zqchanneldata.h"
#include "zqgroupdata.h"
#include "zqlfmultibarchart.h"
#include "zqpersianholidaycalendar.h"
#include "zqswitchcontrol.h"
#include "zqthemechild.h"
#include "zqtreemodel.h"
#include "zqvolumewidget.h"
#include "colormanager.h"
#include "waitingdialog.h"
#include "widget_confirmbox.h"
#include "widget_record_color.h"
#include "zqbaselineedit.h"
#include "zqclientbaseaction.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaseframe.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselistview.h"
#include "zqclientbasemenu.h"
#include "zqclientbaseprogressbar.h"
#include "zqclientbaseradiobtn.h"
#include "zqclientbasetableview.h"
#include "zqclientbasetablewidget.h"
#include "zqclientbasewidget.h"
#include "zqclientcheckheaderview.h"
#include "zqclientconfig.h"
#include "zqclientdroplistwidget.h"
#include "zqclienthometoolbutton.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientscrollbar.h"
#include "zqclientslider.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqclienttoolbutton.h"
#include "zqdialogbase.h"
#include "zqflowlayout.h"
#include "zqitemdelegate.h"
#include "zqlanguagetable.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"
#include "zqthemepath.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <qwt_plot_canvas.h>
#include <QStandardItemModel>

class tst_kitscreenshot : public QObject
{
    Q_OBJECT
private slots:
    void bothThemes_data();
    void bothThemes();
};

namespace {
zqclientbaseframe *section(QGridLayout *grid, int row, int column, const QString &title, QLayout *body,
                           int columnSpan = 1)
{
    auto *frame = new zqclientbaseframe;
    frame->setBackgroundColor(ColorManager::getColor(ColorManager::CN_CONTAINER_BACKGROUND));
    frame->setBorderColor(ColorManager::getColor(ColorManager::CN_SUBMODULE_BORDER));
    frame->setBorderWidth(1);
    frame->setBorderRadius(6);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(6);
    auto *caption = new zqclientbaselabel(title);
    caption->setBold(true);
    caption->setBaseHeight(20);
    layout->addWidget(caption);
    layout->addLayout(body);
    grid->addWidget(frame, row, column, 1, columnSpan);
    return frame;
}

QHBoxLayout *row() { return new QHBoxLayout; }


// The calendars, inputs, combo boxes, trees, switches, panels and charts, below the first widgets.
void addKitTwoSections(QGridLayout *grid, QWidget *page)
{
    const QDate day(2024, 4, 10);
    // Calendars in both calendars; the Persian one is chosen by the language setting when it is made.
    auto *calendars = row();
    auto *gregorian = new zqcalendar(day, 1, 0);
    gregorian->markDay(QDate(2024, 4, 3));
    gregorian->markDay(QDate(2024, 4, 12));
    getMainSettings()->setValue(zqClientConfig::instance()->languageCurrent.key, kLanguagePersian);
    auto *persian = new zqcalendar(day, 1, 0);
    getMainSettings()->setValue(zqClientConfig::instance()->languageCurrent.key, 1);
    persian->markDay(QDate(2024, 4, 12));
    calendars->addWidget(gregorian);
    calendars->addWidget(persian);
    calendars->addStretch();
    section(grid, 4, 0, QStringLiteral("Month calendars: Gregorian, Persian (right to left)"), calendars, 2);

    auto *holidays = row();
    auto *holiday = new zqpersianholidaycalendar(day);
    holiday->setHolidays({{QStringLiteral("Nowruz"), QDate(2024, 3, 20), 4, true}, {QStringLiteral("Nature"), QDate(2024, 4, 1), 1, false}});
    holiday->setBaseSize(330, 300);
    holiday->setBorderRadius(6);
    holidays->addWidget(holiday);
    section(grid, 4, 2, QStringLiteral("Persian holiday calendar"), holidays);

    // Date, time and number inputs.
    auto *inputs = new QVBoxLayout;
    auto *dateTime = new zqdatetimeedit;
    dateTime->setDateTime(QDateTime(day, QTime(8, 30)));
    dateTime->setBaseWidth(200);
    auto *dateOnly = new zqdatetimeedit;
    dateOnly->setDateOnly(true);
    dateOnly->setDate(day);
    dateOnly->setBaseWidth(140);
    auto *dateRow = row();
    dateRow->addWidget(dateTime);
    dateRow->addWidget(dateOnly);
    dateRow->addStretch();
    inputs->addLayout(dateRow);
    auto *numbers = row();
    auto *spin = new zqclientbasespinbox;
    spin->setRange(1, 64);
    spin->setValue(16);
    auto *decimal = new zqclientbasedoublespinbox;
    decimal->setValue(2.5);
    auto *time = new zqclientbasetimeedit;
    time->setTime(QTime(18, 45));
    time->setBaseWidth(80);
    numbers->addWidget(spin);
    numbers->addWidget(decimal);
    numbers->addWidget(time);
    numbers->addStretch();
    inputs->addLayout(numbers);
    auto *period = new periodDateTimeEdit(page, false);
    period->setBaseWidth(220);
    inputs->addWidget(period);
    section(grid, 5, 0, QStringLiteral("Date-time edits, spin boxes, time edit, period"), inputs);

    // Line edits.
    auto *edits = new QVBoxLayout;
    auto *search = new zqclienticonlineedit;
    search->setPlaceholderText(QStringLiteral("Search"));
    search->setIcon(getPngPath(QStringLiteral("preview/Zoom")));
    auto *clear = new zqclearlineedit;
    clear->setText(QStringLiteral("Cell text"));
    auto *path = new zqclientpathlineedit;
    path->setText(QStringLiteral("/home/operator/Records"));
    auto *password = new zqclientpasswordlineedit;
    password->setText(QStringLiteral("secret"));
    auto *stored = new zqclientpwdhideeyelineedit;
    stored->setDevicePassword(QStringLiteral("stored12"));
    for (QWidget *w : {static_cast<QWidget *>(search), static_cast<QWidget *>(clear), static_cast<QWidget *>(path),
                       static_cast<QWidget *>(password), static_cast<QWidget *>(stored)})
        edits->addWidget(w);
    section(grid, 5, 1, QStringLiteral("Icon, clear, path and password line edits"), edits);

    // Switches and tabs.
    auto *switches = new QVBoxLayout;
    auto *switchRow = row();
    auto *on = new zqclientswitchbtn;
    on->setChecked(true);
    auto *off = new zqclientswitchbtn;
    auto *disabled = new zqclientswitchbtn;
    disabled->setChecked(true);
    disabled->setEnabledStyle(false);
    auto *big = new zqclientswitchbtn;
    big->setBaseHeight(20);
    big->setChecked(true);
    auto *picture = new zqswitchcontrol;
    picture->setImages(getPngPath(QStringLiteral("common/switch_off")), getPngPath(QStringLiteral("common/switch_on")));
    picture->setChecked(true, false);
    for (QWidget *w : {static_cast<QWidget *>(on), static_cast<QWidget *>(off), static_cast<QWidget *>(disabled),
                       static_cast<QWidget *>(big), static_cast<QWidget *>(picture)})
        switchRow->addWidget(w);
    switchRow->addStretch();
    switches->addLayout(switchRow);
    auto *tabRow = row();
    tabRow->setSpacing(0);
    auto *group = new QButtonGroup(page);
    const QStringList tabTexts{QStringLiteral("Device"), QStringLiteral("Channel"), QStringLiteral("Alarm")};
    for (int i = 0; i < 3; ++i) {
        auto *tab = new zqclientbasetab;
        tab->setText(tabTexts.at(i));
        tab->setPosition(i == 0 ? 0 : i == 2 ? 1 : 2);
        tab->setBaseWidth(90);
        tab->setChecked(i == 1);
        group->addButton(tab);
        tabRow->addWidget(tab);
    }
    tabRow->addStretch();
    switches->addLayout(tabRow);
    auto *tabs = new zqclienttabwidget;
    tabs->setTabWidth(90);
    tabs->addTab(new QWidget, QStringLiteral("Log"));
    tabs->addTab(new QWidget, QStringLiteral("Records"));
    tabs->setCurrentIndex(1);
    tabs->setBaseHeight(70);
    switches->addWidget(tabs);
    section(grid, 5, 2, QStringLiteral("Switches, tab buttons, tab widget"), switches);

    // Combo boxes.
    auto *combos = new QVBoxLayout;
    auto *checks = new zqclientcheckcombobox;
    checks->addItems({QStringLiteral("Motion"), QStringLiteral("Intrusion"), QStringLiteral("Face")});
    auto *noAll = new zqclientcheckcomboboxnoall;
    noAll->addItems({QStringLiteral("North"), QStringLiteral("East"), QStringLiteral("West")}, Qt::Checked);
    auto *multiple = new zqclientmultiplecombobox;
    multiple->setEntries(QStringLiteral("All rights"), {{1, QStringLiteral("View"), true}, {2, QStringLiteral("Edit"), false}});
    auto *list = new zqclientlistcombobox;
    list->addItem(QStringLiteral("Gate A"), 1, true);
    list->addItem(QStringLiteral("Gate B"), 2, false);
    list->setCurrentIndex(0);
    auto *record = new CheckComboBox;
    record->setRecordTypes(0x41000C | 0x40001, false);
    for (QComboBox *c : {static_cast<QComboBox *>(checks), static_cast<QComboBox *>(noAll), static_cast<QComboBox *>(multiple),
                         static_cast<QComboBox *>(list), static_cast<QComboBox *>(record)})
        combos->addWidget(c);
    record->setMinimumHeight(32);
    section(grid, 6, 0, QStringLiteral("Check, multiple-choice, list and record-type combo boxes"), combos);

    // The searchable tree over a small device tree.
    auto *trees = row();
    auto *model = new zqtreemodel(page);
    const auto groupNode = [](quint64 id, const QString &name, int kind) {
        auto *node = new zqgroupdata;
        node->m_id = id;
        node->setName(name);
        node->setType(kind);
        return node;
    };
    const auto channelNode = [](quint64 id, quint64 groupId, const QString &name) {
        auto *node = new zqchanneldata;
        node->m_id = id;
        node->m_groupId = groupId;
        node->m_channelNo = id % 10;
        node->setName(name);
        return node;
    };
    auto *rootNode = groupNode(zqtreemodel::kDeviceRootId, QStringLiteral("All devices"), zqitemdata::RootNode);
    model->appendItem(rootNode);
    auto *nvr = groupNode(11, QStringLiteral("NVR Lobby"), zqitemdata::GroupNode);
    model->appendItem(nvr, rootNode);
    quint64 id = 0;
    for (const char *name : {"Entrance", "Lobby west", "Parking"})
        model->appendItem(channelNode(++id, nvr->m_id, QString::fromLatin1(name)), nvr);
    auto *ipc = groupNode(22, QStringLiteral("IPC Yard"), zqitemdata::GroupNode);
    model->appendItem(ipc, rootNode);
    model->appendItem(channelNode(++id, ipc->m_id, QStringLiteral("Yard")), ipc);
    zqcustomtreewidget::setTreeModel(model);
    auto *tree = new zqcustomtreewidget(14, 0);
    zqcustomtreewidget::setTreeModel(nullptr);
    tree->SearchFilter(true);
    tree->setBaseSize(0, 250);
    trees->addWidget(tree);
    section(grid, 6, 1, QStringLiteral("Searchable device tree"), trees);

    auto *panels = row();
    auto *toolBox = new zqclientbasetoolbox;
    toolBox->setBaseWidth(180);
    for (const char *title : {"Devices", "Views", "Tours"}) {
        auto *pageLabel = new zqclientbaselabel(QStringLiteral("Content of %1").arg(QLatin1String(title)));
        pageLabel->setBaseHeight(60);
        toolBox->addItem(QLatin1String(title), pageLabel);
    }
    panels->addWidget(toolBox);
    auto *groupBox = new zqclientgroupbox;
    groupBox->setTitle(QStringLiteral("Linkage"));
    groupBox->setCheckable(true);
    auto *groupColumn = new QVBoxLayout(groupBox);
    groupColumn->setContentsMargins(10, 16, 10, 10);
    for (const char *text : {"Sound", "E-mail", "Pop-up"}) {
        auto *box = new zqclientbasecheckbox(QLatin1String(text));
        box->setChecked(true);
        groupColumn->addWidget(box);
    }
    panels->addWidget(groupBox);
    section(grid, 6, 2, QStringLiteral("Tool box, group box"), panels);

    // Text edit, title row, tiles and buttons.
    auto *misc = new QVBoxLayout;
    auto *title = new zqclientthemewidget;
    title->setText(QStringLiteral("Alarm linkage"));
    misc->addWidget(title);
    auto *text = new zqclientbasetextedit;
    text->setPlainText(QStringLiteral("Checked the gate camera; no intrusion found."));
    text->setMaxLength(200);
    text->setBaseHeight(70);
    misc->addWidget(text);
    auto *tiles = row();
    for (int i = 0; i < 6; ++i) {
        auto *tile = new zqchannelchoosebtn;
        tile->setText(QString::number(i + 1));
        tile->setSelectedState(i % 2 == 0);
        tiles->addWidget(tile);
    }
    auto *listButton = new zqclientlistpushbtn;
    listButton->setText(QStringLiteral("Targets"));
    listButton->setBaseWidth(90);
    tiles->addWidget(listButton);
    tiles->addStretch();
    misc->addLayout(tiles);
    section(grid, 7, 0, QStringLiteral("Title row, text edit, channel tiles, check-list button"), misc);

    // Bar chart through Qwt.
    auto *charts = row();
    auto *plot = new ZQClientQwtPlot;
    auto *canvas = new QwtPlotCanvas;
    canvas->setFrameStyle(QFrame::NoFrame);
    plot->setCanvasWidget(canvas);
    plot->setCanvasBackground(ColorManager::getColor(ColorManager::CN_CONTAINER_BACKGROUND));
    plot->setAutoFillBackground(true);
    QPalette palette = plot->palette();
    palette.setColor(QPalette::Window, ColorManager::getColor(ColorManager::CN_CONTAINER_BACKGROUND));
    plot->setPalette(palette);
    const QStringList days{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri")};
    auto *bottom = new DistroScaleDraw(Qt::Horizontal, days, false);
    bottom->setLabelColor(ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT_SUB_LIGHT));
    plot->setAxisScaleDraw(QwtPlot::xBottom, bottom);
    auto *left = new DistroScaleDraw(Qt::Vertical, {}, false);
    left->setLabelColor(ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT_SUB_LIGHT));
    plot->setAxisScaleDraw(QwtPlot::yLeft, left);
    plot->setAxisScale(QwtPlot::xBottom, -0.5, 4.5, 1);
    plot->setAxisScale(QwtPlot::yLeft, 0, 40, 10);
    auto *chart = new zqlfMultiBarChart(false);
    chart->setBarColors({ColorManager::getColor(ColorManager::CN_THEME), QColor(0x42, 0xc5, 0x15)});
    chart->attach(plot);
    chart->setSamples({{12, 20}, {18, 9}, {30, 22}, {8, 15}, {25, 33}});
    plot->setMinimumHeight(220);
    charts->addWidget(plot);
    section(grid, 7, 1, QStringLiteral("Bar chart (Qwt)"), charts, 2);
}

zqclientbasewidget *buildPage()
{
    auto *page = new zqclientbasewidget;
    page->setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    page->setBaseSize(1240, 0);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);

    // Labels and swatches.
    auto *labels = new QVBoxLayout;
    auto *plain = new zqclientbaselabel(QStringLiteral("Label in the theme's text colour"));
    auto *boxed = new zqclientbaselabel(QStringLiteral("Label with background, radius, padding"));
    boxed->setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_LIGHT));
    boxed->setBorderRadius(4);
    boxed->setPadding(4);
    auto *elided = new zqclientbaselabel;
    elided->setElideText(true, Qt::ElideRight, 200);
    elided->setText(QStringLiteral("An elided label whose text is far too long for its two hundred pixels"));
    auto *disabled = new zqclientbaselabel(QStringLiteral("Disabled label"));
    disabled->setEnabled(false);
    auto *swatches = row();
    for (const QColor &c : {QColor(0x43, 0x8d, 0xec), QColor(0x42, 0xc5, 0x15), QColor(0xff, 0x89, 0x13), QColor(0xff, 0x23, 0x23)}) {
        auto *swatch = new Widget_Record_color;
        swatch->setColor(c);
        swatches->addWidget(swatch);
    }
    auto *picture = new zqclientbaselabel;
    picture->setImage(getSvgPath(QStringLiteral("common/CustomDialog/info")));
    swatches->addWidget(picture);
    swatches->addStretch();
    for (QWidget *w : {static_cast<QWidget *>(plain), static_cast<QWidget *>(boxed), static_cast<QWidget *>(elided),
                       static_cast<QWidget *>(disabled)})
        labels->addWidget(w);
    labels->addLayout(swatches);
    section(grid, 0, 0, QStringLiteral("Labels"), labels);

    // Push buttons.
    auto *buttons = new QVBoxLayout;
    auto *textRow = row();
    textRow->addWidget(new zqclienticonpushbtn(QStringLiteral("Primary")));
    auto *off = new zqclienticonpushbtn(QStringLiteral("Disabled"));
    off->setEnabled(false);
    textRow->addWidget(off);
    auto *checked = new zqclienticonpushbtn(QStringLiteral("Checked"));
    checked->setCheckable(true);
    checked->setChecked(true);
    textRow->addWidget(checked);
    for (zqclienticonpushbtn *b : {checked, off})
        b->setBaseWidth(96);
    buttons->addLayout(textRow);
    auto *iconRow = row();
    auto *withIcon = new zqclienticonpushbtn;
    withIcon->setIconWithSize(getSvgPath(QStringLiteral("model/ch_online")), QSize(20, 20));
    withIcon->setBaseSize(36, 28);
    iconRow->addWidget(withIcon);
    for (int state = 0; state < 4; ++state) {
        auto *sprite = new zqclientsvgpushbtn;
        sprite->setIcon(getPngPath(QStringLiteral("home/Header/close")), QString(), 4, 2);
        sprite->setBaseSize(24, 24);
        if (state == 3)
            sprite->setEnabled(false);
        if (state == 2) {
            sprite->setCheckable(true);
            sprite->setChecked(true);
        }
        iconRow->addWidget(sprite);
    }
    auto *mini = new zqclientsvgpushbtn;
    mini->setIcon(getSvgPath(QStringLiteral("home/Header/mini")), QStringLiteral("7"), 4, 2);
    mini->setBaseSize(24, 24);
    iconRow->addWidget(mini);
    iconRow->addStretch();
    buttons->addLayout(iconRow);
    auto *toolRow = row();
    auto *flat = new zqclienttoolbutton;
    flat->setText(QStringLiteral("Flat tool"));
    flat->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    flat->setIcon(getPngPath(QStringLiteral("home/controlPanel/right_arrow")));
    toolRow->addWidget(flat);
    auto *primaryTool = new zqclienttoolbutton;
    primaryTool->setDefaultColors();
    primaryTool->setText(QStringLiteral("Tool"));
    primaryTool->setPadding(4, 5);
    toolRow->addWidget(primaryTool);
    auto *closeTool = new zqclienttoolbutton;
    closeTool->setIcon(getPngPath(QStringLiteral("common/MenuSelected")));
    toolRow->addWidget(closeTool);
    toolRow->addStretch();
    buttons->addLayout(toolRow);
    section(grid, 0, 1, QStringLiteral("Buttons"), buttons);

    // Check boxes and radio buttons.
    auto *checks = new QVBoxLayout;
    auto *checkRow = row();
    const QList<Qt::CheckState> states{Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    for (bool enabled : {true, false}) {
        for (Qt::CheckState state : states) {
            auto *box = new zqclientbasecheckbox(enabled ? QStringLiteral("Option") : QStringLiteral("Off"));
            box->setTristate(true);
            box->setCheckState(state);
            box->setEnabled(enabled);
            checkRow->addWidget(box);
        }
    }
    checks->addLayout(checkRow);
    auto *radioRow = row();
    for (int i = 0; i < 3; ++i) {
        auto *radio = new zqclientbaseradiobtn;
        radio->setText(QStringLiteral("Radio %1").arg(i + 1));
        radio->setChecked(i == 1);
        radioRow->addWidget(radio);
    }
    auto *longBox = new zqclientbasecheckbox(QStringLiteral("A check box with a label too long for its space"));
    longBox->setBaseWidth(150);
    radioRow->addWidget(longBox);
    radioRow->addStretch();
    checks->addLayout(radioRow);
    section(grid, 0, 2, QStringLiteral("Check boxes and radio buttons"), checks);

    // Inputs and range widgets.
    auto *inputs = new QVBoxLayout;
    auto *edit = new zqclientbaselineedit;
    edit->setText(QStringLiteral("Front door camera"));
    auto *hint = new zqbaselineedit;
    hint->setPlaceholderText(QStringLiteral("Placeholder"));
    auto *offEdit = new zqclientbaselineedit;
    offEdit->setText(QStringLiteral("Disabled"));
    offEdit->setEnabled(false);
    auto *editRow = row();
    for (QWidget *w : {static_cast<QWidget *>(edit), static_cast<QWidget *>(hint), static_cast<QWidget *>(offEdit)})
        editRow->addWidget(w);
    inputs->addLayout(editRow);
    auto *combo = new zqclientbasecombobox;
    combo->addItems({QStringLiteral("Main stream"), QStringLiteral("Sub stream"), QStringLiteral("Third stream")});
    combo->setBaseWidth(160);
    auto *slider = new zqclientslider;
    slider->setOrientation(Qt::Horizontal);
    slider->setValue(60);
    auto *progress = new zqclientbaseprogressbar;
    progress->setValue(40);
    progress->setTextVisible(false);
    auto *rangeRow = row();
    rangeRow->addWidget(combo);
    rangeRow->addWidget(slider, 1);
    inputs->addLayout(rangeRow);
    inputs->addWidget(progress);
    auto *bar = new zqclientscrollbar;
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(0, 100);
    bar->setPageStep(30);
    bar->setValue(30);
    inputs->addWidget(bar);
    section(grid, 1, 0, QStringLiteral("Inputs, combo box, slider, progress, scroll bar"), inputs);

    // Lists.
    auto *lists = row();
    auto *listModel = new QStandardItemModel(page);
    for (const char *name : {"Lobby", "Parking", "Warehouse", "Gate", "Office", "Roof"})
        listModel->appendRow(new QStandardItem(QString::fromLatin1(name)));
    auto *listView = new zqclientbaselistview;
    listView->setModel(listModel);
    listView->setItemHeight(24);
    listView->setCurrentIndex(listModel->index(1, 0));
    listView->setBaseHeight(130);
    auto *listWidget = new zqclientbaselistwidget;
    listWidget->setAlternatingRowColors(true);
    listWidget->setItemHeight(24);
    for (int i = 0; i < 5; ++i) {
        auto *item = new QListWidgetItem(QStringLiteral("Channel %1").arg(i + 1), listWidget);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i % 2 ? Qt::Checked : Qt::Unchecked);
    }
    listWidget->setBaseHeight(130);
    auto *drop = new zqclientdroplistwidget;
    for (int i = 0; i < 3; ++i) {
        auto *item = new QListWidgetItem(getSvgPath(QStringLiteral("model/ch_online")).isEmpty() ? QIcon() : QIcon(getSvgPath(QStringLiteral("model/ch_online"))),
                                         QStringLiteral("Person %1").arg(i + 1), drop);
        item->setData(Qt::UserRole, 100 + i);
    }
    drop->setBaseHeight(130);
    lists->addWidget(listView);
    lists->addWidget(listWidget);
    lists->addWidget(drop);
    section(grid, 1, 1, QStringLiteral("List view, list widget, drag list"), lists);

    // Home tiles and a flow layout.
    auto *tiles = row();
    auto *tile = new zqclienthometoolbutton(zqclienthometoolbutton::kLargeTile);
    tile->setIcon(getSvgPath(QStringLiteral("model/ch_online")));
    tile->setText(QStringLiteral("Live View"));
    tile->setBaseSize(110, 110);
    tiles->addWidget(tile);
    auto *rowTile = new zqclienthometoolbutton(1);
    rowTile->setIcon(getSvgPath(QStringLiteral("common/CustomDialog/info")));
    rowTile->setText(QStringLiteral("Device"));
    rowTile->setBaseWidth(150);
    auto *flowBox = new zqclientbasewidget;
    auto *flow = new zqFlowlayout(flowBox, 0, 6, 6);
    for (const char *chip : {"Motion", "Line crossing", "Intrusion", "Face", "Plate", "Sound"}) {
        auto *label = new zqclientbaselabel(QString::fromLatin1(chip));
        label->setBackgroundColor(ColorManager::getColor(ColorManager::CN_OPTIONAL_ITEM_BG));
        label->setBorderRadius(10);
        label->setPadding(4);
        flow->addWidget(label);
    }
    auto *stack = new zqclientstackedwidget;
    auto *stackPage = new zqclientbaselabel(QStringLiteral("Stacked page"));
    stack->addWidget(stackPage);
    auto *tileColumn = new QVBoxLayout;
    tileColumn->addWidget(rowTile);
    tileColumn->addWidget(flowBox, 1);
    tileColumn->addWidget(stack);
    tiles->addLayout(tileColumn, 1);
    section(grid, 1, 2, QStringLiteral("Home tiles, flow layout, stacked pages"), tiles);

    // Tables.
    auto *tables = row();
    auto *tableModel = new QStandardItemModel(4, 3, page);
    tableModel->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("State")});
    const char *rows[][3] = {{"NVR-01", "192.168.1.10", "Online"}, {"IPC-Door", "192.168.1.21", "Offline"},
                             {"IPC-Yard", "192.168.1.22", "Online"}, {"Box-AI", "192.168.1.40", "Online"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            tableModel->setItem(r, c, new QStandardItem(QString::fromLatin1(rows[r][c])));
    auto *table = new zqclientbasetableview;
    table->setModel(tableModel);
    table->setColumnWidths({110, 0, 80});
    table->selectRow(1);
    table->setBaseSize(0, 200);
    auto *checkTable = new zqclientbasetablewidget;
    checkTable->setColumnCount(3);
    checkTable->setRowCount(4);
    auto *checkHeader = new zqclientcheckheaderview(0, Qt::Horizontal, checkTable);
    checkTable->setHorizontalHeader(checkHeader);
    checkTable->setHorizontalHeaderLabels({QString(), QStringLiteral("Channel"), QStringLiteral("Type")});
    checkHeader->onCheckStateChangeToTable(Qt::PartiallyChecked);
    auto *delegate = new zqitemdelegate(checkTable);
    checkTable->setItemDelegate(delegate);
    for (int r = 0; r < 4; ++r) {
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        check->setData(zqitemdelegate::kCheckRole, r % 2 ? 2 : 0);
        checkTable->setItem(r, 0, check);
        checkTable->setCenterItem(r, 1, new QTableWidgetItem(QStringLiteral("CH%1").arg(r + 1)));
        checkTable->setCenterItem(r, 2, new QTableWidgetItem(r % 2 ? QStringLiteral("Alarm") : QStringLiteral("Normal")));
    }
    checkTable->setColumnWidths({40, 0, 90});
    checkTable->setBaseSize(0, 200);
    auto *empty = new zqclientbasetableview;
    auto *emptyModel = new QStandardItemModel(0, 2, page);
    emptyModel->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Event")});
    empty->setModel(emptyModel);
    empty->setBaseSize(260, 200);
    QMetaObject::invokeMethod(empty, "rowsRemovedSlot");
    tables->addWidget(table, 1);
    tables->addWidget(checkTable, 1);
    tables->addWidget(empty);
    section(grid, 2, 0, QStringLiteral("Table view, table widget with check header and delegate, no data"), tables, 3);

    // Dialog content embedded as it appears inside its dialog.
    auto *confirmRow = row();
    auto *confirm = new Widget_ConfirmBox(QStringLiteral("Delete the selected device?"), nullptr, true,
                                          QStringLiteral("Also delete its recordings"));
    confirm->setBackgroundColor(ColorManager::getColor(ColorManager::CN_CONTAINER_BACKGROUND));
    confirm->setBaseSize(330, 120);
    confirmRow->addWidget(confirm);
    confirmRow->addStretch();
    section(grid, 3, 0, QStringLiteral("Confirmation box"), confirmRow);
    addKitTwoSections(grid, page);
    return page;
}

zqclientbasemenu *buildMenu()
{
    auto *menu = new zqclientbasemenu;
    ZQClientBaseAction *open = menu->addAction(QStringLiteral("Open in live view"));
    open->setIcon(QStringLiteral("model/ch_online"));
    ZQClientBaseAction *grid = menu->addAction(QStringLiteral("Show grid"));
    grid->setCheckable(true);
    grid->setChecked(true);
    menu->addSeparator();
    ZQClientBaseAction *more = menu->addAction(QStringLiteral("Layout"));
    auto *sub = new zqclientbasemenu(menu);
    sub->addAction(QStringLiteral("2 x 2"));
    more->setSubMenu(sub);
    ZQClientBaseAction *off = menu->addAction(QStringLiteral("Disabled entry"));
    off->setEnabled(false);
    return menu;
}

void waitExposed(QWidget *w)
{
    if (!QTest::qWaitForWindowExposed(w))
        std::fprintf(stderr, "%s was not exposed\n", w->metaObject()->className());
}

// The picture of one theme at one scale: the page, and below it a menu, a dialog, the message pop-up and
// the busy box, as they draw on screen.
QImage renderScene(double scale)
{
    std::unique_ptr<zqclientbasewidget> page(buildPage());
    page->show();
    waitExposed(page.get());
    page->setScale(scale);
    page->adjustSize();
    QCoreApplication::processEvents();
    const QImage pageImage = page->grab().toImage();

    std::unique_ptr<zqclientbasemenu> menu(buildMenu());
    menu->popup(QPoint(0, 0));
    waitExposed(menu.get());
    menu->setScale(scale);
    menu->adjustSize();
    QCoreApplication::processEvents();
    const QImage menuImage = menu->grab().toImage();
    menu->close();

    auto *content = new Widget_ConfirmBox(QStringLiteral("The recording plan has changed. Save it now?"));
    zqdialogbase dialog(content, getLangText(1268));
    dialog.show();
    waitExposed(&dialog);
    dialog.setScale(scale);
    QCoreApplication::processEvents();
    const QImage dialogImage = dialog.grab().toImage();
    dialog.close();

    zqclientmsgpopup *popup = zqclientmsgpopup::getInstance();
    popup->showMessage(QStringLiteral("The parameters were saved."), true, 0, 0, 0);
    popup->setScale(scale);
    QCoreApplication::processEvents();
    const QImage popupImage = popup->grab().toImage();
    popup->close();

    WaitingDialog busy;
    busy.show();
    waitExposed(&busy);
    busy.setScale(scale); // after the scaling service gave it the screen's scale
    const QImage busyImage = busy.grab().toImage();
    busy.close();

    zqdatetimeedit owner;
    zqDateTimeEditPopup *picker = owner.popup();
    picker->calendar()->setSelectedDate(QDate(2024, 5, 17));
    picker->halfHourList()->setCurrentRow(17);
    picker->show();
    waitExposed(picker);
    picker->setScale(scale);
    picker->adjustSize();
    QCoreApplication::processEvents();
    const QImage pickerImage = picker->grab().toImage();
    picker->hide();

    zqvolumewidget volume;
    volume.setRange(true, 60, 0, 100);
    volume.show();
    waitExposed(&volume);
    volume.setScale(scale);
    QCoreApplication::processEvents();
    const QImage volumeImage = volume.grab().toImage();
    volume.hide();

    const QList<QImage> extras{menuImage, dialogImage, popupImage, busyImage, pickerImage, volumeImage};
    int extrasWidth = 0, extrasHeight = 0;
    for (const QImage &i : extras) {
        extrasWidth += i.width() + 20;
        extrasHeight = qMax(extrasHeight, i.height());
    }
    QImage scene(qMax(pageImage.width(), extrasWidth + 20), pageImage.height() + extrasHeight + 40, QImage::Format_ARGB32);
    scene.fill(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    QPainter painter(&scene);
    painter.drawImage(0, 0, pageImage);
    int x = 20;
    for (const QImage &i : extras) {
        painter.drawImage(x, pageImage.height() + 20, i);
        x += i.width() + 20;
    }
    return scene;
}
} // namespace

void tst_kitscreenshot::bothThemes_data()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("light") << 0;
    QTest::newRow("dark") << 1;
}

void tst_kitscreenshot::bothThemes()
{
    QFETCH(int, skin);
    QVERIFY2(!zqArtifactDir().isEmpty(), "ZQ_ARTIFACT_DIR names the folder of the pictures");
    const zqChildResult r = zqRunThemeChild(skin, zqArtifactDir(), 400000);
    QVERIFY2(r.finished && r.exitCode == 0, r.output.constData());
    const QString theme = zqThemeTitle(skin);
    QImage one(zqArtifactDir() + QStringLiteral("/kit_demo_%1_scale1.png").arg(theme));
    QImage big(zqArtifactDir() + QStringLiteral("/kit_demo_%1_scale1.5.png").arg(theme));
    QVERIFY(!one.isNull() && !big.isNull());
    QVERIFY(big.width() > one.width() * 1.3);
    QVERIFY(big.height() > one.height() * 1.3);
}

int zqChildMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    const zqThemeChild themeChild = zqStartThemeChild(argv);
    const QString out = themeChild.folder;
    const QString theme = themeChild.theme();
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    adaptiveDpiServer::getInstance()->start();
    const QColor background = ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND);
    for (double scale : {1.0, 1.5}) {
        const QImage scene = renderScene(scale);
        // The kit drew: many colours, the theme's own background, the theme's blue of the primary buttons.
        QSet<QRgb> colours;
        bool hasBlue = false;
        for (int y = 0; y < scene.height(); y += 2) {
            for (int x = 0; x < scene.width(); x += 2) {
                const QRgb px = scene.pixel(x, y);
                colours.insert(px);
                hasBlue |= qAbs(qRed(px) - 0x43) < 6 && qAbs(qGreen(px) - 0x8d) < 6 && qAbs(qBlue(px) - 0xec) < 6;
            }
        }
        if (colours.size() < 200 || !hasBlue || scene.pixelColor(2, 2) != background) {
            std::fprintf(stderr, "scale %g: %d colours, blue %d\n", scale, int(colours.size()), int(hasBlue));
            return 1;
        }
        const QString name = QStringLiteral("%1/kit_demo_%2_scale%3.png")
                                 .arg(out, theme)
                                 .arg(scale);
        if (!scene.save(name))
            return 2;
        std::printf("saved %s\n", qPrintable(name));
    }
    return 0;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_kitscreenshot)
#include "tst_kitscreenshot.moc"
