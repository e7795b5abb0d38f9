#include "selchannelwidget.h"

#include "previewdevlist.h"
#include "zqclientbasecheckbox.h"
#include "zqlanguagetable.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

SelChannelWidget::SelChannelWidget(QWidget *parent)
    : zqclientbaseframe(parent)
    , m_ui(new Ui_SelChannelWidget)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SelChannelWidget"));
    resize(211, 461);
    m_ui->verticalLayout = new QVBoxLayout(this);
    m_ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_ui->verticalLayout->setSpacing(0);
    m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_ui->verticalLayout_11 = new QVBoxLayout;
    m_ui->verticalLayout_11->setObjectName(QStringLiteral("verticalLayout_11"));
    m_ui->verticalLayout_11->setSpacing(6);
    m_ui->verticalLayout_11->setContentsMargins(6, 6, 6, 6);
    m_ui->horizontalLayout = new QHBoxLayout;
    m_ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_ui->horizontalLayout->setContentsMargins(3, 0, 0, 0);
    m_ui->m_pChkChAll = new zqclientbasecheckbox(this);
    m_ui->m_pChkChAll->setObjectName(QStringLiteral("m_pChkChAll"));
    m_ui->horizontalLayout->addWidget(m_ui->m_pChkChAll);
    m_ui->verticalLayout_11->addLayout(m_ui->horizontalLayout);
    m_ui->m_pListCh = new PreviewDevList(this);
    m_ui->m_pListCh->setObjectName(QStringLiteral("m_pListCh"));
    m_ui->verticalLayout_11->addWidget(m_ui->m_pListCh);
    m_ui->verticalLayout->addLayout(m_ui->verticalLayout_11);
    setWindowTitle(QCoreApplication::translate("SelChannelWidget", "Form"));
    m_ui->m_pChkChAll->setText(QCoreApplication::translate("SelChannelWidget", "Sel All"));

    setBaseWidth(220);
    setShadow();
    m_ui->m_pChkChAll->setBaseHeight(35);
    m_ui->m_pListCh->setItemHeight(35);
    m_ui->m_pChkChAll->setText(getLangText(kSelectAllText));
    connect(m_ui->m_pChkChAll, &QCheckBox::clicked, this, [this](bool checked) {
        const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
        m_ui->m_pChkChAll->setCheckState(state);
        for (int i = 0; i < m_ui->m_pListCh->count(); ++i)
            m_ui->m_pListCh->item(i)->setCheckState(state);
    });
    connect(m_ui->m_pListCh, &QListWidget::itemClicked, this, &SelChannelWidget::channelCheck);
    connect(m_ui->m_pListCh, &QListWidget::itemClicked, this, &SelChannelWidget::checkChannel);
}

SelChannelWidget::~SelChannelWidget() { delete m_ui; }

void SelChannelWidget::checkChannel(QListWidgetItem *)
{
    int checked = 0;
    const int count = m_ui->m_pListCh->count();
    for (int i = 0; i < count; ++i)
        checked += m_ui->m_pListCh->item(i)->checkState() == Qt::Checked;
    m_ui->m_pChkChAll->setCheckState(checked == count ? Qt::Checked : Qt::Unchecked);
}

void SelChannelWidget::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
}
