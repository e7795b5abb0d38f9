#include "zqclearlineedit.h"

#include "zqthemepath.h"

#include <QAction>

zqclearlineedit::zqclearlineedit(QWidget *parent)
    : zqclientbaselineedit(parent)
{
    m_clear = new QAction(QIcon(getPngPath(QStringLiteral("common/video_close"))), QString(), this);
    addAction(m_clear, QLineEdit::TrailingPosition);
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, this, &zqclearlineedit::onTextChanged);
}

void zqclearlineedit::onTextChanged(const QString &text)
{
    if (!text.isEmpty()) {
        // The first text is usually the one a table put in; it should not flash the action.
        if (m_firstText)
            m_firstText = false;
        else
            m_clear->setVisible(true);
        m_textEmpty = false;
    } else {
        m_clear->setVisible(false);
        m_textEmpty = true;
    }
}

void zqclearlineedit::enterEvent(QEvent *event)
{
    if (!m_textEmpty)
        m_clear->setVisible(true);
    QWidget::enterEvent(event);
}

void zqclearlineedit::leaveEvent(QEvent *event)
{
    m_clear->setVisible(false);
    QWidget::leaveEvent(event);
}
