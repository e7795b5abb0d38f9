#pragma once

#include <QString>
#include <QStringList>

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
// {"AFMode", "PowerMode", "TDNAFSwitch"} as compact JSON, as IP cameras take them.
QString afModesJson(int afMode, int powerMode, int tdnAf);
} // namespace zqPtzForm
