#include "zqlanguagetable.h"
#include "zqclientconfig.h"

#include <QFile>
#include <QXmlStreamReader>

#include <initializer_list>
#include <memory>

bool zqLanguageTable::loadXml(const QString &path)
{
    m_texts.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("string")) {
            const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (xml.hasError())
                break; // a "string" with child elements ends the table here
            m_texts.append(text);
        }
    }
    return true;
}

QString zqLanguageTable::text(int id) const
{
    return id >= 0 && id < m_texts.size() ? m_texts.at(id) : QString();
}

namespace {
std::unique_ptr<zqLanguageTable> &tableHolder()
{
    static std::unique_ptr<zqLanguageTable> table;
    return table;
}
} // namespace

void loadLanguageTable(const QString &path)
{
    auto table = std::make_unique<zqLanguageTable>();
    table->loadXml(path);
    tableHolder() = std::move(table);
}

const zqLanguageTable *languageTable() { return tableHolder().get(); }

QString getLangText(int id)
{
    const zqLanguageTable *table = tableHolder().get();
    return table ? table->text(id) : QString();
}

namespace {

struct CustomerFile
{
    int customer;
    const char *file;
};

struct LanguageRow
{
    unsigned int mask;
    const char *code;
    const char *file;
    const char *qtLocale;
    std::initializer_list<CustomerFile> customerFiles;
};

// Qt's own translations are the ones Debian ships for each language; Greek has none.
const LanguageRow kLanguages[] = {
    {1, "ENU", "/Language/ENU_Cloud.xml", "",
     {{CUSTOMER_QUENTA, "/Language/ENU_QUENTA.xml"}, {CUSTOMER_DOVREL, "/Language/ENU_Dovrel.xml"}}},
    {2, "CHS", "/Language/CHS_Cloud.xml", "zh_CN", {}},
    {4, "RUS", "/Language/RUS_Cloud.xml", "ru", {}},
    {8, "DEU", "/Language/DEU_Cloud.xml", "de", {{CUSTOMER_FENNOX, "/Language/DEU_FENNOX.xml"}}},
    {16, "UKA", "/Language/UKR_Cloud.xml", "uk", {}},
    {32, "ITA", "/Language/ITA_Cloud.xml", "it", {{CUSTOMER_FENNOX, "/Language/ITA_FENNOX.xml"}}},
    {64, "ELL", "/Language/ELL.xml", "", {}},
    {128, "PLK", "/Language/PLK_Cloud.xml", "pl", {{CUSTOMER_NORVEL, "/Language/PLK_Cloud_Norvel.xml"}}},
    {256, "FRA", "/Language/FRA_Cloud.xml", "fr", {{CUSTOMER_FENNOX, "/Language/FRA_FENNOX.xml"}}},
    {512, "ESN", "/Language/SPA_Cloud.xml", "es", {}},
    {2048, "KOR", "/Language/KOR.xml", "ko", {}},
    {4096, "TUR", "/Language/TUR_Cloud.xml", "", {}},
    {8192, "PTG", "/Language/PTB_Cloud.xml", "", {}},
    {16384, "PTG", "/Language/PTG.xml", "", {}},
    {32768, "HOL", "/Language/HOL.xml", "", {}},
    {65536, "CHT", "/Language/CHT_Cloud.xml", "", {{CUSTOMER_DOVREL, "/Language/CHT_Dovrel.xml"}}},
    {131072, "JPN", "/Language/JPN_Cloud.xml", "", {}},
    {262144, "BRG", "/Language/BRG.xml", "", {}},
    {524288, "HUN", "/Language/HUN.xml", "", {}},
    {1048576, "ARA", "/Language/ARA.xml", "", {}},
    {2097152, "POS", "/Language/POS.xml", "", {}},
    {4194304, "VIE", "/Language/VNU.xml", "", {}},
};

} // namespace

zqLanguageChoice chooseLanguage(unsigned int mask, const zqClientConfig &config)
{
    for (const LanguageRow &row : kLanguages) {
        if (row.mask != mask)
            continue;
        QString file = QLatin1String(row.file);
        for (const CustomerFile &cf : row.customerFiles) {
            if (config.isCustomer(cf.customer)) {
                file = QLatin1String(cf.file);
                break;
            }
        }
        return {QLatin1String(row.code), file, QLatin1String(row.qtLocale)};
    }
    return {QStringLiteral("ENU"), QStringLiteral("/Language/ENU_Cloud.xml"), QString()};
}
