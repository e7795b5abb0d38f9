#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QComboBox;
class QCompleter;
class QObject;
class zqclientbasecombobox;

// (name, two-letter code) pairs of the sign-up regions: filled by each login dialog while it builds its
// region combo and emptied when that dialog goes; the sign-up and recovery dialog reads it.
using zqRegionPairs = QList<QPair<QString, QString>>;
extern zqRegionPairs g_regionList;

namespace zqRegionList {

constexpr int kFixedCount = 243;
// The customer whose flag adds the test region "CeShi".
constexpr int kTestRegionCustomer = 102;
constexpr int kPlaceholderText = 2920;
constexpr int kNoRegionText = 3663;
constexpr int kNotInListText = 2964;

// The fixed entries in list order, and the test entry when its customer flag is set.
zqRegionPairs entries();
// Whether code is the code of one of entries(), exactly (case-sensitive).
bool isRegionCode(const QString &code);
// Items with an empty icon, the name as text and the code as item data; placeholder 2920, nothing chosen.
void fill(zqclientbasecombobox *box, const zqRegionPairs &regions);
// Makes the item whose data equals code exactly current; false when there is none.
bool select(QComboBox *box, const QString &code);
// Typing help over the box's list: a themed popup, not case-sensitive. With filterWhileTyping the popup shows
// every entry that contains the edited text, otherwise the entries that start with it.
QCompleter *installCompleter(zqclientbasecombobox *box, bool filterWhileTyping);
// The code of the chosen region, or the id of the text that says why there is none: 3663 when nothing is
// chosen, 2964 when the box's text is not exactly the chosen entry's.
int chosenRegion(const QComboBox *box, bool emptyTextIsNone, QString *code);
// Points the cloud session at the region's server ("<code>.<domain>", the region's port); false when there is
// no such server. Only a listed code becomes part of a host name, since the session sends its token there.
bool pointCloudAt(const QString &code);
// The host name of a region's server, empty for an unlisted code.
QString serverHost(const QString &code);

} // namespace zqRegionList
