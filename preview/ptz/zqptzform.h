#pragma once

#include <QString>
#include <QStringList>

class QJsonObject;
class QWidget;
class zqclientbasecombobox;
class zqclienticonpushbtn;

// Widgets and texts the PTZ pages build alike.
namespace zqPtzForm {
// A list whose item data is the item's index.
zqclientbasecombobox *makeCombo(QWidget *parent, const char *name, const QStringList &items, int current);
// The focus-mode lists: AF mode (OFF, MANUAL, AUTO, SEMI), power mode (OFF, SAVE POSI, WIDE) and TDN AF (OFF, ON).
void makeAfCombos(QWidget *parent, zqclientbasecombobox *&afMode, zqclientbasecombobox *&powerMode,
                  zqclientbasecombobox *&tdnAf);
// Text and tool tip from the language table.
zqclienticonpushbtn *makeTextButton(QWidget *parent, const char *name, int textId);
// Shows a device's focus modes without sending them back: "AFMode", "PowerMode" and "TDNAFSwitch" with newKeys,
// else "FocusMode", "PowerMode" and "TDNAF"; absent values read as 0. Returns the AF mode.
int showAfModes(const QJsonObject &state, bool newKeys, zqclientbasecombobox *afMode, zqclientbasecombobox *powerMode,
                zqclientbasecombobox *tdnAf);
// {"AFMode", "PowerMode", "TDNAFSwitch"} as compact JSON, as IP cameras take them.
QString afModesJson(int afMode, int powerMode, int tdnAf);
// Asks in a modal kit dialog; true only for the answer yes. confirmTextId 0 keeps the box's own yes text.
bool confirm(QWidget *parent, int textId, int titleId, int confirmTextId = 0);
} // namespace zqPtzForm
