#include "previewrgbpanel.h"

#include "zqclientbaselabel.h"
#include "zqclientbasespinbox.h"
#include "zqclienticonpushbtn.h"
#include "zqclientslider.h"
#include "zqlanguagetable.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

PreviewRgbPanel::PreviewRgbPanel(QWidget *parent)
    : zqclientbaseframe(parent)
{
    buildForm();
    setWindowFlags(windowFlags() | Qt::Popup);
    mRefreshRGB->setText(getLangText(kApplyText));
    mDefaultRGB->setText(getLangText(kDefaultText));
    m_infoLabel->setText(getLangText(kInfoText));
    mRefreshRGB->hide();
    m_iconButtons[Sharpness]->hide();
    m_sliders[Sharpness]->hide();
    m_spinBoxes[Sharpness]->hide();

    connect(mRefreshRGB, &QPushButton::clicked, this, &PreviewRgbPanel::refreshRgbRequest);
    connect(mDefaultRGB, &QPushButton::clicked, this, &PreviewRgbPanel::resetRgbRequest);
    for (int row = 0; row < RowCount; ++row) {
        zqclientslider *slider = m_sliders[row];
        zqclientbasespinbox *spin = m_spinBoxes[row];
        // Apply once the user lets go (release or wheel), not on every step of a drag.
        connect(slider, &zqclientslider::sliderClickSig, this, [this](int, bool pressed) {
            if (!pressed)
                emit refreshRgbRequest();
        });
        // The number beside a slider shows the value that is applied, and typing one applies it.
        connect(slider, &QSlider::valueChanged, spin, [spin](int value) {
            const QSignalBlocker block(spin);
            spin->setValue(value);
        });
        connect(spin, &QAbstractSpinBox::editingFinished, slider, [slider, spin] {
            if (spin->value() != slider->value())
                slider->setValue(spin->value(), false);
        });
    }
}

void PreviewRgbPanel::buildForm()
{
    setObjectName(QStringLiteral("PreviewRgbPanel"));
    resize(220, 203);
    setWindowTitle(tr("Form"));
    const char *const iconTips[RowCount] = {QT_TR_NOOP("Color"), QT_TR_NOOP("Brightness"), QT_TR_NOOP("Contrast"),
                                            QT_TR_NOOP("Saturation"), QT_TR_NOOP("Saturation")};
    const char *const valueTips[RowCount] = {QT_TR_NOOP("Adjust color"), QT_TR_NOOP("Adjust brightness"),
                                             QT_TR_NOOP("Adjust contrast"), QT_TR_NOOP("Adjust saturation"),
                                             QT_TR_NOOP("Adjust saturation")};
    auto *layout = new QVBoxLayout(this);
    for (int row = 0; row < RowCount; ++row) {
        auto *line = new QHBoxLayout;
        line->setSpacing(2);
        auto *icon = new zqclienticonpushbtn(this);
        icon->setObjectName(QStringLiteral("rgbIconButton"));
        icon->setBaseSize(20, 20);
        icon->setFixedSize(20, 20);
        icon->setToolTip(tr(iconTips[row]));
        auto *slider = new zqclientslider(this);
        slider->setObjectName(QStringLiteral("rgbSlider"));
        slider->setOrientation(Qt::Horizontal);
        slider->setBaseHeight(20);
        slider->setFixedHeight(20);
        slider->setMaximum(kMaxValue);
        slider->setPageStep(1);
        slider->setTracking(false);
        slider->setToolTip(tr(valueTips[row]));
        auto *spin = new zqclientbasespinbox(this);
        spin->setBaseSize(42, 20);
        spin->setFixedSize(42, 20);
        spin->setMaximum(kMaxValue);
        spin->setToolTip(tr(valueTips[row]));
        line->addWidget(icon);
        line->addWidget(slider);
        line->addWidget(spin);
        layout->addLayout(line);
        m_iconButtons[row] = icon;
        m_sliders[row] = slider;
        m_spinBoxes[row] = spin;
    }
    m_infoLabel = new zqclientbaselabel(this);
    m_infoLabel->setObjectName(QStringLiteral("rgbInfoLabel"));
    m_infoLabel->setWordWrap(true);
    layout->addWidget(m_infoLabel);

    auto *buttons = new QHBoxLayout;
    buttons->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    mRefreshRGB = new zqclienticonpushbtn(this);
    mRefreshRGB->setObjectName(QStringLiteral("pushbutton"));
    mRefreshRGB->setFixedHeight(22);
    mRefreshRGB->setToolTip(tr("Apply new configuration to remote device"));
    buttons->addWidget(mRefreshRGB);
    buttons->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    mDefaultRGB = new zqclienticonpushbtn(this);
    mDefaultRGB->setObjectName(QStringLiteral("pushbutton"));
    mDefaultRGB->setFixedHeight(22);
    mDefaultRGB->setToolTip(tr("Reset to the default configuration"));
    buttons->addWidget(mDefaultRGB);
    layout->addLayout(buttons);
}

QVector<quint8> PreviewRgbPanel::getValues() const
{
    QVector<quint8> values;
    values.reserve(RowCount);
    for (const zqclientslider *slider : m_sliders)
        values << quint8(qBound(0, slider->value(), kMaxValue));
    return values;
}

void PreviewRgbPanel::setValues(int colour, int brightness, int contrast, int saturation, int sharpness)
{
    const int values[RowCount] = {colour, brightness, contrast, saturation, sharpness};
    for (int row = 0; row < RowCount; ++row) {
        const QSignalBlocker block(m_sliders[row]);
        m_sliders[row]->setValue(values[row], true);
        m_spinBoxes[row]->setValue(m_sliders[row]->value());
    }
}

void PreviewRgbPanel::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
}
