#include "zqclientbasecombobox.h"

#include "colormanager.h"
#include "comboboxcustommodel.h"
#include "ifontconfig.h"
#include "zqclientbaselistview.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

#include <QAbstractItemView>
#include <QLineEdit>

zqclientbasecombobox::zqclientbasecombobox(QWidget *parent)
    : QComboBox(parent)
{
    setBaseSize(0, 32);
    m_colors = QStringList{ColorManager::getColorName(ColorManager::CN_INPUTWIDGET_BORDER),
                           ColorManager::getColorName(ColorManager::CN_INPUTWIDGET_BORDER_HOVER),
                           ColorManager::getColorName(ColorManager::CN_INPUT_BACKGROUND),
                           ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT),
                           ColorManager::getColorName(ColorManager::CN_INPUTWIDGET_BORDER),
                           ColorManager::getColorName(ColorManager::CN_INPUT_BACKGROUND),
                           ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT),
                           ColorManager::getColorName(ColorManager::CN_THEME_LIGHT)};
    m_metrics = QList<double>{1, 6, 24, 1, 6, baseHeight()};
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    setEditable(true);
    QLineEdit *edit = lineEdit();
    edit->setReadOnly(true);
    setLineEdit(edit);
    m_homeConnection = connect(edit, &QLineEdit::textChanged, this, [this] {
        if (QLineEdit *e = lineEdit())
            e->home(false);
    });
    setModel(new comboboxCustomModel(this));
    setView(new zqclientbaselistview(this));
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString &text) { setToolTip(text); });
}

void zqclientbasecombobox::setTextEditable()
{
    if (!lineEdit())
        setEditable(true);
    lineEdit()->setReadOnly(false);
    if (m_homeConnected) {
        disconnect(m_homeConnection);
        m_homeConnected = false;
    }
}

int zqclientbasecombobox::entryIndent() const
{
    if (inherits("zqclientlistcombobox") || inherits("zqclientcheckcombobox") || inherits("zqclientmultiplecombobox") ||
        inherits("zqclientcheckcomboboxnoall"))
        return 0;
    return isEditable() ? m_textMargins[0] : m_textMargins[0] - 4;
}

void zqclientbasecombobox::updateStyleSheet(double s)
{
    const QStringList &c = m_colors;
    const QList<double> &m = m_metrics;
    QString sheet = QStringLiteral("QComboBox{border:%1px solid %3;border-radius:%2px;background:%4;}")
                        .arg(m[0] * s)
                        .arg(m[1] * s)
                        .arg(c[0], c[2]);
    if (isEditable())
        sheet += QStringLiteral("QComboBox{padding: %1px 0px %1px 0px;}").arg(2 * s);
    else
        sheet += QStringLiteral("QComboBox{padding: %1px %2px %3px %4px;}")
                     .arg(m_textMargins[1] * s)
                     .arg(m_textMargins[2] * s)
                     .arg(m_textMargins[3] * s)
                     .arg(m_textMargins[0] * s);
    sheet += QStringLiteral("QComboBox:hover,QComboBox:focus{border:%1px solid %2;}").arg(m[0] * s).arg(c[1]);
    sheet += QStringLiteral("QComboBox::drop-down{subcontrol-origin: padding;subcontrol-position: top right;outline: "
                            "0px;border:0px;width: %1px;}")
                 .arg(m[2] * s);
    sheet += QStringLiteral("QComboBox::down-arrow{width: %1px;height: %1px;image: url(%2);border: 0px;}")
                 .arg(m[2] * s)
                 .arg(getSvgPath(QStringLiteral("login/DownInput")));
    sheet += QStringLiteral("QComboBox QAbstractItemView{background-color:%1;outline: 0px;border: %2px solid %3;"
                            "border-radius: %4px;color: %5;}")
                 .arg(c[5], QString::number(m[3] * s, 'g', 6), c[4], QString::number(m[4] * s, 'g', 6), c[3]);
    sheet += QStringLiteral("QComboBox QAbstractItemView:item{height:%1px;outline: 0px;border-radius: %2px;"
                            "padding-left: %3px;}")
                 .arg(m[5] * s)
                 .arg(m[4] * s)
                 .arg(entryIndent() * s);
    sheet += QStringLiteral("QComboBox QAbstractItemView::item:selected,QComboBox QAbstractItemView::item:hover{"
                            "color:%1;background:%2}")
                 .arg(c[6], c[7]);
    sheet += QStringLiteral("QComboBox:enabled,QComboBox QLineEdit[placeholderText]{color:%1;}").arg(c[3]);
    sheet += QStringLiteral("QComboBox:disabled{color:%1;}").arg(ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT_DISABLE));
    kitApplyStyleSheet(this, sheet);
    if (QLineEdit *edit = lineEdit())
        kitApplyStyleSheet(edit, QStringLiteral("QLineEdit{border-radius:%1px;background: %2;}").arg(m[0] * s).arg(c[2]));
}

void zqclientbasecombobox::setScale(double s)
{
    if (kitIsZero(s))
        return;
    m_scale = s;
    if (!kitIsZero(baseWidth()))
        setMinimumWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * s));
    setFont(f);
    setIconSize(QSize(qRound(m_iconBaseSize.width() * s), qRound(m_iconBaseSize.height() * s)));
    if (QLineEdit *edit = lineEdit()) {
        edit->setTextMargins(qRound(m_textMargins[0] * s), qRound(m_textMargins[1] * s), qRound(m_textMargins[2] * s),
                             qRound(m_textMargins[3] * s));
        edit->setFont(f);
        setLineEdit(edit);
    }
    updateStyleSheet(s);
    const QList<QWidget *> children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (IWidgetBase *kit = kitWidgetBase(child))
            kit->setScale(s);
    }
    if (IWidgetBase *kit = kitWidgetBase(view()))
        kit->setScale(s);
    view()->setStyleSheet(QString());
    view()->setFont(f);
}
