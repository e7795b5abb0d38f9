#include "zqclientbasetextedit.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqclientscrollbar.h"
#include "zqkitcommon.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>

zqclientbasetextedit::zqclientbasetextedit(QWidget *parent)
    : QTextEdit(parent)
{
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_colours = QStringList{ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT),
                            ColorManager::getColorName(ColorManager::CN_INPUT_BACKGROUND),
                            ColorManager::getColorName(ColorManager::CN_TEXTEDIT_BORDER)};
    setHorizontalScrollBar(new zqclientscrollbar(this));
    setVerticalScrollBar(new zqclientscrollbar(this));
    connect(this, &QTextEdit::textChanged, this, &zqclientbasetextedit::TextChangedSlot);
}

void zqclientbasetextedit::setMaxLength(qulonglong length)
{
    m_maxLength = length;
    TextChangedSlot();
}

void zqclientbasetextedit::setBoxMetrics(double radius, double padding, double borderWidth)
{
    m_metrics = QList<double>{radius, padding, borderWidth};
}

void zqclientbasetextedit::TextChangedSlot()
{
    if (m_maxLength == 0) {
        m_accepted = toPlainText();
        return;
    }
    const QString text = toPlainText();
    qulonglong remaining = 0;
    if (qulonglong(text.size()) > m_maxLength) {
        const QSignalBlocker block(this);
        // The part that changed since the last accepted text is what the user just put in.
        int prefix = 0;
        while (prefix < text.size() && prefix < m_accepted.size() && text.at(prefix) == m_accepted.at(prefix))
            ++prefix;
        int suffix = 0;
        while (suffix < text.size() - prefix && suffix < m_accepted.size() - prefix &&
               text.at(text.size() - 1 - suffix) == m_accepted.at(m_accepted.size() - 1 - suffix))
            ++suffix;
        const QString before = m_accepted.mid(prefix, m_accepted.size() - prefix - suffix);
        QTextCursor cursor(document());
        if (qulonglong(m_accepted.size()) <= m_maxLength) {
            cursor.setPosition(prefix);
            cursor.setPosition(text.size() - suffix, QTextCursor::KeepAnchor);
            cursor.insertText(before);
            cursor.setPosition(prefix + before.size());
        } else {
            // No insertion to undo (the limit was lowered): the end goes.
            cursor.setPosition(int(m_maxLength));
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        setTextCursor(cursor);
    }
    const qulonglong length = qulonglong(toPlainText().size());
    remaining = length < m_maxLength ? m_maxLength - length : 0;
    m_accepted = toPlainText();
    emit RemainingLengthChanged(remaining);
}

void zqclientbasetextedit::updateStyleSheet(double s)
{
    kitApplyStyleSheet(this, QStringLiteral("QTextEdit{border-radius: %1px;color: %4;padding: %2px;background-color: %5;"
                                            "border:%3px solid %6;}")
                                 .arg(m_metrics[0] * s)
                                 .arg(m_metrics[1] * s)
                                 .arg(m_metrics[2] * s)
                                 .arg(m_colours[0], m_colours[1], m_colours[2]));
}

void zqclientbasetextedit::setScale(double s)
{
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (IWidgetBase *bar = kitWidgetBase(horizontalScrollBar()))
        bar->setScale(s);
    if (IWidgetBase *bar = kitWidgetBase(verticalScrollBar()))
        bar->setScale(s);
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * s));
    setFont(f);
    updateStyleSheet(s);
}
