#include "zqtagwidget.h"

#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclienticonpushbtn.h"
#include "zqlanguagetable.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kSaveText = 715;
constexpr int kCancelText = 148;
} // namespace

zqtagwidget::zqtagwidget(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setObjectName(QStringLiteral("zqtagwidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    m_channel = new zqclientbaselabel(this);
    m_time = new zqclientbaselabel(this);
    // Channel names and times come from the device.
    m_channel->setTextFormat(Qt::PlainText);
    m_time->setTextFormat(Qt::PlainText);
    m_name = new zqclientbaselineedit(this);
    m_name->setObjectName(QStringLiteral("m_pLineEditName"));
    column->addWidget(m_channel);
    column->addWidget(m_time);
    column->addWidget(m_name);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_save = new zqclienticonpushbtn(this);
    m_save->setObjectName(QStringLiteral("m_pBtnSave"));
    m_save->setText(getLangText(kSaveText));
    m_cancel = new zqclienticonpushbtn(this);
    m_cancel->setObjectName(QStringLiteral("m_pBtnCancel"));
    m_cancel->setText(getLangText(kCancelText));
    m_save->setBaseSize(96, 28);
    m_cancel->setBaseSize(96, 28);
    row->addWidget(m_save);
    row->addWidget(m_cancel);
    column->addLayout(row);
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_save->setEnabled(!text.trimmed().isEmpty());
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!getTagName().isEmpty())
            emit doneRequest(0, nullptr);
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit doneRequest(-1, nullptr); });
    setBaseSize(360, 200);
    setScale(1.0);
}

void zqtagwidget::setNameMaxLength(int length)
{
    if (length > 0)
        m_name->setMaxLength(length);
}

void zqtagwidget::setTagInfo(const QString &channelName, const QString &timeText, const QString &tagName)
{
    m_channel->setText(channelName);
    m_time->setText(timeText);
    m_name->setText(tagName.left(m_name->maxLength()));
}

QString zqtagwidget::getTagName() const { return m_name->text().trimmed(); }

QString zqtagwidget::channelText() const { return m_channel->getText(); }

QString zqtagwidget::timeText() const { return m_time->getText(); }
