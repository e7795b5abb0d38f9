#include "colormanager.h"

#include "zqclientconfig.h"
#include "zqkitcommon.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QTextStream>

static_assert(ColorManager::CN_HOLIDAY_CALENDAR_WEEK_LAB_TEXT + 1 == ColorManager::kColorCount,
              "the colour ids run from 0 to 173");

ColorManager::ColorManager() = default;

ColorManager *ColorManager::instance()
{
    static ColorManager *manager = [] {
        auto *m = new ColorManager;
        m->loadColors();
        if (QCoreApplication::instance())
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, m, &QObject::deleteLater);
        return m;
    }();
    return manager;
}

QColor ColorManager::getColor(int id) { return instance()->m_colors.value(id); }

QString ColorManager::getColorName(int id) { return getColor(id).name(QColor::HexArgb); }

void ColorManager::loadColors()
{
    kitInitResources();
    const zqClientConfig *config = zqClientConfig::instance();
    const int skin = config ? readUserConfigInt(config->skinIndex) : 0;
    const QString path = skin == 1 ? QStringLiteral(":/qss/res/theme_dark/ColorInCode.json")
                                   : QStringLiteral(":/qss/res/theme_light/ColorInCode.json");
    QJsonDocument doc;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        doc = QJsonDocument::fromJson(stream.readAll().toUtf8());
        file.close();
    }
    const QMetaEnum names = QMetaEnum::fromType<COLOR_NAME>();
    const QJsonObject modules = doc.object().value(QStringLiteral("Color")).toObject();
    for (auto module = modules.begin(); module != modules.end(); ++module) {
        const QJsonArray entries = module.value().toArray();
        for (const QJsonValue &entry : entries) {
            const QJsonObject item = entry.toObject();
            const QByteArray name = item.value(QStringLiteral("name")).toString().toUtf8();
            m_colors.insert(names.keyToValue(name.constData()), QColor(item.value(QStringLiteral("hex")).toString()));
        }
    }
}
