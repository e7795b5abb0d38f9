#include "previewvideosetting.h"

#include "devbase.h"
#include "zqchanneldata.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqlanguagetable.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kCloseText = 715;
} // namespace

PreviewVideoSetting::PreviewVideoSetting(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setObjectName(QStringLiteral("PreviewVideoSetting"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    m_name = new zqclientbaselabel(this);
    m_name->setTextFormat(Qt::PlainText);
    column->addWidget(m_name, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_close = new zqclienticonpushbtn(this);
    m_close->setObjectName(QStringLiteral("m_pBtnClose"));
    m_close->setText(getLangText(kCloseText));
    m_close->setBaseSize(96, 28);
    row->addWidget(m_close);
    column->addLayout(row);
    connect(m_close, &QPushButton::clicked, this, [this] { emit doneRequest(0, nullptr); });
    setBaseSize(420, 300);
    setScale(1.0);
}

void PreviewVideoSetting::setVideoInfo(const QSharedPointer<devBase> &adapter, zqchanneldata *channel)
{
    m_adapter = adapter;
    m_channel = channel;
    m_name->setText(channel ? channel->getName() : QString());
}

zqchanneldata *PreviewVideoSetting::channel() const { return static_cast<zqchanneldata *>(m_channel.data()); }
