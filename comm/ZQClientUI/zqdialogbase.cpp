#include "zqdialogbase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

zqdialogbase::zqdialogbase(QWidget *content, const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_content(content)
{
    setWindowFlags(Qt::Dialog | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint);
    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    auto *row = new QHBoxLayout(m_titleBar);
    m_title = new QLabel(title, m_titleBar);
    m_title->setAlignment(Qt::AlignCenter);
    auto *close = new QPushButton(QStringLiteral("\u00d7"), m_titleBar);
    close->setFocusPolicy(Qt::NoFocus);
    close->setFlat(true);
    row->addWidget(m_title, 1);
    row->addWidget(close);
    connect(close, &QPushButton::clicked, this, &zqdialogbase::closeDialog);
    if (title.isEmpty())
        m_titleBar->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    if (content) {
        content->setObjectName(QStringLiteral("main"));
        content->setParent(this);
        layout->addWidget(content, 1);
        if (auto *base = qobject_cast<Widget_DialogBase *>(content))
            connect(base, &Widget_DialogBase::doneRequest, this, &zqdialogbase::doneResponse);
    }
}

void zqdialogbase::setStayOnTop(bool on)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint;
    if (on)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
}

void zqdialogbase::reject()
{
    done(-1);
}

void zqdialogbase::closeDialog()
{
    emit SendCloseReq();
    done(-1);
}

void zqdialogbase::doneResponse(ResultType result, QObject *object)
{
    if (result == 1)
        m_resultObject = object;
    emit SendCloseReq();
    done(result);
}
