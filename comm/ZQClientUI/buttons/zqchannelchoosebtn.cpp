#include "zqchannelchoosebtn.h"

#include "colormanager.h"
#include "zqkitcommon.h"

namespace {
QColor c(int id) { return ColorManager::getColor(id); }
} // namespace

zqchannelchoosebtn::zqchannelchoosebtn(QWidget *parent)
    : zqclienticonpushbtn(parent)
{
    setBaseSize(24, 24);
    applyScheme();
    connect(this, &QPushButton::clicked, this, [this] {
        m_selected = !m_selected;
        applyScheme();
        rescale();
        emit selectedStateChanged(m_selected);
    });
}

void zqchannelchoosebtn::applyScheme()
{
    if (m_selected) {
        setTextColors(c(ColorManager::CN_ICONBTN_TEXT), c(ColorManager::CN_ICONBTN_TEXT_DISABLE), c(ColorManager::CN_ICONBTN_TEXT_CHECK));
        setBackgroundColors(c(ColorManager::CN_ICONBTN_BACKGROUND), c(ColorManager::CN_ICONBTN_BACKGROUND_CHECK),
                            c(ColorManager::CN_ICONBTN_BACKGROUND_DISABLE), c(ColorManager::CN_ICONBTN_BACKGROUND_CHECK));
        setBoxMetrics(4, 0, 0, 0);
    } else {
        const QColor text = c(ColorManager::CN_GLOBAL_TEXT);
        setTextColors(text, text, text);
        const QColor input = c(ColorManager::CN_INPUT_BACKGROUND);
        setBackgroundColors(input, input, c(ColorManager::CN_ICONBTN_BACKGROUND_DISABLE), input);
        setBorderColor(c(ColorManager::CN_SUBMODULE_BORDER));
        setBoxMetrics(4, 0, 0, 1);
    }
}

// Before the first scale there is nothing to apply again; the window's scale comes later.
void zqchannelchoosebtn::rescale()
{
    if (!kitIsZero(currentScale()))
        setScale(currentScale());
}

void zqchannelchoosebtn::setSelectedState(bool selected)
{
    m_selected = selected;
    applyScheme();
    rescale();
    emit selectedStateChanged(m_selected);
}
