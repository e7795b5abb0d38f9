#include "widget_cipherstrength.h"

#include "colormanager.h"

#include <QHBoxLayout>
#include <QRegularExpression>

namespace {
const int kSegmentHeight = 10;
const int kSegmentSpacing = 4;

int characterClasses(const QString &text)
{
    static const QRegularExpression classes[] = {
        QRegularExpression(QStringLiteral("[A-Z]+")),
        QRegularExpression(QStringLiteral("([a-z]+)")),
        QRegularExpression(QStringLiteral("((\\d+))")),
        QRegularExpression(QStringLiteral("([^A-Za-z0-9]+)")),
    };
    int found = 0;
    for (const QRegularExpression &expression : classes) {
        if (expression.match(text).hasMatch())
            ++found;
    }
    return found;
}
} // namespace

Widget_CipherStrength::Widget_CipherStrength(QWidget *parent)
    : zqclientbaseframe(parent)
{
    m_colors[Empty] = ColorManager::getColor(ColorManager::CN_SLIDER_MAXSIDE);
    m_colors[Weak] = ColorManager::getColor(ColorManager::CN_BLOCKED);
    m_colors[Medium] = ColorManager::getColor(ColorManager::CN_WARNING);
    m_colors[Strong] = ColorManager::getColor(ColorManager::CN_ALLOWED);
    setBaseHeight(kSegmentHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSegmentSpacing);
    for (zqclientbaseframe *&segment : m_segments) {
        segment = new zqclientbaseframe(this);
        segment->setBaseHeight(kSegmentHeight);
        segment->setBackgroundColor(m_colors[Empty]);
        segment->refreshStyleSheet();
        row->addWidget(segment);
    }
}

Widget_CipherStrength::Level Widget_CipherStrength::passwordLevel(const QString &text)
{
    if (text.isEmpty())
        return Empty;
    if (text.size() < kMediumLength)
        return Weak;
    const int classes = characterClasses(text);
    if (classes >= 3)
        return Strong;
    return classes == 2 ? Medium : Weak;
}

QColor Widget_CipherStrength::segmentColor(int index) const
{
    // A segment is lit when its place is below the level; a weak text lights one, a medium two.
    const int lit = m_level == Strong ? 3 : m_level == Medium ? 2 : m_level == Weak ? 1 : 0;
    return index < lit ? m_colors[m_level] : m_colors[Empty];
}

void Widget_CipherStrength::onPasswordEditTextChange(const QString &text)
{
    m_level = passwordLevel(text);
    for (int i = 0; i < kSegmentCount; ++i) {
        m_segments[i]->setBackgroundColor(segmentColor(i));
        m_segments[i]->refreshStyleSheet();
    }
}
