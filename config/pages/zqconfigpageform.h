#pragma once

#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QWidget;
class zqclientbasecheckbox;
class zqclientbaselabel;
class zqxpcombobox;

// The building blocks the configuration pages share: section titles, field labels and boxes in the pages'
// sizes, and the item-data rules of their lists.
namespace zqConfigPageForm {

constexpr int kFieldHeight = 32;
constexpr int kFieldFontPixels = 14;
constexpr int kFieldFontWeight = 50;
constexpr int kTitleFontPixels = 16;
constexpr int kTitleFontWeight = 57;
constexpr int kSquareSide = 12;
constexpr int kComboWidth = 400;
constexpr int kSectionGap = 20;

// A section title row: a theme-coloured square and a title, then a spacer, in a layout of the given name.
QHBoxLayout *sectionTitle(QWidget *parent, const char *layoutName, const char *squareName, const char *titleName,
                          int textId, int topMargin);
zqclientbaselabel *fieldLabel(QWidget *parent, const char *name, int textId);
zqxpcombobox *comboBox(QWidget *parent, const char *name);
zqclientbasecheckbox *checkBox(QWidget *parent, const char *name, int textId);

// Selects the entry whose item data equals value; with none, no entry is selected.
void selectByData(QComboBox *box, int value);
// The item data of the current entry; 0 with no current entry.
int currentData(const QComboBox *box);
// A stored index of a fixed list: taken when at least 1 and below count, else 0.
int storedIndex(int stored, int count);
// The skin and instant-playback lists, shared by the general and file pages, with the stored entry selected.
void fillSkinBox(QComboBox *box);
void fillFastPlaybackBox(QComboBox *box);
void addTexts(QComboBox *box, std::initializer_list<int> textIds);

// A text as a whole decimal number without surrounding blanks; 0 when it is no number.
int decimalValue(const QString &text, bool *ok = nullptr);

} // namespace zqConfigPageForm
