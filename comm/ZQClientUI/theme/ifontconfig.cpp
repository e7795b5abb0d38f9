#include "ifontconfig.h"

#include "zqkitcommon.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

IFontConfig::IFontConfig()
{
    kitInitResources();
    QJsonObject list;
    QFile file(QStringLiteral(":/qss/res/font/kitfonts.json"));
    if (file.open(QIODevice::ReadOnly))
        list = QJsonDocument::fromJson(file.readAll()).object();
    const QString preferred = list.value(QStringLiteral("Family")).toString();
    m_families.insert(QFont::Medium, registerFont(QStringLiteral("Medium"), preferred, list));
    m_families.insert(QFont::Normal, registerFont(QStringLiteral("Regular"), preferred, list));
    m_families.insert(QFont::Bold, registerFont(QStringLiteral("Bold"), preferred, list));
    m_defaultFont.setFamily(m_families.value(QFont::Normal));
    m_defaultFont.setHintingPreference(QFont::PreferNoHinting);
    m_defaultFont.setPixelSize(14);
}

// A font collection holds one face per language; the Simplified Chinese one carries the glyph set the
// kit was drawn for, so it is taken when the file offers it.
QString IFontConfig::registerFont(const QString &weightName, const QString &preferredFamily, const QJsonObject &list)
{
    const QJsonArray candidates = list.value(weightName).toArray();
    for (const QJsonValue &candidate : candidates) {
        const QString path = candidate.toString();
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            continue;
        return families.contains(preferredFamily) ? preferredFamily : families.first();
    }
    qWarning() << "IFontConfig: no font file found for" << weightName;
    return QString();
}

QString IFontConfig::getFontFamily(int weight) const
{
    if (m_families.contains(weight))
        return m_families.value(weight);
    return m_families.value(QFont::Normal);
}
