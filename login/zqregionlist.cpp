#include "zqregionlist.h"

#include "colormanager.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselistview.h"
#include "zqclientconfig.h"
#include "zqcloudmanage.h"
#include "zqlanguagetable.h"

#include <QCompleter>
#include <QIcon>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

zqRegionPairs g_regionList;

namespace {

struct Entry
{
    const char *name;
    const char *code;
};

// ISO 3166-1 alpha-2 codes; the names are shown untranslated.
const Entry kEntries[] = {
    {u8"Afghanistan", "AF"},
    {u8"Åland Islands", "AX"},
    {u8"Albania", "AL"},
    {u8"Algeria", "DZ"},
    {u8"American Samoa", "AS"},
    {u8"Andorra", "AD"},
    {u8"Angola", "AO"},
    {u8"Anguilla", "AI"},
    {u8"Antarctica", "AQ"},
    {u8"Antigua & Barbuda", "AG"},
    {u8"Argentina", "AR"},
    {u8"Armenia", "AM"},
    {u8"Aruba", "AW"},
    {u8"Australia", "AU"},
    {u8"Austria", "AT"},
    {u8"Azerbaijan", "AZ"},
    {u8"Bahamas", "BS"},
    {u8"Bahrain", "BH"},
    {u8"Bangladesh", "BD"},
    {u8"Barbados", "BB"},
    {u8"Belarus", "BY"},
    {u8"Belgium", "BE"},
    {u8"Belize", "BZ"},
    {u8"Benin", "BJ"},
    {u8"Bermuda", "BM"},
    {u8"Bhutan", "BT"},
    {u8"Bolivia", "BO"},
    {u8"Bonaire, Sint Eustatius and Saba", "BQ"},
    {u8"Bosnia & Herzegovina", "BA"},
    {u8"Botswana", "BW"},
    {u8"Bouvet Island", "BV"},
    {u8"Brazil", "BR"},
    {u8"British Indian Ocean Territory", "IO"},
    {u8"British Virgin Islands", "VG"},
    {u8"Brunei", "BN"},
    {u8"Bulgaria", "BG"},
    {u8"Burkina Faso", "BF"},
    {u8"Burundi", "BI"},
    {u8"Cambodia", "KH"},
    {u8"Cameroon", "CM"},
    {u8"Canada", "CA"},
    {u8"Cape Verde", "CV"},
    {u8"Cayman Islands", "KY"},
    {u8"Central African Republic", "CF"},
    {u8"Chad", "TD"},
    {u8"Chile", "CL"},
    {u8"Christmas Island", "CX"},
    {u8"Cocos (Keeling) Islands", "CC"},
    {u8"Colombia", "CO"},
    {u8"Comoros", "KM"},
    {u8"Congo - Brazzaville", "CG"},
    {u8"Congo - kinshasa", "CD"},
    {u8"Cook Islands", "CK"},
    {u8"Costa Rica", "CR"},
    {u8"Côte d'Ivoire", "CI"},
    {u8"Croatia", "HR"},
    {u8"Curaçao", "CW"},
    {u8"Cyprus", "CY"},
    {u8"Czechia", "CZ"},
    {u8"Denmark", "DK"},
    {u8"Djibouti", "DJ"},
    {u8"Dominica", "DM"},
    {u8"Dominican Republic", "DO"},
    {u8"Ecuador", "EC"},
    {u8"Egypt", "EG"},
    {u8"El Salvador", "SV"},
    {u8"Equatorial Guinea", "GQ"},
    {u8"Eritrea", "ER"},
    {u8"Estonia", "EE"},
    {u8"Eswatini", "SZ"},
    {u8"Ethiopia", "ET"},
    {u8"Falkland Islands", "FK"},
    {u8"Faroe Islands", "FO"},
    {u8"Fiji", "FJ"},
    {u8"Finland", "FI"},
    {u8"France", "FR"},
    {u8"French Guiana", "GF"},
    {u8"French Polynesia", "PF"},
    {u8"French Southern Territories", "TF"},
    {u8"Gabon", "GA"},
    {u8"Gambia", "GM"},
    {u8"Georgia", "GE"},
    {u8"Germany", "DE"},
    {u8"Ghana", "GH"},
    {u8"Gibraltar", "GI"},
    {u8"Greece", "GR"},
    {u8"Greenland", "GL"},
    {u8"Grenada", "GD"},
    {u8"Guadeloupe", "GP"},
    {u8"Guam", "GU"},
    {u8"Guatemala", "GT"},
    {u8"Guernsey", "GG"},
    {u8"Guinea", "GN"},
    {u8"Guinea-Bissau", "GW"},
    {u8"Guyana", "GY"},
    {u8"Haiti", "HT"},
    {u8"Heard Island and McDonald Islands", "HM"},
    {u8"Holy See", "VA"},
    {u8"Honduras", "HN"},
    {u8"Hong Kong,China", "HK"},
    {u8"Hungary", "HU"},
    {u8"Iceland", "IS"},
    {u8"India", "IN"},
    {u8"Indonesia", "ID"},
    {u8"Iraq", "IQ"},
    {u8"Ireland", "IE"},
    {u8"Isle of Man", "IM"},
    {u8"Israel", "IL"},
    {u8"Italy", "IT"},
    {u8"Jamaica", "JM"},
    {u8"Japan", "JP"},
    {u8"Jersey", "JE"},
    {u8"Jordan", "JO"},
    {u8"Kazakhstan", "KZ"},
    {u8"Kenya", "KE"},
    {u8"Kiribati", "KI"},
    {u8"Kuwait", "KW"},
    {u8"Kyrgyzstan", "KG"},
    {u8"Laos", "LA"},
    {u8"Latvia", "LV"},
    {u8"Lebanon", "LB"},
    {u8"Lesotho", "LS"},
    {u8"Liberia", "LR"},
    {u8"Libya", "LY"},
    {u8"Liechtenstein", "LI"},
    {u8"Lithuania", "LT"},
    {u8"Luxembourg", "LU"},
    {u8"Macao,China", "MO"},
    {u8"Madagascar", "MG"},
    {u8"Malawi", "MW"},
    {u8"Malaysia", "MY"},
    {u8"Maldives", "MV"},
    {u8"Mali", "ML"},
    {u8"Malta", "MT"},
    {u8"Marshall Islands", "MH"},
    {u8"Martinique", "MQ"},
    {u8"Mauritania", "MR"},
    {u8"Mauritius", "MU"},
    {u8"Mayotte", "YT"},
    {u8"Mexico", "MX"},
    {u8"Micronesia", "FM"},
    {u8"Moldova", "MD"},
    {u8"Monaco", "MC"},
    {u8"Mongolia", "MN"},
    {u8"Montenegro", "ME"},
    {u8"Montserrat", "MS"},
    {u8"Morocco", "MA"},
    {u8"Mozambique", "MZ"},
    {u8"Myanmar (Burma)", "MM"},
    {u8"Namibia", "NA"},
    {u8"Nauru", "NR"},
    {u8"Nepal", "NP"},
    {u8"Netherlands", "NL"},
    {u8"New Caledonia", "NC"},
    {u8"New Zealand", "NZ"},
    {u8"Nicaragua", "NI"},
    {u8"Niger", "NE"},
    {u8"Nigeria", "NG"},
    {u8"Niue", "NU"},
    {u8"Norfolk Island", "NF"},
    {u8"North Korea", "KP"},
    {u8"North Macedonia", "MK"},
    {u8"Northern Mariana Islands", "MP"},
    {u8"Norway", "NO"},
    {u8"Oman", "OM"},
    {u8"Pakistan", "PK"},
    {u8"Palau", "PW"},
    {u8"Palestine", "PS"},
    {u8"Panama", "PA"},
    {u8"Papua New Guinea", "PG"},
    {u8"Paraguay", "PY"},
    {u8"Peru", "PE"},
    {u8"Philippines", "PH"},
    {u8"Poland", "PL"},
    {u8"Portugal", "PT"},
    {u8"Puerto Rico", "PR"},
    {u8"Qatar", "QA"},
    {u8"Réunion", "RE"},
    {u8"Romania", "RO"},
    {u8"Rwanda", "RW"},
    {u8"Samoa", "WS"},
    {u8"San Marino", "SM"},
    {u8"Sao Tome & Principe", "ST"},
    {u8"Saudi Arabia", "SA"},
    {u8"Senegal", "SN"},
    {u8"Serbia", "RS"},
    {u8"Seychelles", "SC"},
    {u8"Sierra Leone", "SL"},
    {u8"Singapore", "SG"},
    {u8"Sint Maarten", "SX"},
    {u8"Slovakia", "SK"},
    {u8"Slovenia", "SI"},
    {u8"So. Georgia & So. Sandwich Isl.", "GS"},
    {u8"Solomon Islands", "SB"},
    {u8"Somalia", "SO"},
    {u8"South Africa", "ZA"},
    {u8"South Korea", "KR"},
    {u8"South Sudan", "SS"},
    {u8"Spain", "ES"},
    {u8"Sri Lanka", "LK"},
    {u8"St. Barthélemy", "BL"},
    {u8"St. Helena", "SH"},
    {u8"St. Kitts & Nevis", "KN"},
    {u8"St. Lucia", "LC"},
    {u8"St. Martin", "MF"},
    {u8"St. Pierre & Miquelon", "PM"},
    {u8"St. Vincent & Grenadines", "VC"},
    {u8"Sudan", "SD"},
    {u8"Suriname", "SR"},
    {u8"Svalbard & Jan Mayen", "SJ"},
    {u8"Sweden", "SE"},
    {u8"Switzerland", "CH"},
    {u8"Taiwan,China", "TW"},
    {u8"Tajikistan", "TJ"},
    {u8"Tanzania", "TZ"},
    {u8"Thailand", "TH"},
    {u8"Timor-Leste", "TL"},
    {u8"Togo", "TG"},
    {u8"Tokelau", "TK"},
    {u8"Tonga", "TO"},
    {u8"Trinidad & Tobago", "TT"},
    {u8"Tunisia", "TN"},
    {u8"Turkey", "TR"},
    {u8"Turkmenistan", "TM"},
    {u8"Turks & Caicos Islands", "TC"},
    {u8"Tuvalu", "TV"},
    {u8"U.S. Virgin Islands", "VI"},
    {u8"Uganda", "UG"},
    {u8"Ukraine", "UA"},
    {u8"United Arab Emirates", "AE"},
    {u8"United Kingdom", "GB"},
    {u8"United States", "US"},
    {u8"United States Minor Outlying Islands", "UM"},
    {u8"Uruguay", "UY"},
    {u8"Uzbekistan", "UZ"},
    {u8"Vanuatu", "VU"},
    {u8"Venezuela", "VE"},
    {u8"Vietnam", "VN"},
    {u8"Wallis & Futuna", "WF"},
    {u8"Western Sahara", "EH"},
    {u8"Yemen", "YE"},
    {u8"Zambia", "ZM"},
    {u8"Zimbabwe", "ZW"},
};
static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == zqRegionList::kFixedCount, "region count");

const Entry kTestEntry = {"CeShi", "CS"};

const int kPopupBorder = 1;
const int kPopupPaddingLeft = 10;

bool testEntryEnabled() { return zqClientConfig::instance()->isCustomer(zqRegionList::kTestRegionCustomer); }

} // namespace

namespace zqRegionList {

zqRegionPairs entries()
{
    zqRegionPairs list;
    list.reserve(kFixedCount + 1);
    for (const Entry &entry : kEntries)
        list.append({QString::fromUtf8(entry.name), QString::fromLatin1(entry.code)});
    if (testEntryEnabled())
        list.append({QString::fromLatin1(kTestEntry.name), QString::fromLatin1(kTestEntry.code)});
    return list;
}

bool isRegionCode(const QString &code)
{
    if (code.size() != 2)
        return false;
    for (const Entry &entry : kEntries) {
        if (code == QLatin1String(entry.code))
            return true;
    }
    return testEntryEnabled() && code == QLatin1String(kTestEntry.code);
}

void fill(zqclientbasecombobox *box, const zqRegionPairs &regions)
{
    for (const auto &region : regions)
        box->addItem(QIcon(), region.first, region.second);
    box->setTextEditable();
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setPlaceholderText(getLangText(kPlaceholderText));
    box->setCurrentIndex(-1);
}

bool select(QComboBox *box, const QString &code)
{
    const int index = box->findData(code, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

QCompleter *installCompleter(zqclientbasecombobox *box, bool filterWhileTyping)
{
    auto *completer = new QCompleter(box);
    if (filterWhileTyping) {
        auto *filter = new QSortFilterProxyModel(completer);
        filter->setSourceModel(box->model());
        filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
        completer->setModel(filter);
        completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, filter,
                         [filter](const QString &text) { filter->setFilterFixedString(text); });
    } else {
        completer->setModel(box->model());
    }
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionColumn(box->modelColumn());
    auto *popup = new zqclientbaselistview;
    popup->setWindowFlag(Qt::NoDropShadowWindowHint);
    popup->setBorderWidth(kPopupBorder);
    popup->setItemHeight(box->baseHeight());
    popup->setItemPaddingLeft(kPopupPaddingLeft);
    popup->setSelectionMode(QAbstractItemView::NoSelection);
    completer->setPopup(popup);
    popup->setItemDelegate(new QStyledItemDelegate(popup));
    box->setCompleter(completer);
    return completer;
}

int chosenRegion(const QComboBox *box, bool emptyTextIsNone, QString *code)
{
    const int index = box->currentIndex();
    if (emptyTextIsNone ? box->currentText().isEmpty() : index < 0)
        return kNoRegionText;
    if (index < 0 || box->currentText() != box->itemText(index))
        return kNotInListText;
    *code = box->itemData(index).toString();
    return 0;
}

QString serverHost(const QString &code)
{
    return isRegionCode(code) ? getCloudServerHost(code) : QString();
}

bool pointCloudAt(const QString &code)
{
    const QString host = serverHost(code);
    if (host.isEmpty())
        return false;
    zqcloudmanage::getInstance()->CreateCloudQueue(host, getCloudPort(code), getCloudAppName());
    return true;
}

} // namespace zqRegionList
