#pragma once

#include "tnsingleton.h"

#include <QFont>
#include <QMap>
#include <QString>

class QJsonObject;

// The kit's fonts in three weights and the default UI font (Regular, 14 px).
class IFontConfig : public tnSingleton<IFontConfig>
{
public:
    IFontConfig();

    static IFontConfig *getInstance() { return tnSingleton<IFontConfig>::getInstance(); }
    // Family of weight 50, 57 or 75; any other weight gives the Regular family, "" when that is missing too.
    QString getFontFamily(int weight) const;
    QFont getDefaultFont() const { return m_defaultFont; }

private:
    QString registerFont(const QString &weightName, const QString &preferredFamily, const QJsonObject &list);

    QFont m_defaultFont;
    QMap<int, QString> m_families;
};
