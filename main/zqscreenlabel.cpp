#include "zqscreenlabel.h"

#include "colormanager.h"

zqScreenLabel::zqScreenLabel(int number, QWidget *parent)
    : zqclientbaselabel(parent)
{
    setObjectName(QStringLiteral("zqScreenLabel_%1").arg(number));
    setText(QString::number(number));
    setFontPixelSize(60);
    setAlignment(Qt::AlignCenter);
    applyLook(false);
}

void zqScreenLabel::applyLook(bool selected)
{
    if (selected) {
        setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME));
        setTextColor(ColorManager::getColor(ColorManager::CN_ICONBTN_TEXT));
        setBaseSize(110, 90);
    } else {
        setBackgroundColor(ColorManager::getColor(ColorManager::CN_ICONBTN_BACKGROUND_DISABLE));
        setTextColor(ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT));
        setBaseSize(90, 70);
    }
}

void zqScreenLabel::setSelected(bool selected, bool force)
{
    if (!force && selected == m_selected)
        return;
    m_selected = selected;
    applyLook(selected);
    setScale(currentScale());
    refreshStyleSheet();
}

void zqScreenLabel::mouseReleaseEvent(QMouseEvent *event)
{
    emit sendClickedSig();
    zqclientbaselabel::mouseReleaseEvent(event);
}
