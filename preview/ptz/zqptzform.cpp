#include "zqptzform.h"

#include "widget_confirmbox.h"
#include "zqclientbasecombobox.h"
#include "zqclienticonpushbtn.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zqPtzForm {

zqclientbasecombobox *makeCombo(QWidget *parent, const char *name, const QStringList &items, int current)
{
    auto *box = new zqclientbasecombobox(parent);
    box->setObjectName(QLatin1String(name));
    for (int i = 0; i < items.size(); ++i)
        box->addItem(items.at(i), i);
    box->setCurrentIndex(current);
    return box;
}

void makeAfCombos(QWidget *parent, zqclientbasecombobox *&afMode, zqclientbasecombobox *&powerMode,
                  zqclientbasecombobox *&tdnAf)
{
    afMode = makeCombo(parent, "m_comboBoxAFMode",
                       {QStringLiteral("OFF"), QStringLiteral("MANUAL"), QStringLiteral("AUTO"), QStringLiteral("SEMI")}, 3);
    powerMode = makeCombo(parent, "m_comboBoxPowerMode",
                          {QStringLiteral("OFF"), QStringLiteral("SAVE POSI"), QStringLiteral("WIDE")}, 2);
    tdnAf = makeCombo(parent, "m_comboBoxTDNAF", {QStringLiteral("OFF"), QStringLiteral("ON")}, 1);
}

zqclienticonpushbtn *makeTextButton(QWidget *parent, const char *name, int textId)
{
    auto *button = new zqclienticonpushbtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(getLangText(textId));
    button->setToolTip(getLangText(textId));
    return button;
}

int showAfModes(const QJsonObject &state, bool newKeys, zqclientbasecombobox *afMode, zqclientbasecombobox *powerMode,
                zqclientbasecombobox *tdnAf)
{
    const int af = state.value(newKeys ? QStringLiteral("AFMode") : QStringLiteral("FocusMode")).toInt();
    const QSignalBlocker b1(afMode), b2(powerMode), b3(tdnAf);
    afMode->setCurrentIndex(af);
    powerMode->setCurrentIndex(state.value(QStringLiteral("PowerMode")).toInt());
    tdnAf->setCurrentIndex(state.value(newKeys ? QStringLiteral("TDNAFSwitch") : QStringLiteral("TDNAF")).toInt());
    return af;
}

QString afModesJson(int afMode, int powerMode, int tdnAf)
{
    const QJsonObject modes{{QStringLiteral("AFMode"), afMode}, {QStringLiteral("PowerMode"), powerMode},
                            {QStringLiteral("TDNAFSwitch"), tdnAf}};
    return QString::fromUtf8(QJsonDocument(modes).toJson(QJsonDocument::Compact));
}

} // namespace zqPtzForm

bool zqPtzForm::confirm(QWidget *parent, int textId, int titleId, int confirmTextId)
{
    auto *box = new Widget_ConfirmBox(getLangText(textId));
    if (confirmTextId)
        box->setConfirmText(getLangText(confirmTextId));
    zqdialogbase dialog(box, getLangText(titleId), parent);
    dialog.activateWindow();
    return dialog.exec() == 0;
}
