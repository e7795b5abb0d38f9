#include "zqvolumewidget.h"

#include "colormanager.h"
#include "zqclientbaselabel.h"
#include "zqclientslider.h"
#include "zqclientsvgpushbtn.h"
#include "zqthemepath.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

zqvolumewidget::zqvolumewidget(QWidget *parent)
    : zqclientbaseframe(parent)
    , m_ui(new Ui_zqvolumewidget)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("zqvolumewidget"));
    resize(80, 250);
    setWindowTitle(QCoreApplication::translate("zqvolumewidget", "Form"));
    m_ui->verticalLayout_2 = new QVBoxLayout(this);
    m_ui->verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    m_ui->verticalLayout_2->setSpacing(10);
    m_ui->verticalLayout_2->setContentsMargins(6, 20, 6, 20);
    m_ui->horizontalLayout = new QHBoxLayout;
    m_ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_ui->horizontalLayout->addItem(new QSpacerItem(1, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui->m_sldVolume = new zqclientslider(this);
    m_ui->m_sldVolume->setObjectName(QStringLiteral("m_sldVolume"));
    m_ui->m_sldVolume->setOrientation(Qt::Vertical);
    m_ui->horizontalLayout->addWidget(m_ui->m_sldVolume);
    m_ui->horizontalLayout->addItem(new QSpacerItem(1, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui->verticalLayout_2->addLayout(m_ui->horizontalLayout);
    m_ui->m_LabValue = new zqclientbaselabel(this);
    m_ui->m_LabValue->setObjectName(QStringLiteral("m_LabValue"));
    m_ui->m_LabValue->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_ui->m_LabValue->setText(QCoreApplication::translate("zqvolumewidget", "TextLabel"));
    m_ui->verticalLayout_2->addWidget(m_ui->m_LabValue);
    m_ui->m_line = new zqclientbaseframe(this);
    m_ui->m_line->setObjectName(QStringLiteral("m_line"));
    m_ui->m_line->setFrameShape(QFrame::StyledPanel);
    m_ui->m_line->setFrameShadow(QFrame::Raised);
    m_ui->verticalLayout_2->addWidget(m_ui->m_line);
    m_ui->horizontalLayout_2 = new QHBoxLayout;
    m_ui->horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_ui->horizontalLayout_2->addItem(new QSpacerItem(1, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui->m_btnSound = new zqclientsvgpushbtn(this);
    m_ui->m_btnSound->setObjectName(QStringLiteral("m_btnSound"));
    m_ui->horizontalLayout_2->addWidget(m_ui->m_btnSound);
    m_ui->horizontalLayout_2->addItem(new QSpacerItem(1, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui->verticalLayout_2->addLayout(m_ui->horizontalLayout_2);
    QMetaObject::connectSlotsByName(this);

    setBaseSize(80, 250);
    showIcon();
    m_ui->m_sldVolume->setRange(0, 100);
    m_ui->m_sldVolume->setValue(25, true);
    m_ui->m_LabValue->setText(QStringLiteral("25"));
    m_ui->m_LabValue->setAlignment(Qt::AlignHCenter);
    m_ui->m_sldVolume->setPageStep(1);
    m_ui->m_line->setBackgroundColor(ColorManager::getColor(ColorManager::CN_DIVIDING_LINE_BG));
    m_ui->m_line->setBaseHeight(1);
    connect(m_ui->m_btnSound, &QPushButton::clicked, this, &zqvolumewidget::openOrCloseSound);
    connect(m_ui->m_sldVolume, &zqclientslider::sliderClickSig, this, &zqvolumewidget::valueChangedResp);
    setShadow();
}

zqvolumewidget::~zqvolumewidget() { delete m_ui; }

void zqvolumewidget::showIcon()
{
    m_ui->m_btnSound->setIcon(getPngPath(m_on ? m_onIcon : m_offIcon), QString(), 4, 2);
}

void zqvolumewidget::setSlider(int value)
{
    const QSignalBlocker block(m_ui->m_sldVolume);
    m_ui->m_sldVolume->setValue(value, true);
}

void zqvolumewidget::setType(int type)
{
    m_type = type;
    if (type == 0) {
        m_onIcon = QStringLiteral("playback/Volume");
        m_offIcon = QStringLiteral("playback/Mute");
    } else if (type == 1) {
        m_onIcon = QStringLiteral("preview/Light_on");
        m_offIcon = QStringLiteral("preview/Light_off");
    } else if (type == 2) {
        m_onIcon = QStringLiteral("preview/Buzzer_on");
        m_offIcon = QStringLiteral("preview/Buzzer_off");
    }
    m_on = false;
    showIcon();
}

void zqvolumewidget::setRange(bool on, int value, int minimum, int maximum)
{
    m_on = on;
    showIcon();
    m_ui->m_sldVolume->setRange(minimum, maximum);
    m_value = value;
    if (isHidden()) {
        setSlider(value);
        m_ui->m_LabValue->setText(QString::number(value));
    }
}

void zqvolumewidget::setMode(bool on)
{
    m_on = on;
    showIcon();
}

void zqvolumewidget::setValue(int value)
{
    m_value = value;
    if (isHidden())
        setSlider(value);
}

void zqvolumewidget::openOrCloseSound()
{
    m_on = !m_on;
    showIcon();
    emit SoundControlReq(m_on);
}

void zqvolumewidget::valueChangedResp(int v, bool bPress)
{
    m_ui->m_LabValue->setText(QString::number(v));
    m_value = v;
    if (!bPress)
        emit setVolumeReq(v);
}

void zqvolumewidget::closeEvent(QCloseEvent *event)
{
    emit volumepageclose();
    event->ignore();
    hide();
}
